// The real main frame with this folder's views installed: its commands open
// the reports and both statistics, each with its menu and tool bar.
#include "reports/register.h"

#include <gtest/gtest.h>

#include <QMainWindow>

#include "app/user_global_daten.h"
#include "frame/main_child_frame.h"
#include "program/main_frame.h"
#include "reports/report_dlg.h"
#include "reports/main_frame_test_support.h"
#include "reports/stat_dlg.h"
#include "res/ids/commands.h"
#include "res/ids/menus.h"

namespace reports {
namespace {

class RegisteredViewsTest : public ReportsMainFrame {
 protected:
  void SetUp() override {
    ReportsMainFrame::SetUp();
    frame_->main_window()->resize(900, 650);
  }
  void Command(uint32_t id) { EXPECT_TRUE(frame_->OnCmdMsg(id, 0, nullptr)); }
};

TEST_F(RegisteredViewsTest, FrameCommandsOpenReportsAndStatistics) {
  Command(ID_BERICHT_EINNAHMEN);  // "Einnahmen"
  EXPECT_EQ(program::view::kReports, frame_->CurrentViewType);
  EXPECT_EQ(1, frame_->view_parameter());
  auto* report = dynamic_cast<CReportDlg*>(frame_->child_frame()->view());
  ASSERT_NE(nullptr, report);
  EXPECT_EQ(1, report->type());
  EXPECT_EQ("Einnahmen", report->definition().name);

  ASSERT_TRUE(app::WriteLastReport(8));
  Command(ID_EIGENE_BERICHTE);  // "&Eigene Berichte": the last own report
  EXPECT_EQ(8, frame_->view_parameter());
  Command(ID_GRUPPENSTATISTIK);
  EXPECT_EQ(program::view::kGroupStatistics, frame_->CurrentViewType);
  EXPECT_NE(nullptr, dynamic_cast<CStat1Dlg*>(frame_->child_frame()->view()));
  Command(ID_JAHRESSTATISTIK);
  EXPECT_EQ(program::view::kYearStatistics, frame_->CurrentViewType);
  EXPECT_NE(nullptr, dynamic_cast<CStat2Dlg*>(frame_->child_frame()->view()));
}

}  // namespace
}  // namespace reports
