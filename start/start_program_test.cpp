// The program as it starts: a user with a password logs in through the login
// dialog, and the settings command shows the options view in the main window.
#include "start/start_program.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/current_user.h"
#include "app/user.h"
#include "boxes/box_answer_test.h"
#include "boxes/file_dialogs.h"
#include "boxes/message_box.h"
#include "frame/ie4bar.h"
#include "frame/main_child_frame.h"
#include "options/anmelden_dlg.h"
#include "options/option_dlg.h"
#include "platform/qt/menu_build.h"
#include "platform/qt/qt_test_app.h"
#include "program/color_sets.h"
#include "program/main_frame.h"
#include "program/pennaro_app.h"
#include "store/backup.h"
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

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

TEST_F(StartProgramTest, ASuccessfulRestoreEndsTheProgramOverTheRestoredData) {
  const fs::path data_ini = dir_.path() / "daten" / "000001" / "data.ini";
  const fs::path backup = dir_.path() / "banking.bkp";
  WriteFile(data_ini, "[GLOBAL]\r\nANZEIGETAGE=14\r\n");
  {
    store::CDatenSicherung save;
    ASSERT_TRUE(save.Backup(store::GetDataFilePath(""), backup.string(), 11, nullptr, false));
  }
  WriteFile(data_ini, "[GLOBAL]\r\nANZEIGETAGE=99\r\n");

  std::vector<std::string> boxes;
  boxes_test::DialogAnswerer<CMyMessageBoxDlg> answer(CMyMessageBoxDlg::kTemplate, [&](CMyMessageBoxDlg& box) {
    boxes.push_back(box.Text);
    box.EndDialog(1);
  });
  SetFileDialogRunnerForTest([&](const FileDialogRequest&, std::string* path) {
    *path = backup.string();
    return true;
  });
  RegisterProgramParts();
  program::CpennaroApp pennaro(options::LoginDialog());
  ASSERT_TRUE(pennaro.InitInstance());  // no user records: user 1 without a dialog
  QMainWindow* w = pennaro.main_frame()->main_window();
  ASSERT_TRUE(wnd::RouteCommand(w, 32795, 0));
  ASSERT_EQ(7, pennaro.main_frame()->CurrentViewType);
  EXPECT_TRUE(wnd::RouteCommand(w, 32950, 0));
  QTest::qWait(50);
  SetFileDialogRunnerForTest(nullptr);

  ASSERT_EQ(2u, boxes.size());  // the question, then 301
  EXPECT_NE(std::string::npos, boxes[1].find("Daten wiederhergestellt"));
  EXPECT_FALSE(pennaro.main_frame()->HasWindow());
  // Of the running program only the shutdown's keys go over the restored file.
  const std::string restored = ReadFile(data_ini);
  EXPECT_NE(std::string::npos, restored.find("ANZEIGETAGE=14"));
  EXPECT_EQ(std::string::npos, restored.find("ANZEIGETAGE=99"));
  EXPECT_NE(std::string::npos, restored.find("AKTIV=-1"));
  EXPECT_NE(std::string::npos, ReadFile(dir_.path() / "daten" / "global.ini").find("user=1"));
}

// Each view's tool bar in the real main window: every button names its
// command (a command without its string reads "NO TEXT").
TEST_F(StartProgramTest, EveryViewsToolBarNamesEachButton) {
  RegisterProgramParts();
  program::CpennaroApp pennaro(options::LoginDialog());
  ASSERT_TRUE(pennaro.InitInstance());
  for (int type = 1; type <= 9; ++type) {
    pennaro.main_frame()->ShowView(type, 0, 0);
    ASSERT_EQ(type, pennaro.main_frame()->CurrentViewType);
    const frame::CIE4Bar* bar = pennaro.main_frame()->child_frame()->tool_bar();
    ASSERT_NE(nullptr, bar);
    for (const QAction* action : bar->actions()) {
      EXPECT_NE("NO TEXT", action->text().toStdString()) << "view " << type << ", tip " << action->toolTip().toStdString();
    }
  }
  EXPECT_TRUE(wnd::RouteCommand(pennaro.main_frame()->main_window(), 57665, 0));
}

}  // namespace
}  // namespace start
