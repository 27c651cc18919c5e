// For tests that run code which keeps settings in the user's configuration
// folder (the registry profile, the window settings): $XDG_CONFIG_HOME set to
// a scratch folder while the object lives, and put back afterwards, so no
// test reads or writes the configuration of the person running it.
// Header only; one test thread.
#ifndef PENNARO_TESTS_SUPPORT_CONFIG_HOME_H_
#define PENNARO_TESTS_SUPPORT_CONFIG_HOME_H_

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/testdata.h"

namespace testsupport {

class ScratchConfigHome {
 public:
  ScratchConfigHome() {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    had_ = old != nullptr;
    if (had_) kept_ = old;
    setenv("XDG_CONFIG_HOME", dir_.path().c_str(), 1);
  }
  ~ScratchConfigHome() {
    if (had_) setenv("XDG_CONFIG_HOME", kept_.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
  }
  ScratchConfigHome(const ScratchConfigHome&) = delete;
  ScratchConfigHome& operator=(const ScratchConfigHome&) = delete;

  const std::filesystem::path& path() const { return dir_.path(); }

 private:
  ScratchDir dir_;
  std::string kept_;
  bool had_ = false;
};

}  // namespace testsupport

#endif  // PENNARO_TESTS_SUPPORT_CONFIG_HOME_H_
