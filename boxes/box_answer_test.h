// For the tests of this folder: answers the dialogs of one template that open
// while it lives. A timer on the GUI thread looks at the top of the modal stack
// (it fires inside any modal loop, also a nested one) and hands each new
// dialog of the template to the callback once, which must end it; one that a
// failed ASSERT left open is ended with IDCANCEL, so the test does not hang.
#ifndef PENNARO_BOXES_BOX_ANSWER_TEST_H_
#define PENNARO_BOXES_BOX_ANSWER_TEST_H_

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <functional>
#include <thread>

#include "boxes/layer_messages.h"
#include "boxes/message_box_layout.h"
#include "store/file_error_box.h"
#include "wnd/dialog.h"
#include "tests/support/modal_guard.h"

namespace boxes_test {

template <typename D>
class DialogAnswerer {
 public:
  DialogAnswerer(int template_id, std::function<void(D&)> answer) : answer_(std::move(answer)) {
    timer_.setInterval(2);
    QObject::connect(&timer_, &QTimer::timeout, [this, template_id] {
      QWidget* top = QApplication::activeModalWidget();
      if (!top || !top->isVisible() || top->property("answered").toBool()) return;
      auto* dialog = dynamic_cast<D*>(wnd::WindowFromWidget(top));
      if (!dialog || dialog->template_id() != template_id) return;
      top->setProperty("answered", true);
      ++seen_;
      answer_(*dialog);
      testsupport::EndIfFailedFatally(*dialog);
    });
    timer_.start();
  }
  int seen() const { return seen_; }

 private:
  std::function<void(D&)> answer_;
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

// While it lives, the store's messages (the file-error box, ...) open the
// program's message box as they do in the running program.
class StoreMessagesAsBoxes {
 public:
  StoreMessagesAsBoxes() { boxes::InstallLayerMessages(); }
  ~StoreMessagesAsBoxes() { boxes::UninstallLayerMessages(); }
  StoreMessagesAsBoxes(const StoreMessagesAsBoxes&) = delete;
  StoreMessagesAsBoxes& operator=(const StoreMessagesAsBoxes&) = delete;
};

// The text of the file-error box for path as the message box shows it.
inline std::string FileErrorBoxText(const std::string& path, int cause) {
  return boxes::PlainTextAsMarkup(store::FileExceptionText(path, platform::FileError{cause, 0, path}));
}

}  // namespace boxes_test

#endif  // PENNARO_BOXES_BOX_ANSWER_TEST_H_
