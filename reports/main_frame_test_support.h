// For the reports' tests: the real main frame with this folder's views
// installed, on the scratch folder of ReportFolder, taken down with the view
// table's entries after each test. Header only.
#ifndef PENNARO_REPORTS_MAIN_FRAME_TEST_SUPPORT_H_
#define PENNARO_REPORTS_MAIN_FRAME_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <memory>

#include "program/main_frame.h"
#include "program/view_type.h"
#include "reports/register.h"
#include "reports/report_test_support.h"
#include "res/ids/menus.h"

namespace reports {

class ReportsMainFrame : public ReportFolder {
 protected:
  void SetUp() override {
    RegisterViews();
    frame_ = std::make_unique<program::CMainFrame>();
    ASSERT_TRUE(frame_->LoadFrame(IDR_MAINFRAME));
  }
  void TearDown() override {
    frame_->Close();
    frame_.reset();
    for (program::view::Type type : {program::view::kReports, program::view::kGroupStatistics, program::view::kYearStatistics})
      program::SetViewFactory(type, nullptr);
  }
  std::unique_ptr<program::CMainFrame> frame_;
};

}  // namespace reports

#endif  // PENNARO_REPORTS_MAIN_FRAME_TEST_SUPPORT_H_
