/*
 * Checks the schemes through a profile file in a scratch folder and the process-wide colour table.
 * Tests put a number into the file, apply it and read single table entries back. Both the table
 * and the cached scheme number outlive a test, so the fixture resets them on either side, and
 * loops over several numbers reset them again for each round.
 */
#include "program/color_sets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "program/registry_profile.h"
#include "tests/support/testdata.h"
#include "ui/color_table.h"

using ui::ColorSlot;

namespace program {
namespace {

using wnd::RGB;

// A private configuration folder, a fresh colour table and no scheme read yet.
class ColorSetTest : public ::testing::Test {
 protected:
  // The environment has to point at the scratch folder before anything reads the profile; the
  // cache is cleared so that the first GetColorSet goes to this file.
  void SetUp() override {
    old_ = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    setenv("XDG_CONFIG_HOME", dir_.path().c_str(), 1);
    ui::ResetColorTable();
    ResetColorSetCache();
  }
  void TearDown() override {
    setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
    ui::ResetColorTable();
    ResetColorSetCache();
  }
  // Writes the file directly instead of through WriteColorSet, which takes only integers, so that
  // text such as "kaputt" can be stored too. Each call replaces the whole file. The folder is made
  // first because a file stream does not create it.
  void Store(const std::string& value) {
    std::filesystem::create_directories(dir_.path() / "dravelund");
    std::ofstream(dir_.path() / "dravelund" / "pennaro.ini") << "[Pennaro]\r\nColorSet=" << value << "\r\n";
  }
  testsupport::ScratchDir dir_;
  std::string old_;
};

TEST_F(ColorSetTest, SchemeZeroSetsOnlyItsFiveEntriesThenFiftyOneAndFiftyTwo) {
  ApplyColorSet();
  EXPECT_EQ(0, GetColorSet());
  EXPECT_EQ(RGB(0xEB, 0xEE, 0xF2), GetColor(ColorSlot::kButtonFace));
  EXPECT_EQ(RGB(0xFF, 0xFF, 0xFF), GetColor(ColorSlot::kViewBack));
  EXPECT_EQ(RGB(0xF5, 0xF5, 0xF5), GetColor(ColorSlot::kViewOuter));
  EXPECT_EQ(RGB(0xFF, 0xFF, 0xFF), GetColor(ColorSlot::kColumnStripBack));
  EXPECT_EQ(RGB(0, 0, 0), GetColor(ColorSlot::kColumnStripText));
  EXPECT_EQ(GetColor(ColorSlot::kHeadBack), GetColor(ColorSlot::kHighlightBack));
  EXPECT_EQ(GetColor(ColorSlot::kHeadText), GetColor(ColorSlot::kHighlightText));
  // Every other entry keeps the table's default.
  std::vector<COLORREF> after;
  // The copy must be taken before the reset below, which brings back the defaults it is compared
  // with.
  for (int i = 0; i < ui::kColorCount; ++i) after.push_back(GetColor(ColorSlot(i)));
  ui::ResetColorTable();
  const std::vector<ColorSlot> set = {
      ColorSlot::kButtonFace,      ColorSlot::kViewBack,      ColorSlot::kViewOuter,    ColorSlot::kColumnStripBack,
      ColorSlot::kColumnStripText, ColorSlot::kHighlightBack, ColorSlot::kHighlightText};
  for (int i = 0; i < ui::kColorCount; ++i) {
    // These seven are the five standard entries and the derived highlight pair.
    if (std::find(set.begin(), set.end(), ColorSlot(i)) != set.end()) continue;
    SCOPED_TRACE(i);
    EXPECT_EQ(GetColor(ColorSlot(i)), after[size_t(i)]);
  }
}

TEST_F(ColorSetTest, NumbersOutsideOneToThreeGiveSchemeZero) {
  for (const char* stored : {"7", "-2", "kaputt", ""}) {
    SCOPED_TRACE(stored);
    ui::ResetColorTable();
    // Without this the number from the previous round would stay cached and the newly stored text
    // would not be read.
    ResetColorSetCache();
    Store(stored);
    ApplyColorSet();
    EXPECT_EQ(RGB(0xEB, 0xEE, 0xF2), GetColor(ColorSlot::kButtonFace));
    // Schemes 1 to 3 all overwrite this entry, so the default value shows that none of their
    // columns was used.
    EXPECT_EQ(GetColor(ColorSlot::kDialogOuter), RGB(190, 197, 209));  // scheme 0 leaves entry 3
  }
}

TEST_F(ColorSetTest, SchemesOneToThreeSetTheirColumns) {
  struct Case {
    int scheme;
    ColorSlot entry;
    COLORREF color;
  };
  // Samples from each column, including skipped entries that keep their default and highlight
  // colours that come from the head entries.
  const Case cases[] = {
      {1, ColorSlot::kSideBarBack, RGB(0xFF, 0xCC, 0x00)},
      {1, ColorSlot::kViewText, RGB(0x00, 0x00, 0x91)},
      {1, ColorSlot::kMenuText, RGB(0x00, 0x00, 0x91)},
      {1, ColorSlot::kGroupHoverText, RGB(0x00, 0x00, 0xFF)},  // scheme 1 leaves 15, 32, 33 and 44 at their defaults
      {1, ColorSlot::kSelectionFill, RGB(0xB5, 0xBE, 0xD6)},
      {2, ColorSlot::kButtonFace, RGB(0xD4, 0x0C, 0x0C)},
      {2, ColorSlot::kSelectionFill, RGB(0xFF, 0x37, 0x37)},
      {2, ColorSlot::kGroupFrame, RGB(0xE2, 0xE2, 0xE2)},
      {3, ColorSlot::kColumnStripText, RGB(0xFF, 0xFF, 0xFF)},
      {3, ColorSlot::kLink, RGB(0xDE, 0x61, 0x10)},
      {3, ColorSlot::kViewOuter, RGB(0xFF, 0xFF, 0xFF)},
      {3, ColorSlot::kHighlightBack, RGB(0x00, 0x33, 0x99)},
      {2, ColorSlot::kHighlightText, RGB(0xFF, 0xFF, 0xFF)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.scheme) + "/" + std::to_string(int(c.entry)));
    ui::ResetColorTable();
    ResetColorSetCache();
    Store(std::to_string(c.scheme));
    ApplyColorSet();
    EXPECT_EQ(c.scheme, GetColorSet());
    EXPECT_EQ(c.color, GetColor(c.entry));
  }
}

TEST_F(ColorSetTest, TheProfileIsReadOnceAndWrittenAtOnce) {
  Store("2");
  EXPECT_EQ(2, GetColorSet());
  ASSERT_TRUE(WriteColorSet(3));
  EXPECT_EQ(2, GetColorSet());  // takes effect at the next start
  // Stands in for a restart: the next read finds the 3 that was written above.
  ResetColorSetCache();
  EXPECT_EQ(3, GetColorSet());
  // Other capitals than in the file, so this also checks that section and key are found without
  // regard to case.
  EXPECT_EQ(3, GetProfileInt("pennaro", "colorset", 0));
}

// Starts without Store, so neither the folder nor the file exists; the exact text also fixes the
// CR LF line ends.
TEST_F(ColorSetTest, WriteMakesTheProfileFolder) {
  ASSERT_TRUE(WriteColorSet(1));
  std::ifstream in(dir_.path() / "dravelund" / "pennaro.ini");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ("[Pennaro]\r\nColorSet=1\r\n", text);
}

}  // namespace
}  // namespace program
