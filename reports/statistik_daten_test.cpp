/*
 * Checks the category sums, month balances, monthly income and expenses and stored options of the
 * statistics against small sets of bookings. Each test starts from the fixture's four categories
 * and a period of 1 to 15 August 2024, adds bookings, sets the options directly or through the
 * settings, calculates, and compares whole results. The options stay in the one statistics object
 * between calculations, so later steps of a test build on the earlier ones until LoadOptions
 * resets them.
 */
#include "reports/statistik_daten.h"

#include <gtest/gtest.h>

#include "app/user_global_daten.h"
#include "reports/report_test_support.h"

namespace reports {
namespace {

class StatistikDatenTest : public ReportFolder {
 protected:
  void SetUp() override {
    // As the tests use them, the third value is the kind: 0 income, 1 expenses, 2 transfer. A
    // fourth value names the main category, so Miete belongs under slot 0.
    WriteCategories({{0, "Wohnung/Haus", 1}, {1, "Miete", 1, 0}, {2, "Gehalt", 0}, {3, "Sparen", 2}});
    stat_.period.from = store::CDatum(1, 8, 2024);
    stat_.period.SetEnd(store::CDatum(15, 8, 2024));
  }
  // slot -> sum of the used slots, by rank.
  std::vector<std::pair<int, int64_t>> Ranked() const {
    std::vector<std::pair<int, int64_t>> out;
    // GetSlotAt clamps ranks above 300, so a longer loop would report the last slot again. Unused
    // slots are skipped because every rank has a slot, used or not.
    for (int i = 0; i <= 300; ++i) {
      if (stat_.IsUsedAt(i)) out.emplace_back(stat_.GetSlotAt(i), stat_.GetSumAt(i));
    }
    return out;
  }
  using Ranks = std::vector<std::pair<int, int64_t>>;
  CStatistikDaten stat_;
};

TEST_F(StatistikDatenTest, GroupSumsBySideFilterAndTransfers) {
  const store::CDatum d(3, 8, 2024);
  AddBooking(d, -5000, 1);    // Miete
  AddBooking(d, 2000, 1);     // refund
  AddBooking(d, -1000, 0);    // the main category's own
  AddBooking(d, -300, -1);    // no category
  AddBooking(d, -700, 3);     // transfer
  AddBooking(d, -100, 1, 1, "", "", true);   // deleted: still counts
  AddBooking(store::CDatum(31, 7, 2024), -999, 1);  // before the period
  AddBooking(d, 250000, 2);   // income side only

  // Slot 0 gathers its sub-category: 5000 - 2000 + 100 + 1000 = 4100. Transfers are still off, so
  // the 700 is missing.
  stat_.income_side = 0;
  stat_.CalcGroupSums();
  EXPECT_EQ((Ranks{{0, 4100}, {300, 300}}), Ranked());

  // With a filter the sub-category stands alone: 5000 - 2000 + 100 = 3100, beside the main
  // category's own 1000. The booking without a category drops out.
  stat_.category_filter = 0;
  stat_.CalcGroupSums();
  EXPECT_EQ((Ranks{{1, 3100}, {0, 1000}}), Ranked());

  app::CUserGlobalDaten().WriteString("StatistikOption", "1,1");
  // Loading resets first, which returns the filter to -1 and the side to income, so the side has
  // to be set again. The second 1 turns transfers on, and slot 3 joins with 700.
  stat_.LoadOptions();
  stat_.period.from = store::CDatum(1, 8, 2024);
  stat_.income_side = 0;
  stat_.CalcGroupSums();
  EXPECT_EQ((Ranks{{0, 4100}, {3, 700}, {300, 300}}), Ranked());

  stat_.income_side = 1;
  stat_.CalcGroupSums();
  EXPECT_EQ((Ranks{{2, 250000}}), Ranked());
}

// Pins the order of ties: slot 2 changes places with slot 0, and the equal sums are then left
// alone, giving 2, 1, 0. A stable sort would give 2, 0, 1 and fail here.
TEST_F(StatistikDatenTest, EqualSumsRankAsTheExchangeLeavesThem) {
  WriteCategories({{0, "A", 1}, {1, "B", 1}, {2, "C", 1}});
  const store::CDatum d(3, 8, 2024);
  AddBooking(d, -100, 0);
  AddBooking(d, -100, 1);
  AddBooking(d, -200, 2);
  stat_.income_side = 0;
  stat_.CalcGroupSums();
  EXPECT_EQ((Ranks{{2, 200}, {1, 100}, {0, 100}}), Ranked());
}

TEST_F(StatistikDatenTest, MonthBalancesIndexDecember) {
  // The 100000 is the balance after all bookings, so earlier months follow by undoing later ones:
  // December 2023 is 100000 - 20000 = 80000, and November is 80000 + 5000 = 85000.
  AddAccount("Giro", "1", 100000);
  AddBooking(store::CDatum(10, 3, 2024), 20000, -1);
  AddBooking(store::CDatum(5, 12, 2023), -5000, -1);
  AddBooking(store::CDatum(1, 6, 2023), 30000, -1);
  std::array<int64_t, 12> values{};
  ASSERT_EQ(12, stat_.CalcMonthBalances(values, 2023));
  const std::array<int64_t, 12> last_year = {55000, 55000, 55000, 55000, 55000, 85000,
                                             85000, 85000, 85000, 85000, 85000, 80000};
  EXPECT_EQ(last_year, values);
  // The array still holds the 2023 values, so the four zeros at the end also show that months
  // after the current one are cleared.
  ASSERT_EQ(8, stat_.CalcMonthBalances(values, 2024));
  const std::array<int64_t, 12> this_year = {80000, 80000, 100000, 100000, 100000, 100000, 100000, 100000, 0, 0, 0, 0};
  EXPECT_EQ(this_year, values);
}

TEST_F(StatistikDatenTest, MonthIncomeAndExpenses) {
  AddBooking(store::CDatum(3, 1, 2023), 1000, 2);
  AddBooking(store::CDatum(4, 1, 2023), -400, 1);
  AddBooking(store::CDatum(4, 12, 2023), 300, 1);  // a refund lowers the expenses
  AddBooking(store::CDatum(4, 12, 2023), -50, 3);  // transfer, off
  // Same month, other year: December's income stays 0 only if the year is compared as well as the
  // month.
  AddBooking(store::CDatum(4, 12, 2022), 5000, 2);
  EXPECT_EQ(12, stat_.CalcMonthIncomeExpense(2023));
  EXPECT_EQ(1000, stat_.monthly_income[0]);
  EXPECT_EQ(400, stat_.monthly_expenses[0]);
  EXPECT_EQ(-300, stat_.monthly_expenses[11]);
  EXPECT_EQ(0, stat_.monthly_income[11]);
}

TEST_F(StatistikDatenTest, OptionsKeys) {
  app::CUserGlobalDaten settings;
  // A key with one value turns off "all accounts" while no account is chosen, so the booking below
  // must count nowhere, although its date and side fit.
  ASSERT_TRUE(settings.WriteString("StatistikOption", "0"));
  stat_.LoadOptions();
  EXPECT_EQ(0, stat_.all_accounts);
  AddAccount("Giro", "1", 100000);
  AddBooking(store::CDatum(3, 8, 2024), 1000, 2);
  std::array<int64_t, 12> values{};
  stat_.CalcMonthBalances(values, 2024);
  EXPECT_EQ(0, values[7]);
  stat_.CalcGroupSums();
  EXPECT_FALSE(stat_.IsUsedAt(0));

  stat_.accounts[0] = 4;
  stat_.include_transfers = 1;
  ASSERT_TRUE(stat_.SaveOptions());
  EXPECT_EQ("0,1", settings.GetString("StatistikOption", ""));
  EXPECT_EQ("4,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0",
            settings.GetString("StatistikKonten", ""));
  // A fresh object can get account 4 only from the stored keys. Account 1 stays unselected because
  // the 0 for "all accounts" was stored too.
  CStatistikDaten back;
  back.LoadOptions();
  EXPECT_EQ(4, back.accounts[0]);
  EXPECT_TRUE(back.IsAccountSelected(4));
  EXPECT_FALSE(back.IsAccountSelected(1));
}

}  // namespace
}  // namespace reports
