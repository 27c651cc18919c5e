/*
 * Normalises account numbers as text and takes German IBANs apart. Stripping for storage and
 * building a comparison key are separate steps with different rules for blanks; the IBAN split
 * uses the storage form.
 */
#include "banking/account_number.h"

namespace banking {

// The two passes run once each, in this order: "00 123" becomes "123", but " 0012" only loses its
// blank and stays "0012".
std::string StripAccountNumber(std::string_view number) {
  while (!number.empty() && number.front() == '0') number.remove_prefix(1);
  while (!number.empty() && number.front() == ' ') number.remove_prefix(1);
  return std::string(number);
}

std::string AccountNumberKey(std::string_view number) {
  while (!number.empty() && (number.front() == '0' || number.front() == ' ')) number.remove_prefix(1);
  while (!number.empty() && number.back() == ' ') number.remove_suffix(1);
  return std::string(number);
}

bool SameAccountNumber(std::string_view a, std::string_view b) { return AccountNumberKey(a) == AccountNumberKey(b); }

bool SplitGermanIban(std::string_view iban, std::string* bank_code, std::string* account) {
  // The length test comes first and keeps the fixed cuts below in range: 2 + 2 + 8 + 10 = 22.
  if (iban.size() != 22 || iban.substr(0, 2) != "DE") return false;
  for (char c : iban.substr(2)) {
    if (c < '0' || c > '9') return false;
  }
  // The check: the bank code and account, then "DE" as 13 14 and the check
  // digits, taken modulo 97, leave 1.
  int remainder = 0;
  auto add = [&remainder](std::string_view digits) {
    // Reducing after each digit keeps the value at 969 or less (96 * 10 + 9), so the 24-digit
    // number never has to fit an int.
    for (char c : digits) remainder = (remainder * 10 + (c - '0')) % 97;
  };
  add(iban.substr(4));
  add("1314");
  add(iban.substr(2, 2));
  if (remainder != 1) return false;
  *bank_code = iban.substr(4, 8);
  *account = StripAccountNumber(iban.substr(12));
  return true;
}

}  // namespace banking
