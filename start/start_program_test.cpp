// The program as it starts: a user with a password logs in through the login
// dialog, and the settings command shows the options view in the main window.
#include "start/start_program.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>

#include <cstdlib>
#include <filesystem>

#include "app/current_user.h"
#include "app/user.h"
#include "boxes/box_answer_test.h"
#include "options/anmelden_dlg.h"
#include "options/option_dlg.h"
#include "platform/qt/menu_build.h"
#include "platform/qt/qt_test_app.h"
#include "program/color_sets.h"
#include "program/main_frame.h"
#include "program/pennaro_app.h"
#include "store/paths.h"
#include "tests/support/render_path.h"
#include "tests/support/testdata.h"
#include "ui/color_table.h"

namespace start {
namespace {

namespace fs = std::filesystem;

class StartProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store::SetProgramFolder(dir_.path().string() + "/");
    old_config_ = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    setenv("XDG_CONFIG_HOME", (dir_.path() / "config").c_str(), 1);
    ResetColorTable();
    program::ResetColorSetCache();
    app::SetLoginComplete(false);
    fs::create_directories(dir_.path() / "daten" / "000001");
  }
  void TearDown() override {
    app::SetLoginComplete(false);
    setenv("XDG_CONFIG_HOME", old_config_.c_str(), 1);
    ResetColorTable();
    program::ResetColorSetCache();
  }
  testsupport::ScratchDir dir_;
  std::string old_config_;
};

TEST_F(StartProgramTest, AUserWithAPasswordLogsInAndOpensTheOptions) {
  app::CurrentUser(1);
  app::CUser anna;
  anna.SetName("Anna");
  ASSERT_TRUE(anna.SetNewPassword("geheim"));
  ASSERT_TRUE(anna.Append());

  boxes_test::DialogAnswerer<options::CAnmeldenDlg> login(options::CAnmeldenDlg::kTemplate,
                                                           [](options::CAnmeldenDlg& dlg) {
                                                             auto* edit = qobject_cast<QLineEdit*>(
                                                                 dlg.GetDlgItem(options::CAnmeldenDlg::kPasswordEdit));
                                                             QTest::keyClicks(edit, "GEHEIM");
                                                             QTest::keyClick(edit, Qt::Key_Return);
                                                           });
  RegisterProgramParts();
  program::CpennaroApp pennaro(options::LoginDialog());
  ASSERT_TRUE(pennaro.InitInstance());
  EXPECT_EQ(1, login.seen());
  EXPECT_TRUE(app::IsLoginComplete());
  EXPECT_EQ(1, app::CurrentUser(-1));

  QMainWindow* w = pennaro.main_frame()->main_window();
  w->resize(900, 620);
  EXPECT_TRUE(wnd::RouteCommand(w, 32795, 0));
  EXPECT_EQ(7, pennaro.main_frame()->CurrentViewType);
  QTest::qWait(50);
  const QImage shot = w->grab().toImage();
  EXPECT_TRUE(shot.save(QString::fromStdString(testsupport::RenderPath("options_in_main_window"))));

  EXPECT_TRUE(wnd::RouteCommand(w, 57665, 0));
  EXPECT_FALSE(pennaro.main_frame()->HasWindow());
}

}  // namespace
}  // namespace start
