/*
 * Walks one column of a list model row by row, taking each text from the caller's display function
 * or, without one, from the model. FooterTotalText adds in doubles and builds the footer string,
 * which ComputeFooterTotals puts into a strip. SumColumn works apart from them, in 64-bit integers
 * that clamp instead of wrapping.
 */
#include "lists/list_totals.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "store/amount.h"

namespace lists {

namespace {

std::string Fixed2(double v) {
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
  return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0.00");
}

int64_t Truncate(double v) {
  if (!(v == v)) return 0;
  // Converting a double outside the int64_t range is undefined, so values are clamped a little
  // inside it.
  if (v >= 9.2e18) return std::numeric_limits<int64_t>::max();
  if (v <= -9.2e18) return std::numeric_limits<int64_t>::min();
  return int64_t(v);
}

// atol's reading: blanks, a sign, decimal digits; saturating.
int64_t LeadingInt64(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  uint64_t v = 0;
  // A negative number may reach one further, to 9223372036854775808.
  const uint64_t limit = uint64_t(std::numeric_limits<int64_t>::max()) + (negative ? 1 : 0);
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    uint64_t d = uint64_t(s[i] - '0');
    // The bound is tested before multiplying, so v cannot wrap; once at the limit it stays there
    // through the remaining digits.
    v = v > (limit - d) / 10 ? limit : v * 10 + d;
  }
  if (negative) return v == limit ? std::numeric_limits<int64_t>::min() : -int64_t(v);
  return int64_t(v);
}

int64_t SaturatingAdd(int64_t a, int64_t b) {
  int64_t r;
  // Only two numbers of the same sign can overflow, so the sign of b tells which end was passed.
  if (__builtin_add_overflow(a, b, &r)) return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  return r;
}

}  // namespace

bool FooterTotalText(const ListModel& model, int column, int kind, std::string_view unit_in, const DisplayTextFn& text,
                     std::string* out) {
  std::string unit(unit_in);
  if (kind == kTotalCount) {
    *out = std::to_string(model.RowCount()) + " " + unit;
    return true;
  }
  if (kind != kTotalSum && kind != kTotalAverage) return false;
  bool decimal = false;
  double sum = 0;
  for (int r = 0; r < model.RowCount(); ++r) {
    std::string t = text ? text(r, column) : model.GetCellText(r, column);
    if (t.empty()) continue;
    if (t.find('.') != std::string::npos) decimal = true;
    if (unit.empty()) {
      // The first non-empty unit is kept for the whole column. A blank at position 0 gives none,
      // and "5 " gives an empty one, so a later row may still supply it.
      size_t blank = t.rfind(' ');
      if (blank != std::string::npos && blank != 0) unit = t.substr(blank + 1);
    }
    sum = store::Round2(sum + ParseSortNumber(t));
  }
  // Empty texts were skipped in the sum but count as rows here: 1.00, 2.00 and an empty text
  // average 1.00.
  if (kind == kTotalAverage && model.RowCount() > 0) sum /= model.RowCount();
  std::string body = decimal ? Fixed2(store::Round2(sum)) : std::to_string(Truncate(sum));
  *out = (kind == kTotalAverage ? "\xD8 " : "") + body + " " + unit;
  return true;
}

void ComputeFooterTotals(const ListModel& model, int column, int kind, std::string_view unit,
                         const DisplayTextFn& text, ColumnStrip* footer) {
  if (!footer) return;
  std::string total;
  if (FooterTotalText(model, column, kind, unit, text, &total)) footer->SetColumnText(column, total);
}

int64_t SumColumn(const ListModel& model, int column, const DisplayTextFn& text) {
  if (column < 0 || column >= model.ColumnCount()) return 0;
  int64_t sum = 0;
  for (int r = 0; r < model.RowCount(); ++r) {
    std::string t = text ? text(r, column) : model.GetCellText(r, column);
    std::string digits;
    for (char c : t) {
      if (c != '.' && c != ',') digits += c;
    }
    sum = SaturatingAdd(sum, LeadingInt64(digits));
  }
  return sum;
}

}  // namespace lists
