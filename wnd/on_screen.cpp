#include "wnd/on_screen.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace wnd {

namespace {

// Lives as a child of the window, so it goes with it, fn uncalled.
class OnScreenWaiter : public QObject {
 public:
  OnScreenWaiter(QWidget* window, std::function<void()> fn, int max_wait_ms) : QObject(window), fn_(std::move(fn)) {
    if (QWindow* handle = window->windowHandle()) handle->installEventFilter(this);
    QTimer::singleShot(max_wait_ms, this, [this] { Call(); });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Called once the expose is handled: the window has painted itself first.
    if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed())
      QTimer::singleShot(0, this, [this] { Call(); });
    return QObject::eventFilter(watched, event);
  }

 private:
  void Call() {
    if (!fn_) return;
    std::function<void()> fn = std::move(fn_);
    fn_ = nullptr;
    deleteLater();
    fn();
  }

  std::function<void()> fn_;
};

}  // namespace

void CallWhenOnScreen(QWidget* w, std::function<void()> fn, int max_wait_ms) {
  QWidget* window = w ? w->window() : nullptr;
  if (!window) return;
  if (const QWindow* handle = window->windowHandle(); handle && handle->isExposed()) {
    fn();
    return;
  }
  new OnScreenWaiter(window, std::move(fn), max_wait_ms);
}

}  // namespace wnd
