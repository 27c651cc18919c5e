/*
 * Converts values to the text their dialog controls show and reads the controls' text back, and
 * finds or reads combo box items. Amount entries take one path: they are filtered to number
 * characters, cut into whole and fraction by SplitAmount or SplitCents, and joined by Combine,
 * which turns anything unreadable or out of range into 0. The fraction is scaled by each save
 * function before the join. No state is kept here, but the decimal separator setting affects how
 * amounts are shown and where SplitCents cuts.
 */
#include "store/ddx.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <limits>

#include "store/amount.h"
#include "store/number_text.h"
#include "store/split_string.h"

namespace store {
namespace {

// The result is a view into the caller's text, not a copy, so it must not outlive that text.
std::string_view Head(std::string_view text, size_t limit) { return text.substr(0, std::min(text.size(), limit)); }

std::string KeepAmountCharacters(std::string_view text) {
  std::string kept;
  for (char c : text) {
    if (IsDigit(c) || c == ',' || c == '.' || c == '-' || c == '+') kept += c;
  }
  return kept;
}

// An amount entry cut at its decimal separator. Without a separator, whole is
// the entire kept text.
struct AmountParts {
  bool has_separator = false;
  std::string whole;     // the text before the separator: its integer gives the units
  std::string fraction;  // the text after it
};

// Both "." and ",": the last is the decimal separator, the others group
// thousands and are dropped.
bool SplitAtLastSeparator(const std::string& kept, AmountParts* parts) {
  if (kept.find('.') == std::string::npos || kept.find(',') == std::string::npos) return false;
  // For "1.234,56" this is the comma at index 5: the whole becomes "1234" and the fraction "56".
  const size_t p = kept.find_last_of(".,");
  parts->has_separator = true;
  for (char c : std::string_view(kept).substr(0, p)) {
    if (c != '.' && c != ',') parts->whole += c;
  }
  parts->fraction = kept.substr(p + 1);
  return true;
}

// DDX_Amount's cut: at "." when there is one, else at ","; the second piece is
// the fraction and further pieces are ignored.
AmountParts SplitAmount(std::string_view text) {
  const std::string kept = KeepAmountCharacters(text);
  AmountParts parts;
  if (SplitAtLastSeparator(kept, &parts)) return parts;
  // At most one kind of separator is left at this point, since the call above handled entries with
  // both.
  const CSplitString pieces(kept, kept.find('.') != std::string::npos ? "." : ",");
  if (pieces.GetCount() < 2) {
    parts.whole = kept;
    return parts;
  }
  parts.has_separator = true;
  parts.whole = pieces.GetAt(0);
  parts.fraction = pieces.GetAt(1);
  return parts;
}

// DDX_Cents' cut: at the first decimal separator of the setting, else at the
// first of the other of "." and ","; the fraction is the whole rest.
AmountParts SplitCents(std::string_view text) {
  const std::string kept = KeepAmountCharacters(text);
  AmountParts parts;
  if (SplitAtLastSeparator(kept, &parts)) return parts;
  const char separator = DecimalSeparator();
  size_t p = kept.find(separator);
  if (p == std::string::npos) {
    // A setting that is neither "." nor "," makes both of them acceptable here.
    const char* others = separator == '.' ? "," : separator == ',' ? "." : ".,";
    p = kept.find_first_of(others);
  }
  if (p == std::string::npos) {
    parts.whole = kept;
    return parts;
  }
  parts.has_separator = true;
  parts.whole = kept.substr(0, p);
  parts.fraction = kept.substr(p + 1);
  return parts;
}

// units * scale +- fraction, with the sign of the units (a "-0" counts as
// negative); false when the value leaves the range [min, max].
bool Combine(const AmountParts& parts, int64_t scale, int64_t fraction, int64_t min, int64_t max,
             int64_t* value) {
  *value = 0;
  int64_t units = 0;
  // On this and every later failure *value stays 0, which DdxAmount4Save relies on because it
  // ignores the result.
  if (!ParseInt64(parts.whole, &units)) return false;
  int64_t scaled = 0;
  if (__builtin_mul_overflow(units, scale, &scaled)) return false;
  // The integer 0 cannot carry a sign, so the "-" is looked up in the text. Without this, "-0,50"
  // would read as 50 instead of -50.
  const bool negative = units < 0 || (units == 0 && parts.whole.find('-') != std::string::npos);
  int64_t result = 0;
  // The fraction has no sign of its own and must move the value away from zero: "-1,25" is -100 -
  // 25 = -125. The builtins return true on overflow.
  if (negative ? __builtin_sub_overflow(scaled, fraction, &result) : __builtin_add_overflow(scaled, fraction, &result))
    return false;
  if (result < min || result > max) return false;
  *value = result;
  return true;
}

int32_t Combine32(const AmountParts& parts, int64_t scale, int64_t fraction) {
  int64_t value = 0;
  // The range is checked in 64 bits before the cast: "21474836,48" is 2147483648 cents, one above
  // the 32-bit maximum, and gives 0.
  if (!Combine(parts, scale, fraction, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
               &value))
    return 0;
  return static_cast<int32_t>(value);
}

// Hundredths from the text after the separator: one character counts ten
// times ("5" is 50), longer texts give their first two characters.
int64_t Hundredths(std::string_view fraction) {
  // The length decides the weight, so "5" is 50 but "05" is 5. Further digits are cut, not
  // rounded: "349" gives 34.
  if (fraction.size() < 2) return 10 * static_cast<int64_t>(ParseInt(fraction));
  return ParseInt(fraction.substr(0, 2));
}

// The blank is added even when the unit is empty.
std::string WithUnit(std::string text, std::string_view unit) {
  text += ' ';
  text += unit;
  return text;
}

bool Selected(const ComboItems& items, int selected) {
  // The sign is tested first because -1 cast to size_t would become a huge index.
  return selected >= 0 && static_cast<size_t>(selected) < items.size();
}

}  // namespace

std::string DdxDateLoad(const CDatum& date) { return date.Format(); }

CDatum DdxDateSave(std::string_view text) {
  CDatum date;
  text = Head(text, kDdxDateTimeChars);
  if (!text.empty() && !date.Parse(text)) date.Clear();
  return date;
}

// Loading an empty date passes; only saving one fails.
bool DdvDateRequired(bool saving, const CDatum& date) { return !(saving && date.IsEmpty()); }

std::string DdxTimeLoad(const CUhrzeit& time) { return time.Format(); }

CUhrzeit DdxTimeSave(std::string_view text) {
  CUhrzeit time;
  text = Head(text, kDdxDateTimeChars);
  if (text.empty() || !time.Parse(text)) time.Clear();
  return time;
}

std::string DdxAmountLoad(int32_t cents, std::string_view unit) { return WithUnit(FormatCents(cents, ""), unit); }

int32_t DdxAmountSave(std::string_view text) {
  const AmountParts parts = SplitAmount(text);
  return Combine32(parts, 100, parts.has_separator ? Hundredths(parts.fraction) : 0);
}

int32_t DdxCentsSave(std::string_view text) {
  const AmountParts parts = SplitCents(text);
  return Combine32(parts, 100, parts.has_separator ? Hundredths(parts.fraction) : 0);
}

std::string DdxTenthsLoad(int32_t tenths, std::string_view unit) {
  char digits[24];
  // Zero padding guarantees a digit before the separator: 5 becomes "05" and shows as 0.5. The
  // minus sign counts toward the width, so negative values need 3: -5 becomes "-05" and shows as
  // -0.5.
  std::snprintf(digits, sizeof digits, tenths < 0 ? "%03" PRId32 : "%02" PRId32, tenths);
  const std::string_view text = digits;
  std::string shown(text.substr(0, text.size() - 1));
  shown += DecimalSeparator();
  shown += text.back();
  return WithUnit(shown, unit);
}

int32_t DdxTenthsSave(std::string_view text) {
  const AmountParts parts = SplitCents(text);
  // Only the first decimal counts and nothing is rounded. An entry that ends in its separator has
  // no tenths.
  const int64_t tenth = parts.has_separator && !parts.fraction.empty() ? ParseInt(parts.fraction.substr(0, 1)) : 0;
  return Combine32(parts, 10, tenth);
}

std::string DdxAmount4Load(int64_t value, std::string_view unit) { return FormatAmount4(value, unit); }

int64_t DdxAmount4Save(std::string_view text) {
  const AmountParts parts = SplitAmount(text);
  int64_t fraction = 0;
  if (parts.has_separator) {
    std::string digits;
    for (char c : parts.fraction) {
      if (IsDigit(c) && digits.size() < 4) digits += c;
    }
    // Padding on the right gives each digit its place value: "5" becomes "5000", so "1,5" is 10000
    // + 5000. Unpadded, it would add only 5 ten-thousandths.
    digits.resize(4, '0');
    fraction = ParseInt(digits);
  }
  int64_t value = 0;
  Combine(parts, 10000, fraction, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), &value);
  return value;
}

