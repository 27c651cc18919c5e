/*
 * Keeps a collective order's record and its items in step. Items live in an in-memory set;
 * AddItem, WriteItem, LoadItems and SaveItems each end a successful run with UpdateTotals, which
 * recomputes total and count from the used items. Serialize writes only the order, so a caller
 * loads or saves the items separately, after Nummer is set, since the item file's name comes from
 * it.
 */
#include "banking/sammel_zahlung.h"

#include <cerrno>
#include <cstring>

#include "platform/printf_format.h"
#include "store/file_error_box.h"
#include "store/record_buffer.h"
#include "store/user_file_path.h"

namespace banking {

CSammelZahlung::CSammelZahlung() {
  // The set takes its record size from a CZahlung, which has to happen before any item is added.
  CZahlung prototype;
  items_.SetRecordSize(prototype);
  // Qualified because virtual dispatch in a constructor would not reach an override anyway.
  CSammelZahlung::Clear();
}

void CSammelZahlung::Clear() {
  items_.Empty();
  CDataSet::Clear();
  date_.Clear();
  time_.Clear();
  total_ = 0;
  count_ = 0;
  tan_.Clear();
  status_ = kOpen;
  account_id_ = 0;
  std::memset(reserved_, 0, sizeof reserved_);
}

// Byte list: see sammel_zahlung.h.
void CSammelZahlung::Serialize(store::CRecordBuffer& buf) {
  CDataSet::Serialize(buf);    //  0 (53)
  buf.Date(date_);             // 53 (4)
  buf.Time(time_);             // 57 (2)
  buf.Int(total_);             // 59
  buf.Int(count_);             // 63
  buf.Bytes(tan_.Data(), 10);  // 67
  buf.Int(status_);            // 77
  buf.Int(account_id_);        // 81
  buf.Bytes(reserved_, 43);    // 85
}

store::CBase* CSammelZahlung::GetBase() const { return &GetSammelZahlungBase(); }

void CSammelZahlung::MarkExecutedNow() {
  date_.SetToday();
  time_.SetNow();
}

bool CSammelZahlung::AddItem(CZahlung& payment) {
  const bool ok = items_.AddCopy(payment);
  UpdateTotals();
  return ok;
}

bool CSammelZahlung::NextItem(CZahlung& payment) { return items_.Next(payment); }

bool CSammelZahlung::ReadItem(int32_t position, CZahlung& payment) { return items_.ReadAt(payment, position); }

bool CSammelZahlung::WriteItem(int32_t position, CZahlung& payment) {
  // Changes the caller's payment too: its Dnr is the given position afterwards.
  payment.SetDnr(position);
  const bool ok = items_.WriteAt(payment);
  UpdateTotals();
  return ok;
}

void CSammelZahlung::UpdateTotals() {
  // By position rather than through NextItem, so that a caller's walk over the
  // items survives a WriteItem inside it. Summed in 64 bits and kept within
  // the stored 32 bits, so that a huge order cannot wrap to a small total.
  int64_t total = 0;
  int32_t count = 0;
  CZahlung item;
  for (int32_t i = 0, n = items_.GetCount(); i < n; ++i) {
    if (!items_.ReadAt(item, i) || !item.IsUsed()) continue;
    total += item.GetAmount();
    ++count;
  }
  // Two items of 1500000000 cents sum to 3000000000 and are stored as 2147483647.
  if (total > INT32_MAX) total = INT32_MAX;
  if (total < INT32_MIN) total = INT32_MIN;
  total_ = static_cast<int32_t>(total);
  count_ = count;
}

// Nummer 7 gives "sz000007.dat"; six digits is a minimum width, so larger numbers lengthen the
// name.
std::string CSammelZahlung::GetItemFilePath() const {
  return store::GetUserFilePath(platform::FormatPrintf("sz%06ld.dat", static_cast<long>(Nummer)));
}

bool CSammelZahlung::LoadItems() {
  items_.Empty();
  platform::FileError error;
  if (!items_.LoadFromFile(GetItemFilePath(), &error)) {
    items_.Empty();
    // Without its file an order that counts items has lost them: saving it
    // empty would write that over the record.
    if (error.os_error == ENOENT && count_ == 0) return true;
    // Returns before UpdateTotals, which would reset the stored total and count to 0.
    store::FileExceptionBox(error.path, error);
    return false;
  }
  UpdateTotals();
  return true;
}

// Copies the used items into a second set, which closes gaps: with position 1 free, positions 0
// and 2 are written as 0 and 1. A refused copy returns before the file is touched.
bool CSammelZahlung::SaveItems() {
  store::CMemBase saved;
  CZahlung prototype;
  saved.SetRecordSize(prototype);
  CZahlung item;
  for (int32_t i = 0, n = items_.GetCount(); i < n; ++i) {
    if (!items_.ReadAt(item, i) || !item.IsUsed()) continue;
    if (!saved.AddCopy(item)) return false;
  }
  platform::FileError error;
  if (!saved.SaveToFile(GetItemFilePath(), &error)) {
    store::FileExceptionBox(error.path, error);
    return false;
  }
  UpdateTotals();
  return true;
}

CSammelZahlungBase::CSammelZahlungBase() {
  CSammelZahlung prototype;
  ControlSize = CSammelZahlung::kRecordSize;
  Init(prototype, CSammelZahlung::kBufferSize, "sammel.dat", false, false);
  SetMemoryIndex(false);
}

// Worked out on each call rather than fixed when the shared base is constructed.
std::string CSammelZahlungBase::GetFileName() { return store::GetUserFilePath("sammel.dat"); }

// Constructed on first use, and the same object for every caller.
CSammelZahlungBase& GetSammelZahlungBase() {
  static CSammelZahlungBase base;
  return base;
}

}  // namespace banking
