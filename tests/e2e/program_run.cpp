#include "tests/e2e/program_run.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QProcess>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "wnd/menu_build.h"
#include "program/main_frame.h"
#include "program/pennaro_app.h"
#include "res/ids/commands.h"
#include "start/start_program.h"
#include "tests/support/testdata.h"

namespace e2e {

namespace {

// Names the modal dialog the run hangs in, then ends the process: a hung step
// must not wait for the test's own timeout.
void ReportTimeout(int limit_seconds) {
  std::string what = "none";
  if (QWidget* top = QApplication::activeModalWidget()) {
    what = std::string(top->metaObject()->className()) + " \"" + top->windowTitle().toStdString() + "\"";
  }
  std::fprintf(stderr, "e2e: the run outlived its %d s; modal window: %s\n", limit_seconds, what.c_str());
  std::fflush(stderr);
  std::fflush(stdout);
  std::_Exit(3);
}

}  // namespace

std::string StepOfCommandLine(int argc, char** argv) {
  const size_t n = std::strlen(kStepSwitch);
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], kStepSwitch, n) == 0) return argv[i] + n;
  }
  return {};
}

int RunProgramWithScript(const std::function<void(program::CpennaroApp&)>& script, int limit_seconds) {
  QElapsedTimer clock;
  clock.start();
  QTimer watchdog;
  watchdog.setInterval(500);
  QObject::connect(&watchdog, &QTimer::timeout, [&] {
    if (clock.elapsed() > limit_seconds * 1000LL) ReportTimeout(limit_seconds);
  });
  watchdog.start();

  std::unique_ptr<program::CpennaroApp> pennaro = start::StartProgram();
  if (!pennaro) return -1;
  QTimer::singleShot(0, [&] {
    script(*pennaro);
    // What the user does last: "&Beenden", unless the script ended the program.
    program::CMainFrame* frame = pennaro->main_frame();
    if (frame && frame->HasWindow()) wnd::RouteCommand(frame->main_window(), ID_APP_EXIT, 0);
  });
  return pennaro->RunLoop();
}

ChildResult RunChild(const std::string& step, const std::string& folder, const std::string& config_home,
                     int timeout_seconds) {
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("XDG_CONFIG_HOME", QString::fromStdString(config_home));
  env.insert("TZ", "Europe/Berlin");
  child.setProcessEnvironment(env);
  child.setWorkingDirectory(QString::fromStdString(folder));
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(), {QString::fromStdString(kStepSwitch + step)});
  ChildResult result;
  if (!child.waitForStarted(30000)) {
    result.output = "the child did not start: " + child.errorString().toStdString();
    return result;
  }
  result.finished = child.waitForFinished(timeout_seconds * 1000);
  if (!result.finished) {
    child.kill();
    child.waitForFinished(30000);
  }
  result.output = child.readAll().toStdString();
  if (result.finished && child.exitStatus() == QProcess::NormalExit) result.exit_code = child.exitCode();
  return result;
}

ChildResult RunChildInFreshFolder(const std::string& step, const std::string& institute_list, int timeout_seconds) {
  testsupport::ScratchDir dir;
  const std::filesystem::path folder = dir.path() / "program";
  std::filesystem::create_directories(folder);
  std::filesystem::create_directories(dir.path() / "config");
  std::filesystem::copy_file(institute_list, folder / "fints_institute.csv");
  return RunChild(step, folder.string(), (dir.path() / "config").string(), timeout_seconds);
}

}  // namespace e2e
