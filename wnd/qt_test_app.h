// For test programs of the Qt folders: one QApplication for the whole run,
// made before the first test, on the offscreen platform unless one is set, with
// a private runtime folder. Include it in exactly one test file per program.
#ifndef PENNARO_WND_QT_TEST_APP_H_
#define PENNARO_WND_QT_TEST_APP_H_

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace wnd_test {

class QtAppEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::string runtime =
        (std::filesystem::temp_directory_path() / ("pennaro-xdg-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    static int argc = 1;
    static char name[] = "pennaro_tests";
    static char* argv[] = {name, nullptr};
    app_ = new QApplication(argc, argv);
  }
  void TearDown() override {
    delete app_;
    app_ = nullptr;
  }

 private:
  QApplication* app_ = nullptr;
};

inline ::testing::Environment* const kQtAppEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtAppEnvironment);

}  // namespace wnd_test

#endif  // PENNARO_WND_QT_TEST_APP_H_
