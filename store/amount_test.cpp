/*
 * Checks the amount texts and roundings against tables of expected results, with the ends of the
 * integer ranges among them. The separator, the currency text and the C locale belong to the whole
 * process, so a test that changes one puts it back before it ends. The other tests expect "." and
 * "EUR" without setting them.
 */
#include "store/amount.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <limits>

namespace store {
namespace {

TEST(Amount, FormatAmount) {
  struct Case {
    int32_t cents;
    const char* text;
  };
  // The small values check the zero padding on both sides of zero, where the sign takes one place
  // of the width. The last two rows are the ends of the 32-bit range.
  constexpr Case kCases[] = {
      {654321, "6543.21 EUR"},     {5, "0.05 EUR"},     {-5, "-0.05 EUR"},  {-98765, "-987.65 EUR"},
      {0, "0.00 EUR"},             {99, "0.99 EUR"},    {-99, "-0.99 EUR"}, {-100, "-1.00 EUR"},
      {100000000, "1000000.00 EUR"}, {std::numeric_limits<int32_t>::max(), "21474836.47 EUR"},
      {std::numeric_limits<int32_t>::min(), "-21474836.48 EUR"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.cents);
    EXPECT_EQ(c.text, FormatAmount(c.cents));
  }
}

TEST(Amount, FormatAmountOfSumsBeyond32Bits) {
  // The int64_t type selects the wide overload; this value is one more than the 32-bit maximum.
  EXPECT_EQ("21474836.48 EUR", FormatAmount(int64_t{2147483648}));
  EXPECT_EQ("-50000000.00 EUR", FormatAmount(int64_t{-5000000000}));
  EXPECT_EQ("-0.05 EUR", FormatAmount(int64_t{-5}));
  EXPECT_EQ("-92233720368547758.08 EUR", FormatAmount(std::numeric_limits<int64_t>::min()));
}

TEST(Amount, FormatCentsAndOtherUnits) {
  EXPECT_EQ("-0.05", FormatCents(-5, ""));
  EXPECT_EQ("0.07 EUR", FormatCents(7, "EUR"));
  EXPECT_EQ("12.34 %", FormatCents(1234, "%"));
  EXPECT_EQ("12 Stk.", FormatNumberUnit(12, "Stk."));
  EXPECT_EQ("-9000000000 ", FormatNumberUnit(-9000000000, ""));

  struct Case {
    int64_t value;
    const char* text;
  };
  // Rows cover each fraction length: 12340 leaves 2340 and prints three digits, 7 needs all four,
  // 98765000 stops at two. The minimum has no positive counterpart in int64_t, so it tests the
  // unsigned magnitude.
  constexpr Case kCases[] = {
      {98765000, "9876.50"}, {-51234, "-5.1234"}, {12340, "1.234"},  {10000, "1.00"},
      {0, "0.00"},           {-5000, "-0.50"},    {7, "0.0007"},     {-10, "-0.001"},
      {std::numeric_limits<int64_t>::min(), "-922337203685477.5808"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(c.text, FormatAmount4(c.value, ""));
  }
  EXPECT_EQ("1.00 l", FormatAmount4(10000, "l"));
}

TEST(Amount, SettingsChangeEveryText) {
  // Checks the defaults first, so a setting left changed by an earlier test shows up here.
  EXPECT_EQ('.', DecimalSeparator());
  EXPECT_EQ("EUR", CurrencyText());
  EXPECT_EQ(',', DecimalSeparator(','));
  EXPECT_EQ("DM", CurrencyText("DM"));
  EXPECT_EQ("12,34 DM", FormatAmount(1234));
  EXPECT_EQ("-0,05", FormatCents(-5, ""));
  // Restored for the tests that run after this one in the same process.
  DecimalSeparator('.');
  CurrencyText("EUR");
  EXPECT_EQ("12.34 EUR", FormatAmount(1234));
}

TEST(Amount, TextsIgnoreTheProcessLocale) {
  // A German locale writes a decimal comma with printf; our texts must not.
  const char* old = std::setlocale(LC_ALL, nullptr);
  // Copied at once, because a later setlocale call may overwrite the string behind the pointer.
  const std::string saved = old ? old : "C";
  // A failed setlocale leaves the locale as it was, so skipping here needs no restore.
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale installed";
  EXPECT_EQ("1.00 l", FormatAmount4(10000, "l"));
  EXPECT_EQ("1234.56 EUR", FormatAmount(123456));
  EXPECT_TRUE(HasAtMostTwoDecimals(2.5));
  std::setlocale(LC_ALL, saved.c_str());
}

TEST(Amount, Rounding) {
  struct Case {
    double x, round2;
    int round_int;
  };
  // 2.3449 shows that the fourth decimal is ignored: 2344 plus 5 is 2349, which gives 2.34. 19.995
  // carries into the whole part, and 1e20 passes Round2 unchanged but is clamped by RoundToInt.
  constexpr Case kCases[] = {
      {2.3456, 2.35, 2}, {2.3449, 2.34, 2},  {-2.3456, -2.35, -2}, {0.004, 0.0, 0},
      {0.005, 0.01, 0},  {2.5, 2.5, 3},      {-2.5, -2.5, -3},     {-2.4, -2.4, -2},     {1e20, 1e20, std::numeric_limits<int32_t>::max()},
      {19.995, 20.0, 20}, {-0.006, -0.01, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.x);
    EXPECT_DOUBLE_EQ(c.round2, Round2(c.x));
    EXPECT_EQ(c.round_int, RoundToInt(c.x));
  }
  EXPECT_EQ(0.0, Round2(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_EQ(0, RoundToInt(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_EQ(std::numeric_limits<int32_t>::min(), RoundToInt(-1e300));
}

TEST(Amount, HasAtMostTwoDecimals) {
  for (double yes : {0.0, 2.5, 12.34, -12.34, 1000000.01}) {
    SCOPED_TRACE(yes);
    EXPECT_TRUE(HasAtMostTwoDecimals(yes));
  }
  // The finite values end in a third decimal of 5, the farthest from a whole cent; infinity is
  // turned away before any conversion to an integer.
  for (double no : {12.345, 0.005, -1.235, std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(no);
    EXPECT_FALSE(HasAtMostTwoDecimals(no));
  }
}

}  // namespace
}  // namespace store
