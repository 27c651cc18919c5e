// For the tests of the views: a colour scheme in force while the object
// lives, stored in a private profile and applied as the start-up does; after
// it the default colour table and no scheme read. Header only.
#ifndef PENNARO_PROGRAM_COLOR_SCHEME_TEST_SUPPORT_H_
#define PENNARO_PROGRAM_COLOR_SCHEME_TEST_SUPPORT_H_

#include <cstdlib>
#include <string>

#include "program/color_sets.h"
#include "tests/support/testdata.h"
#include "ui/color_table.h"

namespace program_test {

class SchemeInForce {
 public:
  explicit SchemeInForce(int scheme) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    had_old_ = old != nullptr;
    if (old) old_ = old;
    setenv("XDG_CONFIG_HOME", dir_.path().c_str(), 1);
    ui::ResetColorTable();
    program::ResetColorSetCache();
    written_ = program::WriteColorSet(scheme);
    program::ResetColorSetCache();
    program::ApplyColorSet();
  }
  ~SchemeInForce() {
    if (had_old_) {
      setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
    ui::ResetColorTable();
    program::ResetColorSetCache();
  }
  SchemeInForce(const SchemeInForce&) = delete;
  SchemeInForce& operator=(const SchemeInForce&) = delete;

  bool written() const { return written_; }

 private:
  testsupport::ScratchDir dir_;
  std::string old_;
  bool had_old_ = false;
  bool written_ = false;
};

}  // namespace program_test

#endif  // PENNARO_PROGRAM_COLOR_SCHEME_TEST_SUPPORT_H_
