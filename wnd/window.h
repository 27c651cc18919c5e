// The window object of the layer. Every widget the layer makes carries the
// attributes the program's code reads from a window: a control id, the class
// name of the template ("Button", "Static", ...), the style and extended style
// words with their Windows bit values, and its text as Windows-1252. Siblings
// keep the Z order of the template: the first child is the topmost, and the
// walks go first child -> next sibling as on Windows.
//
// A Window object takes over ("attaches to") one widget: from then on messages
// sent or posted to that widget reach its virtual WindowProc, and for the
// layer's owner-drawn widgets also paint, keyboard, focus, mouse (buttons,
// double click, wheel, leave), context menu, size, scrolling and timer events.
// Send calls WindowProc at once (from another thread it runs on the GUI thread
// and waits); Post queues a message behind the events already waiting.
// WM_NOTIFY and the program's own messages (WM_USER and above) can be bound to
// handlers by HandleNotify and HandleMessage instead of a WindowProc switch.
// An attached object with AutoDelete set deletes itself after its widget is
// destroyed; an object that created its widget destroys the widget with itself.
// GUI thread only, except SendMessage and PostMessage.
#ifndef PENNARO_WND_WINDOW_H_
#define PENNARO_WND_WINDOW_H_

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "wnd/command.h"
#include "wnd/dc.h"
#include "wnd/win.h"

class QTimer;
class QScrollBar;

