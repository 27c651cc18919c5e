/*
 * Checks the footer totals and the integer column sum against small models built by Column. The
 * footer cases run as a table through ComputeFooterTotals and are read back from the strip, so
 * FooterTotalText is covered along the way. SumColumn is called directly, with and without a
 * display function.
 */
#include "lists/list_totals.h"

#include <gtest/gtest.h>

#include "lists/list_markup.h"

namespace lists {
namespace {

// The texts go into column 1 of two, with a filler in column 0, so a total that read the wrong
// column would fail.
ListModel Column(const std::vector<const char*>& texts) {
  ListModel m;
  m.SetColumnCount(2);
  for (const char* t : texts) m.PutCellText(m.InsertRow("x", -1), 1, t);
  return m;
}

TEST(ListTotals, SumAverageAndCount) {
  struct Case {
    const char* name;
    std::vector<const char*> texts;
    int kind;
    const char* unit;
    const char* expected;
  };
  const Case cases[] = {
      {"decimal sum takes unit from the texts", {"10.25 EUR", "", "4.10 EUR"}, kTotalSum, "", "14.35 EUR"},
      {"integer sum", {"3", "4 Stk"}, kTotalSum, "", "7 Stk"},
      {"given unit wins", {"1.5 EUR"}, kTotalSum, "DM", "1.50 DM"},
      {"leading blank is no unit", {" 5", "2 kg"}, kTotalSum, "", "7 kg"},
      {"trailing blank leaves the unit empty", {"5 ", "2"}, kTotalSum, "", "7 "},
      {"average over all rows", {"1.00", "2.00", ""}, kTotalAverage, "EUR", "\xD8 1.00 EUR"},
      {"average of integers truncates", {"1", "2"}, kTotalAverage, "", "\xD8 1 "},
      {"negative sum", {"-0.10", "-0.20"}, kTotalSum, "", "-0.30 "},
      {"count without unit", {"a", "b", "c"}, kTotalCount, "", "3 "},
      {"no rows", {}, kTotalAverage, "", "\xD8 0 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListModel m = Column(c.texts);
    ColumnStrip footer;
    footer.SetColumnCount(2);
    ComputeFooterTotals(m, 1, c.kind, c.unit, nullptr, &footer);
    EXPECT_EQ(c.expected, footer.GetColumnText(1));
  }
}

TEST(ListTotals, UnknownKindAndMissingStripWriteNothing) {
  ListModel m = Column({"1"});
  ColumnStrip footer;
  // The old text must survive, since kind 3 lies outside TotalKind.
  footer.SetColumnText(1, "alt");
  ComputeFooterTotals(m, 1, 3, "", nullptr, &footer);
  EXPECT_EQ("alt", footer.GetColumnText(1));
  ComputeFooterTotals(m, 1, kTotalSum, "", nullptr, nullptr);  // no crash
}

TEST(ListTotals, SumColumnAddsAmountsInCents) {
  // With the markup removed the first four rows read 123456, 44, -100 and 0; the next one passes
  // the 64-bit maximum, and the sum stays there when 1 is added.
  ListModel m = Column({"1.234,56", "0,44", "<red>-1,00", "abc", "9223372036854775807", "1"});
  DisplayTextFn text = [&](int r, int c) { return MarkupDisplayText(m.CellText(r, c)); };
  ListModel small = Column({"1.234,56", "0,44", "<red>-1,00", ""});
  DisplayTextFn small_text = [&](int r, int c) { return MarkupDisplayText(small.CellText(r, c)); };
  EXPECT_EQ(123400, SumColumn(small, 1, small_text));
  EXPECT_EQ(123500, SumColumn(Column({"1.234,56", "0,44"}), 1, nullptr));
  EXPECT_EQ(INT64_MAX, SumColumn(m, 1, text));
  // Two columns exist, so 2 is the first index past the end.
  EXPECT_EQ(0, SumColumn(m, 2, text));
  EXPECT_EQ(0, SumColumn(m, -1, text));
}

}  // namespace
}  // namespace lists
