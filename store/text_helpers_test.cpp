#include "store/text_helpers.h"

#include <gtest/gtest.h>

#include <string>

#include "store/number_text.h"

namespace store {
namespace {

TEST(TextHelpers, MakeUpperText) {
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
    std::string text = c.text;
    EXPECT_EQ(c.allowed, CheckHbciText(text, false));
    EXPECT_EQ(c.text, text) << "without strip the text stays";
    EXPECT_TRUE(CheckHbciText(text, true));
    EXPECT_EQ(c.stripped, text);
    EXPECT_TRUE(CheckHbciText(text, false)) << "a stripped text passes";
  }
  int allowed = 0;
  for (int c = 0; c < 256; ++c) allowed += IsHbciTextChar(static_cast<unsigned char>(c));
  EXPECT_EQ(92 - 5 + 1 + 8, allowed);  // 32..123 less five, '}', the section sign and seven letters
}

TEST(TextHelpers, ParseTrailingNumber) {
  struct Case {
    const char* text;
    int number;
  };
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

TEST(NumberText, StandardDecimalConversion) {
  struct Case {
    const char* text;
    int32_t value;
  };
  constexpr Case kCases[] = {
      {"42", 42},           {"  -17abc", -17},        {"+5", 5},       {"", 0},
      {"abc", 0},           {"- 5", 0},               {"\t\n 9", 9},   {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1}, {"2147483648", 0}, {"99999999999999999999999", 0},
      {"007", 7},           {"1e5", 1},               {"\xB2", 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.value, ParseInt(c.text));
  }
  int64_t value = 1;
  EXPECT_TRUE(ParseInt64("-9223372036854775808", &value));
  EXPECT_EQ(INT64_MIN, value);
  EXPECT_FALSE(ParseInt64("9223372036854775808", &value));
  EXPECT_EQ(0, value);
  EXPECT_TRUE(ParseInt64("9223372036854775807x", &value));
  EXPECT_EQ(INT64_MAX, value);
}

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
  EXPECT_EQ("12.35", FormatFixed2(12.345001));
  EXPECT_EQ("-0.50", FormatFixed2(-0.5));
  EXPECT_EQ("0.00", FormatFixed2(1.0 / 0.0));
}

}  // namespace
}  // namespace store
