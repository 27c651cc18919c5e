// CDtausDatei holds one DTAUS payment file in memory: a header (the sender's
// bank connection, the file date, the text key, the currency) and its payments
// as CDtausItem records in an in-memory set. It reads a file (all or nothing:
// a file that breaks the layout, mixes text keys or whose control sums do not
// match is rejected and nothing of it is kept), writes one (Euro only; a bank
// code that is not eight digits or an account number longer than ten digits
// fails the write instead of being cut), converts bytes to the DTAUS
// character set and computes the control sums. The printed cover note waits
// for the printer object. Used on the user-interface thread; nothing throws.
#ifndef PENNARO_BANKING_DTAUS_DATEI_H_
#define PENNARO_BANKING_DTAUS_DATEI_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "banking/bank_verbindung.h"
#include "banking/dtaus_format.h"
#include "banking/fixed_text.h"
#include "store/data.h"
#include "store/datum.h"
#include "store/mem_base.h"
#include "store/uhrzeit.h"

namespace banking {

class CDtausItem : public store::CData {
 public:
  static constexpr uint32_t kRecordSize = 151;

  CDtausItem() { CDtausItem::Clear(); }

  void Clear() override;
  void Serialize(store::CRecordBuffer& buf) override;

  int32_t GetAmount() const { return amount_; }
  void SetAmount(int32_t cents) { amount_ = cents; }
  // At most 27 characters each.
  std::string GetPurpose1() const { return purpose1_.Get(); }
  void SetPurpose1(std::string_view text) { purpose1_.Set(text); }
  std::string GetPurpose2() const { return purpose2_.Get(); }
  void SetPurpose2(std::string_view text) { purpose2_.Set(text); }
  // The payee's (for direct debits: the payer's) bank connection.
  CBankVerbindung& GetBankVerbindung() { return bank_; }
  const CBankVerbindung& GetBankVerbindung() const { return bank_; }

  // Fills the item from one C record as the reader gives it.
  void FromPayment(const dtaus::Payment& payment);
  // The C record of the item.
  dtaus::Payment ToPayment() const;

 private:
  CBankVerbindung bank_;
  int32_t amount_ = 0;
  FixedText<28> purpose1_;
  FixedText<28> purpose2_;
};

class CDtausDatei {
 public:
  // Empty items, empty date, cleared sender; then Reset.
  CDtausDatei();

  // Currency "EUR", text key "51", no items, date today, time now; the sender
  // stays.
  void Reset();

  // Reads a DTAUS file. False when it cannot be read or breaks a rule of the
  // format; the object is then reset (after a file without the Euro flag its
  // currency is "DEM"), so nothing of the file is kept.
  bool Read(const std::string& path);
  // Builds the file with WriteRecords and replaces the file at path by it;
  // false (no file made or changed) when the records cannot be built or the
  // file cannot be written.
  bool Write(const std::string& path);
  // The bytes of the file: A, C and E records, already converted to the DTAUS
  // character set. False when an item cannot be read or a bank code, account
  // number or amount cannot be written as it is; `error` says which.
  bool WriteRecords(std::string* bytes, dtaus::WriteError* error = nullptr);
  // Maps every byte to the DTAUS character set in place; 1.
  static int ConvertCharset(std::string* bytes);

  // Appends the item (used, position = count).
  bool AddItem(CDtausItem& item);
  int32_t GetCount() const { return items_.GetCount(); }
  // False outside 0 .. count-1.
  bool GetItem(int32_t index, CDtausItem& item);
  bool SetItem(int32_t index, CDtausItem& item);

  const store::CDatum& GetDate() const { return date_; }
  void SetDate(const store::CDatum& date) { date_ = date; }
  const store::CUhrzeit& GetTime() const { return time_; }
  const std::string& GetCurrency() const { return currency_; }
  void SetCurrency(std::string_view currency) { currency_ = currency; }
  const std::string& GetTextKey() const { return text_key_; }
  void SetTextKey(std::string_view key) { text_key_ = key; }
  CBankVerbindung& GetSender() { return sender_; }

  // Control sums over the items first .. first+count-1 (a negative count: up
  // to the last item), zero-filled on the left to 13 characters for the
  // amounts and 17 for account numbers and bank codes.
  std::string GetAmountSum(int32_t first = 0, int32_t count = -1);
  std::string GetAccountSum(int32_t first = 0, int32_t count = -1);
  std::string GetBankCodeSum(int32_t first = 0, int32_t count = -1);

 private:
  std::string Sum(dtaus::SumOf what, int32_t first, int32_t count, size_t width);

  store::CMemBase items_;
  store::CDatum date_;
  store::CUhrzeit time_;
  std::string currency_;
  std::string text_key_;
  CBankVerbindung sender_;
};

// "DDMMYY" of a date (year modulo 100); "000000" for the empty date.
std::string DtausDateText(const store::CDatum& date);
// The date of six digits "DDMMYY", read as "DD.MM.YY" with the two-digit-year
// rule; the empty date when the text is no such date.
store::CDatum DtausDateFromText(std::string_view ddmmyy);
// Zero-fills a digit text on the left to `width` characters; a longer text
// stays whole.
std::string ZeroFill(std::string_view digits, size_t width);

}  // namespace banking

#endif  // PENNARO_BANKING_DTAUS_DATEI_H_