namespace wnd {

class Window;

constexpr uintptr_t MAKEWPARAM(uint32_t lo, uint32_t hi) { return uintptr_t((lo & 0xFFFF) | ((hi & 0xFFFF) << 16)); }
constexpr uint32_t LOWORD(uintptr_t v) { return uint32_t(v & 0xFFFF); }
constexpr uint32_t HIWORD(uintptr_t v) { return uint32_t((v >> 16) & 0xFFFF); }
constexpr intptr_t MAKELPARAM(int lo, int hi) { return intptr_t((uint32_t(lo) & 0xFFFF) | ((uint32_t(hi) & 0xFFFF) << 16)); }
// The key flag (HIWORD of a key message's lParam) of a key held down.
inline constexpr uint32_t KF_REPEAT = 0x4000;

// The record of an owner-draw request (WM_DRAWITEM, lParam points at it).
struct DrawItemStruct {
  uint32_t ctl_type = ODT_BUTTON;
  uint32_t ctl_id = 0;
  uint32_t item_id = 0;
  uint32_t item_action = ODA_DRAWENTIRE;
  uint32_t item_state = 0;
  QWidget* item = nullptr;
  Dc* dc = nullptr;
  Rect rect;
  uintptr_t item_data = 0;
};

// The header every WM_NOTIFY record begins with; wParam is the sender's id
// and lParam points at the record.
struct NmHdr {
  QWidget* from = nullptr;
  uintptr_t id_from = 0;
  int code = 0;
  // Set by the receiving window when a binding or OnNotify took it: for a
  // sender that does something else when nobody does.
  bool taken = false;
};

// The record of a measure request (WM_MEASUREITEM, lParam points at it).
struct MeasureItemStruct {
  uint32_t ctl_type = ODT_BUTTON;
  uint32_t ctl_id = 0;
  uint32_t item_id = 0;
  int item_width = 0;
  int item_height = 0;
  uintptr_t item_data = 0;
};

// The window class name of the layer's dialogs and views.
inline constexpr char kDialogClass[] = "#32770";

// Attributes of any widget of the layer.
int GetDlgCtrlID(const QWidget* w);
void SetDlgCtrlID(QWidget* w, int id);
std::string GetWindowClassName(const QWidget* w);
void SetWindowClassName(QWidget* w, std::string_view name);
uint32_t GetStyle(const QWidget* w);
void SetStyle(QWidget* w, uint32_t style);
uint32_t GetExStyle(const QWidget* w);
void SetExStyle(QWidget* w, uint32_t style);
std::string GetWindowText(const QWidget* w);
void SetWindowText(QWidget* w, std::string_view cp1252);

// The Window object attached to a widget, or null.
Window* WindowFromWidget(const QWidget* w);

// Z-order walks over the child widgets of the layer and the others.
QWidget* GetFirstChild(const QWidget* parent);
QWidget* GetNextSibling(const QWidget* w);
QWidget* GetDlgItem(const QWidget* parent, int id);
// Puts a new child at the bottom of its siblings' Z order (template order).
void PlaceAtBottom(QWidget* child);
// Marks one of the layer's own helper widgets (a scroll bar): the walks and
// GetDlgItem pass over it.
void MarkInternal(QWidget* w);

// Puts replacement, a new child of the same parent, in the place of the
// template control old and deletes old: id, class name, styles, geometry, Z
// order and place in the Tab order, enabled and visible state, text, font and
// the focus carry over; when old was the dialog's default push button its id
// stays the default-button id. Returns replacement, or null (and changes
// nothing) when either is missing or they have different parents.
QWidget* ReplaceControl(QWidget* old, QWidget* replacement);
// The default push button id a dialog widget keeps; 0 while none was set.
// Setting it repaints the dialog's owner-drawn push buttons.
int GetDefaultButtonId(const QWidget* dialog);
void SetDefaultButtonId(QWidget* dialog, int id);
// The dialog's default button: the id set, else that of a default
// QPushButton among its children, else IDOK.
int DefaultButtonIdOf(const QWidget* dialog);
// The push button of dialog that Return presses with the focus on focus, or
// null: the focused push button when it is the dialog's own, else the
// dialog's default button while the focus is elsewhere inside the dialog.
// None while the focus is on a push button of a child dialog, in a control
// that answers WM_GETDLGCODE with DLGC_WANTALLKEYS (it takes Return itself)
// or outside the dialog. The dialog's Return and the buttons' mark both ask
// it, so what is marked is what Return presses.
QWidget* ReturnButton(const QWidget* dialog, QWidget* focus);
// Repaints the owner-drawn push buttons of dialog, whose look follows the
// button Return presses.
void UpdatePushButtons(QWidget* dialog);
// Makes the Tab order of parent's children that of their Z order (template
// order), the first control first.
void ApplyZOrderToTabOrder(QWidget* parent);

// The keyboard focus as WS_TABSTOP asks: Tab reaches a control only with the
// style; without it a control that takes the focus at all takes it by click.
// Owner-drawn statics never take it, owner-drawn buttons always by click.
void ApplyTabStop(QWidget* w);
// A push button to the dialog's Enter logic: a QPushButton, or an owner-drawn
// widget of class "Button" with WS_TABSTOP (without it, it is a markup view or
// text box that the conversion made of a button) whose Window does not answer
// WM_GETDLGCODE with a code that leaves out the push-button bits (a tab strip
// made of a button is no button to press).
bool IsPushButton(const QWidget* w);
// What the widget's Window answers WM_GETDLGCODE with; 0 without a Window or
// when it gives no answer of its own.
uint32_t GetDialogCode(const QWidget* w);

// Client rectangle (0, 0, width, height) without a scroll bar of the layer.
Rect GetClientRect(const QWidget* w);
// The widget's rectangle in its parent's client coordinates.
Rect GetWindowRectInParent(const QWidget* w);
void MoveWindow(QWidget* w, const Rect& r);

intptr_t SendMessage(QWidget* target, uint32_t msg, uintptr_t wparam = 0, intptr_t lparam = 0);
bool PostMessage(QWidget* target, uint32_t msg, uintptr_t wparam = 0, intptr_t lparam = 0);

// The owner-drawn widget of the layer: a plain widget that paints through its
// Window object's DrawItem (by way of its parent's WM_DRAWITEM) and reports
// keys, characters, focus, mouse, wheel, context menu, size and scrolling to
// it. A focus change repaints with ODA_FOCUS as the draw action; every paint
// carries ODS_FOCUS while the widget has the focus and, for a push button,
// ODS_DEFAULT while it is the button Return presses (ReturnButton). Hover needs
// no capture: every move arrives as WM_MOUSEMOVE (the entry too) and the exit
// as WM_MOUSELEAVE. Enter and Escape go on to the parent (the dialog's keys)
// unless the Window answers WM_GETDLGCODE with DLGC_WANTALLKEYS;
// Tab moves the focus. One of class "Button" clicks as a push button: a left
// press and release inside, or Space down and up while it has the focus, send
// its parent WM_COMMAND with BN_CLICKED.
class OwnerDrawWidget : public QWidget {
 public:
  explicit OwnerDrawWidget(QWidget* parent = nullptr);
  ~OwnerDrawWidget() override;

