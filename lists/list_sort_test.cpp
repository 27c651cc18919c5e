/*
 * Checks that a list sorted by one column comes out in the order its column type prescribes. Small
 * tables of literal texts and item data are filled into a ListModel, sorted by a column, and read
 * back as the sequence of item data. Larger generated tables number their rows in column 0, so
 * that stability can be checked too, and are held against ReferenceCompare, against orders written
 * down as row indices, or against the same table sorted by another route. Tests whose cells hold
 * dates pin the clock before they sort.
 */
#include "lists/list_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "lists/list_markup.h"
#include "platform/clock.h"
#include "platform/text_case.h"
#include "store/datum.h"
#include "store/text_helpers.h"
#include "store/uhrzeit.h"

namespace lists {
namespace {

// One table-driven case. A row is named by its item data, so the data within a case have to be
// unique for `expected` to tell the rows apart.
struct SortCase {
  const char* name;
  ColumnType type;
  std::vector<std::pair<const char*, int32_t>> rows;  // text, item data
  std::vector<int32_t> expected;                      // item data after sorting
};

// Column 1 carries the text under test and column 0 a constant "x", so only column 1 can influence
// the order. The row number comes from InsertRow, and text and data are then set on that same row.
ListModel MakeList(ColumnType type, const std::vector<std::pair<const char*, int32_t>>& rows) {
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

// Reads the sorted order through the item data because texts may be equal. Where rows share item
// data this cannot show which of them came first.
std::vector<int32_t> DataOrder(const ListModel& m) {
  std::vector<int32_t> out;
  for (int r = 0; r < m.RowCount(); ++r) out.push_back(m.GetItemData(r));
  return out;
}

// Point and comma both act as the decimal point: "1.234" is 1.234 and not 1234, so the second case
// gives -5.5, 0 for "abc", 1.234, 12.5. In the text case the byte E4 counts as 228 and lands after
// "b"; read as a signed char it would come first.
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
      {"unknown type compares equal, order kept", ColumnType(42), {{"b", 3}, {"a", 1}, {"c", 2}}, {3, 1, 2}},
  };
  // Holds today at 15 December 2026 until the end of the test, so that the day of the run cannot
  // influence how dates are read. It has to exist before the first sort.
  platform::ScopedFixedClock clock(2026, 12, 15);
  for (const SortCase& c : cases) {
    SCOPED_TRACE(c.name);
    ListModel m = MakeList(c.type, c.rows);
    // nullptr becomes an empty DisplayTextFn, since it cannot convert to a ShownTexts reference.
    // With it the cells sort by their stored text, markup included.
    SortRows(m, 1, nullptr);
    EXPECT_EQ(c.expected, DataOrder(m));
    // The one-by-one comparison agrees with the keyed sort on every pair.
    for (int i = 0; i + 1 < m.RowCount(); ++i) {
      // Item data are unique within each case, so looking a row up by its data finds that very
      // row. 0 is allowed because equal texts and the unknown type have no tie-break by data.
      EXPECT_LE(CompareItems(m, m.GetItemData(i), m.GetItemData(i + 1), 1, nullptr), 0) << "at " << i;
    }
    // Sorting again by the same column changes nothing.
    SortRows(m, 1, nullptr);
    EXPECT_EQ(c.expected, DataOrder(m));
  }
}

// Covers values that are easily lost when a cell becomes a key. "-0,0" equals "0" and falls to the
// item data, "1e400" stops at the largest finite value and still sorts above the 16-digit amounts,
// and "25:00" sorts with the empty times ahead of "0:00". The cases over the whole signed range
// rule out a tie-break by subtraction: 2147483647 minus -2147483648 does not fit in 32 bits.
TEST(ListSort, KeysOfEmptyMixedAndSignedValues) {
  const SortCase cases[] = {
      {"empty and unreadable amounts are 0, ties by data", kColNumberAsc,
       {{"", 5}, {"x", 1}, {"-0,0", 3}, {"0", 2}, {"-0,01", 4}}, {4, 1, 2, 3, 5}},
      // 17 digits: both round to the same double, so the data decide.
      {"negative and large amounts, long digits round as doubles do", kColNumberAsc,
       {{"-1000000,00", 1}, {"1234567890123456,5", 3}, {"1234567890123456,4", 2}, {"1e400", 4}, {"-1e400", 5}},
       {5, 1, 2, 3, 4}},
      {"comma and point are the same point", kColNumberDesc, {{"0,1", 1}, {"0.1", 2}, {"0,10", 3}}, {3, 2, 1}},
      // 15 digits are read at once, 16 take the long way: both stay in place.
      {"fifteen and sixteen digits after the point", kColNumberAsc,
       {{",2", 1}, {",1234567890123456", 2}, {",123456789012345", 3}, {",1", 4}, {"-,1234567890123456", 5}},
       {5, 4, 3, 2, 1}},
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
  // The three rows reading "1" keep their fill order 1, 3, 0 after the 2. With the tie-break on, a
  // descending column would put them as 3, 1, 0.
  SortRows(m, 1, nullptr, /*tie_break=*/false);
  EXPECT_EQ((std::vector<int32_t>{2, 1, 3, 0}), DataOrder(m));
}

// Repeated item data, with data close together (a table) and spread over the
// range (a hash): every row with the data of an earlier one sorts by that
// earlier row's text, and equal keys keep their order.
TEST(ListSort, RepeatedItemDataNearAndFar) {
  // The larger spread still fits in int32_t: the largest data, 9 * 100000007, is 900000063.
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
      int r = m.InsertRow(std::to_string(i), -1);
      m.PutCellText(r, 1, amounts[i]);
      m.PutCellText(r, 2, texts[i]);
      m.SetItemData(r, data[i] * spread);
    }
    // Data 4 reads "5", data 2 reads "1", data 9 reads "3".
    SortRows(m, 1, nullptr);
    // Column 0 holds the fill index, the only thing that separates rows sharing item data. Row 4
    // shows "7" but comes second, because it has data 2 and so reads the "1" of row 1.
    EXPECT_EQ("1 4 3 0 2 5", [&] {
      std::string s;
      for (int r = 0; r < m.RowCount(); ++r) s += (r ? " " : "") + m.GetCellText(r, 0);
      return s;
    }());
    // By text: data 2 reads "a" (from "A"), data 4 "e", data 9 "b".
    SortRows(m, 2, nullptr);
    // This sort starts from the rows as the first one left them. Because that sort was stable, row
    // 1 is still ahead of row 4 and row 0 ahead of rows 2 and 5, so each item data is still read
    // through the same first row.
    std::vector<int32_t> want;
    for (int32_t d : {2, 2, 9, 4, 4, 4}) want.push_back(d * spread);
    EXPECT_EQ(want, DataOrder(m));
  }
}

