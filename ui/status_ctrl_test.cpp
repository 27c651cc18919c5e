/*
 * Tests the progress from the step arithmetic up to reports from a worker thread. The registered
 * control and the busy flag are global to the process, so a test that starts an operation also
 * ends it, or the next start would be refused. Calls made on the test's own thread act on the bar
 * at once, while the worker test has to keep the event loop running.
 */
#include "ui/status_ctrl.h"

#include <gtest/gtest.h>

#include <QProgressBar>
#include <QTest>

#include <thread>

namespace {

TEST(StatusProgress, StepsIn64BitsAndTwentySteps) {
  struct Case {
    int64_t position, total;
    int32_t step;
  };
  // Step 20 appears only at the full total, and a total of zero or less gives step 0.
  const Case cases[] = {{0, 1000, 0},     {49, 1000, 0},  {50, 1000, 1},      {999, 1000, 19},
                        {1000, 1000, 20}, {5, 0, 0},      {5, -3, 0},
                        // position x 100 would overflow 32 bits
                        {2000000000, 2000000000, 20}, {1000000000, 2000000000, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    EXPECT_EQ(CStatusCtrl::StepOf(c.position, c.total), c.step);
  }
}

TEST(StatusProgress, WithoutAStatusBarNothingHappens) {
  ui::RegisterStatusCtrl(nullptr);
  EXPECT_EQ(StatusProgressBegin(100, false), 0);
  StatusProgressSetPos(50);
  StatusProgressEnd();
}

TEST(StatusProgress, OneOperationAtATimeAndEndWithoutStart) {
  CNewStatusBar bar;
  bar.resize(400, 20);
  ASSERT_EQ(bar.CreateStatusCtrl(), 1);
  CStatusCtrl& ctrl = bar.status_ctrl();
  StatusProgressEnd();  // nothing runs: nothing happens
  EXPECT_EQ(ctrl.progress_bar(), nullptr);

  ASSERT_EQ(StatusProgressBegin(1000, false), 1);
  QProgressBar* p = ctrl.progress_bar();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->maximum(), 20);
  EXPECT_EQ(wnd::GetDlgCtrlID(p), 126);
  EXPECT_EQ(wnd::GetWindowRectInParent(p), (wnd::Rect{20, 1, 98, 11}));
  // The refused start leaves the total at 1000, which is why position 500 below still gives step
  // 10.
  EXPECT_EQ(StatusProgressBegin(10, false), 0);  // a second one is refused
  StatusProgressSetPos(500);                     // and both report to the one bar
  EXPECT_EQ(p->value(), 10);
  StatusProgressSetPos(999);
  EXPECT_EQ(p->value(), 19);
  StatusProgressEnd();
  EXPECT_EQ(ctrl.progress_bar(), nullptr);
  // Succeeds only because the End before it released the busy flag.
  ASSERT_EQ(StatusProgressBegin(10, true), 1);
  StatusProgressEnd();
}

TEST(StatusProgress, FailedStartDoesNotBlockTheNextOne) {
  CNewStatusBar bar;
  ASSERT_EQ(bar.CreateStatusCtrl(), 1);
  bar.status_ctrl().DestroyWindow();  // the control lost its window: start fails
  CStatusCtrl other;
  QWidget host;
  ASSERT_TRUE(other.CreateInPane(&host));
  ui::RegisterStatusCtrl(&bar.status_ctrl());
  // BeginProgress returns 0 without a window. The flag must be clear again for the start on the
  // other control to succeed.
  EXPECT_EQ(StatusProgressBegin(10, false), 0);
  ui::RegisterStatusCtrl(&other);
  EXPECT_EQ(StatusProgressBegin(10, false), 1);
  StatusProgressEnd();
  ui::RegisterStatusCtrl(nullptr);
}

TEST(StatusProgress, WorkerThreadReportsThroughTheGuiThread) {
  CNewStatusBar bar;
  ASSERT_EQ(bar.CreateStatusCtrl(), 1);
  std::atomic<int> stage{0};
  std::vector<int> seen;
  std::thread worker([&] {
    if (StatusProgressBegin(100, false) != 1) return;
    stage = 1;
    for (int i = 0; i <= 100; ++i) StatusProgressSetPos(i);
    while (stage != 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Ends only after the main thread has seen the value 20. An earlier End would delete the bar
    // before the queued steps had reached it.
    StatusProgressEnd();
    stage = 3;
  });
  while (stage != 1) QTest::qWait(1);
  while (!bar.status_ctrl().progress_bar() || bar.status_ctrl().progress_bar()->value() != 20) QTest::qWait(1);
  stage = 2;
  while (stage != 3) QTest::qWait(1);
  // Joined only after stage 3: Begin and End wait for the GUI thread, so a join before that would
  // block both threads.
  worker.join();
  EXPECT_EQ(bar.status_ctrl().progress_bar(), nullptr);
}

}  // namespace
