// For tests that answer a modal dialog from inside its loop: an ASSERT that
// fails in the answer returns before the answer ends the dialog, and DoModal
// would then wait until ctest gives up. Called after the answer returned,
// EndIfFailedFatally ends a dialog still shown once the test has failed
// fatally, so the failing test runs on to its end and says why. Header only;
// GUI thread.
#ifndef PENNARO_TESTS_SUPPORT_MODAL_GUARD_H_
#define PENNARO_TESTS_SUPPORT_MODAL_GUARD_H_

#include <gtest/gtest.h>

#include <QWidget>

#include "wnd/dialog.h"

namespace testsupport {

inline void EndIfFailedFatally(wnd::Dialog& dialog) {
  if (!::testing::Test::HasFatalFailure() || !dialog.IsModal()) return;
  if (QWidget* w = dialog.widget(); w && w->isVisible()) dialog.EndDialog(wnd::IDCANCEL);
}

}  // namespace testsupport

#endif  // PENNARO_TESTS_SUPPORT_MODAL_GUARD_H_
