// CHbciKonto is the connection record of the online client: everything a dialog
// with one bank for one account needs, and the place where the client leaves
// what the dialog learned (customer system ID, procedure, parameter versions,
// balance, message lines, further accounts). The online driver owns one per
// operation; the client keeps no reference to it beyond a call. Strings are
// Windows-1252 bytes. The PIN lives only in memory: SaveToStringArray leaves
// its slot empty. A plain value, one thread at a time; nothing throws.
//
// CleanHbciText and MapHbciChar reduce a text to the HBCI character set.
#ifndef PENNARO_HBCI_HBCI_KONTO_H_
#define PENNARO_HBCI_HBCI_KONTO_H_

#include <cstdint>
#include <string>
#include <vector>

#include "store/datum.h"

class CHbciKonto {
 public:
  CHbciKonto() { Reset(); }
  // Clears the PIN's bytes.
  ~CHbciKonto();
  CHbciKonto(const CHbciKonto&) = default;
  CHbciKonto& operator=(const CHbciKonto&) = default;

  // Empty strings and arrays, HBCI 2.2, one-step procedure 999, segment
  // versions 5, parameter versions 0, statements from the first of this month.
  void Reset();
  // Bank code of 8 digits, account number of at most 10 digits, customer, user
  // and system IDs of at most 32 characters, a PIN of at least 5, version 220
  // or 300. Cuts a holder name of more than 27 characters to 26 and cleans it.
  // The first failing check gives false; those before the holder name leave the
  // record unchanged.
  bool Validate();

  std::string GetBankCode() const { return bank_code_; }
  void SetBankCode(const std::string& v) { bank_code_ = v; }
  std::string GetAccountNumber() const { return account_number_; }
  void SetAccountNumber(const std::string& v) { account_number_ = v; }
  std::string GetCustomerId() const { return customer_id_; }
  void SetCustomerId(const std::string& v) { customer_id_ = v; }
  std::string GetUserId() const { return user_id_; }
  void SetUserId(const std::string& v) { user_id_ = v; }
  std::string GetSystemId() const { return system_id_; }
  void SetSystemId(const std::string& v) { system_id_ = v; }
  std::string GetPin() const { return pin_; }
  // The old PIN's bytes are cleared first.
  void SetPin(const std::string& v);
  std::string GetUrl() const { return url_; }
  void SetUrl(const std::string& v) { url_ = v; }
  std::string GetHolderName() const { return holder_name_; }
  void SetHolderName(const std::string& v) { holder_name_ = v; }
  std::string GetIban() const { return iban_; }
  std::string GetBic() const { return bic_; }
  int32_t GetHbciVersion() const { return hbci_version_; }
  void SetHbciVersion(int32_t v) { hbci_version_ = v; }
  int32_t GetProcedure() const { return procedure_; }
  void SetProcedure(int32_t v) { procedure_ = v; }
  int32_t GetKazVersion() const { return kaz_version_; }
  void SetKazVersion(int32_t v) { kaz_version_ = v; }
  int32_t GetSalVersion() const { return sal_version_; }
  void SetSalVersion(int32_t v) { sal_version_ = v; }
  int32_t GetBpdVersion() const { return bpd_version_; }
  void SetBpdVersion(int32_t v) { bpd_version_ = v; }
  int32_t GetUpdVersion() const { return upd_version_; }
  void SetUpdVersion(int32_t v) { upd_version_ = v; }
  store::CDatum GetFromDate() const { return from_date_; }
  void SetFromDate(store::CDatum v) { from_date_ = v; }
  int32_t GetBalance() const { return balance_; }
  void SetBalance(int32_t v) { balance_ = v; }

  // The record as 18 strings: the ten strings in member order (the PIN slot
  // left empty), the six versions and the procedure as decimals, the from-date
  // by the date-format setting, the balance.
  bool SaveToStringArray(std::vector<std::string>& array) const;
  // Resets, then reads the 18 strings back (the PIN slot is ignored); false
  // when fewer than 18 are given.
  bool LoadFromStringArray(const std::vector<std::string>& array);
  // Fixed values of a test connection; the PIN stays empty.
  void FillTestData();

  // Message lines of the last operation: "code,text".
  std::vector<std::string> m_Messages;
  // Account numbers from the user parameter data.
  std::vector<std::string> m_FurtherAccounts;
  // Set when the bank assigned a new customer system ID or switched the procedure.
  int32_t m_Reinit = 0;

 private:
  std::string bank_code_;
  std::string account_number_;
  std::string customer_id_;
  std::string user_id_;
  std::string system_id_;
  std::string pin_;
  std::string url_;
  std::string holder_name_;
  std::string iban_;
  std::string bic_;
  int32_t hbci_version_ = 220;
  int32_t procedure_ = 999;
  int32_t kaz_version_ = 5;
  int32_t sal_version_ = 5;
  int32_t bpd_version_ = 0;
  int32_t upd_version_ = 0;
  store::CDatum from_date_;
  int32_t balance_ = 0;
};

// Upper case; removes "'", "@", "+", "?" and ":"; maps or drops each character
// by MapHbciChar; trims blanks at both ends. Always true.
bool CleanHbciText(std::string& text);
// 32..125 except '`' and '|' kept; umlauts to their capitals; sharp s and the
// section sign kept; false for any other character.
bool MapHbciChar(char& c);

std::string IntToString(int32_t n);

#endif  // PENNARO_HBCI_HBCI_KONTO_H_
