/*
 * Drives the calculator without its dialog: Press turns a string into key calls, and the tests
 * compare the display or the converted result with fixed values. The conversions are also tested
 * on texts of their own, including the limits of 32 bits and values too large for 64. The last
 * test covers the glyph numbers and the padding of the display.
 */
#include "boxes/calculator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using boxes::Calculator;

// Presses the keys of a sequence: digits and ",", "+-x/" the operators, "="
// equals, "%" per cent, "C" and "L" (CL) the two clear keys.
void Press(Calculator& calc, const std::string& keys) {
  for (char k : keys) {
    switch (k) {
      case '+': calc.ApplyOperator(Calculator::kAdd); break;
      case '-': calc.ApplyOperator(Calculator::kSubtract); break;
      case 'x': calc.ApplyOperator(Calculator::kMultiply); break;
      case '/': calc.ApplyOperator(Calculator::kDivide); break;
      case '=': calc.ApplyOperator(Calculator::kEquals); break;
      case '%': calc.Percent(); break;
      case 'C': calc.Clear(); break;
      case 'L': calc.ClearAll(); break;
      default: calc.Digit(k); break;
    }
  }
}

TEST(Calculator, KeySequencesShowTheirResult) {
  struct Case {
    const char* keys;
    const char* display;
  };
  // In "5++3=" the second plus finds nothing typed and only replaces the pending operator, so the
  // result is still 8. "9-4=x2=" goes on from the result 5 because x follows "=" without an entry.
  // "0-0,001=" prints as -0.00, is stripped to -0 and then shown as 0.
  const Case cases[] = {
      {"", "0"},
      {"5+3=", "8"},
      {"7/0=", "0"},
      {"50+10%", "0.6"},
      {"12,5", "12.5"},
      {"2x3,5=", "7"},
      {"10-2,5=", "7.5"},
      {"1/3=", "0.33"},
      {"0,5+0,25=", "0.75"},
      {"5+3==", "8"},      // a second operator without entry applies nothing
      {"5++3=", "8"},
      {"9-4=x2=", "10"},
      {"5+3=C+1=", "9"},   // C makes the result the entry again
      {"5+3=L", "0"},
      {"0-0,001=", "0"},   // no "-0"
      {"1234567890123", "123456789012"},  // the 13th character is ignored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Calculator calc;
    Press(calc, c.keys);
    EXPECT_EQ(calc.display(), c.display);
  }
}

TEST(Calculator, OkAfterASumGivesHundredths) {
  Calculator calc;
  Press(calc, "5+3=");
  // Nothing was typed since "=", so this second call leaves the result at 8.
  calc.ApplyOperator(Calculator::kEquals);  // what OK does first
  int32_t cents = 0;
  ASSERT_TRUE(boxes::GetResultCents(calc.result(), &cents));
  EXPECT_EQ(cents, 800);
}

TEST(Calculator, ResultTextsAsHundredthsAndThousandths) {
  struct Case {
    const char* text;
    bool cents_ok;
    int32_t cents;
    int64_t milli;
  };
  // Hundredths cut off further decimals, so 12.345 gives 1234, while thousandths keep the 5 and
  // give 12345.
  const Case cases[] = {
      {"12", true, 1200, 12000},
      {"12.5", true, 1250, 12500},
      {"12.345", true, 1234, 12345},
      {"-3.1", true, -310, -3100},
      {"12.", true, 1200, 12000},
      {"", true, 0, 0},
      {"0.33", true, 33, 330},
      {"21474836.47", true, INT32_MAX, 21474836470},
      {"-21474836.48", true, INT32_MIN, -21474836480},
      // Outside 32 bits: unreadable, not a wrapped number.
      {"21474836.48", false, 0, 21474836480},
      {"99999999999", false, 0, 99999999999000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The 7 matches no expected value, so a refused text that still wrote to cents would show up.
    int32_t cents = 7;
    EXPECT_EQ(boxes::GetResultCents(c.text, &cents), c.cents_ok);
    EXPECT_EQ(cents, c.cents_ok ? c.cents : 7);
    int64_t milli = 0;
    ASSERT_TRUE(boxes::GetResultMilli(c.text, &milli));
    EXPECT_EQ(milli, c.milli);
  }
}

TEST(Calculator, AnOverflowingResultIsRefused) {
  Calculator calc;
  // Each factor is just under 10^12, so the four together come near 10^48, far beyond the roughly
  // 9.2 * 10^18 that 64 bits hold. The result text stays a plain row of digits, which both
  // conversions must refuse without touching their output.
  Press(calc, "999999999999x999999999999=x999999999999=x999999999999=");
  int32_t cents = 5;
  EXPECT_FALSE(boxes::GetResultCents(calc.result(), &cents));
  EXPECT_EQ(cents, 5);
  int64_t milli = 5;
  EXPECT_FALSE(boxes::GetResultMilli(calc.result(), &milli));
  EXPECT_EQ(milli, 5);
  EXPECT_FALSE(boxes::GetResultMilli("inf", &milli));
}

TEST(CalculatorDisplay, GlyphsAndPadding) {
  // The "x" and the blank at the end have no picture of their own and both map to 12.
  const std::string text = "0123456789:.-x ";
  const int glyphs[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 12, 12};
  for (size_t i = 0; i < text.size(); ++i) EXPECT_EQ(boxes::DisplayGlyph(text[i]), glyphs[i]) << text[i];
  EXPECT_EQ(boxes::PadDisplayText("8", 4), "   8");
  EXPECT_EQ(boxes::PadDisplayText("12345", 4), "12345");
}

}  // namespace
