// CDatum is a calendar date: day, month and year, or empty (all 0). The stored
// day may exceed its month's length, so a date kept at the 31st moves from month
// to month as 30 April, 28 February, 31 May; every reading of the day clamps it.
// The calendar makes every fourth year a leap year (1900 and 2100 have a 29
// February); it agrees with the real one from March 1900 to February 2100.
//
// Texts follow the program's date-format code (text/lang_string.h), 0 being German
// day.month.year; today comes from platform::Now(). A two-digit year goes to the
// century that puts it at most 20 years after today's year (WidenYear).
//
// A plain copyable value. Setters and parsers return false and leave the date
// unchanged on bad input (FromInt(0), ParseIso of a bad shape clear it); nothing
// throws. Reading the clock and the string table is thread-safe.
#ifndef PENNARO_STORE_DATUM_H_
#define PENNARO_STORE_DATUM_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace store {

class CDatum {
 public:
  CDatum() = default;
  // Through Set; an invalid date leaves it empty.
  CDatum(int day, int month, int year) { Set(day, month, year); }

  // ---- setting and reading
  void Clear() { day_ = month_ = year_ = 0; }
  // Clamps a day above the month's length (for a valid month), then checks
  // IsValidDate and stores the date with a two-digit year widened.
  bool Set(int day, int month, int year);
  // The same without clamping the day: 31.02. is kept and reads as 28.02.
  bool SetUnclamped(int day, int month, int year);
  // No effect on an empty date; a day <= 0 becomes 1, clamped to the month.
  void SetDay(int day);
  // As SetDay, but clamped to 31 only.
  void SetDayMax31(int day);
  void SetToday();

  // 1 <= day <= 31, 1 <= month <= 12, 0 <= year <= 2100.
  static bool IsValidDate(int day, int month, int year);
  // True for the empty date.
  bool IsValid() const;
  bool IsEmpty() const { return day_ <= 0; }

  // The stored day clamped to the month's length.
  int GetDay() const;
  int GetMonth() const { return month_; }
  int GetYear() const { return year_; }
  // The length of the date's month; 30 for an empty date.
  int GetDaysInMonth() const;

  static bool IsLeapYear(int year) { return year % 4 == 0; }
  // 28..31 for months 1..12; 30 for any other month.
  static int DaysInMonth(int month, int year);
  static int DaysInYear(int year) { return IsLeapYear(year) ? 366 : 365; }

  // The four-digit year of a two-digit one (0..99): the century that puts it at
  // most 20 years after today's year (2026: 0..46 give 2000..2046, 47..99 give
  // 1947..1999). Other values come back unchanged. Every reader of two-digit
  // years (entry, bank statements, DTAUS) uses this one rule.
  static int WidenYear(int two_digit_year);

  // Packed date: bits 0-7 the stored day, 8-15 the month, 16-31 the year; the
  // empty date packs as 0. FromInt(0) clears and is true; other values go
  // through SetUnclamped.
  uint32_t ToInt() const;
  bool FromInt(uint32_t value);

  // Archive form, 4 bytes little-endian:
  //   0 day (1) | 1 month (1) | 2 year (2)
  // Store appends them; Load takes them from the front of archive, which it
  // advances. Load fails on fewer than 4 bytes or an invalid date (nothing is
  // taken then and the date is unchanged).
  void Store(std::string& archive) const;
  bool Load(std::string_view& archive);

  // ---- comparisons, on the clamped day. An empty left side is never < or >
  // anything; an empty right side is below every non-empty date. >= is !<,
  // <= is !>, so an empty date is >= and <= every date.
  bool operator==(const CDatum& other) const;
  bool operator!=(const CDatum& other) const { return !(*this == other); }
  bool operator<(const CDatum& other) const;
  bool operator>(const CDatum& other) const;
  bool operator<=(const CDatum& other) const { return !(*this > other); }
  bool operator>=(const CDatum& other) const { return !(*this < other); }

  // ---- arithmetic. An empty date stays empty. A negative count moves the
  // other way.
  void AddDays(int n);
  void SubtractDays(int n);
  CDatum PlusDays(int n) const;
  CDatum MinusDays(int n) const;
  // Moves month and year; the stored day stays (31.01. + 1 month reads 28.02.
  // and keeps day 31).
  void AddMonthsYears(int months, int years);
  // Months and years back, then days back from the clamped day; with days 0
  // the stored day stays.
  void Subtract(int days, int months, int years);
  // Months and years on, then days on from the clamped day.
  void Add(int days, int months, int years);
  void SetFirstOfNextMonth();
  // Days from earlier to this date; negative when earlier is in fact later,
  // 0 when either is empty.
  int DaysSince(const CDatum& earlier) const;
  // Whole months between the two dates (in either order); difference, when
  // given, receives years, months and days in its year, month and day fields.
  int MonthsBetween(const CDatum& other, CDatum* difference = nullptr) const;

  // ---- calendar
  // 0 Monday .. 6 Sunday; -1 for an empty date; 0 before 1900.
  int GetWeekday() const;
  // 1..53; week 1 holds 1 January when that is a Monday to Thursday. 0 for an
  // empty date.
  int GetWeekNumber() const;
  // Gauss's rule; the empty date for a year outside 0..2100.
  static CDatum EasterSunday(int year);
  // An empty date becomes today first.
  void SetToEaster();
  // The n-th day with the weekday (0..6) in the date's month, or its last day
  // when there is no n-th; no effect on an empty date.
  void SetToNthWeekday(int weekday, int n);

  // ---- text (datum_text.cpp)
  // By the date-format code; the empty date gives "".
  std::string Format() const;
  std::string FormatDayMonth() const;
  // Always dd.mm.yyyy; "" for the empty date.
  std::string FormatGerman() const;
  // yyyy-mm-dd; "0000-00-00" for the empty date.
  std::string FormatIso() const;
  // "Montag, 5. Juli 2010" (day-first codes) or "Montag, Juli 5, 2010".
  std::string FormatLong() const;
  // Names from the string table; an index out of range gives the first name.
  static std::string GetMonthName(int index);
  static std::string GetWeekdayName(int index);

  // Reads a typed date by the date-format code. German entry (code 0, first
  // 78 characters): a period "d.m.y-d.m.y" or "d.m-d.m.y" gives its first date;
  // text without "." or "," is digits: "d"/"dd" (this month), "ddmm" (this
  // year), "ddmmyy" or "ddmmyyyy"; otherwise tokens between runs of "." and ","
  // give day, month (this month) and year (this year), where a year of 190..299
  // means 1990..2099 and other years below 1000 are refused. Codes 1..4 split
  // at "/", "-", "," or "." in that preference, day or month first. Years lie
  // in 1800..2100 or have two digits (WidenYear). Day and month outside their
  // ranges are refused, a day beyond the month's end becomes its last day.
  bool Parse(std::string_view text);
  // year-month-day; a text not of three pieces or with a year <= 0 clears the
  // date and is false.
  bool ParseIso(std::string_view text);
  // day.month.year with month and year defaulting to today's.
  bool ParseDotted(std::string_view text);

 private:
  bool ParseGerman(std::string_view text);
  bool ParseOtherFormats(std::string_view text, int format);
  bool StoreWidened(int day, int month, int year);
  // A date of exactly these fields, without the widening of two-digit years.
  static CDatum Exact(int day, int month, int year);
  void ShiftMonths(int64_t months);
  void MoveDays(int64_t n);

  int32_t day_ = 0;
  int32_t month_ = 0;
  int32_t year_ = 0;
};

}  // namespace store

#endif  // PENNARO_STORE_DATUM_H_
