// CKontoNamenCache turns an own account's Nummer into a short text of its name
// and account number without reading "bankkont.dat" for every row: on first
// use it copies every account into memory (CKontoNamenItem records in a
// CMemBase) and answers from there for the rest of its life. Each owner holds
// its own cache; accounts changed later show only in caches made later.
// One thread at a time.
#ifndef PENNARO_BANKING_KONTO_NAMEN_CACHE_H_
#define PENNARO_BANKING_KONTO_NAMEN_CACHE_H_

#include <cstdint>
#include <string>

#include "banking/fixed_text.h"
#include "store/data.h"
#include "store/mem_base.h"
#include "store/record_buffer.h"

namespace banking {

// One account in the cache. Serialised form, 73 bytes:
//   0 common part (53) | 53 account number (11) | 64 bank code (9)
class CKontoNamenItem : public store::CDataSet {
 public:
  CKontoNamenItem() { CKontoNamenItem::Clear(); }
  void Clear() override;
  void Serialize(store::CRecordBuffer& buf) override;

  std::string GetAccountNumber() const { return account_number_.Get(); }
  void SetAccountNumber(std::string_view t) { account_number_.Set(t); }
  std::string GetBankCode() const { return bank_code_.Get(); }
  void SetBankCode(std::string_view t) { bank_code_.Set(t); }

 private:
  FixedText<11> account_number_;
  FixedText<9> bank_code_;
};

class CKontoNamenCache {
 public:
  // Empties the set and copies every used account into it; returns 1.
  int Load();
  // "%s %s" of name and account number; empty when no account has the number.
  std::string GetText(int32_t nummer);
  // "%s   Kto:%s   BLZ:%s" of name, account number and bank code; empty when
  // no account has the number.
  std::string GetLongText(int32_t nummer);

 private:
  bool Lookup(int32_t nummer, CKontoNamenItem* item);

  int32_t load_needed_ = 1;
  store::CMemBase items_;
};

}  // namespace banking

#endif  // PENNARO_BANKING_KONTO_NAMEN_CACHE_H_
