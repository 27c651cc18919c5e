#include "wnd/window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

#include <unordered_map>
#include <QThread>
#include <QTimer>

#include "wnd/gui_thread.h"
#include "wnd/qt_text.h"
#include "wnd/virtual_keys.h"

namespace wnd {

namespace {

constexpr char kClassProp[] = "wnd_class";
constexpr char kStyleProp[] = "wnd_style";
constexpr char kExStyleProp[] = "wnd_exstyle";
constexpr char kTextProp[] = "wnd_text";
constexpr char kObjectProp[] = "wnd_object";
constexpr char kDefIdProp[] = "wnd_defid";

QEvent::Type MessageEventType() {
  static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
  return type;
}

class MessageEvent : public QEvent {
 public:
  MessageEvent(uint32_t msg, uintptr_t wparam, intptr_t lparam)
      : QEvent(MessageEventType()), msg_(msg), wparam_(wparam), lparam_(lparam) {}
  uint32_t msg_;
  uintptr_t wparam_;
  intptr_t lparam_;
};

Point PointFromParam(intptr_t lp) {
  return Point{int16_t(uint16_t(lp & 0xFFFF)), int16_t(uint16_t((lp >> 16) & 0xFFFF))};
}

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

bool IsDialogKey(int key) { return key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter; }

// Ids and the mark of the layer's own helper widgets (scroll bars) sit in a
// table beside the widgets: a Qt property lookup walks the class's property
// names first, and the lookups and walks ask for them on every child. An
// entry goes when its widget is destroyed. GUI thread only.
struct Attributes {
  int id = 0;
  bool internal = false;
};

// Never destroyed: widgets may go after the statics at the end of a run.
std::unordered_map<const QObject*, Attributes>& AttributeTable() {
  static auto* table = new std::unordered_map<const QObject*, Attributes>;
  return *table;
}

Attributes& AttributesOf(QWidget* w) {
  auto [it, inserted] = AttributeTable().try_emplace(w);
  if (inserted) QObject::connect(w, &QObject::destroyed, [](QObject* o) { AttributeTable().erase(o); });
  return it->second;
}

const Attributes* FindAttributes(const QObject* o) {
  const auto& table = AttributeTable();
  auto it = table.find(o);
  return it == table.end() ? nullptr : &it->second;
}

void MarkInternal(QWidget* w) { AttributesOf(w).internal = true; }

bool IsLayerChild(const QObject* o) {
  const auto* w = qobject_cast<const QWidget*>(o);
  if (!w || w->isWindow()) return false;
  const Attributes* a = FindAttributes(w);
  return !a || !a->internal;
}

}  // namespace

// Delivers posted messages and size changes of any widget to its Window.
class WindowHook : public QObject {
 public:
  WindowHook(QWidget* w, Window* owner) : QObject(w), owner_(owner) { w->installEventFilter(this); }
  Window* owner_;

