// For the test programs: answers the plain message boxes that open while it
// lives. A timer on the GUI thread looks for a new box at the top of the modal
// stack (it fires inside whatever modal loop runs, also a nested one) and hands
// it to the callback once, which must end the box.
#ifndef PENNARO_UI_MESSAGE_BOX_ANSWER_TEST_H_
#define PENNARO_UI_MESSAGE_BOX_ANSWER_TEST_H_

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <functional>
#include <thread>

#include "ui/plain_message_box.h"

namespace ui_test {

class BoxAnswerer {
 public:
  explicit BoxAnswerer(std::function<void(ui::PlainMessageBox&)> answer) : answer_(std::move(answer)) {
    timer_.setInterval(2);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* box = dynamic_cast<ui::PlainMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible() || box->property("answered").toBool()) return;
      box->setProperty("answered", true);
      ++seen_;
      answer_(*box);
    });
    timer_.start();
  }
  int seen() const { return seen_; }

 private:
  std::function<void(ui::PlainMessageBox&)> answer_;
  QTimer timer_;
  int seen_ = 0;
};

// Runs fn on a thread of its own while the GUI thread keeps handling events.
inline void RunOnWorker(const std::function<void()>& fn) {
  std::atomic<bool> done{false};
  std::thread worker([&] {
    fn();
    done = true;
  });
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (done) loop.quit();
  });
  poll.start(2);
  loop.exec();
  worker.join();
}

}  // namespace ui_test

#endif  // PENNARO_UI_MESSAGE_BOX_ANSWER_TEST_H_