// The comparison written out from the rules, without keys, against which the
// keyed sort is checked on a mixed table.
int ReferenceCompare(const std::string& a_text, int32_t a, const std::string& b_text, int32_t b, ColumnType type) {
  // std::string compares its chars as unsigned bytes, which gives the byte order the text column
  // needs once both sides are lower-cased.
  const std::string ta = platform::ToLower1252(a_text), tb = platform::ToLower1252(b_text);
  auto text = [&] { return ta < tb ? -1 : (ta > tb ? 1 : 0); };
  // The tie-break turns round together with a descending column: of two equal values the larger
  // item data then comes first. It compares and does not subtract, so extreme data cannot
  // overflow.
  auto tie = [&](bool desc) { return (a < b ? -1 : (a > b ? 1 : 0)) * (desc ? -1 : 1); };
  // Every comma becomes a point and the parser takes the longest prefix that is a number.
  // "1.234,56" turns into "1.234.56" and so reads as 1.234. The text is taken by value because it
  // is changed here.
  auto number = [](std::string t) {
    std::replace(t.begin(), t.end(), ',', '.');
    return ParseSortNumber(t);
  };
  // Parsed whatever the column type, but used only by the date and the day-and-month branches.
  // These rely on a text that is no date leaving its CDatum empty.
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
      // -0 and 0 are equal as doubles, so such a pair goes on to the tie-break.
      if (x != y) return (x < y ? -1 : 1) * (desc ? -1 : 1);
      return tie(desc);
    }
    case kColDateAsc:
    case kColDateDesc: {
      const bool desc = type == kColDateDesc;
      // Emptiness is settled before the dates are compared, so == and < only ever see two real
      // dates. An empty date counts as the smallest: first when ascending, last when descending.
      if (da.IsEmpty() && db.IsEmpty()) return tie(desc);
      if (da.IsEmpty() || db.IsEmpty()) return (da.IsEmpty() ? -1 : 1) * (desc ? -1 : 1);
      if (da == db) return tie(desc);
      return (da < db ? -1 : 1) * (desc ? -1 : 1);
    }
    case kColTimeAsc: {
      store::CUhrzeit x, y;
      x.Parse(ta);
      y.Parse(tb);
      // An equal time goes to the item data, in ascending order.
      return x < y ? -1 : (x == y ? tie(false) : 1);
    }
    case kColDayMonth: {
      // An empty date becomes month 0, day 0, which lies before every real day. The year is never
      // looked at: 05.03.2030 comes after 04.03.2020 because in March the 5th follows the 4th.
      const int am = da.IsEmpty() ? 0 : da.GetMonth(), ad = da.IsEmpty() ? 0 : da.GetDay();
      const int bm = db.IsEmpty() ? 0 : db.GetMonth(), bd = db.IsEmpty() ? 0 : db.GetDay();
      if (am != bm) return am < bm ? -1 : 1;
      return ad < bd ? -1 : (ad == bd ? tie(false) : 1);
    }
    case kColTrailingAsc:
    case kColTrailingDesc: {
      const int x = store::ParseTrailingNumber(ta), y = store::ParseTrailingNumber(tb);
      // Only the number is turned round for a descending column. Equal numbers fall back to the
      // ascending text in both directions, and the item data play no part.
      if (x != y) return (x < y ? -1 : 1) * (type == kColTrailingDesc ? -1 : 1);
      return text();
    }
    default:
      // A type without a case of its own makes all rows equal, so the sort has to leave them in
      // the order it found them.
      return 0;
  }
}