 protected:
  bool eventFilter(QObject* obj, QEvent* e) override {
    if (e->type() == MessageEventType()) {
      auto* m = static_cast<MessageEvent*>(e);
      owner_->WindowProc(m->msg_, m->wparam_, m->lparam_);
      return true;
    }
    if (e->type() == QEvent::Resize && obj == owner_->widget()) {
      const Rect r = wnd::GetClientRect(owner_->widget());
      owner_->OnSize(r.Width(), r.Height());
    }
    return false;
  }
};

int GetDlgCtrlID(const QWidget* w) {
  const Attributes* a = w ? FindAttributes(w) : nullptr;
  return a ? a->id : 0;
}
void SetDlgCtrlID(QWidget* w, int id) {
  if (w) AttributesOf(w).id = id;
}
std::string GetWindowClassName(const QWidget* w) {
  return w ? w->property(kClassProp).toByteArray().toStdString() : std::string();
}
void SetWindowClassName(QWidget* w, std::string_view name) {
  if (w) w->setProperty(kClassProp, QByteArray(name.data(), qsizetype(name.size())));
}
uint32_t GetStyle(const QWidget* w) { return w ? w->property(kStyleProp).toUInt() : 0; }
void SetStyle(QWidget* w, uint32_t style) {
  if (w) w->setProperty(kStyleProp, style);
}
uint32_t GetExStyle(const QWidget* w) { return w ? w->property(kExStyleProp).toUInt() : 0; }
void SetExStyle(QWidget* w, uint32_t style) {
  if (w) w->setProperty(kExStyleProp, style);
}

std::string GetWindowText(const QWidget* w) {
  if (!w) return {};
  if (auto* line = qobject_cast<const QLineEdit*>(w)) return FromQString(line->text());
  if (auto* edit = qobject_cast<const QPlainTextEdit*>(w)) return FromQString(edit->toPlainText());
  // A drop-down list's text is its selected item's, as WM_GETTEXT gives it.
  if (auto* c = qobject_cast<const QComboBox*>(w)) return FromQString(c->currentText());
  return w->property(kTextProp).toByteArray().toStdString();
}

void SetWindowText(QWidget* w, std::string_view text) {
  if (!w) return;
  w->setProperty(kTextProp, QByteArray(text.data(), qsizetype(text.size())));
  const QString q = ToQString(text);
  if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(q);
  else if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(q);
  // A picture static keeps its picture: its text only names the bitmap.
  else if (auto* l = qobject_cast<QLabel*>(w)) {
    if (l->pixmap().isNull()) l->setText(q);
  }
  else if (auto* line = qobject_cast<QLineEdit*>(w)) line->setText(q);
  else if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) edit->setPlainText(q);
  else if (auto* c = qobject_cast<QComboBox*>(w); c && c->isEditable()) c->setEditText(q);
  else if (w->isWindow()) w->setWindowTitle(q);
  else w->update();
}

Window* WindowFromWidget(const QWidget* w) {
  return w ? reinterpret_cast<Window*>(w->property(kObjectProp).value<quintptr>()) : nullptr;
}

// Qt stacks later children on top; the layer lowers each new child, so the
// children list runs from the bottom of the Z order to the top.
QWidget* GetFirstChild(const QWidget* parent) {
  if (!parent) return nullptr;
  const QObjectList& kids = parent->children();
  for (qsizetype i = kids.size() - 1; i >= 0; --i) {
    if (IsLayerChild(kids[i])) return static_cast<QWidget*>(kids[i]);
  }
  return nullptr;
}

// A walk asks for the sibling after the one it got last; remembering where
// that one stood in its parent's list keeps the walk linear.
struct SiblingHint {
  const QWidget* widget = nullptr;
  qsizetype index = -1;
};
thread_local SiblingHint sibling_hint;

QWidget* GetNextSibling(const QWidget* w) {
  if (!w || !w->parentWidget()) return nullptr;
  const QObjectList& kids = w->parentWidget()->children();
  qsizetype i = sibling_hint.widget == w && sibling_hint.index < kids.size() && kids[sibling_hint.index] == w
                    ? sibling_hint.index
                    : kids.indexOf(const_cast<QWidget*>(w));
  for (--i; i >= 0; --i) {
    if (IsLayerChild(kids[i])) {
      sibling_hint = {static_cast<QWidget*>(kids[i]), i};
      return static_cast<QWidget*>(kids[i]);
    }
  }
  return nullptr;
}

QWidget* GetDlgItem(const QWidget* parent, int id) {
  if (!parent) return nullptr;
  const QObjectList& kids = parent->children();
  for (qsizetype i = kids.size() - 1; i >= 0; --i) {
    const auto* w = qobject_cast<const QWidget*>(kids[i]);
    if (!w || w->isWindow()) continue;
    const Attributes* a = FindAttributes(w);
    if (a && a->id == id && !a->internal) return static_cast<QWidget*>(kids[i]);
  }
  return nullptr;
}

