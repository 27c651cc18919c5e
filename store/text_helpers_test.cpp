/*
 * Checks the text helpers and the number parsing and formatting they build on, mostly with tables
 * of input and expected result. The integer checks run through InCAndGermanLocale, which repeats
 * them under a German locale if one is installed, to show that the results do not depend on it.
 */
#include "store/text_helpers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "store/number_text.h"

namespace store {
namespace {

TEST(TextHelpers, MakeUpperText) {
  // The literal is split after \xDF because a hex escape takes in every hex digit that follows,
  // and the e would become part of it.
  EXPECT_EQ("M\xDCLLER STRASSE 5", MakeUpperText("M\xFCller Stra\xDF" "e 5"));
  EXPECT_EQ("\xC4\xD6\xDC\xC4\xD6\xDC", MakeUpperText("\xE4\xF6\xFC\xC4\xD6\xDC"));
  EXPECT_EQ("\xC9\xC8\x8A\x8C\x8E\x9F", MakeUpperText("\xE9\xE8\x9A\x9C\x9E\xFF"));
  EXPECT_EQ("\xF7\xB5\xAA 1+2", MakeUpperText("\xF7\xB5\xAA 1+2"));  // no upper case for these
  EXPECT_EQ("", MakeUpperText(""));
  // Every byte keeps its place except sharp s, which becomes two letters.
  std::string all;
  for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
  EXPECT_EQ(all.size() + 1, MakeUpperText(all).size());
}

TEST(TextHelpers, CheckHbciText) {
  struct Case {
    const char* text;
    bool allowed;
    const char* stripped;
  };
  constexpr Case kCases[] = {
      {"M\xFCller & Co.", true, "M\xFCller & Co."},
      {"a+b@c", false, "abc"},
      {"Rechnung: 12?'", false, "Rechnung 12"},
      {"{}\xA7\xDF\xC4\xE4\xD6\xF6\xDC\xFC", true, "{}\xA7\xDF\xC4\xE4\xD6\xF6\xDC\xFC"},
      {"a|b~c\x7F" "d", false, "abcd"},
      {"tab\there\r\n", false, "tabhere"},
      {"\x80 \xE9 \xFF", false, "  "},
      {"", true, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    // Each row works on a copy: first the check, which must leave it alone, then the strip, then
    // the check again on the result.
    std::string text = c.text;
    EXPECT_EQ(c.allowed, CheckHbciText(text, false));
    EXPECT_EQ(c.text, text) << "without strip the text stays";
    EXPECT_TRUE(CheckHbciText(text, true));
    EXPECT_EQ(c.stripped, text);
    EXPECT_TRUE(CheckHbciText(text, false)) << "a stripped text passes";
  }
  int allowed = 0;
  for (int c = 0; c < 256; ++c) allowed += IsHbciTextChar(static_cast<unsigned char>(c));
  // That makes 96: 87 from the range, one for '}' and eight above 127.
  EXPECT_EQ(92 - 5 + 1 + 8, allowed);  // 32..123 less five, '}', the section sign and seven letters
}

TEST(TextHelpers, ParseTrailingNumber) {
  struct Case {
    const char* text;
    int number;
  };
  // In "x 1 2 3" the blanks let the window reach back to just after the x, and the read from there
  // ends at the first gap, giving 1. In "a-5" the minus sign is neither digit nor blank, so it
  // stays outside and the result is 5.
  constexpr Case kCases[] = {
      {"Seite 12 von 345", 345}, {"Konto", 0},           {"12 EUR", 12},        {"", 0},
      {"Nr. 7", 7},              {"abc123def", 123},     {"x 1 2 3", 1},        {"a-5", 5},
      {"K 12345678901", 0},      {"K1234567890", 1234567890},  // ten characters at most, 32 bits
      {"x12345678901", 0},       {"\xE4\xF6 42", 42},    {"  77", 77},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.number, ParseTrailingNumber(c.text));
  }
}

// Runs the checks once in the C locale and once in a German one, which reads
// numbers with a decimal comma and other white space rules in the C library.
void InCAndGermanLocale(void (*checks)()) {
  const char* old = std::setlocale(LC_ALL, nullptr);
  // The text returned by setlocale may be overwritten by the next call, so it is copied before the
  // locale changes.
  const std::string saved = old ? old : "C";
  checks();
  bool german = false;
  // Locale names differ between systems; setlocale returns null for a name it does not know and
  // leaves the locale as it was, so the first accepted name is used.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "de_DE@euro", "German_Germany.1252"}) {
    if (std::setlocale(LC_ALL, name) != nullptr) {
      german = true;
      break;
    }
  }
  if (german) {
    SCOPED_TRACE("German locale");
    checks();
  }
  // Must come before GTEST_SKIP, which returns from this function; the locale is process-wide and
  // would otherwise carry over into later tests.
  std::setlocale(LC_ALL, saved.c_str());
  if (!german) GTEST_SKIP() << "no German locale installed; checked in the C locale only";
}

TEST(NumberText, LeadingIntegersUnderEveryRule) {
  // Only a lambda without captures converts to the plain function pointer, so the limits are
  // declared inside it.
  InCAndGermanLocale([] {
    constexpr int64_t kMin32 = INT32_MIN, kMax32 = INT32_MAX;
    struct Case {
      const char* text;
      int64_t min, max;
      Overflow overflow;
      int64_t value;
      bool fits;
    };
    const Case kCases[] = {
        {"42", kMin32, kMax32, Overflow::kZero, 42, true},
        {"  -17abc", kMin32, kMax32, Overflow::kZero, -17, true},
        {"+5", kMin32, kMax32, Overflow::kZero, 5, true},
        {"", kMin32, kMax32, Overflow::kZero, 0, true},
        {"abc", kMin32, kMax32, Overflow::kZero, 0, true},
        {"- 5", kMin32, kMax32, Overflow::kZero, 0, true},
        {"\t\n\v\f\r 9", kMin32, kMax32, Overflow::kZero, 9, true},
        {"1.234", kMin32, kMax32, Overflow::kZero, 1, true},  // never a German thousands point
        {"1,5", kMin32, kMax32, Overflow::kZero, 1, true},
        {"\xA0" "7", kMin32, kMax32, Overflow::kZero, 0, true},  // a no-break space is no white space
        {"\xB2", kMin32, kMax32, Overflow::kZero, 0, true},
        {"2147483647", kMin32, kMax32, Overflow::kZero, kMax32, true},
        {"-2147483648", kMin32, kMax32, Overflow::kZero, kMin32, true},
        {"2147483648", kMin32, kMax32, Overflow::kZero, 0, false},
        {"2147483648", kMin32, kMax32, Overflow::kClamp, kMax32, false},
        {"-2147483649", kMin32, kMax32, Overflow::kClamp, kMin32, false},
        {"99999999999999999999999", kMin32, kMax32, Overflow::kZero, 0, false},
        {"-99999999999999999999999", kMin32, kMax32, Overflow::kClamp, kMin32, false},
        {"9223372036854775807x", INT64_MIN, INT64_MAX, Overflow::kZero, INT64_MAX, true},
        {"-9223372036854775808", INT64_MIN, INT64_MAX, Overflow::kZero, INT64_MIN, true},
        {"9223372036854775808", INT64_MIN, INT64_MAX, Overflow::kZero, 0, false},
        {"9223372036854775808", INT64_MIN, INT64_MAX, Overflow::kClamp, INT64_MAX, false},
        {"000000000000000000000000000012", INT64_MIN, INT64_MAX, Overflow::kZero, 12, true},
        {"5000", -999, 999, Overflow::kClamp, 999, false},
        {"-5000", -999, 999, Overflow::kClamp, -999, false},
        {"-3", 0, 100, Overflow::kClamp, 0, false},
        {"-3", 0, 100, Overflow::kZero, 0, false},
    };
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(c.text) + (c.overflow == Overflow::kClamp ? " clamped" : " zero"));
      // Starts as the opposite of the expected flag, so a call that leaves it unset fails the
      // check.
      bool fits = !c.fits;
      EXPECT_EQ(c.value, ParseLeadingInt(c.text, c.min, c.max, c.overflow, &fits));
      EXPECT_EQ(c.fits, fits);
      // Rows with the full 32-bit range and kZero describe ParseInt as well and are checked
      // against it too; the full 64-bit rows do the same for ParseInt64 below.
      if (c.min == kMin32 && c.max == kMax32 && c.overflow == Overflow::kZero) {
        EXPECT_EQ(c.value, ParseInt(c.text));
      }
      if (c.min == INT64_MIN && c.max == INT64_MAX && c.overflow == Overflow::kZero) {
        // Starts at 1 so that the overflow row, which expects 0, shows that the value is written
        // in that case too.
        int64_t value = 1;
        EXPECT_EQ(c.fits, ParseInt64(c.text, &value));
        EXPECT_EQ(c.value, value);
      }
    }
    EXPECT_TRUE(AllDigits("0123456789"));
    for (const char* text : {"", " 1", "1 ", "-1", "12a", "\xB9"}) EXPECT_FALSE(AllDigits(text)) << text;
  });
}

// Reading stops at the first character that does not fit, so "12,5" gives 12; infinity, nan and a
// value beyond the range of double give 0.
TEST(NumberText, FloatingValues) {
  struct Case {
    const char* text;
    double value;
  };
  constexpr Case kCases[] = {
      {"12.5", 12.5}, {" -0.25 EUR", -0.25}, {"+3", 3.0},  {".5", 0.5},    {"1e3", 1000.0},
      {"12,5", 12.0}, {"", 0.0},             {"inf", 0.0}, {"nan", 0.0},   {"1e999", 0.0},
      {"-", 0.0},     {"x1", 0.0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(c.value, ParseDouble(c.text));
  }
  // 12.345001 lies just above the half, so rounding up does not hang on how 12.345 is stored in
  // binary.
  EXPECT_EQ("12.35", FormatFixed2(12.345001));
  EXPECT_EQ("-0.50", FormatFixed2(-0.5));
  EXPECT_EQ("0.00", FormatFixed2(1.0 / 0.0));
}

}  // namespace
}  // namespace store
