// What "Neues Konto" must hold before OK may store the account: an 8-digit
// bank code, the server address, the account number and the user ID: how the
// bank is reached and how it knows the account. The customer ID may stay
// empty, and so may the PIN (it is asked for when the bank wants it). Blanks
// alone are no entry. The answer is the first missing field in the dialog's
// order, with its message and the control that takes the focus. A pure
// function; nothing fails.
#ifndef PENNARO_ACCOUNTS_NEW_ACCOUNT_CHECK_H_
#define PENNARO_ACCOUNTS_NEW_ACCOUNT_CHECK_H_

#include <string>

namespace accounts {

struct NewAccountFields {
  std::string bank_code;
  std::string server;
  std::string account_number;
  std::string user_id;
};

struct MissingField {
  int text = 0;  // 0: nothing is missing
  int focus = 0;
};

MissingField FirstMissingField(const NewAccountFields& fields);

}  // namespace accounts

#endif  // PENNARO_ACCOUNTS_NEW_ACCOUNT_CHECK_H_
