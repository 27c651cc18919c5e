/*
 * Checks the colour table and its file, the bitmap ids, the command icons and the shared image
 * list through their public functions. These tables live as long as the process, so a test that
 * changes one must put it back: the fixture resets the colours before and after its tests, and the
 * others restore their tables by hand at the end. File cases work in a scratch folder.
 */
#include "ui/color_table.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "wnd/qt_test_app.h"
#include "res/ids/bitmaps.h"
#include "tests/support/testdata.h"

using wnd::RGB;

namespace ui {
namespace {

class ColorTableTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetColorTable(); }
  void TearDown() override { ResetColorTable(); }
};

TEST_F(ColorTableTest, DefaultsAndBounds) {
  EXPECT_EQ(GetColor(ColorSlot::kViewBack), RGB(211, 217, 230));
  EXPECT_EQ(GetColor(ColorSlot::kHeadBack), RGB(40, 77, 130));
  EXPECT_EQ(GetColor(ColorSlot::kLink), RGB(20, 60, 255));
  EXPECT_EQ(GetColor(ColorSlot::kLine), RGB(0, 40, 120));
  EXPECT_EQ(GetColor(ColorSlot::kHeadWindowText), RGB(0, 0, 0));
  // The first index on either side of the valid range, -1 and 60.
  const ColorSlot below = ColorSlot(-1), past = ColorSlot(kColorCount);
  EXPECT_EQ(GetColor(below), RGB(255, 255, 255));
  EXPECT_EQ(GetColor(past), RGB(255, 255, 255));
  SetColor(past, 1);
  SetColor(below, 1);
  EXPECT_EQ(GetColor(past), RGB(255, 255, 255));
}

TEST_F(ColorTableTest, Index53FollowsEntry3UntilSetOnce) {
  EXPECT_EQ(GetColor(ColorSlot::kViewOuter), GetColor(ColorSlot::kDialogOuter));
  SetColor(ColorSlot::kDialogOuter, RGB(1, 2, 3));
  EXPECT_EQ(GetColor(ColorSlot::kViewOuter), RGB(1, 2, 3));
  SetColor(ColorSlot::kViewOuter, RGB(9, 9, 9));
  EXPECT_EQ(GetColor(ColorSlot::kViewOuter), RGB(9, 9, 9));
  // Black is the telling case: a stored 0 must count as set, so the change of kDialogOuter on the
  // next line must not show through.
  SetColor(ColorSlot::kViewOuter, 0);
  SetColor(ColorSlot::kDialogOuter, RGB(7, 7, 7));
  EXPECT_EQ(GetColor(ColorSlot::kViewOuter), 0u);
}

TEST_F(ColorTableTest, FileRoundTripAndShortFile) {
  testsupport::ScratchDir dir;
  const std::string path = (dir.path() / "farben.txt").string();
  // The values 7, 1007 up to 59007 all differ, so a shifted or swapped line is noticed.
  for (int i = 0; i < kColorCount; ++i) SetColor(ColorSlot(i), COLORREF(i * 1000 + 7));
  ASSERT_TRUE(SaveColorTable(path));
  // Wiped first, so that the values compared below can come only from the file.
  for (int i = 0; i < kColorCount; ++i) SetColor(ColorSlot(i), 0);
  ASSERT_TRUE(LoadColorTable(path));
  for (int i = 0; i < kColorCount; ++i) EXPECT_EQ(GetColor(ColorSlot(i)), COLORREF(i * 1000 + 7)) << i;

  // Defaults are restored so that entry 11, which the short file does not reach, has a known
  // colour to keep.
  ResetColorTable();
  {
    std::ofstream out(dir.path() / "kurz.txt");
    for (int i = 0; i < 10; ++i) out << (i + 1) << "\n";
    out << "junk";  // an 11th line that atol reads as 0
  }
  ASSERT_TRUE(LoadColorTable((dir.path() / "kurz.txt").string()));
  EXPECT_EQ(GetColor(ColorSlot(9)), 10u);
  EXPECT_EQ(GetColor(ColorSlot(10)), 0u);
  EXPECT_EQ(GetColor(ColorSlot(11)), RGB(230, 230, 230));
  EXPECT_FALSE(LoadColorTable((dir.path() / "fehlt.txt").string()));
  // The parent folder does not exist, so the save has to report failure.
  EXPECT_FALSE(SaveColorTable((dir.path() / "kein" / "ordner.txt").string()));
}

