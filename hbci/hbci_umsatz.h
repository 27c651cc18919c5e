// CHbciUmsatz is one entry of the result of a balance-and-statements job, a
// balance or a statement line (its kind), in plain values and texts so
// that the online driver needs nothing of the MT940 parser; the booking date
// travels as text by the date-format setting. CHbciUmsatzListe holds the entries
// in statement order, the balance of the balance query and the statements whose
// lines did not add up to their closing balance. Plain values, owned
// by the driver for one fetch; nothing throws but std::bad_alloc.
//
// A fetch may hold 200,000 entries, most of whose texts are short: an entry
// keeps its seven texts one after another in one string (no allocation at all
// while they fit into its inline room), so that it takes under 100 bytes
// besides them.
#ifndef PENNARO_HBCI_HBCI_UMSATZ_H_
#define PENNARO_HBCI_HBCI_UMSATZ_H_

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hbci/statement_balance.h"
#include "hbci/unheld_amount.h"
#include "hbci/statement_entry_kind.h"
#include "hbci/statement_gap.h"

class CMt940Umsatz;

class CHbciUmsatz {
 public:
  CHbciUmsatz() { Reset(); }
  // Kind kNone, credit mark 1, numbers 0, texts empty.
  void Reset();

  hbci::StatementEntryKind GetKind() const { return kind_; }
  void SetKind(hbci::StatementEntryKind v) { kind_ = v; }
  int32_t GetCredit() const { return credit_; }
  void SetCredit(int32_t v) { credit_ = v; }
  std::string GetDateText() const { return Text(kDate); }
  void SetDateText(std::string_view v) { SetText(kDate, v); }
  int32_t GetAmount() const { return amount_; }
  void SetAmount(int32_t v) { amount_ = v; }
  int32_t GetBalance() const { return balance_; }
  void SetBalance(int32_t v) { balance_ = v; }
  int32_t GetStatementNumber() const { return statement_number_; }
  void SetStatementNumber(int32_t v) { statement_number_ = v; }
  int32_t GetTransactionCode() const { return transaction_code_; }
  void SetTransactionCode(int32_t v) { transaction_code_ = v; }
  std::string GetPartnerAccount() const { return Text(kPartnerAccount); }
  void SetPartnerAccount(std::string_view v) { SetText(kPartnerAccount, v); }
  std::string GetPartnerBankCode() const { return Text(kPartnerBankCode); }
  void SetPartnerBankCode(std::string_view v) { SetText(kPartnerBankCode, v); }
  std::string GetCurrency() const { return Text(kCurrency); }
  void SetCurrency(std::string_view v) { SetText(kCurrency, v); }
  std::string GetPurpose() const { return Text(kPurpose); }
  void SetPurpose(std::string_view v) { SetText(kPurpose, v); }
  std::string GetPostingText() const { return Text(kPostingText); }
  void SetPostingText(std::string_view v) { SetText(kPostingText, v); }
  std::string GetPartnerName() const { return Text(kPartnerName); }
  void SetPartnerName(std::string_view v) { SetText(kPartnerName, v); }

  // A statement line as the former reading gave it, where that differs in what
  // tells twins apart (see mt940_former.h); else null.
  const CHbciUmsatz* AsReadBefore() const { return as_read_before_.get(); }
  void SetAsReadBefore(const CHbciUmsatz& line) { as_read_before_ = std::make_shared<const CHbciUmsatz>(line); }

  // Every field from the parser's entry (the date formatted by the
  // date-format setting; the own account and bank code stay behind), and
  // its former reading.
  void Assign(const CMt940Umsatz& entry);

 private:
  enum TextIndex { kDate, kPartnerAccount, kPartnerBankCode, kCurrency, kPurpose, kPostingText, kPartnerName, kTexts };
  std::string Text(TextIndex t) const;
  void SetText(TextIndex t, std::string_view v);

  hbci::StatementEntryKind kind_ = hbci::StatementEntryKind::kNone;
  int32_t credit_ = 1;
  int32_t amount_ = 0;
  int32_t balance_ = 0;
  int32_t statement_number_ = 0;
  int32_t transaction_code_ = 0;
  // The texts in the order of TextIndex; text t ends at ends_[t].
  std::string texts_;
  std::array<uint32_t, kTexts> ends_{};
  std::shared_ptr<const CHbciUmsatz> as_read_before_;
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
  // (see CHbciUmsatz::Assign). Zero entries leave the list empty. A statement
  // line whose amount no transaction holds is no entry but one of Unheld; a
  // former reading of a line with such an amount is left out.
  bool FillFrom(const std::vector<CMt940Umsatz>& entries);
  // One more entry at the end, from the parser's entry (or one more of
  // Unheld, as above).
  void Add(const CMt940Umsatz& entry);
  // Room for n entries in all, so that adding them does not grow the list by
  // doubling.
  void Reserve(size_t n) { items_.reserve(n); }

  // The statements of the entries that do not add up (set by the job with the
  // entries; emptied with them by SetSize and Init).
  const std::vector<hbci::UnbalancedStatement>& Unbalanced() const { return unbalanced_; }
  void SetUnbalanced(std::vector<hbci::UnbalancedStatement> v) { unbalanced_ = std::move(v); }
  // The parts of the statements the reader did not read (set and emptied
  // with the entries, as above).
  const std::vector<hbci::UnreadStatementPart>& Unread() const { return unread_; }
  void SetUnread(std::vector<hbci::UnreadStatementPart> v) { unread_ = std::move(v); }
  // The statement lines not filed for their amount (hbci/unheld_amount.h),
  // emptied with the entries.
  const std::vector<hbci::UnheldLine>& Unheld() const { return unheld_; }
  // The balance of the balance query when no account can hold it (set by
  // the job in place of the balance; emptied by Init only).
  bool BalanceUnheld() const { return balance_unheld_; }
  int64_t GetUnheldBalance() const { return unheld_balance_; }
  void SetUnheldBalance(int64_t cents) {
    balance_unheld_ = true;
    unheld_balance_ = cents;
  }
  // The bank's mark and amount when the balance of the balance query is no
  // amount (set by the job in place of the balance, emptied by Init only);
  // empty when it was one.
  const std::string& GetUnreadableBalance() const { return unreadable_balance_; }
  void SetUnreadableBalance(std::string sent) { unreadable_balance_ = std::move(sent); }
  // Whether GetBalance is the bank's balance: neither unheld nor unreadable.
  bool HasBalance() const { return !balance_unheld_ && unreadable_balance_.empty(); }

 private:
  int32_t balance_ = 0;
  std::vector<CHbciUmsatz> items_;
  std::vector<hbci::UnbalancedStatement> unbalanced_;
  std::vector<hbci::UnreadStatementPart> unread_;
  std::vector<hbci::UnheldLine> unheld_;
  bool balance_unheld_ = false;
  int64_t unheld_balance_ = 0;
  std::string unreadable_balance_;
};

#endif  // PENNARO_HBCI_HBCI_UMSATZ_H_
