// Window: the window object, its message dispatch, Send and Post, and a widget's link to its object.
#include "wnd/window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

#include "wnd/gui_thread.h"

namespace wnd {

namespace {

// Dynamic property holding the Window's address as an integer; it is the way from a widget back to
// its object, so it must be cleared before either of them goes.
constexpr char kObjectProp[] = "wnd_object";

// The type is registered on first use and then kept, so events posted and events filtered compare
// equal.
QEvent::Type MessageEventType() {
  static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
  return type;
}

// Carries the parameters as plain numbers: a pointer passed in lparam must stay valid until the
// event is delivered.
class MessageEvent : public QEvent {
 public:
  MessageEvent(uint32_t msg, uintptr_t wparam, intptr_t lparam)
      : QEvent(MessageEventType()), msg_(msg), wparam_(wparam), lparam_(lparam) {}
  uint32_t msg_;
  uintptr_t wparam_;
  intptr_t lparam_;
};

// The casts through int16_t keep the sign of coordinates left of or above the origin: 0x0005FFFE
// gives x -2 and y 5.
Point PointFromParam(intptr_t lp) {
  return Point{int16_t(uint16_t(lp & 0xFFFF)), int16_t(uint16_t((lp >> 16) & 0xFFFF))};
}

}  // namespace

// Delivers posted messages and size changes of any widget to its Window.
class WindowHook : public QObject {
 public:
  // As a child of the widget the hook goes with it, unless the Window deletes it earlier.
  WindowHook(QWidget* w, Window* owner) : QObject(w), owner_(owner) { w->installEventFilter(this); }
  Window* owner_;

 protected:
  bool eventFilter(QObject* obj, QEvent* e) override {
    if (e->type() == MessageEventType()) {
      auto* m = static_cast<MessageEvent*>(e);
      owner_->WindowProc(m->msg_, m->wparam_, m->lparam_);
      // Swallows the event, as it means nothing to the widget itself; a resize is passed on below
      // so that Qt still handles it.
      return true;
    }
    if (e->type() == QEvent::Resize && obj == owner_->widget()) {
      const Rect r = wnd::GetClientRect(owner_->widget());
      owner_->OnSize(r.Width(), r.Height());
    }
    return false;
  }
};

// A widget without the property yields 0 and so null, the same answer as for a null widget.
Window* WindowFromWidget(const QWidget* w) {
  return w ? reinterpret_cast<Window*>(w->property(kObjectProp).value<quintptr>()) : nullptr;
}

// From another thread the call is repeated on the GUI thread and its result handed back. The guard
// turns the call into 0 if the widget has gone by the time it runs there.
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

// True means only that the event was queued. Its hook delivers it, so a widget with no Window
// attached does nothing with it.
bool PostMessage(QWidget* target, uint32_t msg, uintptr_t wparam, intptr_t lparam) {
  if (!target) return false;
  QCoreApplication::postEvent(target, new MessageEvent(msg, wparam, lparam));
  return true;
}

Window::Window() = default;

// The timers belong to the widget, which may outlive this object, and their callbacks hold this,
// so they go first. The property and the hook are removed before the widget is deleted, so that
// its destruction does not report back into a half-destroyed object.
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

// Keeps the link one to one: a null widget, a second widget for this object or a widget that
// already has a Window is refused. OnAttached comes last, when both directions of the link work.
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

// The widget lives on and is no longer deleted by this object; OnDestroy is not called.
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

// Id, class name, style, text and geometry are set before Attach so that OnAttached finds them in
// place. The widget is shown only afterwards, when its events already reach this object.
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
  // Set only once Attach has succeeded; on failure the widget has already been deleted here.
  owns_widget_ = true;
  if (style & WS_VISIBLE) w->show();
  return true;
}

// With AutoDelete set, this object is gone when the delete returns, so no member may be touched
// after it.
void Window::DestroyWindow() {
  if (!widget_) return;
  QWidget* w = widget_;
  owns_widget_ = false;
  delete w;  // WidgetDestroyed runs from here
}

// Reached in two states. An owner-drawn widget reports while widget_ is still set; for others Qt
// has already cleared the QPointer when destroyed is emitted, and only hook_ shows that the work
// is still to be done. Both being null means it was done before.
void Window::WidgetDestroyed() {
  if (!widget_ && !hook_) return;
  // Timers are children of the widget and go with it.
  timers_.clear();
  // Overrides can still reach an owner-drawn widget here, but for other widgets widget_ is already
  // null.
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
  // Must stay the last statement, and such an object must have been created with new.
  if (AutoDelete) delete this;
}

// Registered handlers come first for messages from WM_USER up; those without one fall through the
// switch to DefWindowProc. Lower numbers skip the lookup.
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
      // Handlers are looked up by the id in the header, while OnNotify gets the one from wparam; a
      // sender must set both alike. The header is the sender's own, so it can read taken
      // afterwards and tell an answer of 0 from no answer.
      if (auto it = notify_handlers_.find({int(hdr.id_from), hdr.code}); it != notify_handlers_.end()) {
        hdr.taken = true;
        return it->second(hdr);
      }
      intptr_t result = 0;
      hdr.taken = OnNotify(int(wparam), hdr, &result);
      // A result written by an OnNotify that then returns false is dropped.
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
      // The wheel distance is signed: a high word of 0xFF88 must arrive as -120, not 65416.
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
      // Takes more than HIWORD would: with a 64-bit wparam a position of 70000 survives, where 16
      // bits would leave 4464.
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