TEST(ListSort, KeyedSortAgreesWithTheRulesOnAMixedTable) {
  platform::ScopedFixedClock clock(2026, 12, 15);
  const char* pool[] = {"",         "01.02.2026", "1.2.2026", "31.12.1999", "15.06.2026", "x",     "Konto 7",
                        "konto 12", "-3,5",       "3,50",     "1e3",        "12:30",      "9:05",  "25:99",
                        "\xC4pfel", "\xE4pfel",   "0,0",      "-0",         "Seite 007",  "  42 ", "29.02.2024", "-12"};
  const int n = 300;
  // The last value, 9, reaches the default branch of ReferenceCompare, so for it only the check on
  // kept order has any effect.
  for (int t = 0; t <= 9; ++t) {
    SCOPED_TRACE(t);
    const ColumnType type = ColumnType(t);
    ListModel m;
    m.SetColumnCount(2);
    m.SetColumn(1, "Wert", LVCFMT_LEFT, type);
    for (int i = 0; i < n; ++i) {
      int r = m.InsertRow(std::to_string(i), -1);
      // 7 has no factor in common with the 22 pool texts, so every text turns up. The i / 13 term
      // shifts the cycle so that texts and item data do not repeat in step.
      m.PutCellText(r, 1, pool[(i * 7 + i / 13) % std::size(pool)]);
      // 37 is prime to 250, so the first 250 rows get different data from -120 to 129 and the last
      // 50 repeat those of the first 50. Row 250 holds "3,50" but shares -120 with row 0, and so
      // sorts as an empty text.
      m.SetItemData(r, (i * 37) % 250 - 120);  // some data repeat
    }
    // The text each row sorts by: that of the first row with its data.
    auto sort_text = [&](int32_t data) { return m.GetCellText(m.FindRowByData(data), 1); };
    const ListModel before = m;
    SortRows(m, 1, nullptr);
    for (int r = 0; r + 1 < n; ++r) {
      // The texts are looked up after the sort. That is valid because rows with the same data
      // compare equal and keep their order, so the first row with a given data is the same one as
      // before. Checking neighbours is enough, since the comparison is transitive.
      const int32_t a = m.GetItemData(r), b = m.GetItemData(r + 1);
      const int c = ReferenceCompare(sort_text(a), a, sort_text(b), b, type);
      ASSERT_LE(c, 0) << "rows " << r << " and " << r + 1;
      // Equal rows keep the order they had.
      if (c == 0) {
        ASSERT_LT(std::stoi(m.GetCellText(r, 0)), std::stoi(m.GetCellText(r + 1, 0))) << "row " << r;
      }
    }
    EXPECT_EQ(before.RowCount(), m.RowCount());
  }
}