void PlaceAtBottom(QWidget* child) {
  if (child) child->lower();
}

void ApplyTabStop(QWidget* w) {
  if (!w) return;
  const bool tab_stop = GetStyle(w) & WS_TABSTOP;
  if (auto* o = dynamic_cast<OwnerDrawWidget*>(w)) {
    const bool is_static = GetWindowClassName(o).size() == 6 &&
                           QString::fromStdString(GetWindowClassName(o)).compare("Static", Qt::CaseInsensitive) == 0;
    o->setFocusPolicy(is_static ? Qt::NoFocus : tab_stop ? Qt::StrongFocus : Qt::ClickFocus);
    return;
  }
  const Qt::FocusPolicy policy = w->focusPolicy();
  if (policy == Qt::NoFocus) return;
  w->setFocusPolicy(tab_stop ? Qt::FocusPolicy(policy | Qt::TabFocus) : Qt::FocusPolicy(policy & ~Qt::TabFocus));
}

int GetDefaultButtonId(const QWidget* dialog) { return dialog ? dialog->property(kDefIdProp).toInt() : 0; }

void SetDefaultButtonId(QWidget* dialog, int id) {
  if (!dialog) return;
  dialog->setProperty(kDefIdProp, id);
  UpdatePushButtons(dialog);
}

int DefaultButtonIdOf(const QWidget* dialog) {
  if (!dialog) return IDOK;
  if (const int id = GetDefaultButtonId(dialog)) return id;
  for (QWidget* c = GetFirstChild(dialog); c; c = GetNextSibling(c)) {
    if (auto* b = qobject_cast<QPushButton*>(c); b && b->isDefault()) return GetDlgCtrlID(c);
  }
  return IDOK;
}

QWidget* ReturnButton(const QWidget* dialog, QWidget* focus) {
  if (!dialog || GetWindowClassName(dialog) != kDialogClass) return nullptr;
  if (!focus || (focus != dialog && !dialog->isAncestorOf(focus))) return nullptr;
  if (IsPushButton(focus)) return focus->parentWidget() == dialog ? focus : nullptr;
  // A control that takes Return itself (a list opening its selected row)
  // leaves every button unpressed.
  for (const QWidget* w = focus; w && w != dialog; w = w->parentWidget()) {
    if (GetDialogCode(w) & DLGC_WANTALLKEYS) return nullptr;
  }
  QWidget* button = GetDlgItem(dialog, DefaultButtonIdOf(dialog));
  return IsPushButton(button) ? button : nullptr;
}

void UpdatePushButtons(QWidget* dialog) {
  for (QWidget* c = GetFirstChild(dialog); c; c = GetNextSibling(c)) {
    if (auto* o = dynamic_cast<OwnerDrawWidget*>(c); o && IsPushButton(o)) o->update();
  }
}

void ApplyZOrderToTabOrder(QWidget* parent) {
  QWidget* prev = GetFirstChild(parent);
  for (QWidget* c = prev ? GetNextSibling(prev) : nullptr; c; prev = c, c = GetNextSibling(c))
    QWidget::setTabOrder(prev, c);
}

QWidget* ReplaceControl(QWidget* old, QWidget* replacement) {
  if (!old || !replacement || old == replacement || old->parentWidget() != replacement->parentWidget()) return nullptr;
  QWidget* parent = old->parentWidget();
  SetDlgCtrlID(replacement, GetDlgCtrlID(old));
  const std::string class_name = GetWindowClassName(old);
  SetWindowClassName(replacement, class_name);
  SetStyle(replacement, GetStyle(old));
  SetExStyle(replacement, GetExStyle(old));
  SetWindowText(replacement, GetWindowText(old));
  if (old->testAttribute(Qt::WA_SetFont)) replacement->setFont(old->font());
  replacement->setGeometry(old->geometry());
  replacement->setEnabled(parent ? old->isEnabledTo(parent) : old->isEnabled());
  auto* push = qobject_cast<QPushButton*>(old);
  if (parent && push && push->isDefault() && !parent->property(kDefIdProp).isValid())
    SetDefaultButtonId(parent, GetDlgCtrlID(old));
  const bool had_focus = old->hasFocus();
  replacement->stackUnder(old);
  replacement->setVisible(!old->isHidden());
  ApplyTabStop(replacement);
  delete old;
  if (parent) ApplyZOrderToTabOrder(parent);
  if (had_focus) replacement->setFocus();
  return replacement;
}

