/*
 * Checks the cent rounding for both signs, tiny amounts, a zero rate and a sum beyond 32 bits,
 * then the rate whose divisor is zero.
 */
#include "reports/vat.h"

#include <gtest/gtest.h>

namespace reports {
namespace {

TEST(Vat, CentsRoundHalfAwayFromZero) {
  struct Case {
    int64_t gross;
    int32_t rate;
    int64_t cents;
  };
  // For example, 10 cents at 19 % contain 1.597 cents and give 2, while 250 cents at 7 % contain
  // 16.36 and give 16.
  constexpr Case kCases[] = {
      {1000, 1900, 160}, {-1000, 1900, -160}, {1, 1900, 0},     {250, 700, 16},
      {10, 1900, 2},     {30, 1900, 5},       {11900, 0, 0},    {int64_t{3} << 40, 1900, 526656830111},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.gross);
    EXPECT_EQ(c.cents, CalcVatCents(c.gross, c.rate));
  }
  EXPECT_DOUBLE_EQ(19.0, CalcVat(11900, 1900));
}

TEST(Vat, RateWithoutFiniteValueGivesZero) {
  EXPECT_EQ(0.0, CalcVat(11900, -10000));
  EXPECT_EQ(0, CalcVatCents(11900, -10000));
}

}  // namespace
}  // namespace reports
