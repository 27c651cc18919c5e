/*
 * Checks the date type against tables of fixed inputs and results, and its day arithmetic by a
 * walk over each day from 1900 to 2100. Table loops open a SCOPED_TRACE so that a failure tells
 * which row it came from. Results that depend on today are computed under a ScopedFixedClock; the
 * other dates have four-digit years and need no clock. Since == compares clamped days, the tests
 * read the low byte of ToInt() where the stored day matters.
 */
#include "store/datum.h"

#include <gtest/gtest.h>

#include "platform/clock.h"

namespace store {
namespace {

// Goes through Set, so a day past the month's end is clamped and an invalid date gives the empty
// one, with no failure shown.
CDatum D(int day, int month, int year) { return CDatum(day, month, year); }

// The real calendar's weekday (0 Monday), to check this calendar where both agree.
int RealWeekday(int y, int m, int d) {
  // The weekday shift each month adds, modulo 7. 1.1.2010 counts with 2009: 2009 + 502 - 20 + 5 +
  // 0 + 1 = 2497, which leaves 5, a Friday counted from Sunday; the last line turns it into 4.
  static constexpr int kOffset[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  // January and February belong to the year before, so that a year's leap day counts from March
  // on.
  if (m < 3) y -= 1;
  const int sunday_based = (y + y / 4 - y / 100 + y / 400 + kOffset[m - 1] + d) % 7;
  // Adding 6 instead of subtracting 1 keeps Sunday's 0 from going negative; it becomes 6.
  return (sunday_based + 6) % 7;
}

TEST(Datum, SetClampsTheDayAndRejectsTheRest) {
  // Fixes the two-digit rows: with today in 2010 the limit is 2030, so 30 gives 2030 and 31 gives
  // 1931. The year 100 has three digits and stays.
  platform::ScopedFixedClock clock(2010, 7, 14);
  struct Case {
    int day, month, year;
    bool ok;
    int want_day, want_year;
  };
  constexpr Case kCases[] = {
      {31, 4, 2010, true, 30, 2010},  {29, 2, 2011, true, 28, 2011}, {29, 2, 2100, true, 29, 2100},
      {29, 2, 1900, true, 29, 1900},  {45, 1, 2010, true, 31, 2010}, {1, 1, 25, true, 1, 2025},
      {1, 1, 30, true, 1, 2030},      {1, 1, 31, true, 1, 1931},     {1, 1, 0, true, 1, 2000},
      {1, 1, 100, true, 1, 100},      {0, 1, 2010, false, 0, 0},     {1, 0, 2010, false, 0, 0},
      {1, 13, 2010, false, 0, 0},     {1, 1, 2101, false, 0, 0},     {1, 1, -1, false, 0, 0},
      {-5, 3, 2010, false, 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.day << "." << c.month << "." << c.year);
    // Starts from a valid date, so the refused rows can show that a failed Set leaves it
    // unchanged.
    CDatum date = D(3, 3, 2003);
    EXPECT_EQ(c.ok, date.Set(c.day, c.month, c.year));
    if (c.ok) {
      EXPECT_EQ(c.want_day, date.GetDay());
      EXPECT_EQ(c.month, date.GetMonth());
      EXPECT_EQ(c.want_year, date.GetYear());
    } else {
      EXPECT_EQ(D(3, 3, 2003), date);
    }
  }
}

TEST(Datum, TwoDigitYearsGoToAtMostTwentyYearsAhead) {
  struct Case {
    int today, two_digit, year;
  };
  // Both sides of the limit: in 2085, 5 gives 2105, exactly 20 years ahead, while 6 would be 21
  // ahead and falls back to 2006. The result may thus lie past 2100. 100 and -1 are not two-digit
  // years and come back as they are.
  constexpr Case kCases[] = {
      {2026, 0, 2000},  {2026, 46, 2046}, {2026, 47, 1947}, {2026, 99, 1999}, {2026, 26, 2026},
      {2010, 30, 2030}, {2010, 31, 1931}, {2085, 5, 2105},  {2085, 6, 2006},  {2026, 100, 100},
      {2026, -1, -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.two_digit << " in " << c.today);
    platform::ScopedFixedClock clock(c.today, 1, 1);
    EXPECT_EQ(c.year, CDatum::WidenYear(c.two_digit));
  }
}

TEST(Datum, EmptyDate) {
  CDatum empty;
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_TRUE(empty.IsValid());
  EXPECT_EQ(30, empty.GetDaysInMonth());
  EXPECT_EQ(0u, empty.ToInt());
  EXPECT_EQ(-1, empty.GetWeekday());
  empty.SetDay(5);
  empty.AddDays(3);
  empty.AddMonthsYears(1, 1);
  empty.Subtract(1, 1, 1);
  empty.SetToNthWeekday(0, 1);
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_EQ(0u, empty.ToInt());
}

TEST(Datum, StoredDayOutlivesShortMonths) {
  CDatum date = D(31, 1, 2010);
  date.AddMonthsYears(1, 0);
  EXPECT_EQ(D(28, 2, 2010), date);
  // The comparison above would also hold for a stored 28; only the packed low byte shows that the
  // 31 survived.
  EXPECT_EQ(31u, date.ToInt() & 0xFF);
  date.AddMonthsYears(1, 0);
  EXPECT_EQ(D(31, 3, 2010), date);

  date = D(31, 3, 2010);
  date.Subtract(0, 1, 0);
  EXPECT_EQ(D(28, 2, 2010), date);
  EXPECT_EQ(31u, date.ToInt() & 0xFF);
  // Two months back from a February that still stores 31, so December reads 31 again.
  date.Subtract(0, 2, 0);
  EXPECT_EQ(D(31, 12, 2009), date);

  CDatum unclamped;
  ASSERT_TRUE(unclamped.SetUnclamped(31, 2, 2012));
  EXPECT_EQ(29, unclamped.GetDay());
  EXPECT_EQ(D(29, 2, 2012), unclamped);
}

TEST(Datum, Arithmetic) {
  struct Case {
    const char* name;
    CDatum start;
    void (*move)(CDatum&);
    CDatum want;
  };
  // The less obvious counts: 3652 days are ten years of 365 plus the leap days of 2004 and 2008.
  // July 2010 has Fridays on 2, 9, 16, 23 and 30, but its Mondays end at 26, so a fifth Monday
  // becomes the 31st.
  const Case kCases[] = {
      {"AddDays 1 at year end", D(31, 12, 2010), [](CDatum& d) { d.AddDays(1); }, D(1, 1, 2011)},
      {"SubtractDays 1 into leap day", D(1, 3, 2012), [](CDatum& d) { d.SubtractDays(1); }, D(29, 2, 2012)},
      {"AddDays 1 into 2100's leap day", D(28, 2, 2100), [](CDatum& d) { d.AddDays(1); }, D(29, 2, 2100)},
      {"AddDays 366 over leap year", D(1, 1, 2012), [](CDatum& d) { d.AddDays(366); }, D(1, 1, 2013)},
      {"AddDays from clamped day", D(31, 1, 2010).PlusDays(0), [](CDatum& d) {
         // February now stores 31 and reads 28; the day step must start from the 28th to reach 1
         // March.
         d.AddMonthsYears(1, 0);
         d.AddDays(1);
       }, D(1, 3, 2010)},
      {"AddDays negative goes back", D(1, 1, 2010), [](CDatum& d) { d.AddDays(-1); }, D(31, 12, 2009)},
      {"SubtractDays 3652", D(14, 7, 2010), [](CDatum& d) { d.SubtractDays(3652); }, D(14, 7, 2000)},
      {"AddMonthsYears back a month", D(15, 1, 2010), [](CDatum& d) { d.AddMonthsYears(-1, 0); },
       D(15, 12, 2009)},
      {"AddMonthsYears 25 months", D(15, 11, 2010), [](CDatum& d) { d.AddMonthsYears(25, 0); },
       D(15, 12, 2012)},
      {"leap day plus a year", D(29, 2, 2012), [](CDatum& d) { d.AddMonthsYears(0, 1); }, D(28, 2, 2013)},
      {"Add month then day", D(31, 1, 2010), [](CDatum& d) { d.Add(1, 1, 0); }, D(1, 3, 2010)},
      {"Add ignores negative days", D(10, 1, 2010), [](CDatum& d) { d.Add(-5, 0, 1); }, D(10, 1, 2011)},
      {"Subtract a day over new year", D(1, 1, 2010), [](CDatum& d) { d.Subtract(1, 0, 0); }, D(31, 12, 2009)},
      {"Subtract years", D(29, 2, 2012), [](CDatum& d) { d.Subtract(0, 0, 4); }, D(29, 2, 2008)},
      {"SetFirstOfNextMonth", D(31, 12, 2010), [](CDatum& d) { d.SetFirstOfNextMonth(); }, D(1, 1, 2011)},
      {"SetDay 0 gives 1", D(15, 6, 2010), [](CDatum& d) { d.SetDay(0); }, D(1, 6, 2010)},
      {"SetDay clamps", D(15, 6, 2010), [](CDatum& d) { d.SetDay(40); }, D(30, 6, 2010)},
      {"SetDayMax31 keeps 31 in June", D(15, 6, 2010), [](CDatum& d) {
         // June reads 30 whether 30 or 31 is stored, so the move to July is what reveals the 31.
         d.SetDayMax31(40);
         d.AddMonthsYears(1, 0);
       }, D(31, 7, 2010)},
      {"SetToday", D(15, 6, 2010), [](CDatum& d) {
         platform::ScopedFixedClock clock(2026, 12, 15);
         d.SetToday();
       }, D(15, 12, 2026)},
      {"5th Friday of July 2010", D(14, 7, 2010), [](CDatum& d) { d.SetToNthWeekday(4, 5); }, D(30, 7, 2010)},
      {"2nd Monday of July 2010", D(14, 7, 2010), [](CDatum& d) { d.SetToNthWeekday(0, 2); }, D(12, 7, 2010)},
      {"no 5th Monday: last day", D(14, 7, 2010), [](CDatum& d) { d.SetToNthWeekday(0, 5); }, D(31, 7, 2010)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    CDatum date = c.start;
    c.move(date);
    // Compared as text, so a failure prints readable dates. The text has the clamped day; a
    // differing stored day goes unnoticed here.
    EXPECT_EQ(c.want.FormatGerman(), date.FormatGerman());
  }
}

TEST(Datum, DayStepsAgreeWithTheMonthLengths) {
  // Walks 1900..2100 a day at a time, checking AddDays, SubtractDays, DaysSince
  // and the weekday against a plain day counter and the real calendar.
  CDatum date = D(1, 1, 1900);
  const CDatum start = date;
  int count = 0;
  while (date.GetYear() <= 2100) {
    // The next day worked out from the month lengths alone, independent of AddDays, which it is to
    // check.
    CDatum expected = date;
    const int day = date.GetDay();
    if (day < CDatum::DaysInMonth(date.GetMonth(), date.GetYear())) {
      expected.Set(day + 1, date.GetMonth(), date.GetYear());
    } else if (date.GetMonth() < 12) {
      expected.Set(1, date.GetMonth() + 1, date.GetYear());
    } else {
      expected.Set(1, 1, date.GetYear() + 1);  // fails only after 2100, where the walk ends
    }
    ASSERT_EQ(count, date.DaysSince(start)) << date.FormatGerman();
    // Outside this span the calendars differ by the extra 29 February of 1900 and 2100: 1.1.1900
    // is a Sunday here but was really a Monday.
    if ((date.GetYear() > 1900 || date.GetMonth() > 2) && (date.GetYear() < 2100 || date.GetMonth() < 3)) {
      ASSERT_EQ(RealWeekday(date.GetYear(), date.GetMonth(), date.GetDay()), date.GetWeekday())
          << date.FormatGerman();
    }
    CDatum next = date.PlusDays(1);
    // Must come before the checks below: the next day lies in 2101, where Set failed and expected
    // is still today's date.
    if (date.GetYear() == 2100 && date.GetMonth() == 12 && date.GetDay() == 31) break;
    ASSERT_EQ(expected.FormatGerman(), next.FormatGerman());
    ASSERT_EQ(date.FormatGerman(), next.MinusDays(1).FormatGerman());
    date = next;
    ++count;
  }
  // The walk stops on the last day without counting a step from it, hence one less than the number
  // of days.
  EXPECT_EQ(201 * 365 + 51 - 1, count);  // 51 leap years from 1900 to 2100
  EXPECT_EQ(-count, start.DaysSince(date));
}

TEST(Datum, Comparisons) {
  const CDatum empty;
  const CDatum first = D(1, 1, 2010);
  // An empty left side is neither below nor above, so >= and <= both hold although the dates
  // differ. A sort by < alone therefore has no fixed place for empty dates.
  EXPECT_FALSE(empty < first);
  EXPECT_FALSE(empty > first);
  EXPECT_TRUE(first > empty);
  EXPECT_FALSE(first < empty);
  EXPECT_TRUE(empty >= first);
  EXPECT_TRUE(empty <= first);
  EXPECT_TRUE(empty == CDatum());
  EXPECT_TRUE(D(31, 12, 2009) < first);
  EXPECT_TRUE(D(2, 1, 2010) > first);
  EXPECT_TRUE(D(1, 2, 2009) < first);
  EXPECT_TRUE(first <= first);
  EXPECT_FALSE(first != D(1, 1, 2010));
}

TEST(Datum, PackedAndArchiveForms) {
  const CDatum date = D(5, 7, 2010);
  EXPECT_EQ(0x07DA0705u, date.ToInt());
  CDatum back;
  EXPECT_TRUE(back.FromInt(0x07DA0705u));
  EXPECT_EQ(date, back);
  EXPECT_TRUE(back.FromInt(0));
  EXPECT_TRUE(back.IsEmpty());

  // Invalid packed values leave the date as it was.
  back = date;
  // In turn: month 13, day 0, year 2101, and day 255 with month 0.
  for (uint32_t bad : {0x07DA0D05u, 0x07DA0700u, 0x08350101u, 0x000000FFu}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(back.FromInt(bad));
    EXPECT_EQ(date, back);
  }

  std::string archive;
  date.Store(archive);
  CDatum().Store(archive);
  // The length is given because the text holds zero bytes, at which a plain C string would end. DA
  // 07 is 0x07DA, 2010, low byte first.
  EXPECT_EQ(std::string("\x05\x07\xDA\x07\x00\x00\x00\x00", 8), archive);
  // Each Load moves this view on by 4 bytes, so the two dates are read in the order they were
  // stored.
  std::string_view in = archive;
  CDatum loaded;
  EXPECT_TRUE(loaded.Load(in));
  EXPECT_EQ(date, loaded);
  EXPECT_TRUE(loaded.Load(in));
  EXPECT_TRUE(loaded.IsEmpty());
  EXPECT_TRUE(in.empty());

  std::string_view truncated("\x05\x07\xDA", 3);
  loaded = date;
  EXPECT_FALSE(loaded.Load(truncated));
  // A failed Load takes nothing, so the caller still has all 3 bytes.
  EXPECT_EQ(3u, truncated.size());
  std::string_view bad_month("\x05\x0D\xDA\x07", 4);
  EXPECT_FALSE(loaded.Load(bad_month));
  EXPECT_EQ(date, loaded);
}

TEST(Datum, WeekdaysAndWeekNumbers) {
  EXPECT_EQ(4, D(1, 1, 2010).GetWeekday());
  // One day off the real Monday, because of the added 29 February 1900; before 1900 the result is
  // a fixed 0.
  EXPECT_EQ(6, D(1, 1, 1900).GetWeekday());
  EXPECT_EQ(0, D(15, 6, 1899).GetWeekday());
  EXPECT_EQ(0, D(31, 12, 1899).GetWeekday());

  struct Case {
    CDatum date;
    int week;
  };
  // Early January may belong to the old year's last week: 1.1.2010 is a Friday and gives 53. Late
  // December counts on instead: 29.12.2014 gives 53, where ISO 8601 has week 1.
  const Case kCases[] = {
      {D(1, 1, 2010), 53},   {D(3, 1, 2010), 53},   {D(4, 1, 2010), 1},   {D(1, 1, 2009), 1},
      {D(31, 12, 2008), 53}, {D(14, 7, 2010), 28},  {D(1, 1, 2011), 52},  {D(3, 1, 2011), 1},
      {D(1, 1, 2016), 53},   {D(29, 12, 2014), 53}, {D(28, 12, 2014), 52}, {D(31, 12, 2026), 53},
      {CDatum(), 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.date.FormatGerman());
    EXPECT_EQ(c.week, c.date.GetWeekNumber());
  }
}

TEST(Datum, EasterSunday) {
  struct Case {
    int year;
    CDatum easter;
  };
  // 1981, 1954 and 2049 are the exceptions of Gauss's rule, where the plain formula lands a week
  // late; 2038 really is 25 April. 2100 needs other constants than 1900 to 2099.
  const Case kCases[] = {
      {2010, D(4, 4, 2010)},  {1981, D(19, 4, 1981)}, {2049, D(18, 4, 2049)}, {1954, D(18, 4, 1954)},
      {2008, D(23, 3, 2008)}, {2011, D(24, 4, 2011)}, {2024, D(31, 3, 2024)}, {2025, D(20, 4, 2025)},
      {2038, D(25, 4, 2038)}, {2100, D(28, 3, 2100)}, {2101, CDatum()},        {-1, CDatum()},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.year);
    EXPECT_EQ(c.easter.FormatIso(), CDatum::EasterSunday(c.year).FormatIso());
  }
  // An empty date becomes today before its year is used, so the clock decides which Easter comes
  // out.
  platform::ScopedFixedClock clock(2010, 7, 14);
  CDatum date;
  date.SetToEaster();
  EXPECT_EQ(D(4, 4, 2010), date);
}

TEST(Datum, DaysSinceAndMonthsBetween) {
  EXPECT_EQ(28, D(1, 3, 2010).DaysSince(D(1, 2, 2010)));
  EXPECT_EQ(366, D(1, 1, 2013).DaysSince(D(1, 1, 2012)));
  EXPECT_EQ(-365, D(1, 1, 2010).DaysSince(D(1, 1, 2011)));
  EXPECT_EQ(0, CDatum().DaysSince(D(1, 1, 2011)));

  struct Case {
    CDatum a, b;
    int months, diff_years, diff_months, diff_days;
  };
  // Whole months first, then the days left: 15.1. to 15.2. is one month, and 23 more days reach
  // 10.3. From 31.1. to 28.2. is a full month, yet from 30.1. it is 29 days.
  const Case kCases[] = {
      {D(31, 1, 2010), D(28, 2, 2010), 1, 0, 1, 0},  {D(15, 1, 2010), D(10, 3, 2010), 1, 0, 1, 23},
      {D(10, 3, 2010), D(15, 1, 2010), 1, 0, 1, 23}, {D(1, 1, 2010), D(1, 1, 2012), 24, 2, 0, 0},
      {D(15, 11, 2009), D(20, 3, 2011), 16, 1, 4, 5}, {D(15, 12, 2009), D(10, 1, 2010), 0, 0, 0, 26},
      {D(5, 5, 2010), D(5, 5, 2010), 0, 0, 0, 0},    {D(30, 1, 2010), D(28, 2, 2010), 0, 0, 0, 29},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.a.FormatGerman() + " " + c.b.FormatGerman());
    // Filled beforehand, so that an expected 0 must have been written.
    CDatum difference = D(1, 1, 2000);
    EXPECT_EQ(c.months, c.a.MonthsBetween(c.b, &difference));
    EXPECT_EQ(c.diff_years, difference.GetYear());
    EXPECT_EQ(c.diff_months, difference.GetMonth());
    // The field is a count, not a calendar day. GetDay would clamp it to the length of the month
    // numbered by the months field.
    EXPECT_EQ(c.diff_days, difference.ToInt() & 0xFF);
  }
}

}  // namespace
}  // namespace store
