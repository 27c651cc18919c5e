// OwnerDrawWidget: paints through its Window and reports keys, mouse, focus and scrolling to it.
#include "wnd/window.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include "wnd/qt_text.h"
#include "wnd/virtual_keys.h"

namespace wnd {

namespace {

// Cuts Qt's fractional position to whole pixels of the widget.
Point LocalPoint(const QSinglePointEvent* e) { return Point{int(e->position().x()), int(e->position().y())}; }

uint32_t MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
  uint32_t f = 0;
  if (buttons & Qt::LeftButton) f |= MK_LBUTTON;
  if (buttons & Qt::RightButton) f |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) f |= MK_MBUTTON;
  if (mods & Qt::ShiftModifier) f |= MK_SHIFT;
  if (mods & Qt::ControlModifier) f |= MK_CONTROL;
  return f;
}

// Sends a mouse message to the widget's Window object; false when it has none.
bool SendMouse(QWidget* w, uint32_t msg, uint32_t flags, Point pt) {
  if (!WindowFromWidget(w)) return false;
  SendMessage(w, msg, flags, MAKELPARAM(pt.x, pt.y));
  return true;
}

// Key_Return is the main key and Key_Enter the one on the keypad; the dialog takes both alike.
bool IsDialogKey(int key) { return key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

// Mouse tracking brings moves with no button held, which hover needs. With WA_OpaquePaintEvent Qt
// does not clear the background first, so DrawItem has to cover the whole rectangle.
OwnerDrawWidget::OwnerDrawWidget(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::ClickFocus);
}

OwnerDrawWidget::~OwnerDrawWidget() {
  // Tell the object while the widget still exists, as WM_DESTROY does.
  if (Window* w = WindowFromWidget(this)) w->WidgetDestroyed();
}

// Makes a bar that has no range and is disabled until the program gives it one. It never takes the
// focus, so a click on it leaves the keyboard where it was.
QScrollBar* OwnerDrawWidget::MakeScrollBar(Qt::Orientation orientation) {
  auto* bar = new QScrollBar(orientation, this);
  MarkInternal(bar);
  bar->setFocusPolicy(Qt::NoFocus);
  bar->setRange(0, 0);
  bar->setEnabled(false);
  const uint32_t msg = orientation == Qt::Vertical ? WM_VSCROLL : WM_HSCROLL;
  QObject::connect(bar, &QScrollBar::actionTriggered, this, [this, bar, msg](int action) {
    int code = SB_ENDSCROLL;
    switch (action) {
      case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
      case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
      case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
      case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
      case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
      default: return;
    }
    // Read before the bar is put back, since this is the position the user asked for.
    const int pos = bar->sliderPosition();
    // The window decides the position itself; keep the bar where it was.
    bar->setSliderPosition(bar->value());
    // The code goes in the low word and the position in the high word: SB_THUMBTRACK (5) at
    // position 20 gives 0x00140005.
    wnd::SendMessage(this, msg, uintptr_t(code) | (uintptr_t(uint32_t(pos)) << 16), 0);
  });
  // A new child is hidden until shown, and LayoutScrollBars gives a hidden bar no room.
  bar->show();
  return bar;
}

void OwnerDrawWidget::EnableVScroll(bool on) {
  if (on && !vscroll_) {
    vscroll_ = MakeScrollBar(Qt::Vertical);
  } else if (!on && vscroll_) {
    delete vscroll_;
    vscroll_ = nullptr;
  }
  LayoutScrollBars();
}

void OwnerDrawWidget::EnableHScroll(bool on) {
  if (on && !hscroll_) {
    hscroll_ = MakeScrollBar(Qt::Horizontal);
  } else if (!on && hscroll_) {
    delete hscroll_;
    hscroll_ = nullptr;
  }
  LayoutScrollBars();
}

bool OwnerDrawWidget::ShowScrollBar(int bar, bool shown) {
  QScrollBar* sb = scroll_bar(bar);
  // Nothing to do when there is no such bar or it is already in the wanted state. isHidden is
  // asked because isVisible would also be false while the dialog itself is not shown.
  if (!sb || sb->isHidden() != shown) return false;
  sb->setVisible(shown);
  LayoutScrollBars();
  return true;
}

// Each bar stops short of the other. With both 17 thick in a widget of 100 by 50, the vertical one
// gets 83,0 with 17 by 33 and the horizontal one 0,33 with 83 by 17.
void OwnerDrawWidget::LayoutScrollBars() {
  const int vw = vscroll_ && !vscroll_->isHidden() ? vscroll_->sizeHint().width() : 0;
  const int hh = hscroll_ && !hscroll_->isHidden() ? hscroll_->sizeHint().height() : 0;
  if (vscroll_) vscroll_->setGeometry(width() - vw, 0, vw, height() - hh);
  if (hscroll_) hscroll_->setGeometry(0, height() - hh, width() - vw, hh);
}