// After a sort the rows lie apart from their cells, and the next sort reads
// them ahead of time. It puts the texts in the same order as a sort of the
// list as filled; value columns, whose ties go by the unique item data, put
// the very rows in the same order.
TEST(ListSort, RowsApartFromTheirCellsSortAsInFillOrder) {
  platform::ScopedFixedClock clock(2026, 12, 15);
  // No two texts here differ only in upper and lower case. Such a pair would compare equal, keep
  // its starting order and so could come out differently in the two lists compared below.
  const char* pool[] = {"",      "01.02.2026", "31.12.1999", "x",    "Konto 7", "-3,5", "3,50", "1e3",
                        "12:30", "9:05",       "\xC4pfel",   "0,0",  "-12",     "<red>-7,25", "Seite 007"};
  const int n = 500;
  std::vector<int> shuffled(n);
  for (int i = 0; i < n; ++i) shuffled[size_t(i)] = (i * 193) % n;  // 193 is prime to 500
  // Relies on the column types being numbered without gaps from kColText to kColTrailingDesc.
  for (int t = int(kColText); t <= int(kColTrailingDesc); ++t) {
    SCOPED_TRACE(t);
    const ColumnType type = ColumnType(t);
    ListModel filled;
    filled.SetColumnCount(2);
    filled.SetColumn(1, "Wert", LVCFMT_LEFT, type);
    for (int i = 0; i < n; ++i) {
      const int r = filled.InsertRow(std::to_string(i), -1);
      filled.PutCellText(r, 1, pool[(i * 7 + i / 13) % std::size(pool)]);
      filled.SetItemData(r, i);
    }
    ListModel apart = filled;
    apart.Reorder(shuffled);
    // Makes sure the second list really has its rows apart from their cells; otherwise both sorts
    // would take the same path and the comparison would prove nothing.
    ASSERT_FALSE(apart.CellsSeemInRowOrder());
    SortRows(filled, 1, nullptr);
    SortRows(apart, 1, nullptr);
    std::vector<std::string> filled_texts, apart_texts;
    for (int r = 0; r < n; ++r) {
      filled_texts.push_back(filled.GetCellText(r, 1));
      apart_texts.push_back(apart.GetCellText(r, 1));
    }
    EXPECT_EQ(filled_texts, apart_texts);
    // These types never consult the item data. Rows with equal texts keep their starting order,
    // which differs between the two lists, so only the texts can be compared.
    const bool text_column = type == kColText || type == kColTrailingAsc || type == kColTrailingDesc;
    if (!text_column) {
      EXPECT_EQ(DataOrder(filled), DataOrder(apart));
    }
  }
}