  // Scroll bars at the right edge (WS_VSCROLL) and the bottom (WS_HSCROLL);
  // the client rectangle is the rest. Scroll actions arrive as WM_VSCROLL and
  // WM_HSCROLL.
  void EnableVScroll(bool on);
  void EnableHScroll(bool on);
  QScrollBar* vscroll() const { return vscroll_; }
  QScrollBar* hscroll() const { return hscroll_; }
  QScrollBar* scroll_bar(int bar) const { return bar == SB_HORZ ? hscroll_ : vscroll_; }
  // Shows or hides an enabled bar (the client rectangle follows); true when
  // that changed anything.
  bool ShowScrollBar(int bar, bool shown);
  bool pressed() const { return pressed_; }
  // The default button handling of a left press (or Space): the press starts
  // a click.
  void StartClick();
  // The default handling of keys when no Window object takes them: Space
  // clicks a button.
  void DefaultKeyDown(uint32_t vk, bool repeat);
  void DefaultKeyUp(uint32_t vk);
  bool IsButton() const;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  QScrollBar* MakeScrollBar(Qt::Orientation orientation);
  void LayoutScrollBars();
  void FinishClick(bool inside);
  QScrollBar* vscroll_ = nullptr;
  QScrollBar* hscroll_ = nullptr;
  bool pressed_ = false;
  bool space_down_ = false;
  // The draw action of the next paint: ODA_FOCUS after a focus change.
  uint32_t next_action_ = ODA_DRAWENTIRE;
};

class Window : public CommandTarget {
 public:
  Window();
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  QWidget* widget() const { return widget_; }
  bool HasWindow() const { return widget_ != nullptr; }
  int GetDlgCtrlID() const { return widget_ ? wnd::GetDlgCtrlID(widget_) : 0; }

  // Takes over an existing widget (which keeps id, geometry and Z order).
  bool Attach(QWidget* w);
  bool SubclassDlgItem(int id, QWidget* parent) { return Attach(wnd::GetDlgItem(parent, id)); }
  QWidget* Detach();
  // Makes an owner-drawn child of the layer and attaches to it; the widget is
  // destroyed with this object unless AutoDelete hands ownership to the widget.
  bool CreateChild(QWidget* parent, const Rect& r, int id, uint32_t style, std::string_view text = {},
                   std::string_view class_name = "Button");
  // Destroys the widget now (OnDestroy runs, AutoDelete may delete this object).
  void DestroyWindow();

  // Set by the control conversion for objects it allocates.
  bool AutoDelete = false;

  // Messages: the dispatcher, and what runs when nothing handles a message.
  virtual intptr_t WindowProc(uint32_t msg, uintptr_t wparam, intptr_t lparam);
  intptr_t DefWindowProc(uint32_t msg, uintptr_t wparam, intptr_t lparam);

  // Handlers. Mouse and key handlers run the default processing (a button's
  // click) by calling the base. Mouse points are client coordinates except in
  // OnMouseWheel and OnContextMenu, which get screen coordinates ((-1, -1) for
  // a context menu asked for by keyboard). Key codes are virtual keys
  // (virtual_keys.h); flags carry KF_REPEAT for a held key. Characters are
  // Windows-1252 bytes.
  virtual void DrawItem(DrawItemStruct& /*dis*/) {}
  virtual void MeasureItem(MeasureItemStruct& /*mis*/) {}
  // Parent side of owner drawing; the default reflects the request to the
  // item's own Window object. True when someone painted.
  virtual bool OnDrawItem(int id, DrawItemStruct& dis);
  virtual bool OnMeasureItem(int id, MeasureItemStruct& mis);
  virtual void OnMouseMove(uint32_t flags, Point pt);
  virtual void OnLButtonDown(uint32_t flags, Point pt);
  virtual void OnLButtonUp(uint32_t /*flags*/, Point /*pt*/) {}
  // As on a Windows button the second press of a double click presses again.
  virtual void OnLButtonDblClk(uint32_t flags, Point pt);
  virtual void OnRButtonDown(uint32_t /*flags*/, Point /*pt*/) {}
  virtual void OnRButtonUp(uint32_t /*flags*/, Point /*pt*/) {}
  virtual void OnMouseLeave() {}
  // True when the wheel was used; otherwise the parent gets it.
  virtual bool OnMouseWheel(uint32_t /*flags*/, int /*delta*/, Point /*screen_pt*/) { return false; }
  // The default hands the request to the parent's Window object.
  virtual void OnContextMenu(QWidget* w, Point screen_pt);
  virtual void OnKeyDown(uint32_t vk, uint32_t repeat, uint32_t flags);
  virtual void OnKeyUp(uint32_t vk, uint32_t repeat, uint32_t flags);
  virtual void OnChar(uint32_t /*ch*/, uint32_t /*repeat*/, uint32_t /*flags*/) {}
  virtual void OnSetFocus(QWidget* /*old_focus*/) {}
  virtual void OnKillFocus(QWidget* /*new_focus*/) {}
  // WM_NOTIFY that no HandleNotify binding took; *result is the answer.
  virtual bool OnNotify(int /*id*/, NmHdr& /*hdr*/, intptr_t* /*result*/) { return false; }
  virtual void OnSize(int /*cx*/, int /*cy*/) {}
  virtual void OnVScroll(int /*code*/, int /*pos*/) {}
  virtual void OnHScroll(int /*code*/, int /*pos*/) {}
  virtual void OnTimer(uint32_t /*id*/) {}
  virtual void OnDestroy() {}

