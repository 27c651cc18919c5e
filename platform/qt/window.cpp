/*
 * Puts a Windows-style message layer over Qt widgets. A widget's id, class name, styles, text and
 * the address of its Window are kept as dynamic properties, so functions on a bare QWidget work
 * with or without a Window. SendMessage calls WindowProc at once, crossing to the GUI thread when
 * needed; PostMessage queues an event that WindowHook hands to the same WindowProc.
 * OwnerDrawWidget turns Qt paint, mouse and scroll events into handler calls or messages. A Window
 * and its widget can each go first, so the destructors, Detach and WidgetDestroyed cut the links
 * between them in a fixed order.
 */
#include "platform/qt/window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QThread>
#include <QTimer>

#include "platform/qt/gui_thread.h"
#include "platform/qt/qt_text.h"

namespace wnd {

namespace {

constexpr char kIdProp[] = "wnd_id";
constexpr char kClassProp[] = "wnd_class";
constexpr char kStyleProp[] = "wnd_style";
constexpr char kExStyleProp[] = "wnd_exstyle";
constexpr char kTextProp[] = "wnd_text";
constexpr char kObjectProp[] = "wnd_object";
// Marks helper children such as the scroll bar, which the child walk and GetDlgItem must not
// return.
constexpr char kInternalProp[] = "wnd_internal";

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

// Coordinates are signed 16-bit halves: 0xFFFF in the low word is x = -1, as when a captured mouse
// leaves to the left.
Point PointFromParam(intptr_t lp) {
  return Point{int16_t(uint16_t(lp & 0xFFFF)), int16_t(uint16_t((lp >> 16) & 0xFFFF))};
}

// Dialogs owned by the widget are its QObject children too, so isWindow() sorts them out.
bool IsLayerChild(const QObject* o) {
  const auto* w = qobject_cast<const QWidget*>(o);
  return w && !w->isWindow() && !w->property(kInternalProp).toBool();
}

}  // namespace

// Delivers posted messages and size changes of any widget to its Window.
class WindowHook : public QObject {
 public:
  // As a child of w the hook dies with the widget at the latest.
  WindowHook(QWidget* w, Window* owner) : QObject(w), owner_(owner) { w->installEventFilter(this); }
  Window* owner_;

