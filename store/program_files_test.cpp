// A file is the program's by its name at its place: other names, other
// places and other cases are the user's.
#include "store/program_files.h"

#include <gtest/gtest.h>

namespace store {
namespace {

TEST(ProgramFiles, AreKnownByNameAndPlaceOnly) {
  struct Case {
    const char* relative;
    bool own;
  };
  const Case cases[] = {
      {"user.dat", true},           {"global.ini", true},          {"000001/umsatz.dat", true},
      {"123456/gruppen.txt", true}, {"000001/sz000001.dat", true}, {"000001/sz12345678.dat", true},
      {"umsatz.dat", false},        {"000001/user.dat", false},    {"000001/UMSATZ.DAT", false},
      {"User.dat", false},          {"00001/data.ini", false},     {"0000012/data.ini", false},
      {"export/umsatz.dat", false}, {"000001/a/data.ini", false},  {"000001/sz00001.dat", false},
      {"000001/sz000001.txt", false}, {"000001/szabcdef.dat", false}, {"000001/", false},
      {"pennaro.lck", false},       {"pennaro.rst", false},        {"sicherung.bkp", false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.own, IsProgramDataFile(c.relative)) << c.relative;
}

}  // namespace
}  // namespace store
