// The program end to end: each step of the road is a run of the real program
// in a child process (this test program started again with the step's switch),
// in a program folder of its own, so whatever a step leaves must be on disk
// for the next. The children share one configuration folder, as one user's
// runs do. Pictures of what the user sees go to "e2e-<step>-<name>.png".
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "store/paths.h"
#include "store/program_files.h"
#include "wnd/german_ui.h"
#include "tests/e2e/program_run.h"
#include "tests/e2e/restored_data.h"
#include "tests/e2e/road_support.h"
#include "tests/support/testdata.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

class StepTest : public ::testing::Test {
 public:
  explicit StepTest(StepBody body) : body_(body) {}
  void TestBody() override { body_(); }

 private:
  StepBody body_;
};

// Registers the named step as test "E2EStep.<name>"; false for an unknown name.
bool RegisterStep(const std::string& name) {
  const StepBody body = FindStep(name);
  if (!body) return false;
  ::testing::RegisterTest("E2EStep", name.c_str(), nullptr, nullptr, __FILE__, __LINE__,
                          [body]() -> ::testing::Test* { return new StepTest(body); });
  return true;
}

// ---- The road, in the test program itself ----

class Road {
 public:
  explicit Road(const fs::path& root) : root_(root) { fs::create_directories(root_ / "config"); }

  // A program folder as installed: the files the program ships, no data yet.
  void Install(const std::string& folder) {
    fs::create_directories(root_ / folder);
    fs::copy_file(PENNARO_INSTITUTE_LIST, root_ / folder / "fints_institute.csv");
  }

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

// Whether the files the road left in a data folder are the program's own
// (store/program_files.h) and the list names nothing the road did not write:
// a restore removes of what a backup lacks exactly those.
::testing::AssertionResult OnlyTheProgramsOwnFiles(const fs::path& data) {
  std::set<std::string> unwritten(store::kProgramTopFiles.begin(), store::kProgramTopFiles.end());
  for (std::string_view name : store::kProgramUserFiles) unwritten.insert("<user>/" + std::string(name));
  unwritten.insert("<user>/sz*.dat");
  std::vector<std::string> foreign;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(data)) {
    const std::string relative = fs::relative(entry.path(), data).string();
    if (entry.is_directory()) {
      if (!store::IsUserFolderName(relative)) foreign.push_back(relative + "/");
      continue;
    }
    if (relative == store::kDataFolderLockName) continue;
    if (!entry.is_regular_file() || !store::IsProgramDataFile(relative)) {
      foreign.push_back(relative);
      continue;
    }
    const std::string name = entry.path().filename().string();
    unwritten.erase(relative.find('/') == std::string::npos
                        ? relative
                        : "<user>/" + (store::IsOrderItemFileName(name) ? std::string("sz*.dat") : name));
  }
  if (foreign.empty() && unwritten.empty()) return ::testing::AssertionSuccess();
  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  for (const std::string& path : foreign) failure << "not the program's: " << path << "\n";
  for (const std::string& name : unwritten) failure << "never written: " << name << "\n";
  return failure;
}

TEST(Road, FromTheFirstStartInAnEmptyFolder) {
  testsupport::ScratchDir dir;
  Road road(dir.path());
  road.Install("first");
  ASSERT_TRUE(road.Run("first_start", "first"));
  EXPECT_TRUE(fs::is_directory(road.Folder("first") / "daten" / "000001"));
  ASSERT_TRUE(road.Run("settings", "first"));
  ASSERT_TRUE(road.Run("synchronised_account", "first"));
  ASSERT_TRUE(road.Run("unsynchronised_account", "first"));
  ASSERT_TRUE(road.Run("update", "first"));
  ASSERT_TRUE(road.Run("transactions", "first"));
  ASSERT_TRUE(road.Run("editing", "first"));
  ASSERT_TRUE(road.Run("report", "first"));
  ASSERT_TRUE(road.Run("transfer", "first"));
  ASSERT_TRUE(road.Run("dtaus", "first"));
  ASSERT_TRUE(road.Run("backup", "first"));
  road.Install("restored");
  ASSERT_TRUE(road.Run("restore", "restored"));
  EXPECT_TRUE(SameDataAfterRestore(road.Folder("first"), road.Folder("restored")));
  ASSERT_TRUE(road.Run("restart", "restored"));
  ASSERT_TRUE(road.Run("remaining_dialogs", "first"));
  ASSERT_TRUE(road.Run("remaining_views", "first"));
  EXPECT_TRUE(OnlyTheProgramsOwnFiles(road.Folder("first") / "daten"));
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
