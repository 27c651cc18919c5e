// A second program on a data folder that a running program holds: it says so
// and ends, and no file of the folder or of the configuration changes, also
// once the folder's lock file was deleted; once the first program is killed,
// the next start works. Each program is a child
// process of its own, as two starts by a user are.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QThread>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "program/pennaro_app.h"
#include "res/ids/dialogs.h"
#include "res/ids/strings.h"
#include "tests/e2e/drive.h"
#include "tests/e2e/modal_answers.h"
#include "tests/e2e/program_run.h"
#include "tests/e2e/road_support.h"
#include "tests/support/testdata.h"
#include "wnd/win.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using ::testing::IsEmpty;

constexpr char kReadyFile[] = "../holder.ready";

// The first program: starts in the folder, says it is up, and runs until it is
// killed.
void Holder() {
  RunProgramWithScript(
      [](program::CpennaroApp& pennaro) {
        ASSERT_NE(nullptr, MainWindow(pennaro));
        ASSERT_TRUE(SettleIdle());
        std::ofstream(kReadyFile) << "up";
        QEventLoop until_killed;
        until_killed.exec();
      },
      kChildLimitSeconds);
}

// The second program on the same folder: the box, and no window, no login.
void SecondStart() {
  ModalAnswers answers;
  ExpectBox(answers, IDS_DATA_FOLDER_IN_USE, wnd::IDOK, "second", "in_use");
  bool ran = false;
  const int code = RunProgramWithScript([&](program::CpennaroApp&) { ran = true; }, kChildLimitSeconds);
  EXPECT_EQ(-1, code);
  EXPECT_FALSE(ran);
  EXPECT_EQ(1, answers.answered(IDD_MESSAGE_BOX));
  EXPECT_THAT(answers.unexpected(), IsEmpty());
}

// The start after the holder was killed: the overview as always.
void StartAfterCrash() {
  ModalAnswers answers;
  const int code = RunProgramWithScript(
      [](program::CpennaroApp& pennaro) {
        ASSERT_NE(nullptr, MainWindow(pennaro));
        ASSERT_TRUE(SettleIdle());
        EXPECT_NE(nullptr, Overview(pennaro));
      },
      kChildLimitSeconds);
  EXPECT_EQ(0, code);
  EXPECT_THAT(answers.unexpected(), IsEmpty());
}

const bool kRegistered = AddStep("holder", Holder) && AddStep("second_start", SecondStart) &&
                         AddStep("start_after_crash", StartAfterCrash);

// Every file below root with its bytes and time of last change.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const std::string name = fs::relative(e.path(), root).string();
    if (!e.is_regular_file()) {
      files[name + "/"] = "";
      continue;
    }
    const auto changed = fs::last_write_time(e.path()).time_since_epoch().count();
    files[name] = std::to_string(changed) + " " + ReadFile(e.path());
  }
  return files;
}

TEST(SecondInstance, ASecondStartOnAHeldFolderEndsAndChangesNothing) {
  testsupport::ScratchDir dir;
  const fs::path folder = dir.path() / "programm";
  const fs::path config = dir.path() / "config";
  fs::create_directories(folder);
  fs::create_directories(config);
  fs::copy_file(PENNARO_INSTITUTE_LIST, folder / "fints_institute.csv");

  QProcess holder;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("XDG_CONFIG_HOME", QString::fromStdString(config.string()));
  env.insert("TZ", "Europe/Berlin");
  holder.setProcessEnvironment(env);
  holder.setWorkingDirectory(QString::fromStdString(folder.string()));
  holder.setProcessChannelMode(QProcess::MergedChannels);
  holder.start(QCoreApplication::applicationFilePath(), {QString(kStepSwitch) + "holder"});
  ASSERT_TRUE(holder.waitForStarted(30000));
  QElapsedTimer waited;
  waited.start();
  while (!fs::exists(dir.path() / "holder.ready") && holder.state() == QProcess::Running &&
         waited.elapsed() < kParentWaitSeconds * 1000LL) {
    QThread::msleep(50);
  }
  ASSERT_TRUE(fs::exists(dir.path() / "holder.ready")) << holder.readAll().toStdString();
  ASSERT_TRUE(fs::exists(folder / "daten" / "000001"));

  const auto data_before = Snapshot(folder);
  const auto config_before = Snapshot(config);
  const ChildResult second = RunChild("second_start", folder.string(), config.string(), kParentWaitSeconds);
  EXPECT_TRUE(second.finished && second.exit_code == 0) << second.output;
  EXPECT_EQ(data_before, Snapshot(folder));
  EXPECT_EQ(config_before, Snapshot(config));

  // Without its lock file the folder is held all the same.
  ASSERT_TRUE(fs::remove(folder / "daten" / "pennaro.lck"));
  const auto data_without_lock_file = Snapshot(folder);
  const ChildResult third = RunChild("second_start", folder.string(), config.string(), kParentWaitSeconds);
  EXPECT_TRUE(third.finished && third.exit_code == 0) << third.output;
  EXPECT_EQ(data_without_lock_file, Snapshot(folder));
  EXPECT_EQ(config_before, Snapshot(config));

  // A crash leaves no hold behind.
  holder.kill();
  ASSERT_TRUE(holder.waitForFinished(30000));
  const ChildResult after = RunChild("start_after_crash", folder.string(), config.string(), kParentWaitSeconds);
  EXPECT_TRUE(after.finished && after.exit_code == 0) << after.output;
}

}  // namespace
}  // namespace e2e
