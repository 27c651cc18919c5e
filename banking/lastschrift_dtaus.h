// CLastschriftDatei is a second document over a set of payment items, meant
// for direct debits: it reads and writes DTAUS files (Euro or DM) and, in mode
// 1, a line format of 162-character lines ended by CR LF; it derives file
// names from a date, a time and a sequence digit. Its items are CLastschrift
// records whose purpose text may start with a reference prefix ("AP", a kind
// letter, a sub-kind digit, a number and a blank).
//
// Reading a DTAUS file is all or nothing, as in CDtausDatei; a line file fails
// only when it cannot be read. Writing fails, and leaves any existing file
// whole, when an item cannot be read or a value would have to be cut to fit
// its field (a bank code that is not eight digits or an account number of
// more than ten in a DTAUS file; any value longer than its field in a line
// file) or an amount is negative. The printed cover note waits for the
// printer object. User-interface thread only; nothing throws.
#ifndef PENNARO_BANKING_LASTSCHRIFT_DTAUS_H_
#define PENNARO_BANKING_LASTSCHRIFT_DTAUS_H_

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

class CLastschrift : public store::CData {
 public:
  static constexpr uint32_t kRecordSize = 147;
  static constexpr size_t kLineLength = 162;

  CLastschrift() { CLastschrift::Clear(); }

  void Clear() override;
  void Serialize(store::CRecordBuffer& buf) override;

  CBankVerbindung& GetBankVerbindung() { return bank_; }
  const CBankVerbindung& GetBankVerbindung() const { return bank_; }
  // 0 none, 1 to 7.
  int32_t GetKind() const { return kind_; }
  void SetKind(int32_t kind) { kind_ = kind; }
  // 0 to 4.
  int32_t GetSubKind() const { return sub_kind_; }
  void SetSubKind(int32_t sub_kind) { sub_kind_ = sub_kind; }
  // Euro, two decimals.
  double GetAmount() const;
  void SetAmount(double euro) { amount_ = euro; }
  std::string GetText() const { return text_.Get(); }
  // At most 42 and 48 characters.
  void SetText(std::string_view text);
  void SetTextLong(std::string_view text);

  // A K V B T X P for kinds 1 to 7, a blank for any other.
  static char LetterFromKind(int32_t kind);
  // The kind of such a letter; 0 for any other character.
  static int32_t KindFromLetter(char letter);

  // "AP", the kind letter, the sub-kind, the Nummer (0 when negative) and a
  // blank before the text, cut to 54 characters; the bare text for a kind
  // outside 1 to 7.
  std::string GetPrefixedText() const;
  // The amount in cents as the files write it; false when it is negative or
  // above 32 bits.
  bool GetCents(int64_t* cents) const;

  // Fills the item from a C record: text = line 1 and line 2, then the prefix.
  void ParseCRecord(const dtaus::Payment& payment);
  // Fills the item from a "56" line.
  void ParseLine(std::string_view line);
  // The "56" line of the item (162 characters, no line end); false when a
  // value does not fit its field.
  bool BuildLine(std::string_view sender_id, std::string* line) const;

 private:
  // Recognises the prefix in text and sets Nummer, kind, sub-kind and text.
  void TakeText(std::string_view text, bool from_c_record);

  CBankVerbindung bank_;
  int32_t kind_ = 0;
  int32_t sub_kind_ = 0;
  double amount_ = 0;
  FixedText<50> text_;
};

class CLastschriftDatei {
 public:
  static constexpr int32_t kModeDtaus = 0;
  static constexpr int32_t kModeLines = 1;

  CLastschriftDatei();

  // Mode 0, currency "EUR", text key "05", sequence digit 0, no items, date
  // today, time now; sender and sender id stay.
  void Reset();

  // By the mode: mode 1 the line format, else DTAUS.
  bool ReadDtaus(const std::string& path);
  bool WriteDtaus(const std::string& path);
  bool ReadLines(const std::string& path);
  // The line file's bytes into the document, without the reset and the file
  // name ReadLines begins with; false only when an item cannot be kept.
  bool ParseLines(std::string_view bytes);
  bool WriteLines(const std::string& path);
  // The DTAUS bytes of the document; false when it cannot be written as it is.
  bool WriteRecords(std::string* bytes);
  // The line file's bytes.
  bool BuildLines(std::string* bytes);

  // "DTAUS0_%d%02d%02d%04d%02d%02d.dat" of digit, day, month, year, hour, minute.
  static std::string MakeFileName(const store::CDatum& date, const store::CUhrzeit& time, int digit);
  // Reads digit, date and time back from a name of at least 20 characters;
  // false (nothing set) when a part is missing or out of range.
  bool ParseFileName(std::string_view name);

  bool AddItem(CLastschrift& item);
  int32_t GetCount() const { return items_.GetCount(); }
  bool GetItem(int32_t index, CLastschrift& item);
  bool SetItem(int32_t index, CLastschrift& item);

  int32_t GetMode() const { return mode_; }
  void SetMode(int32_t mode) { mode_ = mode; }
  const std::string& GetSenderId() const { return sender_id_; }
  void SetSenderId(std::string_view id) { sender_id_ = id; }
  const store::CDatum& GetDate() const { return date_; }
  void SetDate(const store::CDatum& date) { date_ = date; }
  const store::CUhrzeit& GetTime() const { return time_; }
  void SetTime(const store::CUhrzeit& time) { time_ = time; }
  int32_t GetSequenceDigit() const { return sequence_; }
  void SetSequenceDigit(int32_t digit) { sequence_ = digit; }
  const std::string& GetCurrency() const { return currency_; }
  void SetCurrency(std::string_view currency) { currency_ = currency; }
  const std::string& GetTextKey() const { return text_key_; }
  void SetTextKey(std::string_view key) { text_key_ = key; }
  CBankVerbindung& GetSender() { return sender_; }

  // Control sums over the items first .. first+count-1 (negative count: to
  // the last); the amount sum has 13 characters in mode 0 and 10 in mode 1,
  // the others 17.
  std::string GetAmountSum(int32_t first = 0, int32_t count = -1);
  std::string GetAccountSum(int32_t first = 0, int32_t count = -1);
  std::string GetBankCodeSum(int32_t first = 0, int32_t count = -1);

 private:
  std::string Sum(dtaus::SumOf what, int32_t first, int32_t count);
  // The sum's digits without leading zeros.
  std::string RawSum(dtaus::SumOf what, int32_t first, int32_t count);
  bool ReadDtausRecords(const std::string& path);

  int32_t mode_ = kModeDtaus;
  std::string sender_id_;
  store::CMemBase items_;
  store::CDatum date_;
  store::CUhrzeit time_;
  int32_t sequence_ = 0;
  std::string currency_;
  std::string text_key_;
  CBankVerbindung sender_;
};

}  // namespace banking

#endif  // PENNARO_BANKING_LASTSCHRIFT_DTAUS_H_
