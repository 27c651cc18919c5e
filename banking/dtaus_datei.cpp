/*
 * Moves DTAUS payments between three forms: the bytes of a file, the dtaus::File that Parse and
 * Build work on, and serialised records in an in-memory set. Read goes from bytes to items,
 * WriteRecords goes the other way, and Write puts its result on disk. FromPayment and ToPayment
 * translate single payments between the last two forms. The control sums read the items back from
 * the set one by one, so they reflect whatever AddItem and SetItem last stored.
 */
#include "banking/dtaus_datei.h"

#include <algorithm>

#include "banking/file_bytes.h"
#include "platform/printf_format.h"
#include "store/number_text.h"
#include "store/record_buffer.h"

namespace banking {

std::string DtausDateText(const store::CDatum& date) {
  if (date.IsEmpty()) return "000000";
  // The century is lost here: 5 March 2024 becomes "050324", and DtausDateFromText has to choose
  // one again.
  return platform::FormatPrintf("%02d%02d%02d", date.GetDay(), date.GetMonth(), date.GetYear() % 100);
}

store::CDatum DtausDateFromText(std::string_view ddmmyy) {
  store::CDatum date;
  if (ddmmyy.size() != 6 || !store::AllDigits(ddmmyy)) return date;
  std::string dotted;
  // "050324" becomes "05.03.24", the form ParseDotted reads.
  dotted.append(ddmmyy.substr(0, 2)).append(".").append(ddmmyy.substr(2, 2)).append(".").append(ddmmyy.substr(4, 2));
  // Day first whatever date format the user chose: the file's order is fixed.
  if (!date.ParseDotted(dotted)) date.Clear();
  return date;
}

std::string ZeroFill(std::string_view digits, size_t width) {
  if (digits.size() >= width) return std::string(digits);
  return std::string(width - digits.size(), '0').append(digits);
}

// ---- CDtausItem

void CDtausItem::Clear() {
  CData::Clear();
  bank_.Clear();
  amount_ = 0;
  purpose1_.Clear();
  purpose2_.Clear();
}

// Serialised form, 151 bytes, little-endian:
//   0 CData (9) | 9 bank connection (82) | 91 amount cents (4)
//   95 purpose 1 (28) | 123 purpose 2 (28)
void CDtausItem::Serialize(store::CRecordBuffer& buf) {
  CData::Serialize(buf);
  bank_.Serialize(buf);
  buf.Int(amount_);
  buf.Bytes(purpose1_.Data(), 28);
  buf.Bytes(purpose2_.Data(), 28);
}

void CDtausItem::FromPayment(const dtaus::Payment& payment) {
  // Also resets the base data and the bank name, which a payment does not supply; Read passes the
  // same item again after AddItem has stored it.
  Clear();
  bank_.SetBlz(payment.bank_code);
  bank_.SetKonto(payment.account);
  bank_.SetInhaber(payment.name);
  purpose1_.Set(payment.purpose1);
  purpose2_.Set(payment.purpose2);
  amount_ = payment.cents;
}

dtaus::Payment CDtausItem::ToPayment() const {
  dtaus::Payment p;
  p.bank_code = bank_.GetBlz();
  p.account = bank_.GetKonto();
  p.name = bank_.GetInhaber();
  p.purpose1 = purpose1_.Get();
  p.purpose2 = purpose2_.Get();
  p.cents = amount_;
  return p;
}

// ---- CDtausDatei

CDtausDatei::CDtausDatei() {
  CDtausItem prototype;
  // The sample item gives the set its record size before Reset or AddItem uses it.
  items_.SetRecordSize(prototype);
  Reset();
}

void CDtausDatei::Reset() {
  currency_ = "EUR";
  text_key_ = "51";
  items_.Empty();
  date_.SetToday();
  time_.SetNow();
}

bool CDtausDatei::Read(const std::string& path) {
  // Comes first so that the failure returns below leave no items of an earlier file; the sender is
  // filled only after Parse has accepted everything.
  Reset();
  std::string bytes;
  if (!ReadFileBytes(path, &bytes)) return false;
  dtaus::File file;
  dtaus::ReadError error = dtaus::ReadError::kNone;
  if (!dtaus::Parse(bytes, &file, &error)) {
    if (error == dtaus::ReadError::kNotEuro) currency_ = "DEM";
    return false;
  }
  sender_.SetBlz(file.sender_bank_code);
  sender_.SetKonto(file.sender_account);
  sender_.SetInhaber(file.sender_name);
  // A text that is no date leaves the date empty and does not by itself end the reading.
  date_ = DtausDateFromText(file.date_ddmmyy);
  text_key_ = file.text_key;
  CDtausItem item;
  for (const dtaus::Payment& payment : file.payments) {
    item.FromPayment(payment);
    if (!AddItem(item)) {
      // Drops the payments added so far, so that a failed reading leaves no partial list.
      Reset();
      return false;
    }
  }
  return true;
}

bool CDtausDatei::WriteRecords(std::string* bytes, dtaus::WriteError* error) {
  dtaus::File file;
  file.sender_bank_code = sender_.GetBlz();
  file.sender_account = sender_.GetKonto();
  file.sender_name = sender_.GetInhaber();
  file.date_ddmmyy = DtausDateText(date_);
  file.text_key = text_key_;
  CDtausItem item;
  for (int32_t i = 0, n = GetCount(); i < n; ++i) {
    // Ends before *error is set; the reason reported there comes from Build alone.
    if (!GetItem(i, item)) return false;
    file.payments.push_back(item.ToPayment());
  }
  // A local takes the reason because the caller may pass no error pointer.
  dtaus::WriteError why = dtaus::WriteError::kNone;
  const bool ok = dtaus::Build(file, bytes, &why);
  if (error) *error = why;
  return ok;
}

int CDtausDatei::ConvertCharset(std::string* bytes) {
  // Where char is signed, a byte such as 0xFC is negative; the cast hands it on as 252.
  for (char& c : *bytes) c = static_cast<char>(dtaus::DtausChar(static_cast<unsigned char>(c)));
  return 1;
}

bool CDtausDatei::Write(const std::string& path) {
  std::string bytes;
  if (!WriteRecords(&bytes)) return false;
  return WriteFileReplacing(path, bytes);
}

bool CDtausDatei::AddItem(CDtausItem& item) { return items_.Add(item); }

bool CDtausDatei::GetItem(int32_t index, CDtausItem& item) {
  if (index < 0 || index >= GetCount()) return false;
  return items_.ReadAt(item, index);
}

bool CDtausDatei::SetItem(int32_t index, CDtausItem& item) {
  if (index < 0 || index >= GetCount()) return false;
  // WriteAt gets no index, so the record number in the item picks the place; the number the
  // caller's item had is overwritten.
  item.SetDnr(index);
  return items_.WriteAt(item);
}

std::string CDtausDatei::Sum(dtaus::SumOf what, int32_t first, int32_t count, size_t width) {
  std::string sum;
  // Added in 64 bits, so a large count cannot overflow. With 5 items, first 3 and count 10 end at
  // 5 and sum items 3 and 4; first -2 and count 5 end at 3 and sum items 0 to 2.
  const int64_t end = count < 0 ? GetCount() : std::min<int64_t>(GetCount(), int64_t{first} + count);
  CDtausItem item;
  for (int64_t i = std::max(first, 0); i < end; ++i) {
    if (!GetItem(static_cast<int32_t>(i), item)) continue;
    sum = dtaus::AddToControlSum(sum, what, item.GetAmount(), item.GetBankVerbindung().GetKonto(),
                                 item.GetBankVerbindung().GetBlz());
  }
  // With no items in the range the sum is still empty, and the result is zeros over the full
  // width.
  return ZeroFill(sum, width);
}

std::string CDtausDatei::GetAmountSum(int32_t first, int32_t count) { return Sum(dtaus::SumOf::kAmount, first, count, 13); }

std::string CDtausDatei::GetAccountSum(int32_t first, int32_t count) { return Sum(dtaus::SumOf::kAccount, first, count, 17); }

std::string CDtausDatei::GetBankCodeSum(int32_t first, int32_t count) {
  return Sum(dtaus::SumOf::kBankCode, first, count, 17);
}

}  // namespace banking
