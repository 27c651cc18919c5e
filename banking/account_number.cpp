#include "banking/account_number.h"

namespace banking {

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

}  // namespace banking
