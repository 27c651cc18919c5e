#include "banking/account_number.h"

#include <gtest/gtest.h>

namespace banking {
namespace {

TEST(AccountNumber, StripAndCompare) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  const Case cases[] = {
      {"0000123456", "123456", true},
      {"9876543210", "9876543210", true},   // beyond 32 bits
      {"9876543210", "1286608618", false},  // equal modulo 2^32: must differ
      {"  0012", "12", true},
      {"12 ", "12", true},
      {"120", "12", false},
      {"0", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_EQ(c.same, SameAccountNumber(c.a, c.b));
  }
  EXPECT_EQ("123", StripAccountNumber("000123"));
  EXPECT_EQ("123", StripAccountNumber("00 123"));
  EXPECT_EQ("0012", StripAccountNumber(" 0012"));  // zeros first, then blanks
}

}  // namespace
}  // namespace banking