bool IsPushButton(const QWidget* w) {
  if (qobject_cast<const QPushButton*>(w)) return true;
  // Owner-drawn "Button"s are also markup views and text boxes; only one
  // that Tab reaches is a button to press.
  auto* o = dynamic_cast<const OwnerDrawWidget*>(w);
  if (!o || !o->IsButton() || !(GetStyle(o) & WS_TABSTOP)) return false;
  const uint32_t code = GetDialogCode(o);
  return code == 0 || (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON));
}

uint32_t GetDialogCode(const QWidget* w) {
  Window* object = WindowFromWidget(w);
  return object ? uint32_t(object->WindowProc(WM_GETDLGCODE, 0, 0)) : 0;
}

Rect GetClientRect(const QWidget* w) {
  if (!w) return {};
  int width = w->width();
  int height = w->height();
  if (auto* o = dynamic_cast<const OwnerDrawWidget*>(w)) {
    if (o->vscroll() && !o->vscroll()->isHidden()) width -= o->vscroll()->width();
    if (o->hscroll() && !o->hscroll()->isHidden()) height -= o->hscroll()->height();
  }
  return Rect{0, 0, std::max(0, width), std::max(0, height)};
}

Rect GetWindowRectInParent(const QWidget* w) {
  if (!w) return {};
  const QRect g = w->geometry();
  return Rect{g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
}

void MoveWindow(QWidget* w, const Rect& r) {
  if (w) w->setGeometry(r.left, r.top, std::max(0, r.Width()), std::max(0, r.Height()));
}

intptr_t SendMessage(QWidget* target, uint32_t msg, uintptr_t wparam, intptr_t lparam) {
  if (!target) return 0;
  if (!IsGuiThread()) {
    QPointer<QWidget> guard(target);
    return intptr_t(RunOnGuiThread([&]() -> int64_t {
      return guard ? int64_t(SendMessage(guard, msg, wparam, lparam)) : 0;
    }));
  }
  Window* w = WindowFromWidget(target);
  return w ? w->WindowProc(msg, wparam, lparam) : 0;
}

bool PostMessage(QWidget* target, uint32_t msg, uintptr_t wparam, intptr_t lparam) {
  if (!target) return false;
  QCoreApplication::postEvent(target, new MessageEvent(msg, wparam, lparam));
  return true;
}

// ---- OwnerDrawWidget ----

OwnerDrawWidget::OwnerDrawWidget(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::ClickFocus);
}

OwnerDrawWidget::~OwnerDrawWidget() {
  // Tell the object while the widget still exists, as WM_DESTROY does.
  if (Window* w = WindowFromWidget(this)) w->WidgetDestroyed();
}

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
    const int pos = bar->sliderPosition();
    // The window decides the position itself; keep the bar where it was.
    bar->setSliderPosition(bar->value());
    wnd::SendMessage(this, msg, uintptr_t(code) | (uintptr_t(uint32_t(pos)) << 16), 0);
  });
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
  if (!sb || sb->isHidden() != shown) return false;
  sb->setVisible(shown);
  LayoutScrollBars();
  return true;
}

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
  if (vk != VK_SPACE || repeat || !IsButton()) return;
  space_down_ = true;
  StartClick();
}

