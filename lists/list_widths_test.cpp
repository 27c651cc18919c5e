/*
 * Checks the width arithmetic and the list model it writes to, without a window. The measure
 * function is linear in the text length, so expected widths can be worked out by hand from the
 * padding constants. The last two tests leave the fitting aside and pin how the model treats a
 * repeated column count and how the strip treats indices out of range.
 */
#include "lists/list_widths.h"

#include <gtest/gtest.h>

namespace lists {
namespace {

// Every character 7 pixels wide, so expected widths are easy to follow.
int Measure(std::string_view text) { return int(text.size()) * 7; }

TEST(ListWidths, FitArithmetic) {
  struct Case {
    const char* name;
    std::vector<int> stored;
    int stretch;
    int width;
    std::vector<int> shown;
  };
  const Case cases[] = {
      {"sum equals width: kept", {100, 50, 150}, -1, 300, {100, 50, 150}},
      {"one pixel less: kept, scroll bar", {100, 50, 150}, -1, 299, {100, 50, 150}},
      {"scaled, truncated", {100, 100, 100}, -1, 302, {100, 100, 100}},
      {"scaled up", {100, 50, 150}, -1, 450, {150, 75, 225}},
      {"stretch gets free width less 2", {100, 50, 150}, 1, 400, {100, 148, 150}},
      {"stretch with S = W - 1 loses one", {100, 50, 150}, 1, 301, {100, 49, 150}},
      {"stretch never below 0", {10, 0, 0}, 1, 11, {10, 0, 0}},
      {"stretch out of range keeps stored", {10, 20}, 5, 100, {10, 20}},
      {"all zero: nothing", {0, 0}, -1, 300, {}},
      {"zero width: nothing", {10, 20}, -1, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.shown, FitWidths(c.stored, c.stretch, c.width));
  }
}

TEST(ListWidths, EqualWidthsWithAndWithoutCheckBoxes) {
  ListModel m;
  m.SetColumnCount(3);
  EqualStoredWidths(m, 302, false);
  EXPECT_EQ(100, m.StoredWidth(0));
  ASSERT_TRUE(FitColumns(m, -1, 302, nullptr));
  EXPECT_EQ((std::vector<int>{100, 100, 100}), (std::vector<int>{m.ShownWidth(0), m.ShownWidth(1), m.ShownWidth(2)}));

  // (302 - 20) / 3 = 94, and column 0 gets the 20 back; the three fill 302 exactly, so the fit
  // below changes none of them.
  EqualStoredWidths(m, 302, true);
  EXPECT_EQ((std::vector<int>{114, 94, 94}), (std::vector<int>{m.StoredWidth(0), m.StoredWidth(1), m.StoredWidth(2)}));
  ColumnStrip footer;
  // A non-zero offset, so that the reset done by FitColumns shows.
  footer.SetScrollOffset(40);
  ASSERT_TRUE(FitColumns(m, -1, 302, &footer));
  EXPECT_EQ((std::vector<int>{114, 94, 94}), (std::vector<int>{m.ShownWidth(0), m.ShownWidth(1), m.ShownWidth(2)}));
  EXPECT_EQ(94, footer.ColumnWidth(2));
  EXPECT_EQ(0, footer.ScrollOffset());

  EqualStoredWidths(m, 9, false);  // a tiny share stays at 5
  EXPECT_EQ(5, m.StoredWidth(1));
}

TEST(ListWidths, StoredWidthsFromContentsSamplesAndDigits) {
  ListModel m;
  m.SetColumnCount(2);
  m.SetColumn(0, "Name", LVCFMT_LEFT, kColText);     // 28 + 20
  m.SetColumn(1, "Betrag", LVCFMT_RIGHT, kColText);  // 42 + 20
  m.InsertRow("Langer Name", -1);                    // 77 + 20
  m.PutCellText(0, 1, "1");
  ColumnStrip footer;
  footer.SetColumnCount(2);
  footer.SetColumnText(1, "12345678901");  // (11 + 2) * 7 = 91, without the 20
  auto cell = [&](int r, int c) { return Measure(m.GetCellText(r, c)) + 1; };
  AutoSizeStoredWidths(m, Measure, cell, &footer, true);
  // The cell is the widest: 77 + 1 from the callback = 78, plus 20 padding and 20 for the check
  // box, against 48 for the title.
  EXPECT_EQ(78 + 20 + 20, m.StoredWidth(0));
  EXPECT_EQ(91, m.StoredWidth(1));

  SampleStoredWidths(m, Measure, {"abc", "abcd"}, false);
  EXPECT_EQ(21 + 30, m.StoredWidth(0));
  EXPECT_EQ(28 + 14, m.StoredWidth(1));

  DigitStoredWidths(m, Measure, {4, 10}, true);
  EXPECT_EQ(7 * 4 + 30 + 20, m.StoredWidth(0));
  EXPECT_EQ(7 * 10 + 14, m.StoredWidth(1));

  // Leaves 28 + 6 pixels for digits of 7; the 6 left over are dropped and 4 digits remain.
  m.SetShownWidth(0, 7 * 4 + 14 + 16 + 20 + 6);
  m.SetShownWidth(1, 10);
  EXPECT_EQ(4, WidthInDigits(m, 0, Measure, true));
  // 10 - 14 is negative and counts as no room at all.
  EXPECT_EQ(0, WidthInDigits(m, 1, Measure, false));
  EXPECT_EQ(54, WidthInDigits(m, 0, [](std::string_view) { return 0; }, false));  // no digit width: by 1
}

TEST(ListWidths, SetColumnCountClearsTypesAndWidthsButKeepsTitles) {
  ListModel m;
  m.SetColumnCount(2);
  m.SetColumn(1, "Betrag", LVCFMT_RIGHT, kColNumberAsc);
  m.SetStoredWidth(1, 80);
  // Setting the same count again still clears type and stored width, so a caller has to set those
  // after the count; title and format stay.
  m.SetColumnCount(2);
  EXPECT_EQ("Betrag", m.GetColumnTitle(1));
  EXPECT_EQ(kColText, m.GetColumnType(1));
  EXPECT_EQ(0, m.StoredWidth(1));
  EXPECT_EQ(LVCFMT_RIGHT, m.GetColumnFormat(1));
}

TEST(ListWidths, StripIgnoresIndicesPastItsArrays) {
  ColumnStrip s;
  s.SetColumnCount(25);
  EXPECT_EQ(ColumnStrip::kMaxColumns, s.ColumnCount());
  // Index 20 lies below the 25 asked for but past the strip's arrays, so the write is dropped and
  // the read below finds nothing.
  s.SetColumnText(20, "x");
  s.SetColumnWidth(-1, 5);
  EXPECT_EQ("", s.GetColumnText(20));
  EXPECT_EQ(0, s.ColumnWidth(-1));
}

}  // namespace
}  // namespace lists
