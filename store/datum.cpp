/*
 * Keeps a date as separate day, month and year numbers and does calendar arithmetic on them.
 * Shifts by days go through a running day number and back, while shifts by months change only
 * month and year. The stored day may therefore exceed the length of its month; comparisons and day
 * arithmetic read it through GetDay, which trims it. An empty date is a state of its own that the
 * arithmetic leaves alone. Checked input passes through StoreWidened, whereas Load and Exact write
 * the fields directly, so small years stay as given there.
 */
#include "store/datum.h"

#include <algorithm>
#include <limits>

#include "platform/clock.h"

namespace store {
namespace {

constexpr int kMonthLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// Rounds towards minus infinity where plain division rounds towards zero: -1 by 4 gives -1, not 0.
// Negative years and day numbers thus fall into the right cycle.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days since 1 January of year 0 in this calendar (every fourth year a leap
// year), so date arithmetic needs no walking month by month.
int64_t Serial(int day, int month, int64_t year) {
  // Year 0 is itself a leap year, hence the 3: year 4 has one leap year before it, year 5 has two.
  const int64_t leap_years_before = FloorDiv(year + 3, 4);
  int64_t days = 365 * year + leap_years_before + kDaysBeforeMonth[month - 1] + day - 1;
  if (month > 2 && year % 4 == 0) ++days;
  return days;
}

struct Ymd {
  int64_t year;
  int month;
  int day;
};

Ymd FromSerial(int64_t serial) {
  const int64_t cycle = FloorDiv(serial, 1461);  // four years, the first a leap year
  int64_t rest = serial - cycle * 1461;
  Ymd out{cycle * 4, 1, 1};
  // The first year of a cycle has 366 days and the other three 365. Day number 1521 is cycle 1
  // with rest 60, which stays in year 4; taking off 31 and 29 days leaves 0, so it is 1 March.
  if (rest >= 366) {
    rest -= 366;
    out.year += 1 + rest / 365;
    rest %= 365;
  }
  const bool leap = out.year % 4 == 0;
  for (int m = 0; m < 12; ++m) {
    const int length = kMonthLength[m] + (m == 1 && leap ? 1 : 0);
    if (rest < length) {
      out.month = m + 1;
      out.day = static_cast<int>(rest) + 1;
      break;
    }
    rest -= length;
  }
  return out;
}

// Half the int32_t range leaves room for later steps such as year_ - 1 without overflow.
int32_t ClampYear(int64_t year) {
  return static_cast<int32_t>(std::clamp<int64_t>(year, std::numeric_limits<int32_t>::min() / 2,
                                                  std::numeric_limits<int32_t>::max() / 2));
}

}  // namespace

bool CDatum::Set(int day, int month, int year) {
  if (month >= 1 && month <= 12 && day > DaysInMonth(month, year)) day = DaysInMonth(month, year);
  return StoreWidened(day, month, year);
}

bool CDatum::SetUnclamped(int day, int month, int year) { return StoreWidened(day, month, year); }

// The range check comes before anything is written, so a refused date leaves the old one in place.
bool CDatum::StoreWidened(int day, int month, int year) {
  if (!IsValidDate(day, month, year)) return false;
  day_ = day;
  month_ = month;
  year_ = WidenYear(year);
  return true;
}

// Picks the century that puts a two-digit year at most 20 years ahead. If the current year is
// 2024, the latest is 2044: 44 becomes 2044, while 45 would be 2145 less 100 in the same way as
// any later value, so it becomes 1945.
int CDatum::WidenYear(int two_digit_year) {
  if (two_digit_year < 0 || two_digit_year > 99) return two_digit_year;
  const int latest = platform::Now().year + 20;
  int year = latest / 100 * 100 + two_digit_year;
  if (year > latest) year -= 100;
  return year;
}

void CDatum::SetDay(int day) {
  if (IsEmpty()) return;
  day_ = std::clamp(day, 1, GetDaysInMonth());
}

// Unlike SetDay, this keeps a 31 in a shorter month, so the day reappears when the date moves on
// to a longer one.
void CDatum::SetDayMax31(int day) {
  if (IsEmpty()) return;
  day_ = std::clamp(day, 1, 31);
}

void CDatum::SetToday() {
  const platform::LocalTime now = platform::Now();
  Set(now.day, now.month, now.year);
}

bool CDatum::IsValidDate(int day, int month, int year) {
  return day >= 1 && day <= 31 && month >= 1 && month <= 12 && year >= 0 && year <= 2100;
}

bool CDatum::IsValid() const { return IsEmpty() || IsValidDate(day_, month_, year_); }

// Days below 29 fit every month, so only the others need the month's length.
int CDatum::GetDay() const {
  if (day_ < 29) return day_;
  return std::min(day_, GetDaysInMonth());
}

int CDatum::GetDaysInMonth() const { return IsEmpty() ? 30 : DaysInMonth(month_, year_); }

int CDatum::DaysInMonth(int month, int year) {
  if (month < 1 || month > 12) return 30;
  if (month == 2 && IsLeapYear(year)) return 29;
  return kMonthLength[month - 1];
}

// Day in the lowest byte, month in the next, year in the upper 16 bits: 24.12.2024 gives
// 0x07E80C18. An empty date is 0, which FromInt turns back into an empty one.
uint32_t CDatum::ToInt() const {
  if (IsEmpty()) return 0;
  return (static_cast<uint32_t>(day_) & 0xFF) | ((static_cast<uint32_t>(month_) & 0xFF) << 8) |
         ((static_cast<uint32_t>(year_) & 0xFFFF) << 16);
}

bool CDatum::FromInt(uint32_t value) {
  if (value == 0) {
    Clear();
    return true;
  }
  return SetUnclamped(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                      static_cast<int>(value >> 16));
}

void CDatum::Store(std::string& archive) const {
  // 0 day (1) | 1 month (1) | 2 year (2), little-endian
  archive += static_cast<char>(day_ & 0xFF);
  archive += static_cast<char>(month_ & 0xFF);
  archive += static_cast<char>(year_ & 0xFF);
  archive += static_cast<char>((year_ >> 8) & 0xFF);
}

// The four bytes are consumed only on success; after a failure both the view and the date are
// unchanged.
bool CDatum::Load(std::string_view& archive) {
  if (archive.size() < 4) return false;
  const auto byte = [&](size_t i) { return static_cast<int>(static_cast<unsigned char>(archive[i])); };
  const int day = byte(0);
  const int month = byte(1);
  const int year = byte(2) | (byte(3) << 8);
  if (day == 0 && month == 0 && year == 0) {
    Clear();
  } else if (IsValidDate(day, month, year)) {
    day_ = day;
    month_ = month;
    year_ = year;
  } else {
    return false;
  }
  archive.remove_prefix(4);
  return true;
}

bool CDatum::operator==(const CDatum& other) const {
  return GetDay() == other.GetDay() && month_ == other.month_ && year_ == other.year_;
}

bool CDatum::operator<(const CDatum& other) const {
  if (IsEmpty() || other.IsEmpty()) return false;
  if (year_ != other.year_) return year_ < other.year_;
  if (month_ != other.month_) return month_ < other.month_;
  return GetDay() < other.GetDay();
}

// An empty date is below every filled one here, yet operator< is false whenever either side is
// empty. The two are therefore not mirror images, and swapping one for the other changes the
// result for empty dates.
bool CDatum::operator>(const CDatum& other) const {
  if (IsEmpty()) return false;
  if (other.IsEmpty()) return true;
  if (year_ != other.year_) return year_ > other.year_;
  if (month_ != other.month_) return month_ > other.month_;
  return GetDay() > other.GetDay();
}

void CDatum::MoveDays(int64_t n) {
  if (IsEmpty() || n == 0) return;
  const Ymd moved = FromSerial(Serial(GetDay(), month_, year_) + n);
  day_ = moved.day;
  month_ = moved.month;
  year_ = ClampYear(moved.year);
}

void CDatum::AddDays(int n) { MoveDays(n); }
// Widened before the negation, because the lowest int has no positive counterpart.
void CDatum::SubtractDays(int n) { MoveDays(-static_cast<int64_t>(n)); }

CDatum CDatum::PlusDays(int n) const {
  CDatum moved = *this;
  moved.AddDays(n);
  return moved;
}

CDatum CDatum::MinusDays(int n) const {
  CDatum moved = *this;
  moved.SubtractDays(n);
  return moved;
}

// Counts months from year 0, so borrowing needs no special case: January 2024 less one month is
// 24287, giving year 2023 and remainder 11, December. The day is left as stored.
void CDatum::ShiftMonths(int64_t months) {
  if (IsEmpty()) return;
  const int64_t total = static_cast<int64_t>(year_) * 12 + (month_ - 1) + months;
  year_ = ClampYear(FloorDiv(total, 12));
  month_ = static_cast<int32_t>(total - FloorDiv(total, 12) * 12) + 1;
}

void CDatum::AddMonthsYears(int months, int years) {
  ShiftMonths(static_cast<int64_t>(months) + static_cast<int64_t>(years) * 12);
}

void CDatum::Subtract(int days, int months, int years) {
  ShiftMonths(-(static_cast<int64_t>(months) + static_cast<int64_t>(years) * 12));
  if (days > 0) SubtractDays(days);
}

// Months move before days, and the order shows: 30 January 2023 plus one month and one day reaches
// February, is trimmed to the 28th and ends on 1 March. Zero or negative days are ignored.
void CDatum::Add(int days, int months, int years) {
  ShiftMonths(static_cast<int64_t>(months) + static_cast<int64_t>(years) * 12);
  if (days > 0) AddDays(days);
}

void CDatum::SetFirstOfNextMonth() {
  AddMonthsYears(1, 0);
  SetDay(1);
}

int CDatum::DaysSince(const CDatum& earlier) const {
  if (IsEmpty() || earlier.IsEmpty()) return 0;
  const int64_t days = Serial(GetDay(), month_, year_) - Serial(earlier.GetDay(), earlier.month_, earlier.year_);
  return static_cast<int>(
      std::clamp<int64_t>(days, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Gives the whole months between two dates in either order, with the leftover days in difference.
// That must be neither of the two dates, as it is zeroed before they are read.
int CDatum::MonthsBetween(const CDatum& other, CDatum* difference) const {
  if (difference) difference->day_ = difference->month_ = difference->year_ = 0;
  if (IsEmpty() || other.IsEmpty()) return 0;
  const CDatum& later = *this > other ? *this : other;
  const CDatum& earlier = *this > other ? other : *this;
  int d = earlier.GetDay();
  const bool earlier_at_month_end = d == earlier.GetDaysInMonth();
  int64_t count = (static_cast<int64_t>(later.year_) - earlier.year_) * 12 + (later.month_ - earlier.month_);
  int64_t days = 0;
  if (later.GetDay() < d) {
    // Month end to month end counts as a full month: 31 January to 28 February 2023 is one month,
    // no days.
    const bool later_at_month_end = later.GetDay() == later.GetDaysInMonth();
    if (!(later_at_month_end && earlier_at_month_end)) {
      --count;
      int m = later.month_ - 1;
      int y = later.year_;
      if (m < 1) {
        m = 12;
        --y;
      }
      // The leftover days run from the start day in the month before the later date, trimmed to
      // that month. For 31 January to 1 March 2023 that is 28, so 1 + 28 - 28 leaves one day after
      // one month.
      d = std::min(d, DaysInMonth(m, y));
      days = later.GetDay() + DaysInMonth(m, y) - d;
    }
  } else {
    days = later.GetDay() - d;
  }
  const int64_t limit = std::numeric_limits<int32_t>::max();
  count = std::clamp<int64_t>(count, 0, limit);
  if (difference) {
    difference->year_ = static_cast<int32_t>(count / 12);
    difference->month_ = static_cast<int32_t>(count % 12);
    difference->day_ = static_cast<int32_t>(days);
  }
  return static_cast<int>(count);
}

// Monday is 0 and Sunday 6; an empty date gives -1, and years before 1900 give 0 without
// calculation.
int CDatum::GetWeekday() const {
  if (IsEmpty()) return -1;
  if (year_ < 1900) return 0;
  static constexpr int kMonthKey[12] = {0, 3, 3, 6, 1, 4, 6, 2, 5, 0, 3, 5};
  const int64_t a = static_cast<int64_t>(year_) - 1900;
  int64_t w = a + a / 4 + kMonthKey[month_ - 1] + GetDay() - 1;
  // a / 4 already counts this year's leap day, which January and February have not reached. For 1
  // January 2024, 124 + 31 is 155, less one is 154, a multiple of 7: Monday.
  if (a % 4 == 0 && month_ <= 2) --w;
  return static_cast<int>(((w % 7) + 7) % 7);
}

int CDatum::GetWeekNumber() const {
  if (IsEmpty()) return 0;
  CDatum s = Exact(1, 1, year_);
  // The week holding 1 January is number 1 only if that day falls on Monday to Thursday; otherwise
  // counting starts at 0.
  int n = s.GetWeekday() <= 3 ? 1 : 0;
  const auto to_sunday = [](CDatum& date) {
    const int weekday = date.GetWeekday();
    if (weekday != 6) date.AddDays(6 - weekday);
  };
  to_sunday(s);
  CDatum sunday = *this;
  to_sunday(sunday);
  while (s < sunday) {
    s.AddDays(7);
    ++n;
  }
  // Still 0 means the date lies in the last week of the year before, which has 53 weeks if it
  // starts or ends on a Thursday. 1 January 2023 gets 52.
  if (n == 0) {
    const CDatum first_of_previous = Exact(1, 1, year_ - 1);
    const CDatum last_of_previous = Exact(31, 12, year_ - 1);
    n = first_of_previous.GetWeekday() == 3 || last_of_previous.GetWeekday() == 3 ? 53 : 52;
  }
  return n;
}

CDatum CDatum::Exact(int day, int month, int year) {
  CDatum date;
  date.day_ = day;
  date.month_ = month;
  date.year_ = year;
  return date;
}

CDatum CDatum::EasterSunday(int year) {
  if (year < 0 || year > 2100) return CDatum();
  CDatum easter = Exact(1, 3, year);
  const int k = year / 100;
  const int m = 15 + (3 * k + 3) / 4 - (8 * k + 13) / 25;
  const int s = 2 - (3 * k + 3) / 4;
  const int a = year % 19;
  const int d = (19 * a + m) % 30;
  const int r = d / 29 + (d / 28 - d / 29) * (a / 11);
  // og is the Easter full moon and sz a Sunday, both as days of March; oe, 1 to 7, leads to the
  // Sunday strictly after the moon. For 2024 they are 25, 3 and 6, so Easter is day 31. Day 32 and
  // beyond run into April through AddDays.
  const int og = 21 + d - r;
  const int sz = 7 - (year + year / 4 + s) % 7;
  const int oe = 7 - (og - sz) % 7;
  easter.AddDays(og + oe - 1);
  return easter;
}

void CDatum::SetToEaster() {
  if (IsEmpty()) SetToday();
  const CDatum easter = EasterSunday(year_);
  if (!easter.IsEmpty()) *this = easter;
}

// n counts from 1. If the month has no n-th such weekday, the loop leaves the date on the month's
// last day.
void CDatum::SetToNthWeekday(int weekday, int n) {
  if (IsEmpty()) return;
  SetDay(1);
  const int length = GetDaysInMonth();
  int count = 0;
  for (int day = 1; day <= length; ++day) {
    day_ = day;
    if (GetWeekday() == weekday && ++count == n) return;
  }
}

}  // namespace store
