#include "hbci/hbci_umsatz.h"

#include "hbci/mt940.h"

void CHbciUmsatz::Reset() {
  kind_ = 0;
  credit_ = 1;
  amount_ = 0;
  balance_ = 0;
  statement_number_ = 0;
  transaction_code_ = 0;
  date_text_.clear();
  partner_account_.clear();
  partner_bank_code_.clear();
  currency_.clear();
  purpose_.clear();
  posting_text_.clear();
  partner_name_.clear();
}

void CHbciUmsatzListe::Init() {
  balance_ = 0;
  items_.clear();
}

bool CHbciUmsatzListe::SetSize(int32_t n) {
  items_.clear();
  items_.shrink_to_fit();
  if (n > 0) items_.resize(static_cast<size_t>(n));
  return true;
}

CHbciUmsatz* CHbciUmsatzListe::GetAt(int32_t index) {
  if (index < 0 || index >= GetCount()) return nullptr;
  return &items_[static_cast<size_t>(index)];
}

const CHbciUmsatz* CHbciUmsatzListe::GetAt(int32_t index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return &items_[static_cast<size_t>(index)];
}

bool CHbciUmsatzListe::FillFrom(const std::vector<CMt940Umsatz>& entries) {
  if (entries.empty()) return true;
  if (!SetSize(static_cast<int32_t>(entries.size()))) return false;
  for (size_t k = 0; k < entries.size(); ++k) {
    const CMt940Umsatz& e = entries[k];
    CHbciUmsatz& item = items_[k];
    item.SetKind(e.kind);
    item.SetCredit(e.credit);
    item.SetDateText(e.date.Format());
    item.SetAmount(e.amount);
    item.SetBalance(e.balance);
    item.SetStatementNumber(e.statement_number);
    item.SetTransactionCode(e.transaction_code);
    item.SetPartnerAccount(e.partner_account);
    item.SetPartnerBankCode(e.partner_bank_code);
    item.SetCurrency(e.currency);
    item.SetPurpose(e.purpose);
    item.SetPostingText(e.posting_text);
    item.SetPartnerName(e.partner_name);
  }
  return true;
}
