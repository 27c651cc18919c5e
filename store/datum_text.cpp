// Dates as text: the formats of the date-format code and the forms a user may
// type. German entry (code 0) is forgiving: "5" is the 5th of this month, "0507"
// and "050710" are digits without separators, "5.7." and "5,7,10" are dotted,
// and "01.03.2010-31.03.2010" (a period) gives its first date.
#include <cstdio>

#include "platform/clock.h"
#include "res/ids/strings.h"
#include "store/datum.h"
#include "store/number_text.h"
#include "store/split_string.h"
#include "text/lang_string.h"

namespace store {
namespace {

constexpr size_t kMaxGermanEntry = 78;

std::string Print3(const char* separator, int first, int second, int year) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%02d%s%02d%s%04d", first, separator, second, separator, year);
  return buffer;
}

std::string Print2(const char* separator, int first, int second) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02d%s%02d", first, separator, second);
  return buffer;
}

// The range every entry form checks before it calls Set: a year of four digits
// from 1800 on, or of two digits.
bool InEntryRange(int day, int month, int year) {
  return day >= 1 && day <= 31 && month >= 1 && month <= 12 &&
         ((year >= 1800 && year <= 2100) || (year >= 0 && year <= 99));
}

int FormatCode() {
  const int code = GetDateFormatCode();
  return code >= 0 && code <= 4 ? code : 0;
}

// The separators of German entry. Scanned by hand: a sorted list parses one
// date per row, and the library's character-set searches cost a call per byte.
bool IsDateSeparator(char c) { return c == '.' || c == ','; }

bool HasDateSeparator(std::string_view text) {
  for (char c : text) {
    if (IsDateSeparator(c)) return true;
  }
  return false;
}

// Month-first codes 3 and 4, day-first 0..2.
bool MonthFirst(int code) { return code == 3 || code == 4; }

// Today, read from the clock only when a form leaves a field out: full dates
// are the common case, and a sorted list parses one per row.
class LazyToday {
 public:
  const platform::LocalTime& operator()() {
    if (!read_) {
      today_ = platform::Now();
      read_ = true;
    }
    return today_;
  }

 private:
  platform::LocalTime today_{};
  bool read_ = false;
};

}  // namespace

std::string CDatum::Format() const {
  if (IsEmpty()) return std::string();
  switch (FormatCode()) {
    case 1: return Print3("-", GetDay(), month_, year_);
    case 2: return Print3("/", GetDay(), month_, year_);
    case 3: return Print3("/", month_, GetDay(), year_);
    case 4: return Print3("-", month_, GetDay(), year_);
    default: return Print3(".", GetDay(), month_, year_);
  }
}

std::string CDatum::FormatDayMonth() const {
  if (IsEmpty()) return std::string();
  switch (FormatCode()) {
    case 1: return Print2("-", GetDay(), month_);
    case 2: return Print2("/", GetDay(), month_);
    case 3: return Print2("/", month_, GetDay());
    case 4: return Print2("-", month_, GetDay());
    default: return Print2(".", GetDay(), month_);
  }
}

std::string CDatum::FormatGerman() const {
  if (IsEmpty()) return std::string();
  return Print3(".", GetDay(), month_, year_);
}

std::string CDatum::FormatIso() const {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year_, month_, GetDay());
  return buffer;
}

std::string CDatum::FormatLong() const {
  if (IsEmpty()) return std::string();
  char year[16];
  std::snprintf(year, sizeof year, "%04d", year_);
  const std::string day = std::to_string(GetDay());
  const std::string weekday = GetWeekdayName(GetWeekday());
  const std::string month = GetMonthName(month_ - 1);
  if (MonthFirst(FormatCode())) return weekday + ", " + month + " " + day + ", " + year;
  return weekday + ", " + day + ". " + month + " " + year;
}

std::string CDatum::GetMonthName(int index) {
  return text::LangText(IDS_FIRST_MONTH_NAME + (index >= 0 && index <= 11 ? index : 0));
}

std::string CDatum::GetWeekdayName(int index) {
  return text::LangText(IDS_FIRST_WEEKDAY_NAME + (index >= 0 && index <= 6 ? index : 0));
}

bool CDatum::Parse(std::string_view text) {
  const int code = FormatCode();
  return code == 0 ? ParseGerman(text) : ParseOtherFormats(text, code);
}

