// What the owner-drawn control tests share: a parent that notes the messages
// its children send or post, mouse and key events sent straight to a widget,
// and pixel checks on pictures the controls drew.
#ifndef PENNARO_CONTROLS_CONTROL_TEST_SUPPORT_H_
#define PENNARO_CONTROLS_CONTROL_TEST_SUPPORT_H_

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

#include "wnd/dc.h"
#include "wnd/window.h"

namespace controls_test {

struct Message {
  uint32_t msg;
  uintptr_t wparam;
  intptr_t lparam;
  bool operator==(const Message&) const = default;
};

// The parent: a plain widget with a Window that notes WM_COMMAND and the
// program's own messages (WM_USER and above).
class Parent : public wnd::Window {
 public:
  Parent() {
    widget_.resize(400, 300);
    Attach(&widget_);
  }
  ~Parent() override { Detach(); }
  QWidget* w() { return &widget_; }
  intptr_t WindowProc(uint32_t msg, uintptr_t wparam, intptr_t lparam) override {
    if (msg == wnd::WM_COMMAND || msg >= wnd::WM_USER) seen.push_back({msg, wparam, lparam});
    if (on_message) on_message(msg, wparam, lparam);
    return Window::WindowProc(msg, wparam, lparam);
  }
  // Runs what was posted, then hands over what arrived and forgets it.
  std::vector<Message> Take() {
    QCoreApplication::sendPostedEvents();
    std::vector<Message> out;
    out.swap(seen);
    return out;
  }
  std::vector<Message> seen;
  std::function<void(uint32_t, uintptr_t, intptr_t)> on_message;

 private:
  QWidget widget_;
};

inline Message Command(uint32_t id, uint32_t code = 0, intptr_t from = 0) {
  return Message{wnd::WM_COMMAND, wnd::MAKEWPARAM(id, code), from};
}
inline Message Clicked(const QWidget* w) {
  return Command(uint32_t(wnd::GetDlgCtrlID(w)), wnd::BN_CLICKED, reinterpret_cast<intptr_t>(w));
}

inline void Mouse(QWidget* w, QEvent::Type type, int x, int y, Qt::MouseButton button = Qt::LeftButton) {
  const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
  QMouseEvent e(type, QPointF(x, y), w->mapToGlobal(QPointF(x, y)), type == QEvent::MouseMove ? Qt::NoButton : button,
                held, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}
inline void Click(QWidget* w, int x, int y) {
  Mouse(w, QEvent::MouseButtonPress, x, y);
  Mouse(w, QEvent::MouseButtonRelease, x, y);
}
inline void Move(QWidget* w, int x, int y) { Mouse(w, QEvent::MouseMove, x, y); }
inline void Leave(QWidget* w) {
  QEvent e(QEvent::Leave);
  QCoreApplication::sendEvent(w, &e);
}
inline void Key(QWidget* w, QEvent::Type type, int key, const QString& text = {}) {
  QKeyEvent e(type, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(w, &e);
}
inline void Tap(QWidget* w, int key, const QString& text = {}) {
  Key(w, QEvent::KeyPress, key, text);
  Key(w, QEvent::KeyRelease, key, text);
}
inline void Wheel(QWidget* w, int delta) {
  QWheelEvent e(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(w, &e);
}

// What a widget shows, as the screen would.
inline QImage Grab(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

inline wnd::COLORREF Px(const QImage& img, int x, int y) { return wnd::FromQColor(QColor(img.pixel(x, y))); }

// Pixels of r (clipped to the picture) that have colour c.
inline int CountColor(const QImage& img, const wnd::Rect& r, wnd::COLORREF c) {
  int n = 0;
  for (int y = std::max(0, r.top); y < std::min(img.height(), r.bottom); ++y)
    for (int x = std::max(0, r.left); x < std::min(img.width(), r.right); ++x) n += Px(img, x, y) == c;
  return n;
}

// Pixels of r darker than mid grey in every channel: text and lines.
inline int CountDark(const QImage& img, const wnd::Rect& r) {
  int n = 0;
  for (int y = std::max(0, r.top); y < std::min(img.height(), r.bottom); ++y)
    for (int x = std::max(0, r.left); x < std::min(img.width(), r.right); ++x) {
      const QColor c(img.pixel(x, y));
      n += c.red() < 110 && c.green() < 110 && c.blue() < 110;
    }
  return n;
}

// The leftmost column of r holding a pixel of colour c, or -1.
inline int FirstColumnWith(const QImage& img, const wnd::Rect& r, wnd::COLORREF c) {
  for (int x = std::max(0, r.left); x < std::min(img.width(), r.right); ++x)
    if (CountColor(img, wnd::Rect{x, r.top, x + 1, r.bottom}, c) > 0) return x;
  return -1;
}

}  // namespace controls_test

#endif  // PENNARO_CONTROLS_CONTROL_TEST_SUPPORT_H_
