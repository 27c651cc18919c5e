#include "wnd/gui_thread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace wnd {

namespace {

thread_local std::stop_token current_stop;

// One call between the waiting thread and the GUI thread. The GUI side may
// run long after the caller gave up, so it never touches fn once abandoned.
struct PendingCall {
  enum State { kQueued, kRunning, kDone, kAbandoned };
  std::mutex mutex;
  std::condition_variable_any done;
  State state = kQueued;
  int64_t result = 0;
};

// Ends the wait when the queued call is dropped unrun (the application went
// away first), as Qt's own blocking call does: the result is then 0.
struct DroppedCallGuard {
  explicit DroppedCallGuard(std::shared_ptr<PendingCall> c) : call(std::move(c)) {}
  DroppedCallGuard(const DroppedCallGuard&) = delete;
  DroppedCallGuard& operator=(const DroppedCallGuard&) = delete;
  std::shared_ptr<PendingCall> call;
  ~DroppedCallGuard() {
    std::lock_guard lock(call->mutex);
    if (call->state != PendingCall::kQueued) return;
    call->state = PendingCall::kDone;
    call->done.notify_all();
  }
};

}  // namespace

bool IsGuiThread() {
  QCoreApplication* app = QCoreApplication::instance();
  return !app || QThread::currentThread() == app->thread();
}

int64_t RunOnGuiThread(const std::function<int64_t()>& fn) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return 0;
  if (QThread::currentThread() == app->thread()) return fn();
  auto call = std::make_shared<PendingCall>();
  QMetaObject::invokeMethod(
      app,
      [guard = std::make_shared<DroppedCallGuard>(call), &fn] {
        PendingCall& pending = *guard->call;
        {
          std::lock_guard lock(pending.mutex);
          if (pending.state == PendingCall::kAbandoned) return;
          pending.state = PendingCall::kRunning;
        }
        const int64_t result = fn();
        std::lock_guard lock(pending.mutex);
        pending.result = result;
        pending.state = PendingCall::kDone;
        pending.done.notify_all();
      },
      Qt::QueuedConnection);
  std::unique_lock lock(call->mutex);
  call->done.wait(lock, current_stop, [&] { return call->state == PendingCall::kDone; });
  if (call->state == PendingCall::kQueued) {
    call->state = PendingCall::kAbandoned;
    return 0;
  }
  call->done.wait(lock, [&] { return call->state == PendingCall::kDone; });
  return call->result;
}

GuiCallStop::GuiCallStop(std::stop_token stop) : previous_(std::move(current_stop)) { current_stop = std::move(stop); }

GuiCallStop::~GuiCallStop() { current_stop = std::move(previous_); }

void PostToGuiThread(std::function<void()> fn) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

}  // namespace wnd
