// For the end-to-end runs: answers the modal dialogs that open while it lives.
// A timer on the GUI thread looks at the top of the modal stack (it fires
// inside every modal loop, a nested one too) and hands each new dialog to the
// next handler expected for its template, called from the event queue (so
// its clicks may open nested dialogs that are answered in turn); the handler
// must end its dialog. A dialog
// nobody expects, or one still open after its handler returned, is noted with
// its title and text and cancelled after a grace time, so a step with a stray
// dialog fails instead of hanging.
#ifndef PENNARO_TESTS_E2E_MODAL_ANSWERS_H_
#define PENNARO_TESTS_E2E_MODAL_ANSWERS_H_

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "wnd/dialog.h"

namespace e2e {

class ModalAnswers {
 public:
  using Handler = std::function<void(wnd::Dialog&)>;

  explicit ModalAnswers(int grace_ms = 10000);

  // The next dialog of the template goes to handler; handlers of one template
  // are used in the order they were expected.
  void Expect(int template_id, Handler handler);

  // Expected dialogs that have not opened yet.
  int pending() const;
  // How many dialogs of the template were answered.
  int answered(int template_id) const;
  // "template 112 \"Pennaro\": <text>" for each dialog nobody expected or
  // its answer left open.
  const std::vector<std::string>& unexpected() const { return unexpected_; }

 private:
  void Look();

  int grace_ms_;
  QTimer timer_;
  std::map<int, std::deque<Handler>> expected_;
  std::map<int, int> answered_;
  std::vector<std::string> unexpected_;
  QPointer<QWidget> stray_;
  QElapsedTimer stray_since_;
};

// Clicks the message box's button that ends it with result (wnd::IDOK,
// IDCANCEL, IDYES, IDNO); false when the box has none.
bool ClickBoxButton(wnd::Dialog& dialog, int result);

// A message box's text as the user reads it (markup tags left in).
std::string MessageBoxText(const wnd::Dialog& dialog);

}  // namespace e2e

#endif  // PENNARO_TESTS_E2E_MODAL_ANSWERS_H_