void OwnerDrawWidget::DefaultKeyUp(uint32_t vk) {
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
  next_action_ = ODA_DRAWENTIRE;
  dis.item = this;
  dis.dc = &dc;
  dis.rect = wnd::GetClientRect(this);
  if (!isEnabled()) dis.item_state |= ODS_DISABLED;
  if (hasFocus()) dis.item_state |= ODS_FOCUS;
  if (pressed_) dis.item_state |= ODS_SELECTED;
  if (IsPushButton(this) && ReturnButton(parentWidget(), QApplication::focusWidget()) == this) dis.item_state |= ODS_DEFAULT;
  bool done = false;
  if (QWidget* parent = parentWidget(); parent && WindowFromWidget(parent))
    done = wnd::SendMessage(parent, WM_DRAWITEM, dis.ctl_id, reinterpret_cast<intptr_t>(&dis)) != 0;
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
  if (!SendMouse(this, WM_LBUTTONDOWN, flags, LocalPoint(e)) && IsButton()) StartClick();
}

void OwnerDrawWidget::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) {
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
  SendMouse(this, WM_MOUSEMOVE, MouseFlags(QApplication::mouseButtons(), e->modifiers()), LocalPoint(e));
}

void OwnerDrawWidget::leaveEvent(QEvent*) {
  if (WindowFromWidget(this)) SendMessage(this, WM_MOUSELEAVE, 0, 0);
}

void OwnerDrawWidget::wheelEvent(QWheelEvent* e) {
  const int delta = e->angleDelta().y();
  const QPoint g = e->globalPosition().toPoint();
  const uint32_t flags = MouseFlags(e->buttons(), e->modifiers());
  if (delta == 0 || !WindowFromWidget(this) ||
      SendMessage(this, WM_MOUSEWHEEL, flags | (uintptr_t(uint16_t(int16_t(delta))) << 16), MAKELPARAM(g.x(), g.y())) == 0)
    e->ignore();
}

void OwnerDrawWidget::keyPressEvent(QKeyEvent* e) {
  const bool dialog_key = IsDialogKey(e->key()) && !(GetDialogCode(this) & DLGC_WANTALLKEYS);
  if (dialog_key || (e->modifiers() & Qt::AltModifier)) {
    e->ignore();
    return;
  }
  const uint16_t vk = VirtualKeyFromQt(e->key(), e->modifiers() & Qt::KeypadModifier);
  const bool repeat = e->isAutoRepeat();
  const intptr_t lparam = intptr_t(1 | (repeat ? KF_REPEAT << 16 : 0));
  QPointer<OwnerDrawWidget> self(this);
  if (!WindowFromWidget(this)) {
    DefaultKeyDown(vk, repeat);
    return;
  }
  if (vk) SendMessage(this, WM_KEYDOWN, vk, lparam);
  const std::string chars = FromQString(e->text());
  for (char c : chars) {
    if (!self || !WindowFromWidget(self)) return;
    SendMessage(self, WM_CHAR, uint8_t(c), lparam);
  }
}

void OwnerDrawWidget::keyReleaseEvent(QKeyEvent* e) {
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
  next_action_ = ODA_FOCUS;
  update();
  if (WindowFromWidget(this)) SendMessage(this, WM_SETFOCUS, 0, 0);
}

void OwnerDrawWidget::focusOutEvent(QFocusEvent*) {
  // A click held by Space ends without a click when the focus goes.
  space_down_ = false;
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
  const Point pt = e->reason() == QContextMenuEvent::Keyboard ? Point{-1, -1}
                                                               : Point{e->globalPos().x(), e->globalPos().y()};
  SendMessage(this, WM_CONTEXTMENU, reinterpret_cast<uintptr_t>(this), MAKELPARAM(pt.x, pt.y));
}

void OwnerDrawWidget::resizeEvent(QResizeEvent*) { LayoutScrollBars(); }

