/*
 * Checks the computed reports cell by cell. A test writes categories, accounts and bookings into
 * the scratch folder, sets the options of a CBerichtDaten and calls Build, which runs the same
 * steps as a real report: SetupColumns, ApplyColumns and Rebuild. The returned cells are compared
 * as raw markup, while item data and column titles are read from list_ afterwards. Records must be
 * written before Build, because the category table and the name cache are created inside it.
 * Amounts are given in cents.
 */
#include "reports/report_builder.h"

#include <gtest/gtest.h>

#include "banking/konto_namen_cache.h"
#include "platform/cp1252.h"
#include "reports/report_test_support.h"

namespace reports {
namespace {

using Rows = std::vector<std::vector<std::string>>;

class ReportBuilderTest : public ReportFolder {
 protected:
  // Starts from a fresh model each time, since ApplyColumns expects one without columns of another
  // report. The list is a member so that a test can still query it after the call; a second Build
  // replaces the first result.
  Rows Build(const CBerichtDaten& def) {
    const app::CGruppenTabelle groups;
    banking::CKontoNamenCache names;
    list_ = lists::ListModel();
    const ReportColumns columns = SetupColumns(def);
    ApplyColumns(columns, list_);
    CReportBuilder(def, groups, names, list_).Rebuild(columns);
    return Cells(list_);
  }
  std::vector<std::string> Titles() const {
    std::vector<std::string> titles;
    for (int c = 0; c < list_.ColumnCount(); ++c) titles.push_back(list_.GetColumnTitle(c));
    return titles;
  }
  static store::CDatum Aug(int day) { return store::CDatum(day, 8, 2024); }

