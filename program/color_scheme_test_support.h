// For the tests of the views: a colour scheme in force while the object
// lives, stored in a private profile and applied as the start-up does; after
// it the default colour table and no scheme read. Header only.
#ifndef PENNARO_PROGRAM_COLOR_SCHEME_TEST_SUPPORT_H_
#define PENNARO_PROGRAM_COLOR_SCHEME_TEST_SUPPORT_H_

#include "program/color_sets.h"
#include "tests/support/config_home.h"
#include "ui/color_table.h"

namespace program_test {

class SchemeInForce {
 public:
  explicit SchemeInForce(int scheme) {
    ui::ResetColorTable();
    program::ResetColorSetCache();
    written_ = program::WriteColorSet(scheme);
    program::ResetColorSetCache();
    program::ApplyColorSet();
  }
  ~SchemeInForce() {
    ui::ResetColorTable();
    program::ResetColorSetCache();
  }
  SchemeInForce(const SchemeInForce&) = delete;
  SchemeInForce& operator=(const SchemeInForce&) = delete;

  bool written() const { return written_; }

 private:
  testsupport::ScratchConfigHome config_;  // made before the body, put back after it
  bool written_ = false;
};

}  // namespace program_test

#endif  // PENNARO_PROGRAM_COLOR_SCHEME_TEST_SUPPORT_H_