bool OwnerDrawWidget::IsButton() const {
  return QString::fromStdString(GetWindowClassName(this)).compare("Button", Qt::CaseInsensitive) == 0;
}

void OwnerDrawWidget::StartClick() {
  pressed_ = true;
  update();
}

// The state is reset before the command goes out, and no member is touched after it, because the
// program's handler may destroy this widget.
void OwnerDrawWidget::FinishClick(bool inside) {
  if (!pressed_) return;
  pressed_ = false;
  update();
  if (inside && parentWidget()) {
    wnd::SendMessage(parentWidget(), WM_COMMAND, MAKEWPARAM(uint32_t(wnd::GetDlgCtrlID(this)), BN_CLICKED),
                     reinterpret_cast<intptr_t>(this));
  }
}

void OwnerDrawWidget::DefaultKeyDown(uint32_t vk, bool repeat) {
  // A held key repeats its down message; the repeats must not start the click again.
  if (vk != VK_SPACE || repeat || !IsButton()) return;
  space_down_ = true;
  StartClick();
}

void OwnerDrawWidget::DefaultKeyUp(uint32_t vk) {
  // A release counts if the press was seen here and the focus has not been lost since.
  if (vk != VK_SPACE || !space_down_) return;
  space_down_ = false;
  FinishClick(true);
}

void OwnerDrawWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  Dc dc(&p);
  DrawItemStruct dis;
  dis.ctl_type = GetWindowClassName(this) == "Static" ? ODT_STATIC : ODT_BUTTON;
  dis.ctl_id = uint32_t(wnd::GetDlgCtrlID(this));
  dis.item_action = next_action_;
  // The action holds for one paint: a focus event sets it, and the next paint without one is a
  // full draw again.
  next_action_ = ODA_DRAWENTIRE;
  dis.item = this;
  dis.dc = &dc;
  dis.rect = wnd::GetClientRect(this);
  if (!isEnabled()) dis.item_state |= ODS_DISABLED;
  if (hasFocus()) dis.item_state |= ODS_FOCUS;
  if (pressed_) dis.item_state |= ODS_SELECTED;
  // The default mark depends on where the focus is, as ReturnButton picks the button that Enter
  // would click.
  if (IsPushButton(this) && ReturnButton(parentWidget(), QApplication::focusWidget()) == this) dis.item_state |= ODS_DEFAULT;
  bool done = false;
  if (QWidget* parent = parentWidget(); parent && WindowFromWidget(parent))
    done = wnd::SendMessage(parent, WM_DRAWITEM, dis.ctl_id, reinterpret_cast<intptr_t>(&dis)) != 0;
  // The parent comes first; the control's own object paints when the parent has no Window or
  // answers 0.
  if (!done) {
    if (Window* w = WindowFromWidget(this)) w->DrawItem(dis);
  }
}

void OwnerDrawWidget::mousePressEvent(QMouseEvent* e) {
  const uint32_t flags = MouseFlags(e->buttons(), e->modifiers());
  if (e->button() == Qt::RightButton) {
    SendMouse(this, WM_RBUTTONDOWN, flags, LocalPoint(e));
    return;
  }
  if (e->button() != Qt::LeftButton) return;
  // With a Window object the message decides whether a click starts; a bare button starts it here.
  if (!SendMouse(this, WM_LBUTTONDOWN, flags, LocalPoint(e)) && IsButton()) StartClick();
}

void OwnerDrawWidget::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) {
    // The second press of another button is handled as a plain press, so a right double click
    // still gives WM_RBUTTONDOWN.
    mousePressEvent(e);
    return;
  }
  if (!SendMouse(this, WM_LBUTTONDBLCLK, MouseFlags(e->buttons(), e->modifiers()), LocalPoint(e)) && IsButton())
    StartClick();
}

void OwnerDrawWidget::mouseReleaseEvent(QMouseEvent* e) {
  const uint32_t flags = MouseFlags(e->buttons(), e->modifiers());
  if (e->button() == Qt::RightButton) {
    SendMouse(this, WM_RBUTTONUP, flags, LocalPoint(e));
    return;
  }
  if (e->button() != Qt::LeftButton) return;
  // The handler of the release may delete this widget, so it is checked before the click is
  // finished. A release outside the rectangle ends the pressed look without a command.
  QPointer<OwnerDrawWidget> self(this);
  SendMouse(this, WM_LBUTTONUP, flags, LocalPoint(e));
  if (self) FinishClick(rect().contains(e->position().toPoint()));
}

void OwnerDrawWidget::mouseMoveEvent(QMouseEvent* e) {
  // As on Windows the class cursor comes back with every move; a handler that
  // wants another one sets it again.
  unsetCursor();
  SendMouse(this, WM_MOUSEMOVE, MouseFlags(e->buttons(), e->modifiers()), LocalPoint(e));
}

