#include <gtest/gtest.h>

#include <cstdlib>

#include <unistd.h>

#include "boxes/box_answer_test.h"
#include "boxes/my_info_dlg.h"
#include "res/ids/dialogs.h"

namespace {

// A dialog whose answer fails an ASSERT before it ends the dialog.
int ShowWithAFailingAnswer() {
  boxes_test::DialogAnswerer<CMyInfoDlg> answer(IDD_ABOUT, [](CMyInfoDlg&) { ASSERT_TRUE(false) << "planted"; });
  CMyInfoDlg dlg;
  return dlg.DoModal();
}

// What every test that answers dialogs relies on when it fails: DoModal still
// returns, so the test ends and says why instead of waiting for ctest's
// timeout. Run in a copy of the test program, whose failure this is.
TEST(DialogAnswerer, AnAnswerThatFailsAnAssertStillEndsItsDialog) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ::alarm(30);  // a dialog left open holds the copy until here
        const int code = ShowWithAFailingAnswer();
        std::_Exit(code == wnd::IDCANCEL && ::testing::Test::HasFatalFailure() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