// ---- Window ----

Window::Window() = default;

Window::~Window() {
  for (auto& [id, timer] : timers_) delete timer;
  timers_.clear();
  if (!widget_) return;
  QWidget* w = widget_;
  w->setProperty(kObjectProp, QVariant());
  delete hook_;
  hook_ = nullptr;
  widget_ = nullptr;
  if (owns_widget_) delete w;
}

bool Window::Attach(QWidget* w) {
  if (!w || widget_ || WindowFromWidget(w)) return false;
  widget_ = w;
  w->setProperty(kObjectProp, QVariant::fromValue(quintptr(this)));
  auto* hook = new WindowHook(w, this);
  hook_ = hook;
  if (!dynamic_cast<OwnerDrawWidget*>(w)) {
    // Owner-drawn widgets report from their destructor; others when destroyed.
    QObject::connect(w, &QObject::destroyed, hook, [this] { WidgetDestroyed(); });
  }
  OnAttached();
  return true;
}

QWidget* Window::Detach() {
  QWidget* w = widget_;
  if (!w) return nullptr;
  w->setProperty(kObjectProp, QVariant());
  delete hook_;
  hook_ = nullptr;
  widget_ = nullptr;
  owns_widget_ = false;
  return w;
}

bool Window::CreateChild(QWidget* parent, const Rect& r, int id, uint32_t style, std::string_view text,
                         std::string_view class_name) {
  if (widget_) return false;
  auto* w = new OwnerDrawWidget(parent);
  SetDlgCtrlID(w, id);
  SetWindowClassName(w, class_name);
  SetStyle(w, style | WS_CHILD);
  wnd::SetWindowText(w, text);
  MoveWindow(w, r);
  if (style & WS_VSCROLL) w->EnableVScroll(true);
  if (style & WS_HSCROLL) w->EnableHScroll(true);
  if (style & WS_DISABLED) w->setEnabled(false);
  ApplyTabStop(w);
  if (!Attach(w)) {
    delete w;
    return false;
  }
  owns_widget_ = true;
  if (style & WS_VISIBLE) w->show();
  return true;
}

void Window::DestroyWindow() {
  if (!widget_) return;
  QWidget* w = widget_;
  owns_widget_ = false;
  delete w;  // WidgetDestroyed runs from here
}

void Window::WidgetDestroyed() {
  if (!widget_ && !hook_) return;
  // Timers are children of the widget and go with it.
  timers_.clear();
  OnDestroy();
  if (widget_) {
    // Still a whole widget (an owner-drawn one reports from its destructor):
    // no event of its last moments may reach this object any more.
    widget_->setProperty(kObjectProp, QVariant());
    widget_->removeEventFilter(hook_);
    delete hook_;
  }
  widget_ = nullptr;
  hook_ = nullptr;
  owns_widget_ = false;
  if (AutoDelete) delete this;
}

