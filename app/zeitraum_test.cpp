/*
 * Checks periods and the month menu against a fixed program clock, since the open end, the default
 * period and the menu all depend on today. Each clock object holds its date for its own scope, so
 * it has to be created before the period or menu under test. Tables of cases cover month lengths,
 * leap years and year boundaries.
 */
#include "app/zeitraum.h"

#include <gtest/gtest.h>

#include "platform/clock.h"

namespace app {
namespace {

using store::CDatum;

TEST(Zeitraum, NewPeriodIsTheLastThirtyDaysOpenEnded) {
  platform::ScopedFixedClock clock(2010, 3, 15);
  CZeitraum z;
  // 15 days back from 15 March is 28 February, and 15 more give 13 February.
  EXPECT_TRUE(z.from == CDatum(13, 2, 2010));
  EXPECT_TRUE(z.to == CDatum(15, 3, 2010));
  EXPECT_EQ(1, z.open_end);
  EXPECT_TRUE(z.Contains(CDatum(20, 3, 2010)));  // after the end, but open
  EXPECT_TRUE(z.Contains(CDatum(13, 2, 2010)));
  EXPECT_FALSE(z.Contains(CDatum(12, 2, 2010)));
  EXPECT_FALSE(z.Contains(CDatum()));
}

TEST(Zeitraum, SetEndDecidesTheOpenEnd) {
  platform::ScopedFixedClock clock(2010, 3, 15);
  CZeitraum z;
  z.from = CDatum(1, 3, 2010);
  // The end lies after today but is not today, so the period is closed and 1 April falls outside.
  z.SetEnd(CDatum(31, 3, 2010));  // the month menu's current month: not today
  EXPECT_EQ(0, z.open_end);
  EXPECT_TRUE(z.Contains(CDatum(31, 3, 2010)));
  EXPECT_FALSE(z.Contains(CDatum(1, 4, 2010)));
  z.SetEnd(CDatum(15, 3, 2010));
  EXPECT_EQ(1, z.open_end);
  z.SetEnd(CDatum());
  EXPECT_EQ(0, z.open_end);
  // 5 March is not before the from-date, so the refusal comes from the end: with the flag at 0, a
  // date counts as later than an empty end.
  EXPECT_FALSE(z.Contains(CDatum(5, 3, 2010)));  // an empty end accepts nothing
}

// The month name needs the first and the last day of the same month in the same year. January 2010
// to January 2011 matches in days and month but not in year, so both dates are written out. An
// empty end formats as nothing after the dash.
TEST(Zeitraum, Texts) {
  platform::ScopedFixedClock clock(2010, 3, 15);
  struct Case {
    CDatum from, to;
    const char* text;
  };
  const Case cases[] = {
      {CDatum(1, 2, 2010), CDatum(28, 2, 2010), "Februar 2010"},
      {CDatum(1, 2, 2012), CDatum(29, 2, 2012), "Februar 2012"},
      {CDatum(1, 2, 2010), CDatum(27, 2, 2010), "01.02.2010 - 27.02.2010"},
      {CDatum(1, 12, 2009), CDatum(31, 12, 2009), "Dezember 2009"},
      {CDatum(1, 1, 2010), CDatum(31, 1, 2011), "01.01.2010 - 31.01.2011"},
      {CDatum(2, 1, 2010), CDatum(31, 1, 2010), "02.01.2010 - 31.01.2010"},
      {CDatum(1, 1, 2010), CDatum(), "01.01.2010 - "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CZeitraum z;
    z.from = c.from;
    z.SetEnd(c.to);
    EXPECT_EQ(c.text, z.GetText());
  }
}

// Going back from 31 March to February must land in February and not spill over into March. The
// end goes through SetEnd, so the period is open only when the month's last day is today, as in
// the second case.
TEST(Zeitraum, MonthStepping) {
  struct Case {
    int today_day, today_month, today_year, back;
    CDatum from, to;
    int open_end;
  };
  const Case cases[] = {
      {15, 3, 2010, 0, CDatum(1, 3, 2010), CDatum(31, 3, 2010), 0},
      {31, 3, 2010, 0, CDatum(1, 3, 2010), CDatum(31, 3, 2010), 1},  // today is the last day
      {31, 3, 2010, 1, CDatum(1, 2, 2010), CDatum(28, 2, 2010), 0},  // the day clamps on the way
      {10, 1, 2010, 11, CDatum(1, 2, 2009), CDatum(28, 2, 2009), 0},
      {10, 1, 2012, 11, CDatum(1, 2, 2011), CDatum(28, 2, 2011), 0},
      {31, 5, 2012, 3, CDatum(1, 2, 2012), CDatum(29, 2, 2012), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.today_day) + "." + std::to_string(c.today_month) + " back " +
                 std::to_string(c.back));
    // The clock takes year, month, day, while CDatum takes day, month, year.
    platform::ScopedFixedClock clock(c.today_year, c.today_month, c.today_day);
    CZeitraum z;
    z.SetMonthBack(c.back);
    // Comparing the German texts makes a failure print readable dates.
    EXPECT_EQ(c.from.FormatGerman(), z.from.FormatGerman());
    EXPECT_EQ(c.to.FormatGerman(), z.to.FormatGerman());
    EXPECT_EQ(c.open_end, z.open_end);
  }
}

TEST(Zeitraum, MonthMenuInJanuary) {
  platform::ScopedFixedClock clock(2010, 1, 20);
  const std::vector<MonthMenuItem> menu = BuildMonthMenu();
  ASSERT_EQ(12u, menu.size());
  EXPECT_EQ("Februar 2009", menu[0].text);
  EXPECT_EQ(32892, menu[0].command);
  EXPECT_EQ(11, menu[0].months_back);
  EXPECT_EQ("Dezember 2009", menu[10].text);
  EXPECT_EQ("Januar 2010", menu[11].text);
  EXPECT_EQ(32905, menu[11].command);
  for (size_t i = 0; i < menu.size(); ++i) {
    SCOPED_TRACE(i);
    // With today in January, eleven entries belong to 2009 and only the last one to 2010, so the
    // year changes once, before index 11.
    EXPECT_EQ(i == 11, menu[i].separator_before);
    EXPECT_EQ(menu[i].months_back, MonthsBackOfCommand(menu[i].command));
  }
  EXPECT_EQ(32893, menu[1].command);
  EXPECT_EQ(32896, menu[2].command);
  // 32894 lies between the second and third month commands, 32893 and 32896, without being one
  // itself. Computing the offset from the distance between ids would accept it wrongly.
  EXPECT_EQ(-1, MonthsBackOfCommand(32894));
}

// In December all twelve months share one year. The first entry must not get a separator either,
// although no year came before it.
TEST(Zeitraum, MonthMenuInDecemberHasNoSeparator) {
  platform::ScopedFixedClock clock(2010, 12, 5);
  const std::vector<MonthMenuItem> menu = BuildMonthMenu();
  EXPECT_EQ("Januar 2010", menu[0].text);
  for (const MonthMenuItem& item : menu) EXPECT_FALSE(item.separator_before) << item.text;
}

TEST(Zeitraum, RunsBackwardsOnlyWithBothDatesAndFromAfterTo) {
  using D = store::CDatum;
  struct Case {
    D from;
    D to;
    bool backwards;
  };
  const Case cases[] = {
      {D(1, 12, 2026), D(31, 12, 2024), true},
      {D(1, 1, 2025), D(31, 12, 2024), true},   // one day
      {D(1, 3, 2024), D(29, 2, 2024), true},    // across a month's end
      {D(31, 12, 2024), D(31, 12, 2024), false},  // a single day
      {D(1, 12, 2024), D(31, 12, 2024), false},
      {D(31, 12, 2024), D(1, 1, 2025), false},  // across a year's end
      {D(), D(31, 12, 2024), false},
      {D(1, 12, 2026), D(), false},
      {D(), D(), false},
  };
  for (const Case& c : cases) {
    // The dates are part of the trace because a bare true or false would not tell which row
    // failed.
    SCOPED_TRACE(c.from.FormatGerman() + " - " + c.to.FormatGerman());
    EXPECT_EQ(c.backwards, RunsBackwards(c.from, c.to));
  }
}

}  // namespace
}  // namespace app