// The order every column type gives a table of awkward cells, both with and
// without the tie-break, written down once from the sort that lists have
// always had: a faster sort has to put the very same rows in the very same
// places.
TEST(ListSort, OrderOfAwkwardCellsStaysAsItWas) {
  platform::ScopedFixedClock clock(2026, 12, 15);
  const char* cells[] = {"",
                         "  ",
                         "0",
                         "-0",
                         "+0,00",
                         "-0,01",
                         "0,01",
                         "12,50",
                         "12,5",
                         "12.50",
                         "-12,50",
                         "1.234,56",
                         "1 234,56",
                         "-1.234,56",
                         "1234,56 EUR",
                         "EUR 12",
                         "abc",
                         "--5",
                         "+-3",
                         "\t-7,25",
                         ",5",
                         "5,",
                         "1e3",
                         "1,5e2",
                         "-2E-2",
                         "1e400",
                         "12345678901234567890",
                         "12345678901234567891",
                         "0,12345678901234567",
                         "999999999999999,9",
                         "01.02.2026",
                         "1.2.2026",
                         "31.12.1999",
                         "29.02.2024",
                         "31.02.2026",
                         "01.02.26",
                         "12:30",
                         "9:05",
                         "24:00",
                         "0:00",
                         "Konto 7",
                         "konto 07",
                         "Konto 12",
                         "Seite -3",
                         "\xC4pfel",
                         "\xE4pfel",
                         "Apfel",
                         "<b>5"};
  // 48 cells and 12 repeats make 60 rows, which is the number of indices in each order below.
  // Adding or removing a cell shifts the repeats and the item data, and with them the recorded
  // orders.
  const int n = int(std::size(cells)) + 12;
  ListModel m;
  m.SetColumnCount(2);
  for (int i = 0; i < n; ++i) {
    const int r = m.InsertRow(std::to_string(i), -1);
    // The last rows repeat earlier texts, and some item data repeat too.
    m.PutCellText(r, 1, cells[i < int(std::size(cells)) ? i : (i * 5) % int(std::size(cells))]);
    // Rows 3, 20, 37 and 54 get data 7 here, and row 45 arrives at 7 by the formula: 45 * 29 % 53
    // - 26. All five sort by the "-0" of row 3. Rows 53 apart mostly share data too, so row 53
    // reads the empty text of row 0.
    m.SetItemData(r, i % 17 == 3 ? 7 : (i * 29) % 53 - 26);
  }
  struct Case {
    int type;
    bool tie_break;
    const char* order;  // the rows' indices, first to last
  };
  // Type 1 shows what the tie-break does: rows 10 and 50 both hold "-12,50" with item data -1 and
  // -7, so row 50 leads with it and row 10 without it. For the text types both orders are the
  // same.
  const Case cases[] = {
      {0, true, "0 48 53 19 1 18 4 57 52 17 3 20 37 45 54 5 49 58 13 10 50 24 2 55 6 59 28 30 35 39 12 23 31 11 8 7 9 14 26 27 36 22 25 38 33 34 32 21 29 47 16 46 15 51 41 42 40 56 43 44"},
      {0, false, "0 48 53 19 1 18 4 57 52 17 3 20 37 45 54 5 49 58 13 10 50 24 2 55 6 59 28 30 35 39 12 23 31 11 8 7 9 14 26 27 36 22 25 38 33 34 32 21 29 47 16 46 15 51 41 42 40 56 43 44"},
      {1, true, "50 10 19 13 24 5 58 49 0 53 44 2 55 46 4 57 15 48 17 39 41 43 1 3 20 37 45 54 56 47 16 18 40 51 42 6 59 28 52 12 35 30 31 11 21 36 8 7 9 38 33 34 32 23 22 14 29 26 27 25"},
      {1, false, "10 50 19 13 24 5 49 58 0 1 2 3 4 15 16 17 18 20 37 39 40 41 42 43 44 45 46 47 48 51 53 54 55 56 57 6 59 28 52 12 30 35 31 11 21 36 7 8 9 38 33 34 32 23 22 14 29 26 27 25"},
      {2, true, "0 53 11 22 44 2 55 13 24 46 4 57 15 26 48 6 59 17 28 39 50 19 41 10 43 1 12 3 20 37 45 54 56 14 25 36 47 5 58 16 27 38 49 7 18 29 40 51 9 42 32 33 35 30 31 34 23 8 52 21"},
      {2, false, "0 1 2 3 4 5 6 7 9 10 11 12 13 14 15 16 17 18 19 20 22 24 25 26 27 28 29 36 37 38 39 40 41 42 43 44 45 46 47 48 49 50 51 53 54 55 56 57 58 59 32 33 30 31 35 34 23 8 21 52"},
      {3, true, "0 53 33 13 24 48 17 50 19 10 32 34 14 38 18 44 2 55 46 4 57 15 26 28 39 41 52 43 1 3 20 37 45 54 56 47 5 58 16 27 49 29 40 51 42 6 59 11 22 35 30 12 23 25 31 21 8 7 9 36"},
      {3, false, "0 10 13 14 17 18 19 24 32 33 34 38 48 50 53 1 2 3 4 5 15 16 20 26 27 28 29 37 39 40 41 42 43 44 45 46 47 49 51 52 54 55 56 57 58 6 59 11 12 22 23 25 30 31 35 21 7 8 9 36"},
      {4, true, "0 53 11 22 44 2 55 13 24 46 4 57 15 26 48 6 59 17 28 39 50 19 41 10 43 1 12 3 20 37 45 54 56 14 25 36 47 5 58 16 27 38 49 7 18 29 40 51 9 42 35 30 31 34 33 23 8 52 21 32"},
      {4, false, "0 1 2 3 4 5 6 7 9 10 11 12 13 14 15 16 17 18 19 20 22 24 25 26 27 28 29 36 37 38 39 40 41 42 43 44 45 46 47 48 49 50 51 53 54 55 56 57 58 59 30 31 35 34 33 23 8 21 52 32"},
      {5, true, "25 27 26 29 14 22 23 32 34 33 38 9 7 8 36 21 11 31 30 35 12 52 28 6 59 42 51 40 18 16 47 56 3 20 37 45 54 1 43 41 39 17 48 15 4 57 46 2 55 44 0 53 49 5 58 24 13 19 10 50"},
      {5, false, "25 26 27 29 14 22 23 32 34 33 38 7 8 9 36 21 11 31 30 35 12 52 28 6 59 0 1 2 3 4 15 16 17 18 20 37 39 40 41 42 43 44 45 46 47 48 51 53 54 55 56 57 5 49 58 24 13 19 10 50"},
      {6, true, "21 52 8 23 34 31 30 35 33 32 42 9 51 40 29 18 7 49 38 27 16 5 58 47 36 25 14 56 3 20 37 45 54 12 1 43 10 41 19 50 39 28 17 6 59 48 26 15 4 57 46 24 13 2 55 44 22 11 0 53"},
      {6, false, "21 52 8 23 34 30 31 35 33 32 0 1 2 3 4 5 6 7 9 10 11 12 13 14 15 16 17 18 19 20 22 24 25 26 27 28 29 36 37 38 39 40 41 42 43 44 45 46 47 48 49 50 51 53 54 55 56 57 58 59"},
      {7, true, "0 48 53 1 4 57 3 20 37 45 54 2 55 28 39 38 16 46 44 5 49 58 6 59 24 23 18 22 43 52 17 8 21 47 41 40 56 29 15 51 42 19 35 36 10 50 7 9 13 12 11 14 25 32 33 30 31 34 26 27"},
      {7, false, "0 48 53 1 4 57 3 20 37 45 54 2 55 28 39 38 16 46 44 5 49 58 6 59 24 23 18 22 43 52 17 8 21 47 41 40 56 29 15 51 42 19 35 36 10 50 7 9 13 12 11 14 25 32 33 30 31 34 26 27"},
      {8, true, "27 26 30 31 34 33 32 25 13 12 11 14 10 50 7 9 36 35 19 15 51 42 29 41 40 56 52 17 8 21 47 18 22 43 24 23 5 49 58 6 59 0 48 53 1 4 57 3 20 37 45 54 2 55 28 39 38 16 46 44"},
      {8, false, "27 26 30 31 34 33 32 25 13 12 11 14 10 50 7 9 36 35 19 15 51 42 29 41 40 56 52 17 8 21 47 18 22 43 24 23 5 49 58 6 59 0 48 53 1 4 57 3 20 37 45 54 2 55 28 39 38 16 46 44"},
      {9, true, "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 33 34 35 36 37 38 39 40 41 42 43 44 45 46 47 48 49 50 51 52 53 54 55 56 57 58 59"},
      {9, false, "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 33 34 35 36 37 38 39 40 41 42 43 44 45 46 47 48 49 50 51 52 53 54 55 56 57 58 59"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << (c.tie_break ? "" : ", no tie-break"));
    // SortOrder takes the model as const and only returns an order, so the rows stay as filled and
    // one list serves all cases once the column type is changed.
    m.SetColumnType(1, ColumnType(c.type));
    std::string order;
    for (int r : SortOrder(m, 1, nullptr, c.tie_break)) order += (order.empty() ? "" : " ") + std::to_string(r);
    EXPECT_EQ(c.order, order);
  }
}

