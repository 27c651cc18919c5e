/*
 * Checks the column layout, the row heights and the period steps against tables of cases, then
 * CUmsatzViewLogic against bookings put in through the fixture. Those tests add bookings, set the
 * query, fill model_ and compare cells or texts. The order matters: Query also sets the columns
 * back to 1, 2, 3 and 7, so a test that wants others calls Layout after it, and cells keep the
 * columns of the last fill until the next one. Amounts are given in cents, and the expected texts
 * are in a single-byte encoding in which \xE4 is the umlaut a.
 */
#include "transactions/umsatz_view_logic.h"

#include <gtest/gtest.h>

#include "app/user_global_daten.h"
#include "lists/list_markup.h"
#include "transactions/umsatz_fixture.h"
#include "transactions/umsatz_period.h"

namespace transactions {
namespace {

using transactions_test::Booking;
using transactions_test::UmsatzFixture;

// The braces set every flag to 0 first, so the order of the listed columns has no effect: {3, 1,
// 7} and {1, 3, 7} give the same array.
std::array<int32_t, app::kListColumns> Flags(std::initializer_list<int> on) {
  std::array<int32_t, app::kListColumns> f{};
  for (int j : on) f[size_t(j)] = 1;
  return f;
}

TEST(UmsatzColumns, LayoutFollowsTheFlagsAndTheMode) {
  struct Case {
    const char* name;
    std::array<int32_t, app::kListColumns> flags;
    int32_t mode;
    std::vector<int> visible;
    int sort, stretch, amount;
  };
  // The last three numbers are positions in visible, not column numbers. The sort follows column
  // 1: position 1 in {0, 1, 6}, and 0 where the column is hidden. The amount is column 7: position
  // 2 in {1, 3, 7}, and -1 where it is hidden. A statement with no flag set falls back to columns
  // 1, 3 and 7, while a search shows its column 8 alone.
  const Case cases[] = {
      {"defaults", Flags({1, 2, 3, 7}), kModeStatement, {1, 2, 3, 7}, 0, 2, 3},
      {"none shown", Flags({}), kModeStatement, {1, 3, 7}, 0, 1, 2},
      {"search adds own account", Flags({1, 2, 3, 7}), kModeSearch, {1, 2, 3, 7, 8}, 0, 2, 3},
      {"search alone shows only it", Flags({}), kModeSearch, {8}, 0, 0, -1},
      {"date hidden", Flags({0, 2, 5, 7}), kModeStatement, {0, 2, 5, 7}, 0, 1, 3},
      {"code first", Flags({0, 1, 6}), kModeStatement, {0, 1, 6}, 1, 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ColumnLayout l = LayoutColumns(c.flags, c.mode);
    EXPECT_EQ(c.visible, l.visible);
    EXPECT_EQ(c.sort, l.sort_column);
    EXPECT_EQ(c.stretch, l.stretch_column);
    EXPECT_EQ(c.amount, l.amount_position);
  }
}

TEST(UmsatzColumns, RowHeights) {
  // From two lines on, the height is the lines times the line height plus 8: 2 * 14 + 8 = 36. A
  // single line is a bare 14. The second argument gives a line height of its size without the sign
  // plus 2, so -13 makes 15 and 16 makes 18; 0 stands for 14.
  EXPECT_EQ(36, RowHeight(2, 0));
  EXPECT_EQ(50, RowHeight(3, 0));
  EXPECT_EQ(64, RowHeight(4, 0));
  EXPECT_EQ(14, RowHeight(1, 0));
  EXPECT_EQ(2 * 15 + 8, RowHeight(2, -13));
  EXPECT_EQ(3 * 18 + 8, RowHeight(3, 16));
}

TEST(UmsatzPeriod, StepsByMonthsOrWholeYears) {
  platform::ScopedFixedClock clock(2024, 8, 15);
  struct Case {
    store::CDatum from, to;
    int delta;
    store::CDatum want_from, want_to;
    int32_t open;
  };
  using D = store::CDatum;
  // A positive delta goes back in time, a negative one forward. A range that is no whole year
  // steps from the month of its start: 16 July to 15 August gives June for 1 and August for -1. A
  // range of a whole year steps by years. The February case needs the 29th, as 2024 is a leap
  // year. Only delta 0 leaves the range as it is, with its end on the fixed clock's day and
  // open_end 1.
  const Case cases[] = {
      {D(16, 7, 2024), D(15, 8, 2024), 1, D(1, 6, 2024), D(30, 6, 2024), 0},
      {D(16, 7, 2024), D(15, 8, 2024), -1, D(1, 8, 2024), D(31, 8, 2024), 0},
      {D(1, 1, 2023), D(31, 12, 2023), 1, D(1, 1, 2022), D(31, 12, 2022), 0},
      {D(1, 1, 2023), D(31, 12, 2023), -1, D(1, 1, 2024), D(31, 12, 2024), 0},
      {D(1, 1, 2024), D(31, 1, 2024), 1, D(1, 12, 2023), D(31, 12, 2023), 0},
      {D(1, 2, 2024), D(29, 2, 2024), -1, D(1, 3, 2024), D(31, 3, 2024), 0},
      {D(16, 7, 2024), D(15, 8, 2024), 0, D(16, 7, 2024), D(15, 8, 2024), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from.Format() + " " + std::to_string(c.delta));
    app::CZeitraum p;
    p.from = c.from;
    p.SetEnd(c.to);
    StepPeriod(p, c.delta);
    EXPECT_EQ(c.want_from.Format(), p.from.Format());
    EXPECT_EQ(c.want_to.Format(), p.to.Format());
    EXPECT_EQ(c.open, p.open_end);
  }
}

TEST(UmsatzPeriod, StartsFromTheSettings) {
  platform::ScopedFixedClock clock(2024, 8, 15);
  // 30 days back from the fixed 15 August is 16 July. With a first argument of 0 the period starts
  // on the first of the month, and so it does for 0 days.
  app::CZeitraum days = StartPeriod(1, 30);
  EXPECT_EQ("16.07.2024", days.from.Format());
  EXPECT_EQ(1, days.open_end);
  app::CZeitraum month = StartPeriod(0, 30);
  EXPECT_EQ("01.08.2024", month.from.Format());
  EXPECT_EQ("15.08.2024", month.to.Format());
  EXPECT_EQ("01.08.2024", StartPeriod(1, 0).from.Format());
}

class UmsatzLogicTest : public UmsatzFixture {
 protected:
  void SetUp() override {
    logic_.groups().Clear();
    logic_.groups().SetName(4, "Miete");
    logic_.groups().SetSymbol(4, 7);
    ASSERT_TRUE(logic_.LoadAccounts());
    logic_.SetLayout(LayoutColumns(Flags({1, 2, 3, 7}), kModeStatement));
  }
  static app::CZeitraum June() {
    app::CZeitraum p;
    p.from = store::CDatum(1, 6, 2024);
    p.SetEnd(store::CDatum(30, 6, 2024));
    return p;
  }
  // The period is June 2024 in both modes, so a search that finds a July booking shows that the
  // period plays no part there. Tests that need another month change it through query() before
  // they fill.
  void Query(int32_t mode, int32_t account, std::string text = {}, int32_t amount = 0) {
    ListQuery q;
    q.mode = mode;
    q.account = account;
    q.period = June();
    q.search_text = std::move(text);
    q.search_amount = amount;
    logic_.SetQuery(q);
    Layout(Flags({1, 2, 3, 7}), mode);
  }
  // Sets the columns of the logic and of the model together, as AddRow writes cells by their
  // position in the layout. Fill again afterwards, or the cells are still those of the old
  // columns.
  void Layout(const std::array<int32_t, app::kListColumns>& flags, int32_t mode = kModeStatement) {
    logic_.SetLayout(LayoutColumns(flags, mode));
    ApplyColumns(model_, logic_.layout());
  }
  std::vector<std::string> Column(int c) const {
    std::vector<std::string> v;
    for (int r = 0; r < model_.RowCount(); ++r) v.push_back(model_.GetCellText(r, c));
    return v;
  }
  CUmsatzViewLogic logic_;
  lists::ListModel model_;
};

TEST_F(UmsatzLogicTest, HeaderLines) {
  Query(kModeStatement, giro_);
  EXPECT_EQ("  <big><b>Girokonto 1234567890</b></big>       Kontoums\xE4tze   <link></u>Juni 2024</link><line>",
            logic_.HeaderText(0));
  EXPECT_EQ("  <big><b>Girokonto 1234567890</big>       Kontoums\xE4tze   <link>Juni 2024</link>",
            logic_.HeaderText(3));
  EXPECT_EQ("<b>Aktueller Saldo:    1234.56 EUR", logic_.BalanceText());
  EXPECT_EQ("Kontoums\xE4tze 1234567890 Testbank Berlin   Juni 2024", logic_.ExportTitle());
  // Nothing has been filled in this test, so listed_account_ still says that there are no rows and
  // BalanceText has no account to fall back on.
  Query(kModeStatement, -1);
  EXPECT_EQ("Ums\xE4tze\nKein Konto gew\xE4hlt", logic_.HeaderText(0));
  EXPECT_EQ("Ums\xE4tze\nKein Konto gew\xE4hlt", logic_.ExportTitle());
  EXPECT_EQ("", logic_.BalanceText());  // no account, no rows: no balance at all

  struct Case {
    std::string text;
    int32_t amount;
    std::string header;
  };
  const std::string link = "   <link>Neue Suche...</link>";
  // The literal with \x8b is split before the "b" because a hex escape takes in every hex digit
  // that follows. These two bytes are the single angle quotes the escape puts in place of "<" and
  // ">".
  const Case searches[] = {
      {"Miete", 1250, "<big>Suche nach <b>Miete</b> und <b>12.50 EUR</b></big>" + link},
      {"Miete", -1250, "<big>Suche nach <b>Miete</b> und <b>-12.50 EUR</b></big>" + link},
      {"", 1250, "<big>Suche nach <b>12.50 EUR</b></big>" + link},
      {"<b>x</b>", 0, "<big>Suche nach <b>\x8b" "b\x9bx\x8b/b\x9b</b></big>" + link},
      {"", -1250, "<big>Suchergebnis</big>" + link},
      {"", 0, "<big>Suchergebnis</big>" + link},
  };
  for (const Case& c : searches) {
    SCOPED_TRACE(c.text + std::to_string(c.amount));
    Query(kModeSearch, giro_, c.text, c.amount);
    EXPECT_EQ(c.header, logic_.HeaderText(0));
  }
  // The last query was a search with the giro account as current one; the export title names that
  // account although a search covers all of them.
  EXPECT_EQ("Suchergebnis 1234567890 Testbank Berlin", logic_.ExportTitle());
}

// The footer's balance is the account the rows are of: the statement's
// account even for an empty month, for search results and for a statement
// without an account the one account every row belongs to, and nothing when
// the rows are of several accounts or there are none. Never a 0.00 that no
// account holds.
TEST_F(UmsatzLogicTest, TheBalanceIsThatOfTheOneAccountTheRowsBelongTo) {
  using D = store::CDatum;
  AddBookings({
      {giro_, D(1, 6, 2024), -75000, "Vermieter GmbH", "Miete Juni"},
      {giro_, D(15, 6, 2024), 10000, "Arbeitgeber", "Lohn"},
      {savings_, D(10, 6, 2024), 1250, "Bank", "Zinsen"},
      {savings_, D(10, 7, 2024), 1250, "Bank", "Zinsen Juli"},
  });
  const std::string giro = "<b>Aktueller Saldo:    1234.56 EUR";
  const std::string savings = "<b>Aktueller Saldo:    -5.00 EUR";
  struct Case {
    const char* name;
    int32_t mode;
    bool account_is_giro;  // else no current account
    std::string text;
    int32_t amount;
    int rows;
    std::string balance;
  };
  // "Zinsen" finds 2 rows because the July booking counts in a search. The letter "n" occurs in
  // all four bookings and so brings both accounts together. The statement without an account lists
  // the three June bookings, of two accounts, and therefore shows no balance.
  const Case cases[] = {
      {"search, one account", kModeSearch, true, "Zinsen", 0, 2, savings},
      {"search, other account", kModeSearch, true, "Lohn", 0, 1, giro},
      {"search by amount, one account", kModeSearch, true, "", 1250, 2, savings},
      {"search, two accounts", kModeSearch, true, "n", 0, 4, ""},
      {"search, nothing found", kModeSearch, true, "Urlaub", 0, 0, ""},
      {"statement", kModeStatement, true, "", 0, 2, giro},
      {"statement without account, two accounts", kModeStatement, false, "", 0, 3, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Query(c.mode, c.account_is_giro ? giro_ : -1, c.text, c.amount);
    EXPECT_EQ(c.rows, logic_.FillList(model_));
    EXPECT_EQ(c.balance, logic_.BalanceText());
  }
  // A month without bookings still shows the statement's account.
  Query(kModeStatement, giro_);
  // No booking lies in January 2023, so the rows cannot tell the account; the balance has to come
  // from the query's own one.
  logic_.query().period.from = D(1, 1, 2023);
  logic_.query().period.SetEnd(D(31, 1, 2023));
  EXPECT_EQ(0, logic_.FillList(model_));
  EXPECT_EQ(giro, logic_.BalanceText());
  // Without an account, a month whose rows are all of one account shows it.
  Query(kModeStatement, -1);
  logic_.query().period.from = D(1, 7, 2024);
  logic_.query().period.SetEnd(D(31, 7, 2024));
  EXPECT_EQ(1, logic_.FillList(model_));
  EXPECT_EQ(savings, logic_.BalanceText());
}

TEST_F(UmsatzLogicTest, TheStatementListsTheAccountsBookingsInThePeriod) {
  using D = store::CDatum;
  // The statement should keep only the first two: the others belong to the savings account, have
  // no date, are deleted or lie in July.
  std::vector<int32_t> slots = AddBookings({
      {giro_, D(1, 6, 2024), -75000, "Vermieter GmbH", "Miete; Juni", 4, true},
      {giro_, D(15, 6, 2024), 10000, "Arbeitgeber", "Lohn"},
      {savings_, D(10, 6, 2024), -1250, "Bank", "Gebuehr"},
      {giro_, D(), 1250, "Ohne", "Datum"},
      {giro_, D(20, 6, 2024), -1250, "Weg", "geloescht", -1, false, true},
      {giro_, D(1, 7, 2024), 1250, "Juli", "danach"},
  });
  Query(kModeStatement, giro_);
  EXPECT_EQ(2, logic_.FillList(model_));
  // Newest first.
  EXPECT_EQ((std::vector<std::string>{"15.06.2024", "<b>01.06.2024"}), Column(0));
  // Row 1 is the older booking, in group 4, whose symbol SetUp made 7. The other one has no group
  // and gets -1.
  EXPECT_EQ(slots[0], model_.GetItemData(1));
  EXPECT_EQ(7, model_.GetCellImage(1, 0));
  EXPECT_EQ(-1, model_.GetCellImage(0, 0));
  EXPECT_EQ("Miete", model_.GetCellText(1, 1));
  EXPECT_EQ("<red>-750.00 EUR", model_.GetCellText(1, 3));
  EXPECT_EQ("1 neuer Umsatz (-750.00 EUR)", logic_.StatusText(model_));

  Query(kModeStatement, -1);
  EXPECT_EQ(3, logic_.FillList(model_));

  // The search goes by the size of the amount: -1250 also finds the two bookings of 1250. It finds
  // the one without a date as well, but not the deleted one. The slots are sorted first, so that
  // the check does not depend on the order of the rows.
  Query(kModeSearch, -1, "", -1250);
  EXPECT_EQ(3, logic_.FillList(model_));
  std::vector<int32_t> found;
  for (int r = 0; r < model_.RowCount(); ++r) found.push_back(model_.GetItemData(r));
  std::sort(found.begin(), found.end());
  EXPECT_EQ((std::vector<int32_t>{slots[2], slots[3], slots[5]}), found);
  // Position 4 is the column for the own account, which the search mode adds behind the four
  // chosen ones.
  EXPECT_EQ("Sparbuch 9876543210", model_.GetCellText(model_.FindRowByData(slots[2]), 4));
}

TEST_F(UmsatzLogicTest, BankTextsCannotActAsMarkup) {
  using D = store::CDatum;
  AddBookings({
      {giro_, D(2, 6, 2024), -100, "<b>X", "<red>Y"},
      {giro_, D(3, 6, 2024), -100, "<group>Z", "<line>"},
  });
  Query(kModeStatement, giro_);
  Layout(Flags({3, 1, 7}));
  ASSERT_EQ(2, logic_.FillList(model_));
  // Partner and purpose share a cell, with a line break between them. The booking of 3 June is the
  // newer one and so stands in row 0.
  EXPECT_EQ("\x8bgroup\x9bZ\n\x8bline\x9b", model_.GetCellText(0, 1));
  EXPECT_EQ("\x8b" "b\x9bX\n\x8bred\x9bY", model_.GetCellText(1, 1));
  EXPECT_EQ("Keine neuen Ums\xE4tze", logic_.StatusText(model_));
  // The export gets the brackets back from stored(), not from the cell, which holds the replaced
  // characters.
  EXPECT_EQ("<b>X\n<red>Y", ExportCellText(model_, logic_.stored(), 1, 1));
}

TEST_F(UmsatzLogicTest, StatusTexts) {
  using D = store::CDatum;
  AddBookings({
      {giro_, D(1, 6, 2024), -75000, "A", "a", -1, true},
      {giro_, D(2, 6, 2024), 10000, "B", "b", -1, true},
      {giro_, D(3, 6, 2024), 99, "C", "c"},
  });
  Query(kModeStatement, giro_);
  logic_.FillList(model_);
  EXPECT_EQ("2 neue Ums\xE4tze (-650.00 EUR)", logic_.StatusText(model_));
  // Slots 0 and 1 are the two new bookings. With one of them selected the text still reports the
  // new ones; the second turns it into the selection, with the same sum of -75000 + 10000 cents.
  model_.SetRowSelected(model_.FindRowByData(0), true);
  EXPECT_EQ("2 neue Ums\xE4tze (-650.00 EUR)", logic_.StatusText(model_));
  model_.SetRowSelected(model_.FindRowByData(1), true);
  EXPECT_EQ("2 Ums\xE4tze gew\xE4hlt (-650.00 EUR)", logic_.StatusText(model_));

  // Without column 7 there is no amount to add up, so both kinds of text come without a sum. The
  // new fill also drops the selection made above.
  Layout(Flags({1, 3}));
  logic_.FillList(model_);
  EXPECT_EQ("2 neue Ums\xE4tze", logic_.StatusText(model_));
  model_.SetRowSelected(0, true);
  model_.SetRowSelected(2, true);
  EXPECT_EQ("2 Ums\xE4tze gew\xE4hlt", logic_.StatusText(model_));
}

// One new transaction is named as one, whether the list shows it or the
// period leaves it out; the count is that of both together.
TEST_F(UmsatzLogicTest, OneNewTransactionIsNamedAsOne) {
  using D = store::CDatum;
  struct Step {
    Booking added;
    const char* with_amount;
    const char* without_amount;
  };
  // The bookings add up from step to step: the third one has the new July booking of 1250 and the
  // new June one of -75000, together -73750 cents. Of these two only July's lies outside the
  // period.
  const Step steps[] = {
      {{giro_, D(20, 6, 2024), 99, "Alt", "a"}, "Keine neuen Ums\xE4tze", "Keine neuen Ums\xE4tze"},
      {{giro_, D(1, 7, 2024), 1250, "Juli", "danach", -1, true},
       "1 neuer Umsatz (12.50 EUR), davon 1 au\xDF" "erhalb des Zeitraums",
       "1 neuer Umsatz, davon 1 au\xDF" "erhalb des Zeitraums"},
      {{giro_, D(1, 6, 2024), -75000, "Vermieter", "Miete", -1, true},
       "2 neue Ums\xE4tze (-737.50 EUR), davon 1 au\xDF" "erhalb des Zeitraums",
       "2 neue Ums\xE4tze, davon 1 au\xDF" "erhalb des Zeitraums"},
  };
  std::vector<int32_t> slots;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.with_amount);
    slots.push_back(AddBookings({step.added})[0]);
    Query(kModeStatement, giro_);
    logic_.FillList(model_);
    EXPECT_EQ(step.with_amount, logic_.StatusText(model_));
    Layout(Flags({1, 3}));
    logic_.FillList(model_);
    EXPECT_EQ(step.without_amount, logic_.StatusText(model_));
  }
  // The one new booking within the period, the other one gone.
  app::CUmsatz july;
  // slots[1] is the July booking. Without its flag it drops out of both the count and the sum, and
  // the addition about the period goes with it.
  ASSERT_TRUE(july.Read(slots[1]));
  july.SetFlag(app::kUmsatzFlagNew, false);
  ASSERT_TRUE(july.Write());
  Query(kModeStatement, giro_);
  logic_.FillList(model_);
  EXPECT_EQ("1 neuer Umsatz (-750.00 EUR)", logic_.StatusText(model_));
}

}  // namespace
}  // namespace transactions
