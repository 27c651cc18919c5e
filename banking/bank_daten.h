// CBankDaten is one payee of the user's address book: a name with account
// number, bank code and bank name, kept in the user's record file
// "empfaenger.dat" (CBankDatenBase; numbers kept, new entries appended at the
// end). Record operations return false on a file error; nothing throws.
// User-interface thread only.
//
// Stored form, 112 bytes, little-endian, through the record buffer:
//   0 common part (53) | 53 account number (11) | 64 bank code (9)
//   73 bank name (28) | 101 reserved (11)
#ifndef PENNARO_BANKING_BANK_DATEN_H_
#define PENNARO_BANKING_BANK_DATEN_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "banking/fixed_text.h"
#include "store/base.h"
#include "store/data.h"

namespace banking {

class CBankDaten : public store::CDataSet {
 public:
  static constexpr uint32_t kRecordSize = 112;
  static constexpr int32_t kBufferSize = 128;

  CBankDaten() { CBankDaten::Clear(); }

  void Clear() override;
  void Serialize(store::CRecordBuffer& buf) override;
  store::CBase* GetBase() const override;

  // The payee is the inherited Name. Setters cut to the field width
  // (10, 8 and 27 characters).
  std::string GetKonto() const { return konto_.Get(); }
  void SetKonto(std::string_view text) { konto_.Set(text); }
  std::string GetBlz() const { return blz_.Get(); }
  void SetBlz(std::string_view text) { blz_.Set(text); }
  std::string GetBank() const { return bank_.Get(); }
  void SetBank(std::string_view text) { bank_.Set(text); }

  // Called on a record filled from a payment's counterparty: the first stored
  // payee with the same bank code and account number (exact texts) takes the
  // new name and bank name, where they are not empty, when either differs
  // without regard to case; 1 when a payee matched. Without a match the
  // record is appended: 1 when that worked, 0 when not. 0 as well, with
  // nothing appended, when the book could not be read in full, so that a
  // locked or unreadable file never gets a duplicate.
  int MergeFromPayment();

 private:
  FixedText<11> konto_;
  FixedText<9> blz_;
  FixedText<28> bank_;
  unsigned char reserved_[11] = {};
};

// The record file "empfaenger.dat" of the current user.
class CBankDatenBase : public store::CBase {
 public:
  CBankDatenBase();
  std::string GetFileName() override;
};

CBankDatenBase& GetBankDatenBase();

}  // namespace banking

#endif  // PENNARO_BANKING_BANK_DATEN_H_
