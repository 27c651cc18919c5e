// For tests: a base dialog from a template that, once it is shown, runs
// on_init on itself and ends with IDCANCEL, so a test can look at a converted
// dialog as the user would see it. Header only; used by dialog_tests.
#ifndef PENNARO_DIALOG_SHOWN_DIALOG_TEST_H_
#define PENNARO_DIALOG_SHOWN_DIALOG_TEST_H_

#include <QTimer>

#include <functional>

#include "dialog/new_dialog.h"

namespace dialog_test {

class ShownDialog : public dialog::CNewDialog {
 public:
  explicit ShownDialog(int id) : CNewDialog(id) {}
  bool OnInitDialog() override {
    CNewDialog::OnInitDialog();
    QTimer::singleShot(0, [this] {
      if (on_init) on_init(*this);
      EndDialog(wnd::IDCANCEL);
    });
    return true;
  }
  std::function<void(ShownDialog&)> on_init;
};

}  // namespace dialog_test

#endif  // PENNARO_DIALOG_SHOWN_DIALOG_TEST_H_