intptr_t Window::WindowProc(uint32_t msg, uintptr_t wparam, intptr_t lparam) {
  if (msg >= WM_USER) {
    if (auto it = message_handlers_.find(msg); it != message_handlers_.end()) return it->second(wparam, lparam);
  }
  const Point pt = PointFromParam(lparam);
  const uint32_t flags = uint32_t(wparam);
  const uint32_t key_repeat = LOWORD(uintptr_t(lparam));
  const uint32_t key_flags = HIWORD(uintptr_t(lparam));
  switch (msg) {
    case WM_NOTIFY: {
      if (!lparam) return 0;
      auto& hdr = *reinterpret_cast<NmHdr*>(lparam);
      if (auto it = notify_handlers_.find({int(hdr.id_from), hdr.code}); it != notify_handlers_.end()) {
        hdr.taken = true;
        return it->second(hdr);
      }
      intptr_t result = 0;
      hdr.taken = OnNotify(int(wparam), hdr, &result);
      return hdr.taken ? result : 0;
    }
    case WM_KEYDOWN:
      OnKeyDown(uint32_t(wparam), key_repeat, key_flags);
      return 0;
    case WM_KEYUP:
      OnKeyUp(uint32_t(wparam), key_repeat, key_flags);
      return 0;
    case WM_CHAR:
      OnChar(uint32_t(wparam), key_repeat, key_flags);
      return 0;
    case WM_SETFOCUS:
      OnSetFocus(reinterpret_cast<QWidget*>(wparam));
      return 0;
    case WM_KILLFOCUS:
      OnKillFocus(reinterpret_cast<QWidget*>(wparam));
      return 0;
    case WM_MOUSELEAVE:
      OnMouseLeave();
      return 0;
    case WM_MOUSEWHEEL:
      return OnMouseWheel(LOWORD(wparam), int(int16_t(uint16_t(HIWORD(wparam)))), pt) ? 1 : 0;
    case WM_CONTEXTMENU:
      OnContextMenu(reinterpret_cast<QWidget*>(wparam), pt);
      return 0;
    case WM_LBUTTONDBLCLK:
      OnLButtonDblClk(flags, pt);
      return 0;
    case WM_RBUTTONDOWN:
      OnRButtonDown(flags, pt);
      return 0;
    case WM_RBUTTONUP:
      OnRButtonUp(flags, pt);
      return 0;
    case WM_HSCROLL:
      OnHScroll(int(LOWORD(wparam)), int(uint32_t(wparam >> 16)));
      return 0;
    case WM_COMMAND:
      return OnCmdMsg(LOWORD(wparam), int(HIWORD(wparam)), nullptr) ? 1 : 0;
    case WM_DRAWITEM:
      return lparam && OnDrawItem(int(wparam), *reinterpret_cast<DrawItemStruct*>(lparam)) ? 1 : 0;
    case WM_MEASUREITEM:
      return lparam && OnMeasureItem(int(wparam), *reinterpret_cast<MeasureItemStruct*>(lparam)) ? 1 : 0;
    case WM_TIMER:
      OnTimer(uint32_t(wparam));
      return 0;
    case WM_VSCROLL:
      OnVScroll(int(LOWORD(wparam)), int(uint32_t(wparam >> 16)));
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(flags, pt);
      return 0;
    case WM_LBUTTONDOWN:
      OnLButtonDown(flags, pt);
      return 0;
    case WM_LBUTTONUP:
      OnLButtonUp(flags, pt);
      return 0;
    case WM_SIZE:
      OnSize(int(LOWORD(uintptr_t(lparam))), int(HIWORD(uintptr_t(lparam))));
      return 0;
    default:
      return DefWindowProc(msg, wparam, lparam);
  }
}

intptr_t Window::DefWindowProc(uint32_t, uintptr_t, intptr_t) { return 0; }

bool Window::OnDrawItem(int, DrawItemStruct& dis) {
  Window* item = WindowFromWidget(dis.item);
  if (!item || item == this) return false;
  item->DrawItem(dis);
  return true;
}

bool Window::OnMeasureItem(int id, MeasureItemStruct& mis) {
  Window* item = WindowFromWidget(GetDlgItem(id));
  if (!item || item == this) return false;
  item->MeasureItem(mis);
  return true;
}

void Window::OnMouseMove(uint32_t, Point) {}

void Window::OnLButtonDown(uint32_t, Point) {
  if (auto* o = dynamic_cast<OwnerDrawWidget*>(widget_.data()); o && o->IsButton()) o->StartClick();
}

void Window::OnLButtonDblClk(uint32_t flags, Point pt) { OnLButtonDown(flags, pt); }

void Window::OnKeyDown(uint32_t vk, uint32_t, uint32_t flags) {
  if (auto* o = dynamic_cast<OwnerDrawWidget*>(widget_.data())) o->DefaultKeyDown(vk, flags & KF_REPEAT);
}

