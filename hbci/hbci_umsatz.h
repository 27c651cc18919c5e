// CHbciUmsatz is one entry of the result of a balance-and-statements job, a
// balance (kind 1) or a statement line (kind 2), in plain values and texts so
// that the online driver needs nothing of the MT940 parser; the booking date
// travels as text by the date-format setting. CHbciUmsatzListe holds the entries
// in statement order and the balance of the balance query. Plain values, owned
// by the driver for one fetch; nothing throws.
#ifndef PENNARO_HBCI_HBCI_UMSATZ_H_
#define PENNARO_HBCI_HBCI_UMSATZ_H_

#include <cstdint>
#include <string>
#include <vector>

class CMt940Umsatz;

class CHbciUmsatz {
 public:
  CHbciUmsatz() { Reset(); }
  // Kind 0, credit mark 1, numbers 0, texts empty.
  void Reset();

  int32_t GetKind() const { return kind_; }
  void SetKind(int32_t v) { kind_ = v; }
  int32_t GetCredit() const { return credit_; }
  void SetCredit(int32_t v) { credit_ = v; }
  std::string GetDateText() const { return date_text_; }
  void SetDateText(const std::string& v) { date_text_ = v; }
  int32_t GetAmount() const { return amount_; }
  void SetAmount(int32_t v) { amount_ = v; }
  int32_t GetBalance() const { return balance_; }
  void SetBalance(int32_t v) { balance_ = v; }
  int32_t GetStatementNumber() const { return statement_number_; }
  void SetStatementNumber(int32_t v) { statement_number_ = v; }
  int32_t GetTransactionCode() const { return transaction_code_; }
  void SetTransactionCode(int32_t v) { transaction_code_ = v; }
  std::string GetPartnerAccount() const { return partner_account_; }
  void SetPartnerAccount(const std::string& v) { partner_account_ = v; }
  std::string GetPartnerBankCode() const { return partner_bank_code_; }
  void SetPartnerBankCode(const std::string& v) { partner_bank_code_ = v; }
  std::string GetCurrency() const { return currency_; }
  void SetCurrency(const std::string& v) { currency_ = v; }
  std::string GetPurpose() const { return purpose_; }
  void SetPurpose(const std::string& v) { purpose_ = v; }
  std::string GetPostingText() const { return posting_text_; }
  void SetPostingText(const std::string& v) { posting_text_ = v; }
  std::string GetPartnerName() const { return partner_name_; }
  void SetPartnerName(const std::string& v) { partner_name_ = v; }

 private:
  int32_t kind_ = 0;
  int32_t credit_ = 1;
  std::string date_text_;
  int32_t amount_ = 0;
  int32_t balance_ = 0;
  int32_t statement_number_ = 0;
  int32_t transaction_code_ = 0;
  std::string partner_account_;
  std::string partner_bank_code_;
  std::string currency_;
  std::string purpose_;
  std::string posting_text_;
  std::string partner_name_;
};

class CHbciUmsatzListe {
 public:
  CHbciUmsatzListe() { Init(); }
  void Init();

  // Discards all entries; then n fresh ones.
  bool SetSize(int32_t n);
  bool RemoveAll() { return SetSize(0); }

  int32_t GetBalance() const { return balance_; }
  void SetBalance(int32_t v) { balance_ = v; }
  int32_t GetCount() const { return static_cast<int32_t>(items_.size()); }
  // nullptr outside 0..count-1.
  CHbciUmsatz* GetAt(int32_t index);
  const CHbciUmsatz* GetAt(int32_t index) const;
  std::vector<CHbciUmsatz>& Items() { return items_; }
  const std::vector<CHbciUmsatz>& Items() const { return items_; }

  // Sizes the list to the parser's entries and copies each field by field
  // (the date formatted by the date-format setting; the own account and bank
  // code stay behind). Zero entries leave the list empty.
  bool FillFrom(const std::vector<CMt940Umsatz>& entries);

 private:
  int32_t balance_ = 0;
  std::vector<CHbciUmsatz> items_;
};

#endif  // PENNARO_HBCI_HBCI_UMSATZ_H_