  lists::ListModel list_;
};

// The cases cover both sides, one side and neither side, with and without VAT. The result column
// is there for both or neither, and mode 2 ignores the sides and leaves all three indices at -1.
TEST_F(ReportBuilderTest, ColumnsFollowTheOptions) {
  struct Case {
    int income, expenses, vat, display_mode;
    std::vector<std::string> titles;
    int income_col, expense_col, result_col;
  };
  const Case kCases[] = {
      {1, 1, 1, 0, {"Gruppe", "Einnahmen", "MwSt.", "Ausgaben", "MwSt.", "Gesamt", "MwSt."}, 1, 3, 5},
      {1, 1, 0, 1, {"Gruppe", "Einnahmen", "Ausgaben", "Gesamt"}, 1, 2, 3},
      {1, 0, 1, 0, {"Gruppe", "Einnahmen", "MwSt."}, 1, -1, -1},
      {0, 1, 0, 0, {"Gruppe", "Ausgaben"}, -1, 1, -1},
      {0, 0, 1, 0, {"Gruppe", "Gesamt", "MwSt."}, -1, -1, 1},
      {1, 0, 1, 2, {"Datum", "Auftrag./Empfänger", "Verwendungszweck", "Betrag", "MwSt."}, -1, -1, -1},
      {1, 1, 0, 2, {"Datum", "Auftrag./Empfänger", "Verwendungszweck", "Betrag"}, -1, -1, -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.titles.size());
    CBerichtDaten def;
    def.income = c.income;
    def.expenses = c.expenses;
    def.vat = c.vat;
    def.display_mode = c.display_mode;
    const ReportColumns columns = SetupColumns(def);
    std::vector<std::string> titles = c.titles;
    // The expected titles are UTF-8 in this source, while the report's texts are in code page
    // 1252; without the conversion the umlaut would not match.
    for (std::string& t : titles) t = platform::Utf8ToCp1252(t);
    EXPECT_EQ(titles, columns.titles);
    EXPECT_EQ(c.income_col, columns.income);
    EXPECT_EQ(c.expense_col, columns.expense);
    EXPECT_EQ(c.result_col, columns.result);
    for (int i = 1; i < columns.count; ++i) {
      // In a detail report the first three columns hold text, so right alignment starts at index
      // 3; in a summary it starts at index 1.
      EXPECT_EQ(c.display_mode == 2 && i < 3 ? 0 : 1, columns.formats[static_cast<size_t>(i)]) << i;
    }
  }
}

// Each subcategory's VAT rounds to 0.02, yet the block and the totals must show 0.03, because the
// unrounded values are added before rounding. Adding the cells shown would give 0.04.
TEST_F(ReportBuilderTest, SummaryRoundsBlockVatFromUnroundedSums) {
  WriteCategories({{0, "Haupt", 0}, {1, "Sub1", 0, 0, 1900}, {2, "Sub2", 0, 0, 1900}});
  AddBooking(Aug(2), 10, 1);
  AddBooking(Aug(3), 10, 2);
  CBerichtDaten def;
  def.list_accounts = 0;
  const Rows expected = {
      {"<group>Haupt", "", "", "", "", "", ""},
      {"<tab>Sub1", "0.10 EUR", "0.02 EUR", "", "", "", ""},
      {"<tab>Sub2", "0.10 EUR", "0.02 EUR", "", "", "", ""},
      {"<line>", "", "", "", "", "", ""},
      {"<b>Haupt Gesamt:", "<b>0.20 EUR", "<b>0.03 EUR", "", "", "<b>0.20 EUR", "<b>0.03 EUR"},
      {"", "", "", "", "", "", ""},
      {"", "", "", "", "", "", ""},
      {"<group>Gesamt", "", "", "", "", "", ""},
      {"<tab>Einnahmen", "0.20 EUR", "0.03 EUR", "", "", "<b>0.20 EUR", "<b>0.03 EUR"},
      {"<tab>Ausgaben", "", "", "", "", "<b>0.00 EUR", ""},
      {"<line>", "", "", "", "", "", ""},
      {"<b>Ergebnis:", "", "", "", "", "<b>0.20 EUR", "<b>0.03 EUR"},
      {"", "", "", "", "", "", ""},
  };
  EXPECT_EQ(expected, Build(def));
  // Row 1 belongs to Sub1 and carries category 1; row 4 is the block's total and carries the main
  // category, 0.
  EXPECT_EQ(1, list_.GetItemData(1));
  EXPECT_EQ(0, list_.GetItemData(4));

  // Mode 1 folds both subcategories into the row of their main category, leaving that row, the
  // line, the result and a closing empty row.
  def.display_mode = 1;
  const Rows main_only = Build(def);
  ASSERT_EQ(4u, main_only.size());
  EXPECT_EQ((std::vector<std::string>{"Haupt", "0.20 EUR", "0.03 EUR", "", "", "<b>0.20 EUR", "<b>0.03 EUR"}),
            main_only[0]);
  EXPECT_EQ("<b>Ergebnis:", main_only[2][0]);
  EXPECT_EQ("<b>0.03 EUR", main_only[2][2]);
}

// The refund of 20.00 stays on the expense side: 2000 - 5000 = -3000. The booking without a
// category is positive and counts as income, so the result is 700 - 3000 = -2300. Only result
// cells turn red in a summary; the expense cells keep the plain minus sign.
TEST_F(ReportBuilderTest, ExpenseCategorySumsRefundsAndNoCategoryBlockComesFirst) {
  WriteCategories({{4, "Auto", 1}});
  AddBooking(Aug(2), 2000, 4);
  AddBooking(Aug(3), -5000, 4);
  AddBooking(Aug(4), 700, -1);
  CBerichtDaten def;
  def.list_accounts = 0;
  def.vat = 0;
  const Rows rows = Build(def);
  ASSERT_GE(rows.size(), 10u);
  EXPECT_EQ((std::vector<std::string>{platform::Utf8ToCp1252("<group>Umsätze ohne Gruppe"), "", "", ""}), rows[0]);
  EXPECT_EQ((std::vector<std::string>{"<tab>Keine Gruppe", "7.00 EUR", "", ""}), rows[1]);
  EXPECT_EQ((std::vector<std::string>{"<b>Keine Gruppe Gesamt:", "<b>7.00 EUR", "", "<b>7.00 EUR"}), rows[3]);
  EXPECT_EQ((std::vector<std::string>{"<tab>Auto", "", "-30.00 EUR", ""}), rows[6]);
  EXPECT_EQ((std::vector<std::string>{"<b>Auto Gesamt:", "", "<b>-30.00 EUR", "<b><red>-30.00 EUR"}), rows[8]);
  // The report ends with an empty row, so the result is the last but one.
  Rows::const_reference result = rows[rows.size() - 2];
  EXPECT_EQ((std::vector<std::string>{"<b>Ergebnis:", "", "", "<b><red>-23.00 EUR"}), result);
}

// The bookings are written for days 3, 1 and 2 and must appear as 1, 2 and 3. Each shows its own
// rounded VAT of 0.02, while the category's VAT comes from the sum of 0.30 and is 0.05, not 0.06.
// With expenses off, neither an expense total nor a result follows.
TEST_F(ReportBuilderTest, DetailReportListsBookingsByDateWithCategoryVat) {
  WriteCategories({{3, "Honorar", 0, -1, 1900}});
  AddBooking(Aug(3), 10, 3);
  AddBooking(Aug(1), 10, 3);
  AddBooking(Aug(2), 10, 3);
  CBerichtDaten def;
  def.expenses = 0;
  def.display_mode = 2;
  def.list_accounts = 0;
  const Rows expected = {
      {"<group>Honorar", "", "", "", ""},
      {"01.08.2024", "", "", "0.10 EUR", "0.02 EUR"},
      {"", "", "", "", ""},
      {"02.08.2024", "", "", "0.10 EUR", "0.02 EUR"},
      {"", "", "", "", ""},
      {"03.08.2024", "", "", "0.10 EUR", "0.02 EUR"},
      {"<line>", "", "", "", ""},
      {"", "", "<b>Honorar:", "<b>0.30 EUR", "<b>0.05 EUR"},
      {"", "", "", "", ""},
      {"", "", "", "", ""},
      {"<group>Gesamt", "", "", "", ""},
      {"Einnahmen", "", "", "<b>0.30 EUR", "<b>0.05 EUR"},
      {"", "", "", "", ""},
  };
  EXPECT_EQ(expected, Build(def));
  // Rows carry the booking's place in the collected set (file order).
  EXPECT_EQ(1, list_.GetItemData(1));
  // Row 5 shows the booking of 3 August, which was written first and so has position 0.
  EXPECT_EQ(0, list_.GetItemData(5));
}

// The bookings of each category in display order (none first), each category
// by date with equal dates in file order; a category the display order does
// not list counts in the totals only, and item data count every booking.
TEST_F(ReportBuilderTest, DetailReportOrdersCategoriesAndBookings) {
  WriteCategories({{4, "Zinsen", 0}, {1, "Arbeit", 0}, {2, "Bonus", 0, 1}});
  AddAccount("Giro", "12345");
  AddBooking(Aug(5), 100, 2, 1, "", "b\nzwei");
  AddBooking(Aug(5), 200, 1, 1, "Firma");
  AddBooking(Aug(3), 300, -1);
  AddBooking(Aug(4), 400, 2);
  AddBooking(Aug(5), 500, 2, 1, "", "a");
  // No category 9 is written, so this booking has no rows, but its 6.00 is part of the total of
  // 28.00.
  AddBooking(Aug(1), 600, 9);
  AddBooking(Aug(2), 700, 4);
  CBerichtDaten def;
  def.expenses = 0;
  def.vat = 0;
  def.display_mode = 2;
  const Rows expected = {
      {"<group>Ausgewertete Bankkonten:", "", "", ""},
      {"<subgroup>    Giro 12345", "", "", ""},
      {"", "", "", ""},
      {"<group>Keine Gruppe", "", "", ""},
      {"03.08.2024", "", "", "3.00 EUR"},
      {"<line>", "", "", ""},
      {"", "", "<b>Keine Gruppe:", "<b>3.00 EUR"},
      {"", "", "", ""},
      {"<group>Arbeit", "", "", ""},
      {"05.08.2024", "Firma", "", "2.00 EUR"},
      {"<line>", "", "", ""},
      {"", "", "<b>Arbeit:", "<b>2.00 EUR"},
      {"", "", "", ""},
      {"<group>Arbeit - Bonus", "", "", ""},
      {"04.08.2024", "", "", "4.00 EUR"},
      {"", "", "", ""},
      {"05.08.2024", "", "b", "1.00 EUR"},
      {"", "", "zwei", ""},
      {"", "", "", ""},
      {"05.08.2024", "", "a", "5.00 EUR"},
      {"<line>", "", "", ""},
      {"", "", "<b>Bonus:", "<b>10.00 EUR"},
      {"", "", "", ""},
      {"<group>Zinsen", "", "", ""},
      {"02.08.2024", "", "", "7.00 EUR"},
      {"<line>", "", "", ""},
      {"", "", "<b>Zinsen:", "<b>7.00 EUR"},
      {"", "", "", ""},
      {"", "", "", ""},
      {"<group>Gesamt", "", "", ""},
      {"Einnahmen", "", "", "<b>28.00 EUR"},
      {"", "", "", ""},
  };
  EXPECT_EQ(expected, Build(def));
  // Position 5, the booking of category 9, is absent. Of the two bookings of 5 August in category
  // 2, position 0 comes before 4. Sum rows hold -1, and the second purpose row holds 0 like other
  // plain rows.
  const std::vector<int32_t> data = {0, 0, 0, 0, 2, 0, -1, 0, 0, 1, 0, -1, 0, 0, 3, 0, 0, 0, 0, 4, 0, -1, 0, 0, 6};
  for (size_t r = 0; r < data.size(); ++r) EXPECT_EQ(data[r], list_.GetItemData(int(r))) << "row " << r;
}

// The summary nets the transfers to -5000 + 1500 = -3500 in the result column. The detail report
// takes a transfer only where the side of its sign is shown; here both are off, so no booking is
// listed and the result is 0.00.
TEST_F(ReportBuilderTest, TransfersOnlyShowResultColumns) {
  WriteCategories({{2, "Sparen", 2}});
  AddBooking(Aug(2), -5000, 2);
  AddBooking(Aug(3), 1500, 2);
  CBerichtDaten def;
  def.income = 0;
  def.expenses = 0;
  def.transfers = 1;
  def.list_accounts = 0;
  Rows rows = Build(def);
  EXPECT_EQ((std::vector<std::string>{"Gruppe", "Gesamt", "MwSt."}), Titles());
  EXPECT_EQ((std::vector<std::string>{"<b>Sparen Gesamt:", "<b><red>-35.00 EUR", ""}), rows[3]);

  def.display_mode = 2;
  rows = Build(def);
  ASSERT_EQ(5u, rows.size());
  EXPECT_EQ((std::vector<std::string>{"<b>Ergebnis:", "", "", "<b>0.00 EUR", ""}), rows[3]);
}

// The first booking has several purpose lines, so its name is split after the blank and the rest
// stands in the second row; the empty third line gets no row. The second booking has one line, so
// the same name is cut to 27 characters: 20 A, the blank and 6 B, then dots.
TEST_F(ReportBuilderTest, LongPartnerNamesAreSplitOrCut) {
  WriteCategories({{0, "Gehalt", 0}});
  const std::string name = std::string(20, 'A') + " " + std::string(19, 'B');  // 40, blank at 20
  AddBooking(Aug(1), 100, 0, 1, name, "Zeile 1\nZeile 2\n\nZeile 4");
  AddBooking(Aug(2), 100, 0, 1, name, "Nur eine Zeile");
  CBerichtDaten def;
  def.display_mode = 2;
  def.vat = 0;
  def.list_accounts = 0;
  const Rows rows = Build(def);
  EXPECT_EQ((std::vector<std::string>{"01.08.2024", std::string(20, 'A') + " ", "Zeile 1", "1.00 EUR"}), rows[1]);
  EXPECT_EQ((std::vector<std::string>{"", std::string(19, 'B'), "Zeile 2", ""}), rows[2]);
  EXPECT_EQ((std::vector<std::string>{"", "", "Zeile 4", ""}), rows[3]);
  EXPECT_EQ((std::vector<std::string>{"02.08.2024", std::string(20, 'A') + " BBBBBB...", "Nur eine Zeile", "1.00 EUR"}),
            rows[5]);
}

// Names and purposes that look like tags must reach the cells with their angle brackets replaced,
// while the report's own tags around them stay intact.
TEST_F(ReportBuilderTest, OutsideTextsCannotBecomeMarkup) {
  WriteCategories({{0, "<red>Gehalt", 0}});
  AddAccount("Giro<b>", "12345");
  AddBooking(Aug(1), 100, 0, 1, "<green>Firma", "<line>");
  CBerichtDaten def;
  def.vat = 0;
  Rows rows = Build(def);
  EXPECT_EQ("<group>Ausgewertete Bankkonten:", rows[0][0]);
  // The literal is split after \x8b because the following b is a hex digit and would be read as
  // part of the escape.
  EXPECT_EQ("<subgroup>    Giro\x8b" "b\x9b 12345", rows[1][0]);
  EXPECT_EQ("<group>\x8bred\x9bGehalt", rows[3][0]);

  def.display_mode = 2;
  rows = Build(def);
  EXPECT_EQ("\x8bgreen\x9b" "Firma", rows[4][1]);
  EXPECT_EQ("\x8bline\x9b", rows[4][2]);
}

// Each booking fits into 32 bits, but their sum of 4000000000 cents is above the signed limit of
// 2147483647.
TEST_F(ReportBuilderTest, SumsPassThe32BitRange) {
  WriteCategories({{0, "Gehalt", 0}});
  AddBooking(Aug(1), 2000000000, 0);
  AddBooking(Aug(2), 2000000000, 0);
  CBerichtDaten def;
  def.vat = 0;
  def.expenses = 0;
  def.list_accounts = 0;
  const Rows rows = Build(def);
  EXPECT_EQ("<b>40000000.00 EUR", rows[3][1]);
}

}  // namespace
}  // namespace reports
