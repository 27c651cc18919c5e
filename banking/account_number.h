// Account numbers are texts of up to ten digits. German account numbers may
// exceed the 32-bit range, so they are compared as digit strings without
// leading zeros and blanks, never as 32-bit numbers. Pure functions.
#ifndef PENNARO_BANKING_ACCOUNT_NUMBER_H_
#define PENNARO_BANKING_ACCOUNT_NUMBER_H_

#include <string>
#include <string_view>

namespace banking {

// The account number as the current account keeps it: leading "0" characters
// removed, then leading blanks.
std::string StripAccountNumber(std::string_view number);

// The comparison key: every leading blank and zero removed, trailing blanks
// removed ("0000123456" and "123456" agree; "0" gives the empty key).
std::string AccountNumberKey(std::string_view number);

bool SameAccountNumber(std::string_view a, std::string_view b);

// A German IBAN: "DE", two check digits that hold, the eight-digit bank code
// and the ten-digit account number. Gives the bank code and the account number
// as StripAccountNumber keeps it; false, with both untouched, for any other
// text.
bool SplitGermanIban(std::string_view iban, std::string* bank_code, std::string* account);

}  // namespace banking

#endif  // PENNARO_BANKING_ACCOUNT_NUMBER_H_