void OwnerDrawWidget::enterEvent(QEnterEvent* e) {
  unsetCursor();
  // Entering counts as a first move, so the control learns the position at once.
  SendMouse(this, WM_MOUSEMOVE, MouseFlags(QApplication::mouseButtons(), e->modifiers()), LocalPoint(e));
}

void OwnerDrawWidget::leaveEvent(QEvent*) {
  if (WindowFromWidget(this)) SendMessage(this, WM_MOUSELEAVE, 0, 0);
}

void OwnerDrawWidget::wheelEvent(QWheelEvent* e) {
  const int delta = e->angleDelta().y();
  const QPoint g = e->globalPosition().toPoint();
  const uint32_t flags = MouseFlags(e->buttons(), e->modifiers());
  // The delta is cut to 16 bits with its sign, -120 becoming 0xFF88, and the point is in screen
  // coordinates. An event that nobody used is ignored, so Qt offers it to the parent.
  if (delta == 0 || !WindowFromWidget(this) ||
      SendMessage(this, WM_MOUSEWHEEL, flags | (uintptr_t(uint16_t(int16_t(delta))) << 16), MAKELPARAM(g.x(), g.y())) == 0)
    e->ignore();
}

void OwnerDrawWidget::keyPressEvent(QKeyEvent* e) {
  // Enter and Escape belong to the dialog unless the control asks for all keys. Ignoring the event
  // passes it up to the parent, as with Alt combinations.
  const bool dialog_key = IsDialogKey(e->key()) && !(GetDialogCode(this) & DLGC_WANTALLKEYS);
  if (dialog_key || (e->modifiers() & Qt::AltModifier)) {
    e->ignore();
    return;
  }
  const uint16_t vk = VirtualKeyFromQt(e->key(), e->modifiers() & Qt::KeypadModifier);
  const bool repeat = e->isAutoRepeat();
  const intptr_t lparam = intptr_t(1 | (repeat ? KF_REPEAT << 16 : 0));
  // Any of the messages below may destroy the widget, so each character is sent after a new look
  // at it.
  QPointer<OwnerDrawWidget> self(this);
  if (!WindowFromWidget(this)) {
    DefaultKeyDown(vk, repeat);
    return;
  }
  if (vk) SendMessage(this, WM_KEYDOWN, vk, lparam);
  const std::string chars = FromQString(e->text());
  for (char c : chars) {
    if (!self || !WindowFromWidget(self)) return;
    // One message per byte of the text; uint8_t keeps a byte above 127 from becoming a negative
    // number.
    SendMessage(self, WM_CHAR, uint8_t(c), lparam);
  }
}

void OwnerDrawWidget::keyReleaseEvent(QKeyEvent* e) {
  // Qt reports a release with every repeat. Passing these on would turn a held Space into a row of
  // clicks.
  if (e->isAutoRepeat()) return;
  const bool dialog_key = IsDialogKey(e->key()) && !(GetDialogCode(this) & DLGC_WANTALLKEYS);
  if (dialog_key || (e->modifiers() & Qt::AltModifier)) {
    e->ignore();
    return;
  }
  const uint16_t vk = VirtualKeyFromQt(e->key(), e->modifiers() & Qt::KeypadModifier);
  if (!WindowFromWidget(this)) DefaultKeyUp(vk);
  else if (vk) SendMessage(this, WM_KEYUP, vk, intptr_t(1 | (0xC000u << 16)));
}

void OwnerDrawWidget::focusInEvent(QFocusEvent*) {
  // Set before update, so the repaint it asks for tells DrawItem that the focus changed.
  next_action_ = ODA_FOCUS;
  update();
  if (WindowFromWidget(this)) SendMessage(this, WM_SETFOCUS, 0, 0);
}

void OwnerDrawWidget::focusOutEvent(QFocusEvent*) {
  // A click held by Space ends without a click when the focus goes.
  space_down_ = false;
  // While some widget holds the mouse the pressed state stays, as the release of the button will
  // end it.
  if (pressed_ && !QWidget::mouseGrabber()) pressed_ = false;
  next_action_ = ODA_FOCUS;
  update();
  if (WindowFromWidget(this))
    SendMessage(this, WM_KILLFOCUS, reinterpret_cast<uintptr_t>(QApplication::focusWidget()), 0);
}

void OwnerDrawWidget::contextMenuEvent(QContextMenuEvent* e) {
  if (!WindowFromWidget(this)) {
    e->ignore();
    return;
  }
  // The pair -1,-1 marks a menu opened by keyboard; for the mouse it is the screen position.
  const Point pt = e->reason() == QContextMenuEvent::Keyboard ? Point{-1, -1}
                                                               : Point{e->globalPos().x(), e->globalPos().y()};
  SendMessage(this, WM_CONTEXTMENU, reinterpret_cast<uintptr_t>(this), MAKELPARAM(pt.x, pt.y));
}

void OwnerDrawWidget::resizeEvent(QResizeEvent*) { LayoutScrollBars(); }

}  // namespace wnd
