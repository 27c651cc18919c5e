// CBankVerbindung is a counterparty's bank connection: bank code, account
// number, account holder and bank name. A plain value embedded in payments,
// DTAUS items and the payee picker's result. Bank code and account number set
// through their setters hold digits only; every text is cut to its width, so
// a value can never overflow its stored form. Nothing fails, nothing throws.
#ifndef PENNARO_BANKING_BANK_VERBINDUNG_H_
#define PENNARO_BANKING_BANK_VERBINDUNG_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "banking/fixed_text.h"

namespace store {
class CFieldList;
class CRecordBuffer;
}  // namespace store

namespace banking {

class CBankVerbindung {
 public:
  // Size of the stored form.
  static constexpr int32_t kStoredSize = 82;

  CBankVerbindung() = default;

  // All four fields zeroed.
  void Clear();

  // Keeps the digits among the first 11 characters of the text, in order.
  void SetBlz(std::string_view text);
  void SetKonto(std::string_view text);
  // At most 29 and 27 characters.
  void SetInhaber(std::string_view text) { Inhaber.Set(text); }
  void SetBank(std::string_view text) { Bank.Set(text); }

  std::string GetBlz() const { return Blz.Get(); }
  std::string GetKonto() const { return Kto.Get(); }
  std::string GetInhaber() const { return Inhaber.Get(); }
  std::string GetBank() const { return Bank.Get(); }

  // Stored form, 82 bytes (the bank code split around the others):
  //   0 Blz bytes 0-9 (10) | 10 Kto (12) | 22 Inhaber (30) | 52 Bank (28) |
  //   80 Blz bytes 10-11 (2)
  void Serialize(store::CRecordBuffer& buf);

  // A bank code whose first 8 characters are digits, a non-empty account
  // number of digits only and a holder; the bank name is not looked at.
  bool IsValid() const;
  // Bank code and account number at most 10 characters, holder and bank name
  // at most 27.
  bool CheckLengths() const;
  // Cuts the fields to the lengths CheckLengths asks for; true.
  bool TruncateFields();
  // Adds "Blz" 12, "Kto" 12, "Inhaber" 30, "Bank" 28 as text fields.
  void DescribeFields(store::CFieldList& list);

  FixedText<12> Blz;
  FixedText<12> Kto;
  FixedText<30> Inhaber;
  FixedText<28> Bank;
};

}  // namespace banking

#endif  // PENNARO_BANKING_BANK_VERBINDUNG_H_
