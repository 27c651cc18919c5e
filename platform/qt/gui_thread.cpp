/*
 * Carries a function call from another thread to the GUI thread through Qt's event queue.
 * RunOnGuiThread shares a PendingCall with the queued lambda and waits for its result;
 * PostToGuiThread queues and leaves. GuiCallStop sets, for the current thread, the stop token that
 * can end the wait before the call has begun.
 */
#include "platform/qt/gui_thread.h"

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
  // Goes kQueued, kRunning, kDone, or kQueued to kAbandoned; changes happen under mutex, so the
  // two sides can't both win.
  enum State { kQueued, kRunning, kDone, kAbandoned };
  std::mutex mutex;
  std::condition_variable_any done;
  State state = kQueued;
  int64_t result = 0;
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
  // Shared, because the lambda still locks the mutex after an abandoned caller has returned.
  auto call = std::make_shared<PendingCall>();
  QMetaObject::invokeMethod(
      app,
      [call, &fn] {
        {
          std::lock_guard lock(call->mutex);
          if (call->state == PendingCall::kAbandoned) return;
          call->state = PendingCall::kRunning;
        }
        const int64_t result = fn();
        std::lock_guard lock(call->mutex);
        call->result = result;
        call->state = PendingCall::kDone;
        call->done.notify_all();
      },
      Qt::QueuedConnection);
  std::unique_lock lock(call->mutex);
  call->done.wait(lock, current_stop, [&] { return call->state == PendingCall::kDone; });
  if (call->state == PendingCall::kQueued) {
    call->state = PendingCall::kAbandoned;
    return 0;
  }
  // A running fn may use the caller's stack, so a stop no longer ends the wait.
  call->done.wait(lock, [&] { return call->state == PendingCall::kDone; });
  return call->result;
}

// Keeps the former token, so nested scopes restore in reverse order.
GuiCallStop::GuiCallStop(std::stop_token stop) : previous_(std::move(current_stop)) { current_stop = std::move(stop); }

GuiCallStop::~GuiCallStop() { current_stop = std::move(previous_); }

void PostToGuiThread(std::function<void()> fn) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

}  // namespace wnd