TEST(ListSort, RowsSharingItemDataCompareWithTheFirstRowsText) {
  ListModel m = MakeList(kColNumberAsc, {{"5", 1}, {"9", 2}, {"1", 1}});
  // Both rows with data 1 read "5": 5 == 5 by data, so they stay before 9.
  EXPECT_EQ(0, CompareItems(m, 1, 1, 1, nullptr));
  EXPECT_LT(CompareItems(m, 1, 2, 1, nullptr), 0);
  SortRows(m, 1, nullptr);
  EXPECT_EQ((std::vector<int32_t>{1, 1, 2}), DataOrder(m));
  // The row now second still shows its own "1" although it was sorted as "5". By its own text it
  // would have come first.
  EXPECT_EQ("5", m.GetCellText(0, 1));
  EXPECT_EQ("1", m.GetCellText(1, 1));
}

TEST(ListSort, MarkupIsRemovedAndTieBreakCanBeOff) {
  ListModel m = MakeList(kColNumberAsc, {{"<b>20", 1}, {"<red>-3", 2}, {"<tab>20", 0}});
  // Stored texts begin with "<" and would all parse as 0, leaving the item data to give 0, 1, 2.
  // With the markup removed the values are 20, -3 and 20, hence 2, 0, 1.
  DisplayTextFn markup = [&](int r, int c) { return MarkupDisplayText(m.CellText(r, c)); };
  SortRows(m, 1, markup);
  EXPECT_EQ((std::vector<int32_t>{2, 0, 1}), DataOrder(m));
  EXPECT_EQ(0, CompareItems(m, 0, 1, 1, markup, /*tie_break=*/false));
  // A missing row reads as an empty text, which is 0.
  EXPECT_GT(CompareItems(m, 1, 77, 1, markup), 0);
}

