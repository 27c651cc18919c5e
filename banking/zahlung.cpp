/*
 * Stores, copies and displays one payment, and ties it to the current user's payment file. Both
 * constructors start from Clear, Serialize fixes the order of the bytes on disk, and GetBase names
 * the one shared CZahlungBase as the record's file. GetColumnText turns the fields into list text
 * and is the only user of the account-name cache.
 */
#include "banking/zahlung.h"

#include <cstring>

#include "res/ids/strings.h"
#include "store/amount.h"
#include "store/record_buffer.h"
#include "store/user_file_path.h"
#include "text/lang_string.h"

namespace banking {

// The base part is default-built, not copied, so the slot number and used mark stay behind, as
// does the name cache. Assignment is the default one and takes every field over.
CZahlung::CZahlung(const CZahlung& other) : store::CDataSet() {
  CZahlung::Clear();
  CopyFrom(other);
}

// account_names_ is left alone, so a payment that is cleared and filled again keeps the names it
// has read.
void CZahlung::Clear() {
  CDataSet::Clear();
  date_.Clear();
  time_.Clear();
  account_ref_.Clear();
  amount_ = 0;
  purpose1_.Clear();
  purpose2_.Clear();
  tan_.Clear();
  template_ = 0;
  executed_ = 0;
  std::memset(reserved_, 0, sizeof reserved_);
  collective_total_ = 0;
  collective_nummer_ = 0;
  collective_no_ = 0;
}

// Byte list: see zahlung.h.
void CZahlung::Serialize(store::CRecordBuffer& buf) {
  // The order of the calls is the file format: moving or resizing one shifts every later offset.
  // The last field ends at 224 + 80 = 304, which is kRecordSize.
  CDataSet::Serialize(buf);              //   0 (53)
  buf.Date(date_);                       //  53 (4)
  account_ref_.Serialize(buf);           //  57 (82)
  buf.Int(amount_);                      // 139
  buf.Bytes(purpose1_.Data(), 28);       // 143
  buf.Bytes(purpose2_.Data(), 28);       // 171
  buf.Bytes(tan_.Data(), 10);            // 199
  buf.Flags2(template_, executed_);      // 209 (1)
  buf.Int(collective_total_);            // 210
  buf.Int(collective_nummer_);           // 214
  buf.Int(collective_no_);               // 218
  buf.Time(time_);                       // 222 (2)
  buf.Bytes(reserved_, 80);              // 224
}

store::CBase* CZahlung::GetBase() const { return &GetZahlungBase(); }

void CZahlung::MarkExecutedNow() {
  date_.SetToday();
  time_.SetNow();
}

void CZahlung::CopyFrom(const CZahlung& other) {
  Extern = other.Extern;
  Typ = other.Typ;
  SetName(other.GetName());
  account_ref_.SetBank(other.account_ref_.GetBank());
  account_ref_.SetBlz(other.account_ref_.GetBlz());
  account_ref_.SetKonto(other.account_ref_.GetKonto());
  account_ref_.SetInhaber(other.account_ref_.GetInhaber());
  amount_ = other.amount_;
  purpose1_.Set(other.purpose1_.View());
  purpose2_.Set(other.purpose2_.View());
}

std::string CZahlung::GetColumnText(int column) {
  switch (column) {
    case 0: {
      const std::string date = date_.Format();
      // A total of 0 means no collective order. If the text cannot be formatted, the plain date is
      // returned.
      if (IsExecuted() && collective_total_ > 0) {
        std::string text;
        if (FormatLangString(&text, IDS_COLLECTIVE_DATE_TEXT, date, collective_no_)) return text;
      }
      return date;
    }
    case 1:
      return GetName();
    case 2:
      if (!account_names_) account_names_ = std::make_shared<CKontoNamenCache>();
      return account_names_->GetText(Extern);
    case 3:
      return account_ref_.GetInhaber();
    case 4:
      return purpose1_.Get();
    case 5:
      return store::FormatAmount(amount_);
    case 6:
      return tan_.Get();
    default:
      return std::string();
  }
}

CZahlungBase::CZahlungBase() {
  CZahlung prototype;
  ControlSize = CZahlung::kRecordSize;
  Init(prototype, CZahlung::kBufferSize, "zahlung.dat", true, false);
  SetMemoryIndex(false);
}

// Asks for the path at each call, since the one static base serves whichever user is current.
std::string CZahlungBase::GetFileName() { return store::GetUserFilePath("zahlung.dat"); }

CZahlungBase& GetZahlungBase() {
  static CZahlungBase base;
  return base;
}

}  // namespace banking