bool CDatum::ParseGerman(std::string_view text) {
  text = text.substr(0, std::min(text.size(), kMaxGermanEntry));
  // dd.mm.yyyy with a year from 1000 on, the form the program writes itself,
  // gives the same as the dotted reading below; read directly, as a sorted
  // list reads one per row.
  if (text.size() == 10 && text[2] == '.' && text[5] == '.' && text[6] != '0') {
    int v[8];
    int k = 0;
    for (size_t i : {0, 1, 3, 4, 6, 7, 8, 9}) {
      if (!IsDigit(text[i])) break;
      v[k++] = text[i] - '0';
    }
    if (k == 8) return Set(v[0] * 10 + v[1], v[2] * 10 + v[3], ((v[4] * 10 + v[5]) * 10 + v[6]) * 10 + v[7]);
  }
  LazyToday today;
  int day = 0;
  int month = 0;
  int year = 0;

  // A period "from-to": its first date, the year taken from the second when
  // the first has none (15.12-15.01.2011 starts in December 2010).
  if (text.find('-') != std::string_view::npos) {
    const CSplitString halves(text, "-");
    if (halves.GetCount() == 2) {
      const CSplitString from(halves.GetAt(0), ".");
      const CSplitString to(halves.GetAt(1), ".");
      if (from.GetCount() >= 3) {
        day = ParseInt(from.GetAt(0));
        month = ParseInt(from.GetAt(1));
        year = ParseInt(from.GetAt(2));
      } else if (from.GetCount() == 2 && to.GetCount() >= 3) {
        day = ParseInt(from.GetAt(0));
        month = ParseInt(from.GetAt(1));
        year = ParseInt(to.GetAt(2));
        // Widened first, so that "15.12-15.01.00" gives December 1999.
        if (ParseInt(to.GetAt(1)) == 1 && month == 12) year = WidenYear(year) - 1;
      }
      if (InEntryRange(day, month, year)) return Set(day, month, year);
    }
  }

  if (!HasDateSeparator(text)) {
    day = month = year = 0;
    switch (text.size()) {
      case 1:
      case 2:
        day = ParseInt(text);
        month = today().month;
        year = today().year;
        break;
      case 4:
        day = ParseInt(text.substr(0, 2));
        month = ParseInt(text.substr(2, 2));
        year = today().year;
        break;
      case 6:
      case 8:
        day = ParseInt(text.substr(0, 2));
        month = ParseInt(text.substr(2, 2));
        year = ParseInt(text.substr(4));
        break;
      default:
        return false;
    }
    return InEntryRange(day, month, year) && Set(day, month, year);
  }

  // Dotted: tokens between runs of "." and ",".
  std::string_view tokens[3];
  int count = 0;
  size_t pos = 0;
  while (count < 3) {
    while (pos < text.size() && IsDateSeparator(text[pos])) ++pos;
    if (pos >= text.size()) break;
    size_t end = pos;
    while (end < text.size() && !IsDateSeparator(text[end])) ++end;
    tokens[count++] = text.substr(pos, end - pos);
    pos = end;
  }
  if (count == 0) return false;
  day = ParseInt(tokens[0]);
  month = count >= 2 ? ParseInt(tokens[1]) : today().month;
  if (count >= 3) {
    year = WidenYear(ParseInt(tokens[2]));
    if (year >= 190 && year <= 299) year += 1800;  // a three-digit year such as 205
    if (year < 1000) return false;
  } else {
    year = today().year;
  }
  return Set(day, month, year);
}

bool CDatum::ParseOtherFormats(std::string_view text, int code) {
  if (text.empty()) return false;
  const char* separator = ".";
  if (text.find('/') != std::string_view::npos) {
    separator = "/";
  } else if (text.find('-') != std::string_view::npos) {
    separator = "-";
  } else if (text.find(',') != std::string_view::npos) {
    separator = ",";
  }
  const CSplitString parts(text, separator);
  LazyToday today;
  int day = 0;
  int month = 0;
  if (MonthFirst(code)) {
    month = ParseInt(parts.GetAt(0));
    day = parts.GetCount() >= 2 ? ParseInt(parts.GetAt(1)) : today().day;
  } else {
    day = ParseInt(parts.GetAt(0));
    month = parts.GetCount() >= 2 ? ParseInt(parts.GetAt(1)) : today().month;
  }
  const int year = parts.GetCount() >= 3 ? ParseInt(parts.GetAt(2)) : today().year;
  return InEntryRange(day, month, year) && Set(day, month, year);
}

bool CDatum::ParseDotted(std::string_view text) {
  const CSplitString parts(text, ".");
  LazyToday today;
  const int day = ParseInt(parts.GetAt(0));
  const int month = parts.GetCount() >= 2 ? ParseInt(parts.GetAt(1)) : today().month;
  const int year = parts.GetCount() >= 3 ? ParseInt(parts.GetAt(2)) : today().year;
  return InEntryRange(day, month, year) && Set(day, month, year);
}

bool CDatum::ParseIso(std::string_view text) {
  const CSplitString parts(text, "-");
  if (text.empty() || parts.GetCount() != 3) {
    Clear();
    return false;
  }
  const int year = ParseInt(parts.GetAt(0));
  if (year <= 0) {
    Clear();
    return false;
  }
  return Set(ParseInt(parts.GetAt(2)), ParseInt(parts.GetAt(1)), year);
}

}  // namespace store