// A list's shown texts sort as the same texts through a display function do,
// whether they are views of the stored texts or made for each row.
TEST(ListSort, ShownTextsSortAsTheDisplayFunction) {
  platform::ScopedFixedClock clock(2026, 12, 15);
  // The source that has to make its text. The view points into the caller's scratch string and not
  // into a local one, so it outlives the return but ends when the same scratch is filled again.
  // `m` is not owned and must be set before the first call.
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
    m.SetColumn(1, "Wert", LVCFMT_LEFT, ColumnType(type));
    for (int i = 0; i < 200; ++i) {
      int r = m.InsertRow(std::to_string(i), -1);
      m.PutCellText(r, 1, pool[(i * 7 + i / 11) % std::size(pool)]);
      // Rows 150 to 199 repeat the data of rows 0 to 49, so all three sources also have to take
      // the text from the first row with that data.
      m.SetItemData(r, (i * 37) % 150 - 70);  // some data repeat
    }
    DisplayTextFn markup = [&](int r, int c) { return MarkupDisplayText(m.CellText(r, c)); };
    const MarkupShownTexts views(m);
    Made made;
    made.m = &m;
    // SortOrder leaves the model alone, so the three calls see the same rows, and comparing
    // indices also shows whether equal rows kept their order.
    const std::vector<int> expected = SortOrder(m, 1, markup);
    EXPECT_EQ(expected, SortOrder(m, 1, views));
    EXPECT_EQ(expected, SortOrder(m, 1, made));
  }
}

TEST(ListSort, CallersComparisonReplacesTheBuiltInOne) {
  ListModel m = MakeList(kColText, {{"a", 1}, {"b", 3}, {"c", 2}});
  // Sorts by item data, largest first, and ignores the column altogether. The subtraction is fine
  // for these small values but would overflow for data far apart.
  SortRows(m, [](int32_t a, int32_t b) { return b - a; });
  EXPECT_EQ((std::vector<int32_t>{3, 2, 1}), DataOrder(m));
}

TEST(ListSort, NumberParseIsDecimalOnlyAndFinite) {
  struct Case {
    const char* text;
    double value;
  };
  // An exponent without digits is not part of the number, so "1e+" is 1, and "0x1p3" stops at the
  // x and is 0. A zero stays 0 whatever its exponent. "9999999999999999" expects 1e16 because
  // doubles of that size are 2 apart and the odd value rounds to its even neighbour.
  const Case cases[] = {{"  12.5abc", 12.5}, {"-0.25", -0.25}, {"+3", 3}, {".5", 0.5}, {"5.", 5},
                        {"1e3", 1000},       {"1e", 1},         {"1e+", 1}, {"abc", 0}, {"-", 0},
                        {"inf", 0},          {"NaN", 0},        {"0x1p3", 0}, {"1e400", 1.7976931348623157e308},
                        {"-1e400", -1.7976931348623157e308}, {"1e-400", 0}, {"0.0e99999", 0},
                        // The longest number read at once, and the shortest that is not.
                        {".123456789012345", 0.123456789012345}, {".1234567890123456", 0.1234567890123456},
                        {"-1234567890.123456", -1234567890.123456}, {"1234567890123456", 1234567890123456.0},
                        {"9999999999999999", 1e16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    double v = ParseSortNumber(c.text);
    // Needed beside the comparison below: EXPECT_DOUBLE_EQ accepts values up to 4 units in the
    // last place apart, and infinity is only one such step from the largest finite double, so an
    // infinite result for "1e400" would pass there.
    EXPECT_TRUE(std::isfinite(v));
    EXPECT_DOUBLE_EQ(c.value, v);
  }
}

}  // namespace
}  // namespace lists