// Hands the drawing request a parent receives to the control's own Window, which draws itself. An
// item that is this object is refused, as there is no other object to pass it to.
bool Window::OnDrawItem(int, DrawItemStruct& dis) {
  Window* item = WindowFromWidget(dis.item);
  if (!item || item == this) return false;
  item->DrawItem(dis);
  return true;
}

// Finds the control by its id, so the id must already be set on the child and be unique under this
// parent.
bool Window::OnMeasureItem(int id, MeasureItemStruct& mis) {
  Window* item = WindowFromWidget(GetDlgItem(id));
  if (!item || item == this) return false;
  item->MeasureItem(mis);
  return true;
}

void Window::OnMouseMove(uint32_t, Point) {}

// An override that does not call this one takes over the press, and an owner-drawn button then
// starts no click from it.
void Window::OnLButtonDown(uint32_t, Point) {
  if (auto* o = dynamic_cast<OwnerDrawWidget*>(widget_.data()); o && o->IsButton()) o->StartClick();
}

// The second press of a quick pair arrives as a double click; treating it as a press lets a button
// count both.
void Window::OnLButtonDblClk(uint32_t flags, Point pt) { OnLButtonDown(flags, pt); }

void Window::OnKeyDown(uint32_t vk, uint32_t, uint32_t flags) {
  if (auto* o = dynamic_cast<OwnerDrawWidget*>(widget_.data())) o->DefaultKeyDown(vk, flags & KF_REPEAT);
}

void Window::OnKeyUp(uint32_t vk, uint32_t, uint32_t) {
  if (auto* o = dynamic_cast<OwnerDrawWidget*>(widget_.data())) o->DefaultKeyUp(vk);
}

// Climbs from parent to parent through their default handlers, still naming the widget first
// clicked. It ends at a top-level window or at a parent that has no Window.
void Window::OnContextMenu(QWidget* w, Point screen_pt) {
  QWidget* parent = GetParent();
  if (parent && !widget_->isWindow() && WindowFromWidget(parent))
    wnd::SendMessage(parent, WM_CONTEXTMENU, reinterpret_cast<uintptr_t>(w), MAKELPARAM(screen_pt.x, screen_pt.y));
}

void Window::ShowWindow(bool show) {
  if (widget_) widget_->setVisible(show);
}
// Qt's answer takes the ancestors into account: a child of a hidden parent is not visible, and one
// of a disabled parent is not enabled.
bool Window::IsWindowVisible() const { return widget_ && widget_->isVisible(); }
void Window::EnableWindow(bool enable) {
  if (widget_) widget_->setEnabled(enable);
}
bool Window::IsWindowEnabled() const { return widget_ && widget_->isEnabled(); }
void Window::Invalidate() {
  if (widget_) widget_->update();
}
// Paints before returning, while Invalidate only queues a paint.
void Window::UpdateWindow() {
  if (widget_) widget_->repaint();
}

void Window::ModifyStyle(uint32_t remove, uint32_t add) {
  if (!widget_) return;
  // Removal comes first, so a bit given in both arguments ends up set.
  const uint32_t style = (wnd::GetStyle(widget_) & ~remove) | add;
  wnd::SetStyle(widget_, style);
  if (auto* o = dynamic_cast<OwnerDrawWidget*>(widget_.data())) {
    o->EnableVScroll(style & WS_VSCROLL);
    o->EnableHScroll(style & WS_HSCROLL);
  }
  if ((remove | add) & WS_TABSTOP) ApplyTabStop(widget_);
}

// A new id makes an empty map slot and a timer for it; a known id restarts its timer with the new
// interval. Ticks go through SendMessage and so reach WindowProc before OnTimer. A negative
// interval counts as 0.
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
  // The entry must go with the timer, or the next SetTimer for this id would start a deleted one.
  timers_.erase(it);
  return true;
}

void Window::SetCapture() {
  if (widget_) widget_->grabMouse();
}
// Releases whichever widget of the program holds the mouse, not just this one.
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
  // A reversed range collapses to its minimum: 5 to 2 becomes 5 to 5, and the bar is then disabled
  // and hidden as empty.
  sb->setRange(min, std::max(min, max));
  // A bar is made disabled; with a range it answers the mouse.
  sb->setEnabled(max > min);
  // An empty range hides the bar, as Windows does; the window hears its new
  // client size and repaints, so it can lay out for the width it now has.
  if (!o->ShowScrollBar(bar, max > min)) return;
  // Measured after the bar was shown or hidden, so the message carries the new size.
  const Rect client = GetClientRect();
  SendMessage(WM_SIZE, 0, intptr_t(MAKELPARAM(uint32_t(client.Width()), uint32_t(client.Height()))));
  o->update();
}

// Qt holds the value inside the bar's range, so set the range first: 50 on a bar of 0 to 10
// becomes 10.
void Window::SetScrollPos(int bar, int pos) {
  auto* o = dynamic_cast<OwnerDrawWidget*>(widget_.data());
  if (QScrollBar* sb = o ? o->scroll_bar(bar) : nullptr) sb->setValue(pos);
}

// Gives 0 for a missing bar too, so 0 does not prove that there is one.
int Window::GetScrollPos(int bar) const {
  auto* o = dynamic_cast<OwnerDrawWidget*>(widget_.data());
  QScrollBar* sb = o ? o->scroll_bar(bar) : nullptr;
  return sb ? sb->value() : 0;
}

}  // namespace wnd