// Only a regular file is read: a FIFO is refused without waiting for a writer,
// and a folder is no colour table.
TEST_F(ColorTableTest, OnlyRegularFilesAreRead) {
  testsupport::ScratchDir dir;
  const std::string fifo = (dir.path() / "fifo.txt").string();
  ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
  // The load runs in a child process so that a blocked open cannot hang the test run. After 5
  // seconds the alarm's signal ends the child, WIFEXITED is then false and the check fails; exit
  // code 0 means the load was refused.
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(5);
    ::_exit(LoadColorTable(fifo) ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(child, ::waitpid(child, &status, 0));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the FIFO was read or waited on";
  std::filesystem::create_directory(dir.path() / "ordner.txt");
  EXPECT_FALSE(LoadColorTable((dir.path() / "ordner.txt").string()));
}

TEST(BitmapIds, DefaultsAndBounds) {
  EXPECT_EQ(GetBitmapId(0), 101);
  EXPECT_EQ(GetBitmapId(6), 102);
  // The table has 11 entries, so 11 is the first index past the end.
  EXPECT_EQ(GetBitmapId(11), 0);
  EXPECT_EQ(GetBitmapId(-1), 0);
  SetBitmapId(11, 5);
  EXPECT_EQ(GetBitmapId(11), 0);
  SetBitmapId(9, 55);
  EXPECT_EQ(GetBitmapId(9), 55);
  SetBitmapId(9, 0);
}

TEST(CommandIcons, RegistrationSlotsAndRemoval) {
  ResetCommandIcons();
  EXPECT_EQ(GetCommandIcon(0), -1);
  SetCommandIcon(5000, -1);  // unregistered: nothing
  EXPECT_EQ(GetCommandIcon(5000), -1);
  // One id more than the 200 slots. Id 200 gets the last slot with icon 200 % 50 = 0, which must
  // differ from the -1 of an absent command; id 201 finds no room.
  for (uint32_t id = 1; id <= 201; ++id) SetCommandIcon(id, int(id % 50));
  EXPECT_EQ(GetCommandIcon(200), 0);
  EXPECT_EQ(GetCommandIcon(201), -1);  // table full
  EXPECT_EQ(GetCommandIcon(0), -1);
  // Works although the table is full, because the id already has a slot.
  SetCommandIcon(17, 33);  // replaced in place
  EXPECT_EQ(GetCommandIcon(17), 33);
  SetCommandIcon(17, -1);
  EXPECT_EQ(GetCommandIcon(17), -1);
  SetCommandIcon(900, 4);  // takes the freed slot
  EXPECT_EQ(GetCommandIcon(900), 4);
  // The slot freed by 17 now belongs to 900, so the table is full again.
  SetCommandIcon(901, 4);
  EXPECT_EQ(GetCommandIcon(901), -1);
  ResetCommandIcons();
}

TEST(SmallImageList, BuiltFromTheCommandStripAndRetriedWhenMissing) {
  const int32_t keep = GetBitmapId(6);
  FreeSmallImageList();
  // An id with no bitmap behind it leaves the list empty. The next call must rebuild it without
  // FreeSmallImageList in between.
  SetBitmapId(6, 4711);
  EXPECT_TRUE(GetSmallImageList()->IsEmpty());
  SetBitmapId(6, IDB_SYMBOLS);
  wnd::ImageList* list = GetSmallImageList();
  EXPECT_EQ(list->Width(), 16);
  EXPECT_GE(list->Count(), 8);
  // The key colour is transparent.
  EXPECT_EQ(qAlpha(list->Image(0)->pixel(0, 0)), 0);
  // Dropped so that a later caller builds the list from the restored id.
  FreeSmallImageList();
  SetBitmapId(6, keep);
}

}  // namespace
}  // namespace ui