std::string DdxIntUnitLoad(int32_t value, std::string_view unit) { return WithUnit(std::to_string(value), unit); }

int32_t DdxIntUnitSave(std::string_view text) { return ParseInt(Head(text, kDdxNumberChars)); }

std::string DdxIntOrEmptyLoad(int32_t value, std::string_view unit) {
  // Every negative value shows as empty, so -7 comes back as -1 after a load and save.
  return value >= 0 ? DdxIntUnitLoad(value, unit) : std::string();
}

int32_t DdxIntOrEmptySave(std::string_view text) { return text.empty() ? -1 : DdxIntUnitSave(text); }

std::string DdxDoubleUnitLoad(double value, std::string_view unit) { return WithUnit(FormatFixed2(value), unit); }

double DdxDoubleUnitSave(std::string_view text) {
  // The text is copied because a view cannot be changed, and the comma has to become a point
  // before parsing.
  std::string point(Head(text, kDdxNumberChars));
  for (char& c : point) {
    if (c == ',') c = '.';
  }
  return ParseDouble(point);
}

std::string DdxDoubleOrEmptyLoad(double value, std::string_view unit) {
  // Values between -1 and 0, such as -0.5, still show as numbers. NaN fails the comparison and
  // shows as empty.
  return value > -1 ? DdxDoubleUnitLoad(value, unit) : std::string();
}

