/*
 * Answers text requests for account numbers from memory. Both getters go through Lookup, which
 * runs Load while load_needed_ is set and then searches items_ by Nummer. An unknown number gives
 * an empty text, not an error.
 */
#include "banking/konto_namen_cache.h"

#include "banking/bank_konto.h"

namespace banking {

void CKontoNamenItem::Clear() {
  CDataSet::Clear();
  account_number_.Clear();
  bank_code_.Clear();
}

// Byte list: see konto_namen_cache.h.
void CKontoNamenItem::Serialize(store::CRecordBuffer& buf) {
  CDataSet::Serialize(buf);               //  0 (53)
  buf.Bytes(account_number_.Data(), 11);  // 53
  buf.Bytes(bank_code_.Data(), 9);        // 64
}

int CKontoNamenCache::Load() {
  // Emptied first so that a repeated Load does not double the accounts.
  items_.Empty();
  CBankKonto account;
  while (account.Iterate(nullptr, false)) {
    CKontoNamenItem item;
    item.SetName(account.GetName());
    // The account's own number is the key that Lookup searches for.
    item.SetNummer(account.GetNummer());
    item.SetAccountNumber(account.GetAccountNumber());
    item.SetBankCode(account.GetBankCode());
    items_.Add(item);
  }
  // Cleared even when there are no accounts, so an empty result is not loaded again.
  load_needed_ = 0;
  return 1;
}

bool CKontoNamenCache::Lookup(int32_t nummer, CKontoNamenItem* item) {
  if (load_needed_ != 0) Load();
  // The set reads a negative number as "any"; no account has one.
  return nummer >= 0 && items_.GetCount() > 0 && items_.FindByNummer(nummer, item);
}

std::string CKontoNamenCache::GetText(int32_t nummer) {
  CKontoNamenItem item;
  if (!Lookup(nummer, &item)) return std::string();
  return item.GetName() + " " + item.GetAccountNumber();
}

std::string CKontoNamenCache::GetLongText(int32_t nummer) {
  CKontoNamenItem item;
  if (!Lookup(nummer, &item)) return std::string();
  return item.GetName() + "   Kto:" + item.GetAccountNumber() + "   BLZ:" + item.GetBankCode();
}

}  // namespace banking
