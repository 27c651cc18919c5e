/*
 * Stores the payees of the user's address book and merges a payment's counterparty into it. The
 * merge walks the stored entries, updates the first one with the same account, and appends a new
 * entry only after a complete walk without a match.
 */
#include "banking/bank_daten.h"

#include <cstring>

#include "platform/text_case.h"
#include "store/record_buffer.h"
#include "store/user_file_path.h"

namespace banking {

void CBankDaten::Clear() {
  CDataSet::Clear();
  konto_.Clear();
  blz_.Clear();
  bank_.Clear();
  std::memset(reserved_, 0, sizeof reserved_);
}

// Byte list: see bank_daten.h.
void CBankDaten::Serialize(store::CRecordBuffer& buf) {
  // The parts add up to 53 + 11 + 9 + 28 + 11 = 112, which must equal kRecordSize.
  CDataSet::Serialize(buf);      //   0 (53)
  buf.Bytes(konto_.Data(), 11);  //  53
  buf.Bytes(blz_.Data(), 9);     //  64
  buf.Bytes(bank_.Data(), 28);   //  73
  buf.Bytes(reserved_, 11);      // 101
}

store::CBase* CBankDaten::GetBase() const { return &GetBankDatenBase(); }

int CBankDaten::MergeFromPayment() {
  CBankDaten stored;
  while (stored.Iterate()) {
    // Both texts must match exactly: "0123" and "123" are two payees here, since zeros are not
    // stripped.
    if (stored.blz_.View() != blz_.View() || stored.konto_.View() != konto_.View()) continue;
    // The walk is ended before the write, so that the file is not held open
    // by a walk nobody finishes.
    stored.StopIteration();
    CBankDaten end_walk;
    end_walk.Iterate();
    // A difference in case alone causes no write, and the stored spelling stays.
    if (platform::EqualsNoCase(stored.GetName(), GetName()) &&
        platform::EqualsNoCase(stored.bank_.View(), bank_.View())) {
      return 1;
    }
    if (!GetName().empty()) stored.SetName(GetName());
    if (!bank_.Empty()) stored.bank_.Set(bank_.View());
    stored.Write();
    return 1;
  }
  // The loop also ends when reading fails, so "no match" counts only if the walk was complete.
  if (GetBankDatenBase().WalkFailed()) return 0;
  return Append() ? 1 : 0;
}

CBankDatenBase::CBankDatenBase() {
  CBankDaten prototype;
  ControlSize = CBankDaten::kRecordSize;
  Init(prototype, CBankDaten::kBufferSize, "empfaenger.dat", true, true);
  SetMemoryIndex(false);
}

std::string CBankDatenBase::GetFileName() { return store::GetUserFilePath("empfaenger.dat"); }

CBankDatenBase& GetBankDatenBase() {
  static CBankDatenBase base;
  return base;
}

}  // namespace banking