 protected:
  // Returning true ends a posted message here; a resize goes on to the widget with false. OnSize
  // gets the client size, which leaves out the scroll bar.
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

int GetDlgCtrlID(const QWidget* w) { return w ? w->property(kIdProp).toInt() : 0; }
void SetDlgCtrlID(QWidget* w, int id) {
  if (w) w->setProperty(kIdProp, id);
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

// Edit widgets hold what the user typed, so they are asked directly; other widgets return the
// bytes SetWindowText stored, without a trip through QString.
std::string GetWindowText(const QWidget* w) {
  if (!w) return {};
  if (auto* line = qobject_cast<const QLineEdit*>(w)) return FromQString(line->text());
  if (auto* edit = qobject_cast<const QPlainTextEdit*>(w)) return FromQString(edit->toPlainText());
  if (auto* c = qobject_cast<const QComboBox*>(w); c && c->isEditable()) return FromQString(c->currentText());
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
  // Walks from the back, the top of the Z order. For A, B, C created in that order the list is C,
  // B, A and the walk gives A, B, C.
  for (qsizetype i = kids.size() - 1; i >= 0; --i) {
    if (IsLayerChild(kids[i])) return static_cast<QWidget*>(kids[i]);
  }
  return nullptr;
}

QWidget* GetNextSibling(const QWidget* w) {
  if (!w || !w->parentWidget()) return nullptr;
  const QObjectList& kids = w->parentWidget()->children();
  qsizetype i = kids.indexOf(const_cast<QWidget*>(w));
  for (--i; i >= 0; --i) {
    if (IsLayerChild(kids[i])) return static_cast<QWidget*>(kids[i]);
  }
  return nullptr;
}

// Searches direct children alone; with a repeated id the topmost wins.
QWidget* GetDlgItem(const QWidget* parent, int id) {
  for (QWidget* c = GetFirstChild(parent); c; c = GetNextSibling(c)) {
    if (GetDlgCtrlID(c) == id) return c;
  }
  return nullptr;
}

void PlaceAtBottom(QWidget* child) {
  if (child) child->lower();
}

Rect GetClientRect(const QWidget* w) {
  if (!w) return {};
  int width = w->width();
  // Uses isHidden() rather than !isVisible(), because a bar in a window not yet shown counts as
  // invisible but already takes its space.
  if (auto* o = dynamic_cast<const OwnerDrawWidget*>(w); o && o->vscroll() && !o->vscroll()->isHidden())
    width -= o->vscroll()->width();
  return Rect{0, 0, std::max(0, width), w->height()};
}

Rect GetWindowRectInParent(const QWidget* w) {
  if (!w) return {};
  const QRect g = w->geometry();
  // right and bottom lie one past the last pixel, unlike QRect::right().
  return Rect{g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
}

void MoveWindow(QWidget* w, const Rect& r) {
  if (w) w->setGeometry(r.left, r.top, std::max(0, r.Width()), std::max(0, r.Height()));
}

intptr_t SendMessage(QWidget* target, uint32_t msg, uintptr_t wparam, intptr_t lparam) {
  if (!target) return 0;
  if (!IsGuiThread()) {
    // The widget may be deleted before the GUI thread gets to the call; the guard then gives 0.
    // Capturing by reference works because RunOnGuiThread doesn't return while the function runs.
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
  // Qt owns the event and drops it if the target is deleted first. The parameters are read later,
  // so a pointer in lparam must still be valid then; true means queued, not handled.
  QCoreApplication::postEvent(target, new MessageEvent(msg, wparam, lparam));
  return true;
}

// ---- OwnerDrawWidget ----

OwnerDrawWidget::OwnerDrawWidget(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  // Qt doesn't clear the background with this attribute, so the drawing code has to fill the whole
  // rectangle.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

OwnerDrawWidget::~OwnerDrawWidget() {
  // Tell the object while the widget still exists, as WM_DESTROY does.
  if (Window* w = WindowFromWidget(this)) w->WidgetDestroyed();
}

void OwnerDrawWidget::EnableVScroll(bool on) {
  if (on && !vscroll_) {
    vscroll_ = new QScrollBar(Qt::Vertical, this);
    vscroll_->setProperty(kInternalProp, true);
    vscroll_->setRange(0, 0);
    vscroll_->setEnabled(false);
    QObject::connect(vscroll_, &QScrollBar::actionTriggered, this, [this](int action) {
      int code = SB_ENDSCROLL;
      switch (action) {
        case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
        case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
        case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
        case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
        case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
        default: return;
      }
      const int pos = vscroll_->sliderPosition();
      // The window decides the position itself; keep the bar where it was.
      vscroll_->setSliderPosition(vscroll_->value());
      // The position starts at bit 16 and WindowProc reads back 32 bits, so with a 64-bit
      // uintptr_t position 70000 arrives whole instead of as 4464.
      wnd::SendMessage(this, WM_VSCROLL, uintptr_t(code) | (uintptr_t(uint32_t(pos)) << 16), 0);
    });
    LayoutScrollBar();
    vscroll_->show();
  } else if (!on && vscroll_) {
    delete vscroll_;
    vscroll_ = nullptr;
  }
}

void OwnerDrawWidget::LayoutScrollBar() {
  if (!vscroll_) return;
  const int w = vscroll_->sizeHint().width();
  vscroll_->setGeometry(width() - w, 0, w, height());
}

void OwnerDrawWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  Dc dc(&p);
  DrawItemStruct dis;
  dis.ctl_type = GetWindowClassName(this) == "Static" ? ODT_STATIC : ODT_BUTTON;
  dis.ctl_id = uint32_t(wnd::GetDlgCtrlID(this));
  dis.item = this;
  dis.dc = &dc;
  dis.rect = wnd::GetClientRect(this);
  if (!isEnabled()) dis.item_state |= ODS_DISABLED;
  if (hasFocus()) dis.item_state |= ODS_FOCUS;
  if (pressed_) dis.item_state |= ODS_SELECTED;
  // The parent gets the first chance, as with owner-drawn controls on Windows; without a parent
  // Window or with a result of 0 the widget's own Window draws. dis and dc live on this stack
  // frame, so a handler can't keep them.
  bool done = false;
  if (QWidget* parent = parentWidget(); parent && WindowFromWidget(parent))
    done = wnd::SendMessage(parent, WM_DRAWITEM, dis.ctl_id, reinterpret_cast<intptr_t>(&dis)) != 0;
  if (!done) {
    if (Window* w = WindowFromWidget(this)) w->DrawItem(dis);
  }
}

void OwnerDrawWidget::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const Point pt{int(e->position().x()), int(e->position().y())};
  // With a Window attached its OnLButtonDown decides about the click; the base version calls
  // StartClick as the other branch does.
  if (Window* w = WindowFromWidget(this)) w->OnLButtonDown(0, pt);
  else StartClick();
  if (pressed_) update();
}

void OwnerDrawWidget::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const Point pt{int(e->position().x()), int(e->position().y())};
  // OnLButtonUp may delete this widget, so self is checked before pressed_ is read.
  QPointer<OwnerDrawWidget> self(this);
  if (Window* w = WindowFromWidget(this)) w->OnLButtonUp(0, pt);
  if (!self || !pressed_) return;
  pressed_ = false;
  update();
  // Released outside the widget, the press is cancelled without a click.
  if (rect().contains(e->position().toPoint()) && parentWidget()) {
    wnd::SendMessage(parentWidget(), WM_COMMAND, MAKEWPARAM(uint32_t(wnd::GetDlgCtrlID(this)), BN_CLICKED),
                     reinterpret_cast<intptr_t>(this));
  }
}

void OwnerDrawWidget::mouseMoveEvent(QMouseEvent* e) {
  // As on Windows the class cursor comes back with every move; a handler that
  // wants another one sets it again.
  unsetCursor();
  if (Window* w = WindowFromWidget(this)) w->OnMouseMove(0, Point{int(e->position().x()), int(e->position().y())});
}

void OwnerDrawWidget::resizeEvent(QResizeEvent*) { LayoutScrollBar(); }

// ---- Window ----

Window::Window() = default;

// Runs no OnDestroy. The property, the hook and widget_ are cleared before the delete, so the
// dying widget can't call back into this half-destroyed object.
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
  // One widget per Window and one Window per widget; a second Attach changes nothing.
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
  // The widget lives on and is the caller's or its Qt parent's to delete.
  owns_widget_ = false;
  return w;
}

bool Window::CreateChild(QWidget* parent, const Rect& r, int id, uint32_t style, std::string_view text,
                         std::string_view class_name) {
  if (widget_) return false;
  auto* w = new OwnerDrawWidget(parent);
  // Id, class, style and text are set before Attach, so OnAttached can read them.
  SetDlgCtrlID(w, id);
  SetWindowClassName(w, class_name);
  SetStyle(w, style | WS_CHILD);
  wnd::SetWindowText(w, text);
  MoveWindow(w, r);
  if (style & WS_VSCROLL) w->EnableVScroll(true);
  if (style & WS_DISABLED) w->setEnabled(false);
  if (!Attach(w)) {
    delete w;
    return false;
  }
  // The destructor now deletes this widget; one passed to Attach from outside is left alone.
  owns_widget_ = true;
  if (style & WS_VISIBLE) w->show();
  return true;
}

void Window::DestroyWindow() {
  if (!widget_) return;
  // A copy, because delete can lead through WidgetDestroyed to the end of this object; no member
  // may be used after it.
  QWidget* w = widget_;
  owns_widget_ = false;
  delete w;  // WidgetDestroyed runs from here
}

void Window::WidgetDestroyed() {
  // Tests both, since a plain widget reports through destroyed, when widget_ may already be null
  // while hook_ is still set.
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
  // Must stay last, as this object may be gone afterwards.
  if (AutoDelete) delete this;
}

// Unpacks each message for its handler. Command, draw and measure messages return 1 when handled,
// which paintEvent relies on for WM_DRAWITEM; timer, mouse, scroll and size messages return 0.
intptr_t Window::WindowProc(uint32_t msg, uintptr_t wparam, intptr_t lparam) {
  switch (msg) {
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
      OnMouseMove(uint32_t(wparam), PointFromParam(lparam));
      return 0;
    case WM_LBUTTONDOWN:
      OnLButtonDown(uint32_t(wparam), PointFromParam(lparam));
      return 0;
    case WM_LBUTTONUP:
      OnLButtonUp(uint32_t(wparam), PointFromParam(lparam));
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
  // False tells paintEvent to draw the item through its own Window.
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
  if (auto* o = dynamic_cast<OwnerDrawWidget*>(widget_.data())) o->StartClick();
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
  // repaint() draws before returning, while the update() in Invalidate waits for the event loop.
  if (widget_) widget_->repaint();
}

void Window::ModifyStyle(uint32_t remove, uint32_t add) {
  if (!widget_) return;
  // Removal comes first, so a bit in both masks ends up set.
  const uint32_t style = (wnd::GetStyle(widget_) & ~remove) | add;
  wnd::SetStyle(widget_, style);
  // Of the changed bits just WS_VSCROLL has an effect here; the others are stored for GetStyle.
  if (auto* o = dynamic_cast<OwnerDrawWidget*>(widget_.data())) o->EnableVScroll(style & WS_VSCROLL);
}

bool Window::SetTimer(uint32_t id, int interval_ms) {
  if (!widget_) return false;
  // operator[] makes a null entry for a new id. A known id keeps its timer and its one connection
  // and restarts with the new interval.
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
  // Frees whichever widget holds the mouse, also one of another Window.
  if (QWidget* w = QWidget::mouseGrabber()) w->releaseMouse();
}
QWidget* Window::GetCapture() { return QWidget::mouseGrabber(); }
void Window::SetCursor(const QCursor& cursor) {
  if (widget_) widget_->setCursor(cursor);
}

void Window::SetScrollRange(int min, int max) {
  auto* o = dynamic_cast<OwnerDrawWidget*>(widget_.data());
  if (!o || !o->vscroll()) return;
  // A max below min collapses the range to the single value min, and the bar is then disabled.
  o->vscroll()->setRange(min, std::max(min, max));
  o->vscroll()->setEnabled(max > min);
}

void Window::SetScrollPos(int pos) {
  auto* o = dynamic_cast<OwnerDrawWidget*>(widget_.data());
  // QScrollBar clamps pos to its range, so the range must be set first. No WM_VSCROLL results,
  // since that message hangs on actionTriggered, which setValue doesn't emit.
  if (o && o->vscroll()) o->vscroll()->setValue(pos);
}

int Window::GetScrollPos() const {
  auto* o = dynamic_cast<OwnerDrawWidget*>(widget_.data());
  return o && o->vscroll() ? o->vscroll()->value() : 0;
}

}  // namespace wnd
