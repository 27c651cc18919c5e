/*
 * Checks sorting by each column type against fixed tables, and then against a second comparison
 * written without keys. Most tests build a small model with the sort text in column 1, sort it and
 * read back the item data, which identifies the rows. The larger tables repeat item data on
 * purpose, because such rows sort by the text of the first row sharing it. The remaining tests
 * cover display functions, a caller's comparison and the number parser.
 */
#include "controls/list_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "controls/list_markup.h"
#include "platform/clock.h"
#include "platform/text_case.h"
#include "store/datum.h"
#include "store/text_helpers.h"
#include "store/uhrzeit.h"

namespace controls {
namespace {

struct SortCase {
  const char* name;
  int type;
  std::vector<std::pair<const char*, int32_t>> rows;  // text, item data
  std::vector<int32_t> expected;                      // item data after sorting
};

// Column 0 holds the same "x" in each row, so a sort that looked at the wrong column would leave
// the order as it was or follow the data alone.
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
  // "12,50 EUR" reads as 12.5 since parsing stops at the space, and "abc" as 0, which gives -5.5,
  // 0, 1.234, 12.5. In the nan and inf case "inf", "nan" and "0x10" all read as 0 and are ordered
  // by data 1, 2, 4. "Konto a" and "Konto b" have no trailing number, count as 0 and fall back to
  // their texts.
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
  // Pinned to one day so that the outcome cannot depend on when the test runs.
  platform::ScopedFixedClock clock(2026, 12, 15);
  for (const SortCase& c : cases) {
    SCOPED_TRACE(c.name);
    ListModel m = MakeList(c.type, c.rows);
    SortRows(m, 1, nullptr);
    EXPECT_EQ(c.expected, DataOrder(m));
    // The one-by-one comparison agrees with the keyed sort on every pair.
    for (int i = 0; i + 1 < m.RowCount(); ++i) {
      // Allows 0 as well as negative results, since neighbours may be equal, as "A" and "a" are.
      EXPECT_LE(CompareItems(m, m.GetItemData(i), m.GetItemData(i + 1), 1, nullptr), 0) << "at " << i;
    }
    // Sorting again by the same column changes nothing.
    SortRows(m, 1, nullptr);
    EXPECT_EQ(c.expected, DataOrder(m));
  }
}

TEST(ListSort, KeysOfEmptyMixedAndSignedValues) {
  // "-0,0" becomes negative zero, which equals 0, so its data 3 places it between 2 and 5. Doubles
  // near 1.2e15 lie 0.25 apart, so the amount ending in ,4 rounds to the one ending in ,5. "25:00"
  // ties with the empty time, and both come before "0:00". The lowest int32_t is written as
  // -2147483647 - 1 because 2147483648 does not fit an int.
  const SortCase cases[] = {
      {"empty and unreadable amounts are 0, ties by data", kColNumberAsc,
       {{"", 5}, {"x", 1}, {"-0,0", 3}, {"0", 2}, {"-0,01", 4}}, {4, 1, 2, 3, 5}},
      // 17 digits: both round to the same double, so the data decide.
      {"negative and large amounts, long digits round as doubles do", kColNumberAsc,
       {{"-1000000,00", 1}, {"1234567890123456,5", 3}, {"1234567890123456,4", 2}, {"1e400", 4}, {"-1e400", 5}},
       {5, 1, 2, 3, 4}},
      {"comma and point are the same point", kColNumberDesc, {{"0,1", 1}, {"0.1", 2}, {"0,10", 3}}, {3, 2, 1}},
      {"non-dates in a date column count as empty", kColDateAsc,
       {{"01.01.2026", 1}, {"kein Datum", 2}, {"", 3}, {"31.12.1999", 4}, {"1.1.2026", 5}}, {2, 3, 4, 1, 5}},
      {"non-dates in a descending date column come last, larger data first", kColDateDesc,
       {{"x", 1}, {"01.01.2026", 2}, {"", 3}, {"02.01.2026", 4}}, {4, 2, 3, 1}},
      {"time of day, empty and invalid first", kColTimeAsc, {{"8:00", 1}, {"", 2}, {"25:00", 3}, {"0:00", 4}},
       {2, 3, 4, 1}},
      {"item data across the whole signed range", kColNumberAsc,
       {{"1", 2147483647}, {"1", -2147483647 - 1}, {"1", 0}, {"1", -1}}, {-2147483647 - 1, -1, 0, 2147483647}},
      {"descending ties over the whole signed range", kColNumberDesc,
       {{"1", -2147483647 - 1}, {"1", 2147483647}, {"1", 0}}, {2147483647, 0, -2147483647 - 1}},
      {"text with umlaut capitals and equal texts keep their order", kColText,
       {{"\xC4rger", 1}, {"b", 2}, {"\xE4rger", 3}, {"B", 4}, {"", 5}}, {5, 2, 4, 1, 3}},
  };
  platform::ScopedFixedClock clock(2026, 12, 15);
  for (const SortCase& c : cases) {
    SCOPED_TRACE(c.name);
    ListModel m = MakeList(c.type, c.rows);
    SortRows(m, 1, nullptr);
    EXPECT_EQ(c.expected, DataOrder(m));
  }
}

TEST(ListSort, TieBreakOffKeepsTheOrderOfEqualValues) {
  ListModel m = MakeList(kColNumberDesc, {{"1", 1}, {"2", 2}, {"1", 3}, {"1", 0}});
  SortRows(m, 1, nullptr, /*tie_break=*/false);
  // With ties by data the three ones would come out as 3, 1, 0; without them they stay as
  // inserted: 1, 3, 0.
  EXPECT_EQ((std::vector<int32_t>{2, 1, 3, 0}), DataOrder(m));
}

// Repeated item data, with data close together (a table) and spread over the
// range (a hash): every row with the data of an earlier one sorts by that
// earlier row's text, and equal keys keep their order.
TEST(ListSort, RepeatedItemDataNearAndFar) {
  // The largest product, 9 * 100000007 = 900000063, still fits an int32_t.
  for (int32_t spread : {1, 100000007}) {
    SCOPED_TRACE(spread);
    ListModel m;
    m.SetColumnCount(3);
    m.SetColumn(1, "Betrag", LVCFMT_RIGHT, kColNumberAsc);
    m.SetColumn(2, "Text", LVCFMT_LEFT, kColText);
    const char* amounts[] = {"5", "1", "9", "3", "7", "2"};
    const char* texts[] = {"e", "A", "c", "b", "a", "d"};
    const int32_t data[] = {4, 2, 4, 9, 2, 4};
    for (int i = 0; i < 6; ++i) {
      // Column 0 records the original row number, which tells rows with the same data apart.
      int r = m.InsertRow(std::to_string(i), -1);
      m.PutCellText(r, 1, amounts[i]);
      m.PutCellText(r, 2, texts[i]);
      m.SetItemData(r, data[i] * spread);
    }
    // Data 4 reads "5", data 2 reads "1", data 9 reads "3".
    SortRows(m, 1, nullptr);
    // Keys 1, 3 and 5 put data 2 (rows 1 and 4) first, then data 9 (row 3), then data 4 (rows 0, 2
    // and 5). Row 2 holds "9" and row 5 holds "2", yet both sort as "5".
    EXPECT_EQ("1 4 3 0 2 5", [&] {
      std::string s;
      for (int r = 0; r < m.RowCount(); ++r) s += (r ? " " : "") + m.GetCellText(r, 0);
      return s;
    }());
    // By text: data 2 reads "a" (from "A"), data 4 "e", data 9 "b".
    SortRows(m, 2, nullptr);
    // This sort starts from the result of the first one. Rows with the same data kept their
    // relative order there, so the same row still supplies the text for each data value.
    std::vector<int32_t> want;
    for (int32_t d : {2, 2, 9, 4, 4, 4}) want.push_back(d * spread);
    EXPECT_EQ(want, DataOrder(m));
  }
}

// The comparison written out from the rules, without keys, against which the
// keyed sort is checked on a mixed table.
int ReferenceCompare(const std::string& a_text, int32_t a, const std::string& b_text, int32_t b, int type) {
  const std::string ta = platform::ToLower1252(a_text), tb = platform::ToLower1252(b_text);
  auto text = [&] { return ta < tb ? -1 : (ta > tb ? 1 : 0); };
  auto tie = [&](bool desc) { return (a < b ? -1 : (a > b ? 1 : 0)) * (desc ? -1 : 1); };
  auto number = [](std::string t) {
    std::replace(t.begin(), t.end(), ',', '.');
    return ParseSortNumber(t);
  };
  store::CDatum da, db;
  da.Parse(ta);
  db.Parse(tb);
  switch (type) {
    case kColText:
      return text();
    case kColNumberAsc:
    case kColNumberDesc: {
      const double x = number(ta), y = number(tb);
      const bool desc = type == kColNumberDesc;
      // Plain != and < are enough because ParseSortNumber returns finite values.
      if (x != y) return (x < y ? -1 : 1) * (desc ? -1 : 1);
      return tie(desc);
    }
    case kColDateAsc:
    case kColDateDesc: {
      const bool desc = type == kColDateDesc;
      if (da.IsEmpty() && db.IsEmpty()) return tie(desc);
      // Exactly one date is empty here, since both being empty was handled above.
      if (da.IsEmpty() || db.IsEmpty()) return (da.IsEmpty() ? -1 : 1) * (desc ? -1 : 1);
      if (da == db) return tie(desc);
      return (da < db ? -1 : 1) * (desc ? -1 : 1);
    }
    case kColTimeAsc: {
      store::CUhrzeit x, y;
      x.Parse(ta);
      y.Parse(tb);
      return x < y ? -1 : (x == y ? tie(false) : 1);
    }
    case kColDayMonth: {
      const int am = da.IsEmpty() ? 0 : da.GetMonth(), ad = da.IsEmpty() ? 0 : da.GetDay();
      const int bm = db.IsEmpty() ? 0 : db.GetMonth(), bd = db.IsEmpty() ? 0 : db.GetDay();
      if (am != bm) return am < bm ? -1 : 1;
      return ad < bd ? -1 : (ad == bd ? tie(false) : 1);
    }
    case kColTrailingAsc:
    case kColTrailingDesc: {
      const int x = store::ParseTrailingNumber(ta), y = store::ParseTrailingNumber(tb);
      // The direction flips the numbers alone; the text fallback below stays ascending.
      if (x != y) return (x < y ? -1 : 1) * (type == kColTrailingDesc ? -1 : 1);
      return text();
    }
    default:
      return 0;
  }
}

TEST(ListSort, KeyedSortAgreesWithTheRulesOnAMixedTable) {
  platform::ScopedFixedClock clock(2026, 12, 15);
  const char* pool[] = {"",         "01.02.2026", "1.2.2026", "31.12.1999", "15.06.2026", "x",     "Konto 7",
                        "konto 12", "-3,5",       "3,50",     "1e3",        "12:30",      "9:05",  "25:99",
                        "\xC4pfel", "\xE4pfel",   "0,0",      "-0",         "Seite 007",  "  42 ", "29.02.2024", "-12"};
  const int n = 300;
  // The range runs over ten type values, and any value without a case of its own must leave the
  // order unchanged.
  for (int type = 0; type <= 9; ++type) {
    SCOPED_TRACE(type);
    ListModel m;
    m.SetColumnCount(2);
    m.SetColumn(1, "Wert", LVCFMT_LEFT, type);
    for (int i = 0; i < n; ++i) {
      int r = m.InsertRow(std::to_string(i), -1);
      // Dividing by 13 shifts the walk through the pool, so rows 250 apart get different entries.
      m.PutCellText(r, 1, pool[(i * 7 + i / 13) % std::size(pool)]);
      // 37 and 250 share no factor, so the first 250 rows get distinct data from -120 to 129 and
      // the last 50 repeat them. Row 250 shares -120 with row 0 and therefore sorts as "" although
      // it holds "3,50".
      m.SetItemData(r, (i * 37) % 250 - 120);  // some data repeat
    }
    // The text each row sorts by: that of the first row with its data.
    auto sort_text = [&](int32_t data) { return m.GetCellText(m.FindRowByData(data), 1); };
    const ListModel before = m;
    SortRows(m, 1, nullptr);
    for (int r = 0; r + 1 < n; ++r) {
      // Looking up texts in the sorted model is valid because rows with the same data compare as
      // equal and keep their order, so the first of them is still first.
      const int32_t a = m.GetItemData(r), b = m.GetItemData(r + 1);
      const int c = ReferenceCompare(sort_text(a), a, sort_text(b), b, type);
      ASSERT_LE(c, 0) << "rows " << r << " and " << r + 1;
      // Equal rows keep the order they had.
      if (c == 0) {
        // Column 0 holds the insertion number, so it must rise within a run of equal rows.
        ASSERT_LT(std::stoi(m.GetCellText(r, 0)), std::stoi(m.GetCellText(r + 1, 0))) << "row " << r;
      }
    }
    EXPECT_EQ(before.RowCount(), m.RowCount());
  }
}

TEST(ListSort, RowsSharingItemDataCompareWithTheFirstRowsText) {
  ListModel m = MakeList(kColNumberAsc, {{"5", 1}, {"9", 2}, {"1", 1}});
  // Both rows with data 1 read "5": 5 == 5 by data, so they stay before 9.
  EXPECT_EQ(0, CompareItems(m, 1, 1, 1, nullptr));
  // Data 1 stands for "5" through its first row, so this compares 5 with 9; the "1" in the third
  // row is not looked at.
  EXPECT_LT(CompareItems(m, 1, 2, 1, nullptr), 0);
  SortRows(m, 1, nullptr);
  EXPECT_EQ((std::vector<int32_t>{1, 1, 2}), DataOrder(m));
  // The two rows with data 1 tie completely, so "5" stays ahead of "1" although 1 is the smaller
  // number.
  EXPECT_EQ("5", m.GetCellText(0, 1));
  EXPECT_EQ("1", m.GetCellText(1, 1));
}

TEST(ListSort, MarkupIsRemovedAndTieBreakCanBeOff) {
  ListModel m = MakeList(kColNumberAsc, {{"<b>20", 1}, {"<red>-3", 2}, {"<tab>20", 0}});
  // Captures the model by reference, and the sort calls it before any row moves.
  DisplayTextFn markup = [&](int r, int c) { return MarkupDisplayText(m.CellText(r, c)); };
  SortRows(m, 1, markup);
  // Without the markup the values are 20, -3 and 20. The two twenties are ordered by data, 0
  // before 1.
  EXPECT_EQ((std::vector<int32_t>{2, 0, 1}), DataOrder(m));
  EXPECT_EQ(0, CompareItems(m, 0, 1, 1, markup, /*tie_break=*/false));
  // A missing row reads as an empty text, which is 0.
  EXPECT_GT(CompareItems(m, 1, 77, 1, markup), 0);
}

// A list's shown texts sort as the same texts through a display function do,
// whether they are views of the stored texts or made for each row.
TEST(ListSort, ShownTextsSortAsTheDisplayFunction) {
  platform::ScopedFixedClock clock(2026, 12, 15);
  // Returns a view straight into the model's text and leaves the scratch string unused.
  struct Views : ShownTexts {
    const ListModel* m;
    std::string_view ShownText(int r, int c, std::string&) const override { return MarkupDisplayView(m->CellText(r, c)); }
  };
  // Builds the text in the caller's scratch string, so the returned view is good only until that
  // string is written again.
  struct Made : ShownTexts {
    const ListModel* m;
    std::string_view ShownText(int r, int c, std::string& scratch) const override {
      scratch = MarkupDisplayText(m->CellText(r, c));
      return std::string_view(scratch).substr(0);
    }
  };
  const char* pool[] = {"<b>3,50",   "<red>-3,5", "12,05",      "<tab>Konto 7", "konto 12", "<b><red>\xC4pfel",
                        "\xE4pfel",  "<line>",    "<group>B",   "1234567,89",   "0,05",     "<b>01.02.2026",
                        "1.2.2026",  "12:30",     "<proz>50",   "<icon>9:05",   "",         "<green>-0,01"};
  for (int type = 0; type <= 8; ++type) {
    SCOPED_TRACE(type);
    ListModel m;
    m.SetColumnCount(2);
    m.SetColumn(1, "Wert", LVCFMT_LEFT, type);
    for (int i = 0; i < 200; ++i) {
      int r = m.InsertRow(std::to_string(i), -1);
      m.PutCellText(r, 1, pool[(i * 7 + i / 11) % std::size(pool)]);
      // 37 and 150 share no factor, so data repeat from row 150 on and 50 rows take their key from
      // an earlier one.
      m.SetItemData(r, (i * 37) % 150 - 70);  // some data repeat
    }
    DisplayTextFn markup = [&](int r, int c) { return MarkupDisplayText(m.CellText(r, c)); };
    Views views;
    views.m = &m;
    Made made;
    made.m = &m;
    // The orders are compared as row numbers without reordering the model, so all three runs start
    // from the same rows.
    const std::vector<int> expected = SortOrder(m, 1, markup);
    EXPECT_EQ(expected, SortOrder(m, 1, views));
    EXPECT_EQ(expected, SortOrder(m, 1, made));
  }
}

TEST(ListSort, CallersComparisonReplacesTheBuiltInOne) {
  ListModel m = MakeList(kColText, {{"a", 1}, {"b", 3}, {"c", 2}});
  // Returns a negative value when a is the larger, which sorts the data downwards. Subtracting
  // cannot overflow with data this small.
  SortRows(m, [](int32_t a, int32_t b) { return b - a; });
  EXPECT_EQ((std::vector<int32_t>{3, 2, 1}), DataOrder(m));
}

TEST(ListSort, NumberParseIsDecimalOnlyAndFinite) {
  struct Case {
    const char* text;
    double value;
  };
  // "1e" and "1e+" lack an exponent digit and read as 1, and "0x1p3" stops at the x after reading
  // 0. "0.0e99999" has no significant digit, so its huge exponent must not turn it into the
  // largest double.
  const Case cases[] = {{"  12.5abc", 12.5}, {"-0.25", -0.25}, {"+3", 3}, {".5", 0.5}, {"5.", 5},
                        {"1e3", 1000},       {"1e", 1},         {"1e+", 1}, {"abc", 0}, {"-", 0},
                        {"inf", 0},          {"NaN", 0},        {"0x1p3", 0}, {"1e400", 1.7976931348623157e308},
                        {"-1e400", -1.7976931348623157e308}, {"1e-400", 0}, {"0.0e99999", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    double v = ParseSortNumber(c.text);
    // Needed next to the comparison below: EXPECT_DOUBLE_EQ accepts values a few steps apart, and
    // infinity is one step above the largest double.
    EXPECT_TRUE(std::isfinite(v));
    EXPECT_DOUBLE_EQ(c.value, v);
  }
}

}  // namespace
}  // namespace controls
