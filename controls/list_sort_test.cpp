#include "controls/list_sort.h"

#include <gtest/gtest.h>

#include <cmath>

#include "controls/list_markup.h"
#include "platform/clock.h"

namespace controls {
namespace {

struct SortCase {
  const char* name;
  int type;
  std::vector<std::pair<const char*, int32_t>> rows;  // text, item data
  std::vector<int32_t> expected;                      // item data after sorting
};

ListModel MakeList(int type, const std::vector<std::pair<const char*, int32_t>>& rows) {
  ListModel m;
  m.SetColumnCount(2);
  m.SetColumn(1, "Wert", LVCFMT_LEFT, type);
  for (const auto& [text, data] : rows) {
    int r = m.InsertRow("x", -1);
    m.PutCellText(r, 1, text);
    m.SetItemData(r, data);
  }
  return m;
}

std::vector<int32_t> DataOrder(const ListModel& m) {
  std::vector<int32_t> out;
  for (int r = 0; r < m.RowCount(); ++r) out.push_back(m.GetItemData(r));
  return out;
}

TEST(ListSort, EachColumnTypeInItsFixedDirection) {
  const SortCase cases[] = {
      {"text lower-cased, bytes unsigned", kColText, {{"b", 1}, {"A", 2}, {"\xE4pfel", 3}, {"a", 4}}, {2, 4, 1, 3}},
      {"number with decimal comma", kColNumberAsc, {{"1.234", 1}, {"-5,5", 2}, {"12,50 EUR", 3}, {"abc", 4}},
       {2, 4, 1, 3}},
      {"number ties by item data", kColNumberAsc, {{"3", 9}, {"3", 2}, {"1", 5}}, {5, 2, 9}},
      {"number descending, ties largest data first", kColNumberDesc, {{"3", 2}, {"7", 1}, {"3", 9}}, {1, 9, 2}},
      {"nan and inf are no numbers", kColNumberAsc, {{"inf", 1}, {"nan", 2}, {"-1", 3}, {"0x10", 4}, {"1e2", 5}},
       {3, 1, 2, 4, 5}},
      {"date ascending, empty first", kColDateAsc, {{"02.01.2026", 1}, {"", 2}, {"31.12.2025", 3}, {"02.01.2026", 0}},
       {2, 3, 0, 1}},
      {"date descending, empty last, same day larger data first", kColDateDesc,
       {{"", 4}, {"01.03.2026", 1}, {"01.03.2026", 7}, {"28.02.2026", 2}}, {7, 1, 2, 4}},
      {"time of day", kColTimeAsc, {{"17:45", 1}, {"9:05", 2}, {"9:05", 0}, {"23:00", 3}}, {0, 2, 1, 3}},
      {"day and month ignore the year, empty first", kColDayMonth,
       {{"05.03.2030", 1}, {"", 2}, {"04.03.2020", 3}, {"31.01.2026", 4}}, {2, 4, 3, 1}},
      {"trailing integer ascending, ties by text", kColTrailingAsc,
       {{"Seite 10", 1}, {"Seite 9", 2}, {"Konto b", 3}, {"Konto a", 4}}, {4, 3, 2, 1}},
      {"trailing integer descending, ties by text ascending", kColTrailingDesc,
       {{"Nr 2", 1}, {"Nr 10", 2}, {"b 0", 3}, {"a 0", 4}}, {2, 1, 4, 3}},
      {"unknown type compares equal, order kept", 42, {{"b", 3}, {"a", 1}, {"c", 2}}, {3, 1, 2}},
  };
  platform::ScopedFixedClock clock(2026, 12, 15);
  for (const SortCase& c : cases) {
    SCOPED_TRACE(c.name);
    ListModel m = MakeList(c.type, c.rows);
    SortRows(m, 1, nullptr);
    EXPECT_EQ(c.expected, DataOrder(m));
    // The one-by-one comparison agrees with the keyed sort on every pair.
    for (int i = 0; i + 1 < m.RowCount(); ++i) {
      EXPECT_LE(CompareItems(m, m.GetItemData(i), m.GetItemData(i + 1), 1, nullptr), 0) << "at " << i;
    }
    // Sorting again by the same column changes nothing.
    SortRows(m, 1, nullptr);
    EXPECT_EQ(c.expected, DataOrder(m));
  }
}

TEST(ListSort, RowsSharingItemDataCompareWithTheFirstRowsText) {
  ListModel m = MakeList(kColNumberAsc, {{"5", 1}, {"9", 2}, {"1", 1}});
  // Both rows with data 1 read "5": 5 == 5 by data, so they stay before 9.
  EXPECT_EQ(0, CompareItems(m, 1, 1, 1, nullptr));
  EXPECT_LT(CompareItems(m, 1, 2, 1, nullptr), 0);
  SortRows(m, 1, nullptr);
  EXPECT_EQ((std::vector<int32_t>{1, 1, 2}), DataOrder(m));
  EXPECT_EQ("5", m.GetCellText(0, 1));
  EXPECT_EQ("1", m.GetCellText(1, 1));
}

TEST(ListSort, MarkupIsRemovedAndTieBreakCanBeOff) {
  ListModel m = MakeList(kColNumberAsc, {{"<b>20", 1}, {"<red>-3", 2}, {"<tab>20", 0}});
  DisplayTextFn markup = [&](int r, int c) { return MarkupDisplayText(m.CellText(r, c)); };
  SortRows(m, 1, markup);
  EXPECT_EQ((std::vector<int32_t>{2, 0, 1}), DataOrder(m));
  EXPECT_EQ(0, CompareItems(m, 0, 1, 1, markup, /*tie_break=*/false));
  // A missing row reads as an empty text, which is 0.
  EXPECT_GT(CompareItems(m, 1, 77, 1, markup), 0);
}

TEST(ListSort, CallersComparisonReplacesTheBuiltInOne) {
  ListModel m = MakeList(kColText, {{"a", 1}, {"b", 3}, {"c", 2}});
  SortRows(m, [](int32_t a, int32_t b) { return b - a; });
  EXPECT_EQ((std::vector<int32_t>{3, 2, 1}), DataOrder(m));
}

TEST(ListSort, NumberParseIsDecimalOnlyAndFinite) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {{"  12.5abc", 12.5}, {"-0.25", -0.25}, {"+3", 3}, {".5", 0.5}, {"5.", 5},
                        {"1e3", 1000},       {"1e", 1},         {"1e+", 1}, {"abc", 0}, {"-", 0},
                        {"inf", 0},          {"NaN", 0},        {"0x1p3", 0}, {"1e400", 1.7976931348623157e308},
                        {"-1e400", -1.7976931348623157e308}, {"1e-400", 0}, {"0.0e99999", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    double v = ParseSortNumber(c.text);
    EXPECT_TRUE(std::isfinite(v));
    EXPECT_DOUBLE_EQ(c.value, v);
  }
}

}  // namespace
}  // namespace controls
