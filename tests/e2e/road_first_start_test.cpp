// Step 1 of the road: the first start in an empty program folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QToolButton>

#include <filesystem>
#include <string>

#include "accounts/home_dlg.h"
#include "frame/ie4bar.h"
#include "frame/main_child_frame.h"
#include "program/main_frame.h"
#include "program/pennaro_app.h"
#include "res/ids/commands.h"
#include "tests/e2e/drive.h"
#include "tests/e2e/modal_answers.h"
#include "tests/e2e/program_run.h"
#include "tests/e2e/road_support.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using ::testing::IsEmpty;

// Step 1: the first start in an empty folder makes user 1 without asking who
// logs in; there is nothing to go back to yet; leaving saves user and account.
void FirstStart() {
  // No Expect call follows, so a login question or other box finds no planned answer; the check
  // that unexpected() is empty relies on this.
  ModalAnswers answers;
  // Set as the script's first act, because an exit code of 0 alone would not show that the checks
  // inside the lambda ran.
  bool script_ran = false;
  const int code = RunProgramWithScript(
      [&](program::CpennaroApp& pennaro) {
        script_ran = true;
        QMainWindow* w = MainWindow(pennaro);
        // A failed ASSERT returns from the lambda only, not from FirstStart; the checks after the
        // run still execute.
        ASSERT_NE(nullptr, w);
        ASSERT_TRUE(SettleIdle());
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(fs::is_directory("daten/000001"));
        EXPECT_EQ(QStringLiteral("Pennaro - [Kontenübersicht]"), w->windowTitle());
        accounts::CHomeDlg* overview = Overview(pennaro);
        ASSERT_NE(nullptr, overview);
        EXPECT_EQ(0, overview->List.GetItemCount());
        EXPECT_EQ("<b><r>Summe:  0.00 EUR", OverviewSumLine(*overview));
        frame::CIE4Bar* tools = pennaro.main_frame()->child_frame()->tool_bar();
        ASSERT_NE(nullptr, tools);
        // Checked on its own because the next line dereferences the button.
        ASSERT_NE(nullptr, tools->ButtonOf(ID_ZURUECK));
        EXPECT_FALSE(tools->ButtonOf(ID_ZURUECK)->isEnabled());
        EXPECT_TRUE(Shot(w, "1", "overview"));

        QMenu* menu = OpenMenu(w, "&Pennaro");
        ASSERT_NE(nullptr, menu);
        QAction* back_item = MenuItem(menu, "&Zurück");
        ASSERT_NE(nullptr, back_item);
        EXPECT_FALSE(back_item->isEnabled());
        EXPECT_TRUE(Shot(menu, "1", "menu_pennaro"));
        EXPECT_TRUE(ClickMenuItem(menu, "&Beenden"));
        // Waits for the main window to go; the widget pointers fetched above are not used past
        // this point.
        EXPECT_TRUE(WaitUntil([&] { return !pennaro.main_frame()->HasWindow(); }));
      },
      kChildLimitSeconds);
  EXPECT_TRUE(script_ran);
  EXPECT_EQ(0, code);
  EXPECT_THAT(answers.unexpected(), IsEmpty());
  // Read only after the run has returned, since leaving is what saves. The line end in the pattern
  // makes the value match whole: "user=12" would not pass for "user=1".
  EXPECT_NE(std::string::npos, ReadFile("daten/000001/data.ini").find("AKTIV=-1\r\n"));
  EXPECT_NE(std::string::npos, ReadFile("daten/global.ini").find("user=1\r\n"));
}

// The initialiser of this namespace-scope constant makes the AddStep call, tying the name
// "first_start" to the function.
const bool kRegistered = AddStep("first_start", FirstStart);

}  // namespace
}  // namespace e2e
