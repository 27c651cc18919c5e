/*
 * Checks how CDatum reads and writes dates as text, with ScopedFixedClock standing in for today so
 * that missing months, missing years and two-digit years give fixed results. Tables of ParseCase
 * run through ExpectParses, which tests both the outcome and what the date holds afterwards. The
 * date-format code is shared by the whole program, so the tests that need another code set it
 * through ScopedDateFormat, and the others rely on the code being 0 when they start.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/clock.h"
#include "store/datum.h"
#include "text/lang_string.h"

namespace store {
namespace {

struct ParseCase {
  const char* text;
  const char* want;  // dd.mm.yyyy, or nullptr when the text is refused
};

void ExpectParses(const ParseCase& c) {
  SCOPED_TRACE(testing::Message() << "\"" << c.text << "\"");
  // A set date that no table expects: a parse that reports success without writing fails the text
  // comparison, and one that writes before refusing fails the equality check.
  const CDatum before(3, 3, 2003);
  CDatum date = before;
  const bool ok = date.Parse(c.text);
  if (c.want) {
    EXPECT_TRUE(ok);
    EXPECT_EQ(c.want, date.FormatGerman());
  } else {
    EXPECT_FALSE(ok);
    EXPECT_EQ(before, date) << "a refused text must leave the date unchanged";
  }
}

TEST(DatumParse, GermanEntryForms) {
  // Today supplies what an entry omits: "5" takes July 2010 from it. A two-digit year may lie up
  // to 20 years ahead, so 30 gives 2030 but 31 gives 1931. Runs of five or nine digits are refused
  // because they do not divide into two-digit days and months.
  platform::ScopedFixedClock clock(2010, 7, 14);
  // A day past the end of its month drops to the last day, but a lone "32" is refused, as is a
  // month outside 1 to 12. Three-digit years pass from 200 on as 20xx (205 is 2005), while 150 and
  // 999 are refused. In a period, a first date without a year takes it from the second; December
  // before a January end goes one year back, so "15.12-15.01.00" gives 1999, while November keeps
  // the year.
  const ParseCase kCases[] = {
      // Digits only: day, day+month, day+month+year.
      {"5", "05.07.2010"},
      {"05", "05.07.2010"},
      {"0507", "05.07.2010"},
      {"050710", "05.07.2010"},
      {"05072010", "05.07.2010"},
      {"010125", "01.01.2025"},
      {"010130", "01.01.2030"},
      {"010131", "01.01.1931"},
      {"310211", "28.02.2011"},
      {"50710", nullptr},
      {"507102010", nullptr},
      {"0", nullptr},
      {"32", nullptr},
      {"0113", nullptr},
      {"ab", nullptr},
      {"abc", nullptr},
      // Dotted, with "." and "," and runs of them.
      {"5.7.", "05.07.2010"},
      {"5,7,10", "05.07.2010"},
      {"5.7", "05.07.2010"},
      {"..5..7..2010..", "05.07.2010"},
      {"5.", "05.07.2010"},
      {"5.7.205", "05.07.2005"},
      {"5.7.299", "05.07.2099"},
      {"5.7.150", nullptr},
      {"5.7.999", nullptr},
      {"1.1.25", "01.01.2025"},
      {"1.1.30", "01.01.2030"},
      {"1.1.31", "01.01.1931"},
      {"29.2.2100", "29.02.2100"},
      {"29.02.2011", "28.02.2011"},
      {"31.02.2010", "28.02.2010"},
      {"45.1.2010", "31.01.2010"},
      {"1.13.2010", nullptr},
      {"0.1.2010", nullptr},
      {"1.1.2101", nullptr},
      {".", nullptr},
      {",,,", nullptr},
      // Periods give their first date.
      {"01.03.2010-31.03.2010", "01.03.2010"},
      {"15.12-15.01.2011", "15.12.2010"},
      {"15.12-15.01.00", "15.12.1999"},
      {"15.11-15.01.2011", "15.11.2011"},
      {"1.13.2010-2.2.2010", nullptr},
      // Malformed: overflow, signs, bytes above 127, empty.
      {"", nullptr},
      {"99999999999.1.2010", nullptr},
      {"5.7.4294969306", "05.07.2000"},  // unreadable like "x", never wrapped to 2010
      {"-5", nullptr},
      {"5.-7.2010", nullptr},
      {"\xE4\xF6", nullptr},
      {"5.\xFC.2010", nullptr},
      {"\xFF\xFF\xFF\xFF\xFF\xFF", nullptr},
  };
  for (const ParseCase& c : kCases) ExpectParses(c);
}

// dd.mm.yyyy is read by a shortcut; a trailing "." sends the same text the
// general way, and both must agree on every outcome.
TEST(DatumParse, FullDottedFormAgreesWithTheGeneralReading) {
  platform::ScopedFixedClock clock(2026, 12, 15);
  // Each text is ten characters long, so length alone cannot tell the near misses (a letter, sign,
  // comma or blank in the wrong place) from the real shape. The others sit at the edges of the
  // day, month and year ranges.
  const char* kTexts[] = {"05.07.2010", "29.02.2011", "31.04.2026", "29.02.2100", "01.01.2101", "00.07.2010",
                          "05.00.2010", "05.13.2010", "32.01.2010", "99.99.9999", "01.01.1000", "01.01.0999",
                          "01.01.0205", "01.01.0050", "05.07.201x", "x5.07.2010", "05.07.-201", "05.07.+201",
                          "05,07.2010", " 5.07.2010"};
  for (const char* t : kTexts) {
    SCOPED_TRACE(t);
    // Both dates start out equal, so for a refused text the comparisons below also catch a reading
    // that changed its date while the other did not.
    CDatum shortcut(3, 3, 2003), general(3, 3, 2003);
    EXPECT_EQ(general.Parse(std::string(t) + "."), shortcut.Parse(t));
    EXPECT_EQ(general, shortcut);
    EXPECT_EQ(general.FormatGerman(), shortcut.FormatGerman());
  }
}

TEST(DatumParse, OnlyTheFirst78CharactersCount) {
  platform::ScopedFixedClock clock(2010, 7, 14);
  // Eight characters of date plus 70 blanks make exactly 78, so the text appended below starts at
  // the first character that must be ignored.
  std::string text = "5.7.2010" + std::string(70, ' ');
  CDatum date;
  EXPECT_TRUE(date.Parse(text + "garbage that would not parse"));
  EXPECT_EQ("05.07.2010", date.FormatGerman());
  EXPECT_FALSE(date.Parse(std::string(100000, '7')));
  EXPECT_FALSE(date.Parse(std::string(100000, '.')));
}

TEST(DatumParse, TwoDigitYearsFollowToday) {
  // The 20-year window moves with the clock: from 2026 the last year ahead is 46, and 47 falls
  // back to 1947. The period's 27 is read as 2027 first, then its December start goes back to
  // 2026.
  platform::ScopedFixedClock clock(2026, 12, 15);
  const ParseCase kCases[] = {
      {"1.1.46", "01.01.2046"}, {"1.1.47", "01.01.1947"}, {"010146", "01.01.2046"},
      {"010147", "01.01.1947"}, {"1.1.0", "01.01.2000"},  {"15.12-15.01.27", "15.12.2026"},
  };
  for (const ParseCase& c : kCases) ExpectParses(c);
}

TEST(DatumParse, IsoAndDotted) {
  platform::ScopedFixedClock clock(2010, 7, 14);
  CDatum date(3, 3, 2003);
  EXPECT_TRUE(date.ParseIso("2010-07-05"));
  EXPECT_EQ("05.07.2010", date.FormatGerman());
  EXPECT_TRUE(date.ParseIso("2011-02-30"));
  EXPECT_EQ("28.02.2011", date.FormatGerman());
  EXPECT_FALSE(date.ParseIso("2010-13-01"));
  EXPECT_EQ("28.02.2011", date.FormatGerman()) << "a bad month leaves the date";
  // A wrong number of parts or an unusable year empties the date, unlike the bad month above,
  // which leaves it alone. The date is set again for each text so that IsEmpty proves this call
  // cleared it.
  for (const char* bad_shape : {"", "2010-07", "2010-07-05-01", "0-07-05", "x-07-05"}) {
    SCOPED_TRACE(bad_shape);
    date = CDatum(3, 3, 2003);
    EXPECT_FALSE(date.ParseIso(bad_shape));
    EXPECT_TRUE(date.IsEmpty());
  }

  // The loop above left the date empty, so July 2010 can only come from the clock.
  EXPECT_TRUE(date.ParseDotted("5"));
  EXPECT_EQ("05.07.2010", date.FormatGerman());
  EXPECT_TRUE(date.ParseDotted("6.8"));
  EXPECT_EQ("06.08.2010", date.FormatGerman());
  EXPECT_TRUE(date.ParseDotted("6.8.11"));
  EXPECT_EQ("06.08.2011", date.FormatGerman());
  EXPECT_FALSE(date.ParseDotted("6.8.1799"));
  // Without a "." the whole text is one piece and counts as the day: its leading 6 is used, the
  // rest is ignored, and month and year come from today.
  EXPECT_TRUE(date.ParseDotted("6,8,2011"));  // only "." separates here
  EXPECT_EQ("06.07.2010", date.FormatGerman());
}

TEST(DatumFormat, GermanForms) {
  const CDatum date(5, 7, 2010);
  EXPECT_EQ("05.07.2010", date.Format());
  EXPECT_EQ("05.07", date.FormatDayMonth());
  EXPECT_EQ("05.07.2010", date.FormatGerman());
  EXPECT_EQ("2010-07-05", date.FormatIso());
  EXPECT_EQ("Montag, 5. Juli 2010", date.FormatLong());
  // A Sunday in the real calendar; this one has a 29 February 2100.
  EXPECT_EQ("Montag, 28. M\xE4rz 2100", CDatum(28, 3, 2100).FormatLong());

  const CDatum empty;
  EXPECT_EQ("", empty.Format());
  EXPECT_EQ("", empty.FormatDayMonth());
  EXPECT_EQ("", empty.FormatGerman());
  EXPECT_EQ("", empty.FormatLong());
  // ISO is the one form that writes an empty date as zeros instead of an empty text.
  EXPECT_EQ("0000-00-00", empty.FormatIso());

  // Month and weekday names count from 0, and an index outside the range gives the first name.
  EXPECT_EQ("Januar", CDatum::GetMonthName(0));
  EXPECT_EQ("Dezember", CDatum::GetMonthName(11));
  EXPECT_EQ("Januar", CDatum::GetMonthName(12));
  EXPECT_EQ("Januar", CDatum::GetMonthName(-1));
  EXPECT_EQ("Montag", CDatum::GetWeekdayName(0));
  EXPECT_EQ("Sonntag", CDatum::GetWeekdayName(6));
  EXPECT_EQ("Montag", CDatum::GetWeekdayName(7));
}

}  // namespace
}  // namespace store

namespace store {
namespace {

// Sets the program's date-format code for one test.
class ScopedDateFormat {
 public:
  explicit ScopedDateFormat(int code) { SetDateFormatCode(code); }
  // Sets code 0 rather than the code that was active before, so these scopes must not be nested.
  ~ScopedDateFormat() { SetDateFormatCode(0); }
};

TEST(DatumFormat, EveryFormatCode) {
  struct Case {
    int code;
    const char *full, *day_month, *long_text;
  };
  // Codes 3 and 4 put the month first, in the long text too. The unknown code 9 behaves like 0.
  // FormatGerman and FormatIso must give the same text under every code.
  constexpr Case kCases[] = {
      {0, "05.07.2010", "05.07", "Montag, 5. Juli 2010"}, {1, "05-07-2010", "05-07", "Montag, 5. Juli 2010"},
      {2, "05/07/2010", "05/07", "Montag, 5. Juli 2010"}, {3, "07/05/2010", "07/05", "Montag, Juli 5, 2010"},
      {4, "07-05-2010", "07-05", "Montag, Juli 5, 2010"}, {9, "05.07.2010", "05.07", "Montag, 5. Juli 2010"},
  };
  const CDatum date(5, 7, 2010);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.code);
    ScopedDateFormat format(c.code);
    EXPECT_EQ(c.full, date.Format());
    EXPECT_EQ(c.day_month, date.FormatDayMonth());
    EXPECT_EQ(c.long_text, date.FormatLong());
    EXPECT_EQ("05.07.2010", date.FormatGerman());
    EXPECT_EQ("2010-07-05", date.FormatIso());
  }
}

TEST(DatumParse, OtherFormatCodes) {
  platform::ScopedFixedClock clock(2010, 7, 14);
  struct Case {
    int code;
    ParseCase parse;
  };
  // With codes 3 and 4 the month is read first, so a lone "8" is August with today's day, 14, and
  // "13-5-2010" is refused for its month. Code 1 still accepts the dotted "5.8.11".
  constexpr Case kCases[] = {
      {1, {"5-7-2010", "05.07.2010"}},  {1, {"5-7", "05.07.2010"}},    {1, {"5", "05.07.2010"}},
      {1, {"5.8.11", "05.08.2011"}},    {2, {"5/7/10", "05.07.2010"}},   {2, {"5,7,2010", "05.07.2010"}},
      {3, {"7/5/2010", "05.07.2010"}},  {3, {"12/31", "31.12.2010"}},    {3, {"8", "14.08.2010"}},
      {4, {"2-29-2011", "28.02.2011"}}, {4, {"7-5-1799", nullptr}},      {4, {"13-5-2010", nullptr}},
      {1, {"", nullptr}},               {2, {"32/1/2010", nullptr}},     {2, {"x/y/z", nullptr}},
      {3, {"\xE4/\xF6", nullptr}},      {1, {"1-1-4294969306", "01.01.2000"}}, {1, {"1-1-100", nullptr}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.code);
    ScopedDateFormat format(c.code);
    ExpectParses(c.parse);
  }
}

}  // namespace
}  // namespace store
