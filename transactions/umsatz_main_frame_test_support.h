// For the tests of the transaction view as a user meets it in the real main
// window: the main frame, shown, with the view over a period, closed again at
// the end. Header only.
#ifndef PENNARO_TRANSACTIONS_UMSATZ_MAIN_FRAME_TEST_SUPPORT_H_
#define PENNARO_TRANSACTIONS_UMSATZ_MAIN_FRAME_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QSize>

#include <memory>

#include "frame/main_child_frame.h"
#include "program/main_frame.h"
#include "res/ids/menus.h"
#include "store/datum.h"
#include "transactions/umsatz_dlg.h"
#include "transactions/umsatz_period.h"

namespace transactions_test {

class UmsatzInMainFrame {
 public:
  ~UmsatzInMainFrame() { Close(); }

  // The statement of the current account over from..to in the main window,
  // at the size given (else as it comes).
  void Show(const store::CDatum& from, const store::CDatum& to, QSize size = QSize()) {
    program::TransactionListMode() = program::TransactionListRequest{};
    transactions::ResetViewPeriod();
    transactions::InitViewPeriodOnce();
    transactions::ViewPeriod().from = from;
    transactions::ViewPeriod().SetEnd(to);
    program::SetViewFactory(program::view::kTransactions, [](int32_t) { return new transactions::CUmsatzDlg(); });
    frame_ = std::make_unique<program::CMainFrame>();
    ASSERT_TRUE(frame_->LoadFrame(IDR_MAINFRAME));
    if (size.isValid()) {
      main()->show();
      main()->resize(size);
    }
    ASSERT_TRUE(frame_->ShowView(program::view::kTransactions, -1, 1));
    main()->show();
  }
  void Close() {
    if (!frame_) return;
    frame_->Close();
    frame_.reset();
    program::SetViewFactory(program::view::kTransactions, nullptr);
  }

  program::CMainFrame& frame() { return *frame_; }
  QMainWindow* main() { return frame_->main_window(); }
  transactions::CUmsatzDlg* view() { return dynamic_cast<transactions::CUmsatzDlg*>(frame_->child_frame()->view()); }

 private:
  std::unique_ptr<program::CMainFrame> frame_;
};

}  // namespace transactions_test

#endif  // PENNARO_TRANSACTIONS_UMSATZ_MAIN_FRAME_TEST_SUPPORT_H_
