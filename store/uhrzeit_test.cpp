/*
 * Checks CUhrzeit through its text, packed and minute forms, then CDatumZeit, which joins such a
 * time to a date. Tables of cases drive the parsing and the arithmetic, and SCOPED_TRACE names the
 * row that failed. Refused input is tested against a time set beforehand, so that a partial write
 * would show.
 */
#include "store/uhrzeit.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "store/datum_zeit.h"

namespace store {
namespace {

TEST(Uhrzeit, Parse) {
  struct Case {
    const char* text;
    bool ok;
    int hour, minute;  // -1, 0 for the empty time; ignored when refused
  };
  constexpr Case kCases[] = {
      {"9:5", true, 9, 5},       {"09:30", true, 9, 30},    {":30", true, 0, 30},  {"7", true, 7, 0},
      {"930", true, 9, 30},      {"1745", true, 17, 45},    {"0", true, 0, 0},     {"", true, -1, 0},
      {"23:59", true, 23, 59},   {"24:00", false, 0, 0},    {"12:60", false, 0, 0}, {"2400", false, 0, 0},
      {"1760", false, 0, 0},     {"-1:00", true, -1, 0},    {"25", false, 0, 0},   {"12345", false, 0, 0},
      // Numbers beyond 32 bits read as 0 instead of wrapping.
      {"99999999999:1", true, 0, 1}, {"1:4294967301", true, 1, 0},
      {"\xE4\xF6\xFC", true, 0, 0},  // no digits at all read as 0, as the standard conversion does
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "\"" << c.text << "\"");
    // No row expects 11:11, so a parse that succeeds without storing its result fails here too.
    CUhrzeit time(11, 11);
    EXPECT_EQ(c.ok, time.Parse(c.text));
    if (c.ok) {
      EXPECT_EQ(c.hour, time.GetHour());
      EXPECT_EQ(c.minute, time.GetMinute());
    } else {
      EXPECT_EQ(CUhrzeit(11, 11), time);
    }
  }
}

TEST(Uhrzeit, SetPackAndFormat) {
  CUhrzeit time;
  EXPECT_TRUE(time.IsEmpty());
  EXPECT_EQ(0x00FF, time.ToPacked());
  EXPECT_EQ("", time.Format());
  EXPECT_EQ(-1, time.ToMinutes());

  EXPECT_TRUE(time.Set(17, 45));
  // Minute 45 is 0x2D in the high byte and hour 17 is 0x11 in the low byte.
  EXPECT_EQ(0x2D11, time.ToPacked());
  EXPECT_EQ("17:45 Uhr", time.Format());
  EXPECT_EQ("09:05 Uhr", CUhrzeit(9, 5).Format());
  EXPECT_FALSE(time.Set(24, 0));
  // Hour -1 stands for the empty time only together with minute 0.
  EXPECT_FALSE(time.Set(-1, 5));
  EXPECT_EQ(CUhrzeit(17, 45), time);
  EXPECT_TRUE(time.Set(-1, 0));
  EXPECT_TRUE(time.IsEmpty());

  // Begins with a set time, so that the step to empty is a real change.
  CUhrzeit back(1, 1);
  EXPECT_TRUE(back.FromPacked(0x00FF));
  EXPECT_TRUE(back.IsEmpty());
  EXPECT_TRUE(back.FromPacked(0x2D11));
  EXPECT_EQ(CUhrzeit(17, 45), back);
  EXPECT_FALSE(back.FromPacked(0x3C11));  // minute 60
  EXPECT_FALSE(back.FromPacked(0x0018));  // hour 24
  EXPECT_EQ(CUhrzeit(17, 45), back);
}

TEST(Uhrzeit, MinuteArithmeticWrapsAroundTheClock) {
  struct Case {
    int hour, minute, add, want_hour, want_minute;
  };
  // In the last row 2147483647 leaves 127 after whole days of 1440 minutes, hence 02:07.
  constexpr Case kCases[] = {
      {23, 0, 90, 0, 30}, {0, 30, -90, 23, 0}, {12, 0, 1440 * 3 + 1, 12, 1}, {0, 0, -1, 23, 59},
      {5, 5, 0, 5, 5},    {0, 0, 2147483647, 2, 7},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.hour << ":" << c.minute << " + " << c.add);
    CUhrzeit time(c.hour, c.minute);
    time.AddMinutes(c.add);
    EXPECT_EQ(CUhrzeit(c.want_hour, c.want_minute), time);
    // Taking the same count away must lead back to the start, also for the negative counts and
    // across midnight.
    time.SubtractMinutes(c.add);
    EXPECT_EQ(CUhrzeit(c.hour, c.minute), time);
  }
  CUhrzeit empty;
  empty.AddMinutes(10);
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_EQ(90, CUhrzeit::MinutesBetween(CUhrzeit(10, 30), CUhrzeit(9, 0)));
  EXPECT_EQ(0, CUhrzeit::MinutesBetween(CUhrzeit(10, 30), CUhrzeit()));
}

TEST(Uhrzeit, EmptySortsFirst) {
  // Midnight is the earliest real time, and the empty time's hour of -1 still lies below it.
  EXPECT_TRUE(CUhrzeit() < CUhrzeit(0, 0));
  // The hour decides before the minute, so 59 minutes do not outweigh the later hour.
  EXPECT_TRUE(CUhrzeit(9, 59) < CUhrzeit(10, 0));
  EXPECT_TRUE(CUhrzeit(10, 1) > CUhrzeit(10, 0));
  EXPECT_TRUE(CUhrzeit(10, 0) <= CUhrzeit(10, 0));
  EXPECT_TRUE(CUhrzeit(10, 0) >= CUhrzeit(10, 0));
  EXPECT_TRUE(CUhrzeit(10, 0) != CUhrzeit(10, 1));
}

TEST(DatumZeit, NowAndArithmetic) {
  // The clock stands still, so the 0 minutes from now below cannot become 1 during a slow run. The
  // last evening of a year lets a step of two hours change day, month and year at once.
  platform::ScopedFixedClock clock(2010, 12, 31, 22, 15);
  CDatumZeit now;
  EXPECT_EQ(CDatum(31, 12, 2010), now.Datum);
  EXPECT_EQ(CUhrzeit(22, 15), now.Zeit);
  EXPECT_EQ(0, now.MinutesFromNow());

  CDatumZeit later = now;
  EXPECT_TRUE(later.Add(2, 0, 0, 0, 0));
  EXPECT_EQ(CDatum(1, 1, 2011), later.Datum);
  EXPECT_EQ(CUhrzeit(0, 15), later.Zeit);
  EXPECT_EQ(120, later.MinutesFromNow());
  EXPECT_EQ(-120, now.MinutesFrom(later));

  CDatumZeit moved = now;
  // The 2885 minutes are two days and five minutes, which lead from 31.12.2010 22:15 to 2.1.2011
  // 22:20; one day and one month more give 3.2.2011.
  EXPECT_TRUE(moved.Add(0, 24 * 60 * 2 + 5, 1, 1, 0));
  EXPECT_EQ(CDatum(3, 2, 2011), moved.Datum);
  EXPECT_EQ(CUhrzeit(22, 20), moved.Zeit);

  // A time without a date is not enough: Add refuses, and the difference is -1 whichever side
  // lacks the date.
  CDatumZeit empty(CDatum(), CUhrzeit(1, 0));
  EXPECT_FALSE(empty.Add(1, 0, 0, 0, 0));
  EXPECT_EQ(-1, empty.MinutesFrom(now));
  EXPECT_EQ(-1, now.MinutesFrom(empty));
}

}  // namespace
}  // namespace store
