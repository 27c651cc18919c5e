// The pocket calculator behind the calculator dialog: the number being typed,
// the current result as text and the pending operator, with the keys the
// dialog's buttons press. The result reads back as hundredths or thousandths.
// Numbers are read and written without the process locale ("." is the point).
// A plain value; any thread.
#ifndef PENNARO_BOXES_CALCULATOR_H_
#define PENNARO_BOXES_CALCULATOR_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace boxes {

class Calculator {
 public:
  enum Operator { kNone = 0, kAdd = 1, kSubtract = 2, kMultiply = 3, kDivide = 4, kEquals = 5, kPercent = 8 };
  // Entries are at most this long; further digits are ignored.
  static constexpr size_t kMaxEntry = 12;

  // A digit '0'..'9', or ',' / '.' for the decimal point.
  void Digit(char c);
  // Applies the pending operator to the result and the entry (when something
  // was typed since the last operator) and makes op the pending one.
  void ApplyOperator(int op);
  // "%": the pending operator, then the result as a percentage.
  void Percent();
  // "C": the result becomes the entry again.
  void Clear();
  // "CL": everything back to the start.
  void ClearAll();

  // What the display shows after the last key.
  const std::string& display() const { return display_; }
  const std::string& result() const { return result_; }
  const std::string& entry() const { return entry_; }

 private:
  void SetResult(double value);

  std::string entry_;
  bool entered_ = false;
  std::string result_;
  int pending_ = kNone;
  std::string display_ = "0";
};

// The leading number of a text ("" and "." read 0; "1.2.3" reads 1.2).
double CalculatorValue(std::string_view text);

// The result text as hundredths: 12 -> 1200, 12.5 -> 1250, 12.345 -> 1234,
// -3.1 -> -310. False (and *cents unchanged) when the text is no number or
// the value lies outside 32 bits.
bool GetResultCents(std::string_view result, int32_t* cents);
// The result as thousandths, rounded half away from zero, in 64 bits. False
// when the value is no finite number that 64 bits hold.
bool GetResultMilli(std::string_view result, int64_t* milli);

// Index of a character's picture in the display's glyph strip: "0".."9" 0..9,
// ":" 10, "." 11, "-" 13, anything else 12 (blank).
int DisplayGlyph(char c);

// The display's text padded on the left with blanks to field characters (the
// field of a right-aligned display); a longer text stays as it is.
std::string PadDisplayText(std::string_view text, int field);

}  // namespace boxes

#endif  // PENNARO_BOXES_CALCULATOR_H_
