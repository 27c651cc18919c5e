/*
 * Pins down how account numbers are compared and stored, and which texts pass as a German IBAN.
 * The cases are pure text in and out, with no files or shared state.
 */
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
  // 9876543210 - 2 * 4294967296 = 1286608618, so a comparison cut to 32 bits would take these two
  // for the same account. "0" and the empty text share the empty key.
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

TEST(AccountNumber, GermanIbansGiveTheirBankCodeAndAccount) {
  struct Case {
    const char* iban;
    const char* bank_code;  // nullptr: no German IBAN
    const char* account;
  };
  // In the first row the last ten digits, 0006820101, lose their zeros and give 6820101. The
  // refused rows differ in check digits, length, a letter among the digits, the country or its
  // case.
  const Case cases[] = {
      {"DE02100100100006820101", "10010010", "6820101"},
      {"DE89370400440532013000", "37040044", "532013000"},
      {"DE03100100100006820101", nullptr, nullptr},  // check digits that do not hold
      {"DE0210010010000682010", nullptr, nullptr},   // one digit short
      {"DE021001001000068201011", nullptr, nullptr},
      {"DE02100100100006820I01", nullptr, nullptr},
      {"AT611904300234573201", nullptr, nullptr},
      {"de02100100100006820101", nullptr, nullptr},
      {"6820101", nullptr, nullptr},
      {"", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iban);
    // The marker texts show that a refused IBAN leaves both outputs as they were.
    std::string bank_code = "kept", account = "kept";
    EXPECT_EQ(c.bank_code != nullptr, SplitGermanIban(c.iban, &bank_code, &account));
    EXPECT_EQ(c.bank_code ? c.bank_code : "kept", bank_code);
    EXPECT_EQ(c.account ? c.account : "kept", account);
  }
}

}  // namespace
}  // namespace banking
