// CSammelZahlung is one collective order: several transfers or several direct
// debits that go to the bank together from one own account. The order itself
// is a record of the user's "sammel.dat" (CSammelZahlungBase); its items are
// CZahlung records held in memory and kept in an item file of its own,
// "sz%06ld.dat" named by the order's Nummer, beside "sammel.dat".
//
// Total and count are derived from the items in use whenever they change, are
// loaded or saved, and are stored with the record so lists need not load item
// files. An item file is written to a temporary file and renamed into place,
// so a failed save leaves the previous file whole. A damaged item file loads
// what it holds: whole 304-byte records, free slots skipped. Operations return
// false on failure; an item file that cannot be read or written shows the
// file-error box naming it, as a record file does. Nothing throws.
// User-interface thread only.
//
// Stored form of the order, 128 bytes, little-endian, through the record buffer:
//   0 common part (53) | 53 date (4) | 57 time (2) | 59 total cents (4)
//   63 count (4) | 67 TAN (10) | 77 status (4) | 81 own account (4)
//   85 reserved (43)
#ifndef PENNARO_BANKING_SAMMEL_ZAHLUNG_H_
#define PENNARO_BANKING_SAMMEL_ZAHLUNG_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "banking/fixed_text.h"
#include "banking/zahlung.h"
#include "store/base.h"
#include "store/data.h"
#include "store/datum.h"
#include "store/mem_base.h"
#include "store/uhrzeit.h"

namespace banking {

class CSammelZahlung : public store::CDataSet {
 public:
  static constexpr uint32_t kRecordSize = 128;
  static constexpr int32_t kBufferSize = 220;
  // Status values.
  static constexpr int32_t kOpen = 0;
  static constexpr int32_t kExecuted = 1;
  static constexpr int32_t kPartlyExecuted = 2;

  // An empty item set sized for CZahlung records, and a cleared order.
  CSammelZahlung();

  // Empties the items, CDataSet::Clear, every own field empty or 0.
  void Clear() override;
  // The stored order; the items are not part of it.
  void Serialize(store::CRecordBuffer& buf) override;
  store::CBase* GetBase() const override;

  // Transfers or direct debits, as Typ stores it; the items are of that kind.
  PaymentKind GetKind() const { return PaymentKind(GetTyp()); }
  void SetKind(PaymentKind kind) { SetTyp(int32_t(kind)); }
  store::CDatum GetDate() const { return date_; }
  store::CUhrzeit GetTime() const { return time_; }
  // Date today, time now.
  void MarkExecutedNow();
  int32_t GetTotal() const { return total_; }
  int32_t GetCount() const { return count_; }
  std::string GetTan() const { return tan_.Get(); }
  // At most 9 characters.
  void SetTan(std::string_view text) { tan_.Set(text); }
  int32_t GetStatus() const { return status_; }
  // Set from the bank's answer to an execution.
  void SetStatus(int32_t status) { status_ = status; }
  int32_t GetAccountId() const { return account_id_; }
  void SetAccountId(int32_t nummer) { account_id_ = nummer; }

  // Appends a copy of the payment (used, at the next position); false when
  // the set refuses it.
  bool AddItem(CZahlung& payment);
  // Walks the items in use; false after the last, and the walk starts again.
  bool NextItem(CZahlung& payment);
  // Loads the item at the position (its Dnr becomes the position).
  bool ReadItem(int32_t position, CZahlung& payment);
  // Stores the payment at the position (Belegt 0 frees it).
  bool WriteItem(int32_t position, CZahlung& payment);
  // Total and count from the items in use. Does not disturb a NextItem walk.
  void UpdateTotals();
  // The number of item positions in memory, free ones included.
  int32_t GetItemPositions() const { return items_.GetCount(); }

  // "sz%06ld.dat" of the Nummer in the current user's data folder.
  std::string GetItemFilePath() const;
  // Empties the items and reads the item file. A missing file is no item
  // while the record counts none. False (items empty, total and count as
  // stored, the file-error box shown) when the file cannot be read, or is
  // missing although the record counts items.
  bool LoadItems();
  // Writes the items in use, without gaps, to the item file; false (the
  // file-error box shown, the previous file whole) when the file cannot be
  // written. The items in memory keep their positions.
  bool SaveItems();

 private:
  store::CMemBase items_;
  store::CDatum date_;
  store::CUhrzeit time_;
  int32_t total_ = 0;
  int32_t count_ = 0;
  FixedText<10> tan_;
  int32_t status_ = 0;
  int32_t account_id_ = 0;
  unsigned char reserved_[43] = {};
};

// The record file "sammel.dat" of the current user: new orders get fresh
// numbers and take the first free slot.
class CSammelZahlungBase : public store::CBase {
 public:
  CSammelZahlungBase();
  std::string GetFileName() override;
};

CSammelZahlungBase& GetSammelZahlungBase();

}  // namespace banking

#endif  // PENNARO_BANKING_SAMMEL_ZAHLUNG_H_