void Window::OnKeyUp(uint32_t vk, uint32_t, uint32_t) {
  if (auto* o = dynamic_cast<OwnerDrawWidget*>(widget_.data())) o->DefaultKeyUp(vk);
}

void Window::OnContextMenu(QWidget* w, Point screen_pt) {
  QWidget* parent = GetParent();
  if (parent && !widget_->isWindow() && WindowFromWidget(parent))
    wnd::SendMessage(parent, WM_CONTEXTMENU, reinterpret_cast<uintptr_t>(w), MAKELPARAM(screen_pt.x, screen_pt.y));
}

void Window::ShowWindow(bool show) {
  if (widget_) widget_->setVisible(show);
}
bool Window::IsWindowVisible() const { return widget_ && widget_->isVisible(); }
void Window::EnableWindow(bool enable) {
  if (widget_) widget_->setEnabled(enable);
}
bool Window::IsWindowEnabled() const { return widget_ && widget_->isEnabled(); }
void Window::Invalidate() {
  if (widget_) widget_->update();
}
void Window::UpdateWindow() {
  if (widget_) widget_->repaint();
}

void Window::ModifyStyle(uint32_t remove, uint32_t add) {
  if (!widget_) return;
  const uint32_t style = (wnd::GetStyle(widget_) & ~remove) | add;
  wnd::SetStyle(widget_, style);
  if (auto* o = dynamic_cast<OwnerDrawWidget*>(widget_.data())) {
    o->EnableVScroll(style & WS_VSCROLL);
    o->EnableHScroll(style & WS_HSCROLL);
  }
  if ((remove | add) & WS_TABSTOP) ApplyTabStop(widget_);
}

bool Window::SetTimer(uint32_t id, int interval_ms) {
  if (!widget_) return false;
  QTimer*& timer = timers_[id];
  if (!timer) {
    timer = new QTimer(widget_);
    QObject::connect(timer, &QTimer::timeout, widget_, [this, id] { SendMessage(WM_TIMER, id, 0); });
  }
  timer->start(std::max(0, interval_ms));
  return true;
}

bool Window::KillTimer(uint32_t id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return false;
  delete it->second;
  timers_.erase(it);
  return true;
}

void Window::SetCapture() {
  if (widget_) widget_->grabMouse();
}
void Window::ReleaseCapture() {
  if (QWidget* w = QWidget::mouseGrabber()) w->releaseMouse();
}
QWidget* Window::GetCapture() { return QWidget::mouseGrabber(); }
void Window::SetCursor(const QCursor& cursor) {
  if (widget_) widget_->setCursor(cursor);
}

void Window::SetScrollRange(int bar, int min, int max) {
  auto* o = dynamic_cast<OwnerDrawWidget*>(widget_.data());
  QScrollBar* sb = o ? o->scroll_bar(bar) : nullptr;
  if (!sb) return;
  sb->setRange(min, std::max(min, max));
  // An empty range hides the bar, as Windows does; the window hears its new
  // client size and repaints, so it can lay out for the width it now has.
  if (!o->ShowScrollBar(bar, max > min)) return;
  const Rect client = GetClientRect();
  SendMessage(WM_SIZE, 0, intptr_t(MAKELPARAM(uint32_t(client.Width()), uint32_t(client.Height()))));
  o->update();
}

void Window::SetScrollPos(int bar, int pos) {
  auto* o = dynamic_cast<OwnerDrawWidget*>(widget_.data());
  if (QScrollBar* sb = o ? o->scroll_bar(bar) : nullptr) sb->setValue(pos);
}

int Window::GetScrollPos(int bar) const {
  auto* o = dynamic_cast<OwnerDrawWidget*>(widget_.data());
  QScrollBar* sb = o ? o->scroll_bar(bar) : nullptr;
  return sb ? sb->value() : 0;
}

}  // namespace wnd
