/*
 * Keeps a running calculation as text: digits build the entry, and an operator key first carries
 * out the operator pressed before it, then waits for the next entry. Values become doubles only
 * for the arithmetic and go back to text with at most two decimals, so later steps work on the
 * rounded result. Free functions turn that text into integers and the display's characters into
 * glyph numbers.
 */
#include "boxes/calculator.h"

#include <charconv>
#include <cmath>

#include "platform/printf_format.h"
#include "store/amount.h"

namespace boxes {

double CalculatorValue(std::string_view text) {
  double value = 0;
  const char* begin = text.data();
  // from_chars accepts a minus sign but no plus, so a leading plus is stepped over.
  if (!text.empty() && text.front() == '+') ++begin;
  const auto [end, ec] = std::from_chars(begin, text.data() + text.size(), value, std::chars_format::fixed);
  (void)end;
  return ec == std::errc() ? value : 0.0;
}

void Calculator::Digit(char c) {
  if (entry_.size() >= kMaxEntry) return;
  entered_ = true;
  entry_ += (c == ',' ? '.' : c);
  display_ = entry_;
}

void Calculator::SetResult(double value) {
  // Printing two decimals makes the stripping of zeros stop at the point: 100.00 becomes 100, not
  // 1.
  std::string text = platform::FormatPrintf("%.2lf", value);
  while (text.size() >= 2 && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  if (text == "-0") text = "0";
  result_ = text;
}

void Calculator::ApplyOperator(int op) {
  if (entered_) {
    const double r = CalculatorValue(result_);
    const double e = CalculatorValue(entry_);
    double value = r;
    bool applies = true;
    switch (pending_) {
      case kNone:
      case kEquals: value = e; break;
      case kAdd: value = e + r; break;
      case kSubtract: value = r - e; break;
      case kMultiply: value = e * r; break;
      case kDivide: value = e == 0 ? 0 : r / e; break;
      case kPercent: value = store::Round2(r / 100); break;
      default: applies = false; break;
    }
    if (applies) SetResult(value);
  }
  entered_ = false;
  pending_ = op;
  entry_.clear();
  display_ = result_.empty() ? "0" : result_;
}

void Calculator::Percent() {
  ApplyOperator(kPercent);
  // For 50+10% the first call works out 60 and clears entered_; setting it again lets the second
  // call, with no new entry, compute 60 / 100 = 0.6.
  entered_ = true;
  ApplyOperator(kEquals);
}

void Calculator::Clear() {
  pending_ = kNone;
  entry_ = result_;
  entered_ = true;
  result_.clear();
  display_ = entry_.empty() ? "0" : entry_;
}

void Calculator::ClearAll() {
  entry_.clear();
  result_.clear();
  entered_ = false;
  pending_ = kNone;
  display_ = "0";
}

bool GetResultCents(std::string_view result, int32_t* cents) {
  std::string text(result);
  const size_t point = text.find('.');
  if (point == std::string::npos || point + 1 == text.size()) {
    text += "00";
  } else {
    const size_t decimals = text.size() - point - 1;
    if (decimals == 1) text += "0";
    else if (decimals > 2) text.resize(point + 3);
  }
  if (point != std::string::npos) text.erase(point, 1);
  // Read in 64 bits, so that 2147483648 is seen as it is and refused by the range check.
  int64_t value = 0;
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  const auto [stop, ec] = std::from_chars(begin, end, value);
  if (ec != std::errc() || stop != end) return false;
  if (value < INT32_MIN || value > INT32_MAX) return false;
  *cents = int32_t(value);
  return true;
}

bool GetResultMilli(std::string_view result, int64_t* milli) {
  const double scaled = CalculatorValue(result) * 10000;
  // 2^63: the first double a 64-bit integer cannot hold.
  constexpr double kLimit = 9223372036854775808.0;
  // Checked before the cast, because converting a double outside the integer's range is undefined;
  // the text "inf" parses as a number and is stopped here.
  if (!std::isfinite(scaled) || scaled >= kLimit || scaled < -kLimit) return false;
  // Ten-thousandths keep one digit more for rounding: 0.0005 gives 5, and (5 + 5) / 10 is 1.
  const int64_t t = int64_t(scaled);
  *milli = t < 0 ? (t - 5) / 10 : (t + 5) / 10;
  return true;
}

int DisplayGlyph(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  switch (c) {
    case ':': return 10;
    case '.': return 11;
    case '-': return 13;
    default: return 12;
  }
}

std::string PadDisplayText(std::string_view text, int field) {
  std::string out;
  if (field > int(text.size())) out.assign(size_t(field) - text.size(), ' ');
  out += text;
  return out;
}

}  // namespace boxes
