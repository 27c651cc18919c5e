/*
 * Checks the paths, the version text and the switches against state that the whole process shares.
 * The first-use rule therefore runs in a child process, the other path tests set the folder
 * themselves, and the language and switches are put back at the end of their tests.
 */
#include "store/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <unistd.h>

#include "tests/support/testdata.h"
#include "text/lang_string.h"

namespace {

using namespace store;

TEST(Paths, ProgramFolderIsTheCurrentDirectoryAtFirstUse) {
  // Runs in a fresh copy of the test program, where nothing asked for the folder yet.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  testsupport::ScratchDir dir;
  const std::string expected = dir.path().string() + "/";
  // The child runs this test again from its start, so it makes its own dir and expected. The exit
  // code names the step that failed: 2 for a chdir, 3 for the first folder, 4 for the folder after
  // the move, 5 for the data path.
  EXPECT_EXIT(
      {
        if (chdir(dir.path().c_str()) != 0) std::_Exit(2);
        if (GetProgramFolder() != expected) std::_Exit(3);
        if (chdir("/") != 0) std::_Exit(2);
        if (GetProgramFolder() != expected) std::_Exit(4);  // fixed at first use
        if (GetDataFilePath("user.dat") != expected + "daten/user.dat") std::_Exit(5);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(Paths, FoldersHangBelowTheProgramFolder) {
  struct Case {
    const char* set;
    const char* folder;
  };
  // A closing backslash counts as a separator and gets no slash added.
  const Case cases[] = {{"/prog", "/prog/"}, {"/prog/", "/prog/"}, {"/", "/"}, {"C:\\Prog\\", "C:\\Prog\\"}, {"", "/"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    SetProgramFolder(c.set);
    EXPECT_EQ(c.folder, GetProgramFolder());
  }
  SetProgramFolder("/prog");
  EXPECT_EQ("/prog/daten/user.dat", GetDataFilePath("user.dat"));
  EXPECT_EQ("/prog/daten/", GetDataFilePath(""));
  EXPECT_EQ("/prog/daten/000001/data.ini", GetDataFilePath("000001/data.ini"));
  EXPECT_EQ("/prog/bilder/logo.png", GetPictureFilePath("logo.png"));
}

TEST(Paths, ManualFolderFollowsTheLanguage) {
  SetProgramFolder("/prog/");
  const char* expected[] = {"/prog/handbuch/index.htm",    "/prog/handbuch_nl/index.htm",
                            "/prog/handbuch_com/index.htm", "/prog/handbuch_fr/index.htm",
                            "/prog/handbuch_es/index.htm",  "/prog/handbuch_it/index.htm"};
  for (int language = 0; language < 6; ++language) {
    SCOPED_TRACE(language);
    CurrentLanguage(language);
    EXPECT_EQ(expected[language], GetManualPath());
  }
  // The language outlives this test, so later ones find 0 again.
  CurrentLanguage(0);
}

TEST(Paths, VersionTextFromStringHundred) {
  EXPECT_EQ(203, GetVersionNumber());
  EXPECT_EQ("2.03", GetVersionText());
  // The numbers below 100 show the zero padding, 1234 that all digits before the last two stay in
  // front.
  const std::pair<int, const char*> cases[] = {{203, "2.03"}, {5, "0.05"}, {1234, "12.34"}, {0, "0.00"}};
  for (const auto& [number, text] : cases) {
    SCOPED_TRACE(number);
    EXPECT_EQ(text, FormatVersionText(number));
  }
}

TEST(Paths, SwitchesChangeOnlyOnValidValues) {
  // Needs the initial level 1, so no earlier test may leave another. Zero and negative levels only
  // read.
  EXPECT_EQ(1, UiStyleLevel(0));
  EXPECT_EQ(1, UiStyleLevel(-3));
  EXPECT_EQ(2, UiStyleLevel(2));
  EXPECT_EQ(2, UiStyleLevel(0));
  UiStyleLevel(1);
  EXPECT_EQ(1, LibraryOption(-1));
  // Here 0 is a value to set, unlike for the level, so reading takes -1.
  EXPECT_EQ(0, LibraryOption(0));
  EXPECT_EQ(0, LibraryOption(-1));
  EXPECT_EQ(1, LibraryOption(1));
  static_assert(IsVistaOrNewer() && !IsWindowsXP());
}

}  // namespace
