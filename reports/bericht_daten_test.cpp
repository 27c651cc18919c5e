/*
 * Checks how report definitions are loaded, saved and applied, mostly by writing settings keys as
 * raw text and comparing the fields, or the other way round. The expected dates hold only while
 * today is 15 August 2024. Since loading does not recompute the period, a definition keeps the
 * month it got at construction, and the filter tests rely on that by booking in August 2024.
 * BookingKind is tested apart from the settings, on a category table filled in memory.
 */
#include "reports/bericht_daten.h"

#include <gtest/gtest.h>

#include "app/user_global_daten.h"
#include "reports/report_test_support.h"
#include "store/datum.h"

namespace reports {
namespace {

class BerichtDatenTest : public ReportFolder {
 protected:
  app::CUserGlobalDaten settings_;
};

TEST_F(BerichtDatenTest, FreshUserHasDefaultNamesAndOptions) {
  const char* kNames[kReportTypes] = {"Umsatzbericht",      "Einnahmen",          "Ausgaben",
                                      "Eigener Bericht 1",  "Eigener Bericht 2",  "Eigener Bericht 3",
                                      "Eigener Bericht 4",  "Eigener Bericht 5",  "Eigener Bericht 6",
                                      "Eigener Bericht 7",  "Eigener Bericht 8",  "Eigener Bericht 9",
                                      "Eigener Bericht 10"};
  for (int type = 0; type < kReportTypes; ++type) {
    SCOPED_TRACE(type);
    CBerichtDaten def;
    EXPECT_EQ(1, LoadBerichtDaten(settings_, type, def));
    EXPECT_EQ(kNames[type], def.name);
    EXPECT_EQ(kNames[type], GetBerichtName(settings_, type));
    EXPECT_EQ(1, def.all_accounts);
    EXPECT_EQ(0, def.category_mode);
    EXPECT_EQ(type < 3 ? 1 : 0, def.predefined);
    // ASSERT stops at the first wrong flag instead of reporting up to 301 of them.
    for (int32_t flag : def.category_flags) ASSERT_EQ(1, flag);
    // The current month, never the stored period kind.
    EXPECT_EQ(store::CDatum(1, 8, 2024), def.period.from);
  }
}

TEST_F(BerichtDatenTest, DefaultsAreSavedWithTheTypesOptions) {
  struct Case {
    int type;
    const char* option;
  };
  // The text runs income, expenses, transfers, VAT, display mode, period kind, days, list
  // accounts. For type 1, "1,0,0,1,2,1,30,1" thus means income only, single transactions, current
  // month and 30 days.
  const Case kCases[] = {{0, "1,1,0,1,0,1,30,1"}, {1, "1,0,0,1,2,1,30,1"}, {2, "0,1,0,1,2,1,30,1"},
                         {3, "1,1,0,0,0,1,30,0"}, {12, "1,1,0,0,0,1,30,0"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.type);
    CBerichtDaten def;
    LoadBerichtDaten(settings_, c.type, def);
    ASSERT_TRUE(SaveBerichtDaten(settings_, c.type, def));
    EXPECT_EQ(c.option, settings_.GetString("BerichtOption" + std::to_string(c.type), "?"));
    // The fallback "?" would show a key that was not written; an empty result proves that the
    // empty text for all accounts was stored.
    EXPECT_EQ("", settings_.GetString("BerichtKonten" + std::to_string(c.type), "?"));
    EXPECT_EQ("0", settings_.GetString("BerichtGruppenTyp" + std::to_string(c.type), "?"));
  }
}

TEST_F(BerichtDatenTest, CategoryFlagsArePackedIn38Bytes) {
  CBerichtDaten def;
  def.category_flags[0] = 0;
  def.category_flags[9] = 0;
  ASSERT_TRUE(SaveBerichtDaten(settings_, 4, def));
  // Each byte holds eight flags, lowest bit first. Clearing flag 0 turns byte 0 into 255 - 1 =
  // 254, and clearing flag 9, bit 1 of byte 1, gives 255 - 2 = 253. The 35 full bytes follow, and
  // the last holds only flags 296-300, five bits or 31. That makes 2 + 35 + 1 = 38 bytes for 301
  // flags.
  std::string expected = "254,253";
  for (int i = 0; i < 35; ++i) expected += ",255";
  expected += ",31";
  EXPECT_EQ(expected, settings_.GetString("BerichtGruppen4", ""));

  CBerichtDaten back;
  LoadBerichtDaten(settings_, 4, back);
  EXPECT_EQ(def.category_flags, back.category_flags);
}

TEST_F(BerichtDatenTest, BadStoredTextsReadAsTheirRules) {
  // The empty piece is dropped, leaving two values: "x" reads as 0 for income, and 5 becomes 1 for
  // expenses.
  ASSERT_TRUE(settings_.WriteString("BerichtOption5", "x,,5"));
  ASSERT_TRUE(settings_.WriteString("BerichtGruppen5", "0,0"));
  std::string slots;
  // Writes 101 to 135, five more than there are slots, with a trailing comma whose empty piece
  // must not count.
  for (int i = 1; i <= 35; ++i) slots += std::to_string(100 + i) + ",";
  ASSERT_TRUE(settings_.WriteString("BerichtKonten5", slots));
  ASSERT_TRUE(settings_.WriteString("BerichtName5", "Mein <b>Bericht"));

  CBerichtDaten def;
  // A value no default has, to show that loading resets the display mode although the stored text
  // ends before its position.
  def.display_mode = 7;
  LoadBerichtDaten(settings_, 5, def);
  EXPECT_EQ(0, def.income);
  EXPECT_EQ(1, def.expenses);
  // The rest keeps the type's defaults.
  EXPECT_EQ(0, def.transfers);
  EXPECT_EQ(0, def.vat);
  EXPECT_EQ(0, def.display_mode);
  EXPECT_EQ(PeriodKind::kCurrentMonth, def.period_kind);
  // Only 30 account pieces count.
  EXPECT_EQ(0, def.all_accounts);
  EXPECT_EQ(101, def.accounts[0]);
  EXPECT_EQ(130, def.accounts[29]);
  // Two bytes given: flags 0-15 cleared, the missing bytes select.
  EXPECT_EQ(0, def.category_flags[15]);
  EXPECT_EQ(1, def.category_flags[16]);
  EXPECT_EQ(1, def.category_flags[300]);
  EXPECT_EQ("Mein <b>Bericht", def.name);
}

TEST_F(BerichtDatenTest, MatchesByPeriodAccountsCategoryModeAndKind) {
  // The categories must be written before def is built, because its constructor reads the table
  // and keeps its own copy.
  WriteCategories({{0, "Gehalt", 0}, {1, "Miete", 1, -1, 1900}, {2, "Umbuchung", 2}});
  CBerichtDaten def;
  auto booking = [](int day, int32_t cents, int32_t group, int32_t account) {
    app::CUmsatz t;
    t.SetDate(store::CDatum(day, 8, 2024));
    t.SetAmount(cents);
    t.SetGroup(group);
    t.SetNummer(account);
    return t;
  };
  EXPECT_TRUE(def.Matches(booking(3, 100, 0, 1)));
  EXPECT_FALSE(def.Matches(booking(3, 100, 2, 1)));  // transfers off
  // The category's type decides, not the sign; without category the sign.
  def.expenses = 0;
  EXPECT_FALSE(def.Matches(booking(3, 100, 1, 1)));
  EXPECT_TRUE(def.Matches(booking(3, 100, -1, 1)));
  EXPECT_FALSE(def.Matches(booking(3, -100, -1, 1)));
  def.expenses = 1;
  // Before the period.
  EXPECT_FALSE(def.Matches(app::CUmsatz()));

  // Mode 1 lets only categories with the VAT flag through: category 1 has it here, category 0 does
  // not.
  def.category_mode = 1;
  EXPECT_TRUE(def.Matches(booking(3, -100, 1, 1)));
  EXPECT_FALSE(def.Matches(booking(3, 100, 0, 1)));
  def.category_mode = 2;
  // Only the slot for "no category" is cleared, so category 0 still passes in the same mode.
  def.category_flags[kNoCategory] = 0;
  EXPECT_FALSE(def.Matches(booking(3, 100, -1, 1)));
  EXPECT_TRUE(def.Matches(booking(3, 100, 0, 1)));
  def.category_mode = 0;

  // Thirty zeros stored: all accounts off and no slot set, so nothing matches.
  std::string zeros = "0";
  for (int i = 1; i < 30; ++i) zeros += ",0";
  ASSERT_TRUE(settings_.WriteString("BerichtKonten6", zeros));
  // Reuses def for another type: loading restores its income and expense switches but keeps the
  // August period, so the account slots alone decide the next two checks.
  LoadBerichtDaten(settings_, 6, def);
  EXPECT_EQ(0, def.all_accounts);
  EXPECT_FALSE(def.Matches(booking(3, 100, 0, 1)));
  // One matching slot is enough, and its position does not matter.
  def.accounts[3] = 7;
  EXPECT_TRUE(def.Matches(booking(3, 100, 0, 7)));
}

TEST(BookingKind, CategoryTypeOrSign) {
  app::CGruppenTabelle groups(std::string("gruppen.txt"));
  using app::GroupType;
  groups.SetType(0, GroupType::kIncome);
  groups.SetType(1, GroupType::kExpense);
  groups.SetType(2, GroupType::kTransfer);
  // Slot 299 is the last valid one. The cases with 300 and 100000 lie past it and must fall back
  // to the sign without reading the table.
  groups.SetType(299, GroupType::kExpense);
  struct Case {
    const char* name;
    int32_t group, amount;
    bool transfers_by_sign;
    GroupType kind;
  };
  // Amounts are often given the sign opposite to the category's type, so a result taken from the
  // wrong source shows. Zero counts as income wherever the sign decides.
  const Case cases[] = {
      {"income category, negative", 0, -100, false, GroupType::kIncome},
      {"expense category, positive", 1, 100, false, GroupType::kExpense},
      {"last slot", 299, 100, false, GroupType::kExpense},
      {"transfer", 2, -100, false, GroupType::kTransfer},
      {"transfer by sign, negative", 2, -100, true, GroupType::kExpense},
      {"transfer by sign, positive", 2, 100, true, GroupType::kIncome},
      {"transfer by sign, zero", 2, 0, true, GroupType::kIncome},
      {"expense category, by sign asked", 1, 100, true, GroupType::kExpense},
      {"no category, negative", -1, -1, false, GroupType::kExpense},
      {"no category, zero", -1, 0, false, GroupType::kIncome},
      {"number past the slots", 300, -5, false, GroupType::kExpense},
      {"number far past the slots", 100000, 5, false, GroupType::kIncome},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.kind, BookingKind(groups, c.group, c.amount, c.transfers_by_sign));
  }
}

TEST_F(BerichtDatenTest, PeriodKinds) {
  CBerichtDaten def;
  def.period_kind = PeriodKind::kLastDays;
  def.period_days = 10;
  // Setting the kind and days alone changes nothing; the period follows only with this call. Ten
  // days back from 15 August is 5 August.
  def.SetPeriod();
  EXPECT_EQ(store::CDatum(5, 8, 2024), def.period.from);
  EXPECT_EQ(1, def.period.open_end);
  // A date that neither kind would produce, so that an unwanted recalculation would be noticed
  // below.
  def.period.from = store::CDatum(1, 1, 2020);
  // The enum has a fixed underlying type, so a number without an enumerator is a valid value, as
  // it can also come from a stored key.
  def.period_kind = PeriodKind(2);  // no kind of its own
  def.SetPeriod();
  EXPECT_EQ(store::CDatum(1, 1, 2020), def.period.from);
}

}  // namespace
}  // namespace reports