  // Window operations.
  void ShowWindow(bool show);
  bool IsWindowVisible() const;
  void EnableWindow(bool enable);
  bool IsWindowEnabled() const;
  void Invalidate();
  void UpdateWindow();
  std::string GetWindowText() const { return widget_ ? wnd::GetWindowText(widget_) : std::string(); }
  void SetWindowText(std::string_view text) {
    if (widget_) wnd::SetWindowText(widget_, text);
  }
  uint32_t GetStyle() const { return widget_ ? wnd::GetStyle(widget_) : 0; }
  void ModifyStyle(uint32_t remove, uint32_t add);
  Rect GetClientRect() const { return widget_ ? wnd::GetClientRect(widget_) : Rect{}; }
  QWidget* GetDlgItem(int id) const { return widget_ ? wnd::GetDlgItem(widget_, id) : nullptr; }
  QWidget* GetParent() const { return widget_ ? widget_->parentWidget() : nullptr; }
  intptr_t SendMessage(uint32_t msg, uintptr_t wparam = 0, intptr_t lparam = 0) {
    return wnd::SendMessage(widget_, msg, wparam, lparam);
  }
  bool PostMessage(uint32_t msg, uintptr_t wparam = 0, intptr_t lparam = 0) {
    return wnd::PostMessage(widget_, msg, wparam, lparam);
  }

  // Timers arrive as WM_TIMER and OnTimer(id); setting an id again restarts it.
  bool SetTimer(uint32_t id, int interval_ms);
  bool KillTimer(uint32_t id);
  void SetCapture();
  static void ReleaseCapture();
  static QWidget* GetCapture();
  void SetCursor(const QCursor& cursor);

  // Scroll bars (SB_HORZ, SB_VERT) of an owner-drawn widget with WS_HSCROLL
  // or WS_VSCROLL; the forms without a bar mean the vertical one.
  void SetScrollRange(int bar, int min, int max);
  void SetScrollPos(int bar, int pos);
  int GetScrollPos(int bar) const;
  void SetScrollRange(int min, int max) { SetScrollRange(SB_VERT, min, max); }
  void SetScrollPos(int pos) { SetScrollPos(SB_VERT, pos); }
  int GetScrollPos() const { return GetScrollPos(SB_VERT); }

  // Message bindings, looked up before the virtual handlers: a notification
  // code from the control with id, and one of the program's own messages
  // (WM_USER + n). The handler gets the record as Record (which must begin
  // with an NmHdr) and returns the answer, or returns nothing for 0. A second
  // binding for the same key replaces the first.
  template <typename Record = NmHdr, typename F>
  void HandleNotify(int id, int code, F handler) {
    notify_handlers_[{id, code}] = [handler = std::move(handler)](NmHdr& hdr) -> intptr_t {
      Record& record = reinterpret_cast<Record&>(hdr);
      if constexpr (std::is_void_v<std::invoke_result_t<F&, Record&>>) {
        handler(record);
        return 0;
      } else {
        return intptr_t(handler(record));
      }
    };
  }
  template <typename F>
  void HandleMessage(uint32_t msg, F handler) {
    message_handlers_[msg] = [handler = std::move(handler)](uintptr_t wparam, intptr_t lparam) -> intptr_t {
      if constexpr (std::is_void_v<std::invoke_result_t<F&, uintptr_t, intptr_t>>) {
        handler(wparam, lparam);
        return 0;
      } else {
        return intptr_t(handler(wparam, lparam));
      }
    };
  }

 protected:
  // Called by the layer once the widget is attached and once it is going away.
  virtual void OnAttached() {}

 private:
  friend class WindowHook;
  friend class OwnerDrawWidget;
  friend class DialogWidget;
  void WidgetDestroyed();

  QPointer<QWidget> widget_;
  QObject* hook_ = nullptr;
  bool owns_widget_ = false;
  std::map<uint32_t, QTimer*> timers_;
  std::map<std::pair<int, int>, std::function<intptr_t(NmHdr&)>> notify_handlers_;
  std::map<uint32_t, std::function<intptr_t(uintptr_t, intptr_t)>> message_handlers_;
};

}  // namespace wnd

#endif  // PENNARO_WND_WINDOW_H_
