/*
 * Reads an entry's shared account data, tolerating a null konto.
 */
#include "hbci/mt940_entry.h"

const std::string& CMt940Umsatz::OwnAccount() const {
  // Static, so the returned reference stays valid.
  static const std::string kNone;
  return konto ? konto->account : kNone;
}

const std::string& CMt940Umsatz::OwnBankCode() const {
  static const std::string kNone;
  return konto ? konto->bank_code : kNone;
}