double DdxDoubleOrEmptySave(std::string_view text) { return text.empty() ? -1.0 : DdxDoubleUnitSave(text); }

void DdxTextLimitedSave(std::string_view text, char* buffer, size_t size) {
  // With size 0, size - 1 would wrap to the largest size_t and the copy would overrun the buffer.
  if (size == 0) return;
  const size_t n = std::min(text.size(), size - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
}

std::string DdxTextLimitedLoad(const char* buffer, size_t size) {
  // The search stops at size, so a buffer without a terminator gives all of its characters instead
  // of being read past its end.
  const void* end = std::memchr(buffer, '\0', size);
  return std::string(buffer, end ? static_cast<const char*>(end) - buffer : size);
}

int ComboIndexOfData(const ComboItems& items, int32_t data) {
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].data == data) return static_cast<int>(i);
  }
  return -1;
}

int ComboIndexOfValue(const ComboItems& items, int32_t value) {
  for (size_t i = 0; i < items.size(); ++i) {
    // Value 3 with icon 7 is stored as 775, and 775 / 256 is 3 again. Division truncates toward
    // zero, so item data from -255 to 255 all counts as value 0.
    if (items[i].data / 256 == value) return static_cast<int>(i);
  }
  return -1;
}

int ComboIndexOfValueOrData(const ComboItems& items, int32_t value, bool by_value) {
  return by_value ? ComboIndexOfValue(items, value) : ComboIndexOfData(items, value);
}

int ComboIndexOfTextNumber(const ComboItems& items, int32_t number) {
  for (size_t i = 0; i < items.size(); ++i) {
    // Text without a readable number counts as 0, so looking for 0 can select such an item.
    if (ParseInt(items[i].text) == number) return static_cast<int>(i);
  }
  return -1;
}

int32_t ComboDataAt(const ComboItems& items, int selected) {
  return Selected(items, selected) ? items[selected].data : -1;
}

int32_t ComboValueAt(const ComboItems& items, int selected) {
  return Selected(items, selected) ? items[selected].data / 256 : 0;
}

int32_t ComboValueOrDataAt(const ComboItems& items, int selected, bool by_value) {
  // No selection gives 0 in both modes, while ComboDataAt gives -1, so the two are not
  // interchangeable for raw item data.
  if (!Selected(items, selected)) return 0;
  return by_value ? items[selected].data / 256 : items[selected].data;
}

bool ComboTextNumberAt(const ComboItems& items, int selected, int32_t* number) {
  if (!Selected(items, selected)) return false;
  *number = ParseInt(items[selected].text);
  return true;
}

}  // namespace store
