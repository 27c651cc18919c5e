// The program end to end: each step of the road is a run of the real program
// in a child process (this test program started again with the step's switch),
// in a program folder of its own, so whatever a step leaves must be on disk
// for the next. The children share one configuration folder, as one user's
// runs do. Pictures of what the user sees go to "e2e-<step>-<name>.png".
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QToolButton>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

#include "frame/ie4bar.h"
#include "frame/main_child_frame.h"
#include "platform/clock.h"
#include "platform/qt/german_ui.h"
#include "program/main_frame.h"
#include "program/pennaro_app.h"
#include "tests/e2e/drive.h"
#include "tests/e2e/modal_answers.h"
#include "tests/e2e/program_run.h"
#include "tests/support/render_path.h"
#include "tests/support/testdata.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using ::testing::IsEmpty;

// A child run ends itself after this long; the parent waits a little longer.
constexpr int kChildLimitSeconds = 300;
constexpr int kParentWaitSeconds = 420;
constexpr int kBackCommand = 32974;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The widget as the user sees it, saved as "e2e-<step>-<name>.png": its own
// size and at least three colours (a blank or half-painted grab has fewer).
::testing::AssertionResult Shot(QWidget* widget, const std::string& step, const std::string& name) {
  if (!widget || !widget->isVisible()) return ::testing::AssertionFailure() << name << ": nothing shown";
  const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
  if (image.size() != widget->size()) {
    return ::testing::AssertionFailure() << name << ": picture " << image.width() << "x" << image.height()
                                         << ", widget " << widget->width() << "x" << widget->height();
  }
  std::set<QRgb> colours;
  for (int y = 0; y < image.height() && colours.size() < 3; y += 2) {
    for (int x = 0; x < image.width() && colours.size() < 3; x += 2) colours.insert(image.pixel(x, y));
  }
  if (colours.size() < 3) return ::testing::AssertionFailure() << name << ": fewer than three colours";
  const std::string path = testsupport::RenderPath("e2e-" + step + "-" + name);
  if (!image.save(QString::fromStdString(path))) return ::testing::AssertionFailure() << "cannot write " << path;
  return ::testing::AssertionSuccess();
}

// ---- The steps, each run in a child ----

// Step 1: the first start in an empty folder makes user 1 without asking who
// logs in; there is nothing to go back to yet; leaving saves user and account.
void FirstStart() {
  ModalAnswers answers;
  bool script_ran = false;
  const int code = RunProgramWithScript(
      [&](program::CpennaroApp& pennaro) {
        script_ran = true;
        QMainWindow* w = MainWindow(pennaro);
        ASSERT_NE(nullptr, w);
        ASSERT_TRUE(SettleIdle());
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(fs::is_directory("daten/000001"));
        EXPECT_TRUE(Shot(w, "1", "main_window"));

        QMenu* menu = OpenMenu(w, "&Pennaro");
        ASSERT_NE(nullptr, menu);
        QAction* back_item = MenuItem(menu, "&Zurück");
        ASSERT_NE(nullptr, back_item);
        EXPECT_FALSE(back_item->isEnabled());
        EXPECT_TRUE(Shot(menu, "1", "menu_pennaro"));
        EXPECT_TRUE(ClickMenuItem(menu, "&Beenden"));
        EXPECT_TRUE(WaitUntil([&] { return !pennaro.main_frame()->HasWindow(); }));
      },
      kChildLimitSeconds);
  EXPECT_TRUE(script_ran);
  EXPECT_EQ(0, code);
  EXPECT_THAT(answers.unexpected(), IsEmpty());
  EXPECT_NE(std::string::npos, ReadFile("daten/000001/data.ini").find("AKTIV=-1\r\n"));
  EXPECT_NE(std::string::npos, ReadFile("daten/global.ini").find("user=1\r\n"));
}

struct Step {
  const char* name;
  void (*body)();
};
constexpr Step kSteps[] = {
    {"first_start", FirstStart},
};

class StepTest : public ::testing::Test {
 public:
  explicit StepTest(void (*body)()) : body_(body) {}
  void TestBody() override { body_(); }

 private:
  void (*body_)();
};

// Registers the named step as test "E2EStep.<name>"; false for an unknown name.
bool RegisterStep(const std::string& name) {
  for (const Step& step : kSteps) {
    if (name != step.name) continue;
    ::testing::RegisterTest("E2EStep", step.name, nullptr, nullptr, __FILE__, __LINE__,
                            [body = step.body]() -> ::testing::Test* { return new StepTest(body); });
    return true;
  }
  return false;
}

// ---- The road, in the test program itself ----

class Road {
 public:
  explicit Road(const fs::path& root) : root_(root) { fs::create_directories(root_ / "config"); }

  // Runs the step in the program folder (made when missing); a failure
  // carries the child's whole output.
  ::testing::AssertionResult Run(const std::string& step, const std::string& folder) {
    fs::create_directories(root_ / folder);
    const ChildResult child = RunChild(step, (root_ / folder).string(), (root_ / "config").string(), kParentWaitSeconds);
    if (child.finished && child.exit_code == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "step " << step << (child.finished ? " failed (exit code " : " hung (")
                                         << child.exit_code << "):\n"
                                         << child.output;
  }
  fs::path Folder(const std::string& folder) const { return root_ / folder; }

 private:
  fs::path root_;
};

TEST(Road, FromTheFirstStartInAnEmptyFolder) {
  testsupport::ScratchDir dir;
  Road road(dir.path());
  ASSERT_TRUE(road.Run("first_start", "first"));
  EXPECT_TRUE(fs::is_directory(road.Folder("first") / "daten" / "000001"));
}

}  // namespace
}  // namespace e2e

int main(int argc, char** argv) {
  const std::string step = e2e::StepOfCommandLine(argc, argv);
  if (step.empty()) {
    QCoreApplication core(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
  }
  platform::ScopedFixedClock road_day(e2e::kRoadYear, e2e::kRoadMonth, e2e::kRoadDay, e2e::kRoadHour);
  QApplication qt(argc, argv);
  wnd::StartGermanUi(&qt);
  ::testing::InitGoogleTest(&argc, argv);
  if (!e2e::RegisterStep(step)) {
    std::fprintf(stderr, "e2e: no step \"%s\"\n", step.c_str());
    return 2;
  }
  GTEST_FLAG_SET(filter, "E2EStep." + step);
  return RUN_ALL_TESTS();
}
