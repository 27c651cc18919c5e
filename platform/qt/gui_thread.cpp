#include "platform/qt/gui_thread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace wnd {

bool IsGuiThread() {
  QCoreApplication* app = QCoreApplication::instance();
  return !app || QThread::currentThread() == app->thread();
}

int64_t RunOnGuiThread(const std::function<int64_t()>& fn) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return 0;
  if (QThread::currentThread() == app->thread()) return fn();
  int64_t result = 0;
  QMetaObject::invokeMethod(app, [&] { result = fn(); }, Qt::BlockingQueuedConnection);
  return result;
}

void PostToGuiThread(std::function<void()> fn) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

}  // namespace wnd
