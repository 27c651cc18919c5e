// Numbering, append, find, truncation, erase and compaction of CBase.
#include <algorithm>
#include <deque>
#include <new>
#include <vector>

#include "store/base.h"
#include "store/file_error_box.h"
#include "store/index_base.h"
#include "store/store_ui.h"

namespace store {

// Chooses slots and numbers for new records, looks records up by key, and shortens, empties or
// compacts the file. Appending holds the append lock from choosing the slot until the record is
// written, with the numbers coming from a full walk or from the index file. Find goes from the
// cheapest source to the dearest: memory index, index file, then a walk. All walks share the
// object's single walk state, so none may start inside another.
int32_t CBase::GetNextNumbers(int32_t& nummer, int32_t& ext, int32_t& slot) {
  if (UsesIndexFile()) {
    CIndexBase index(GetIndexFileName(), MemoryIndexOn != 0, MemoryIndex);
    if (!index.IsOpen()) return -1;
    return index.GetNextNumbers(nummer, ext, slot);
  }
  if (!Open()) return -1;
  const int32_t count = GetCount();
  int32_t s = count;
  int32_t n = count + 1;
  int32_t e = ext <= 0 ? 1 : ext;
  std::vector<int32_t> externs;
  bool listed = true;
  try {
    externs.reserve(static_cast<size_t>(count));
  } catch (const std::bad_alloc&) {
    listed = false;
  }
  CData scratch;
  while (Iterate(scratch, nullptr, true)) {
    if (scratch.Belegt != 1 && s == count) s = scratch.Dnr;
    // With 3 slots holding Nummer 1, 7 and 2, n starts at 4 and ends at 8.
    if (scratch.Nummer < kFirstUnnumbered && scratch.Nummer >= n) n = scratch.Nummer + 1;
    if (listed) {
      try {
        externs.push_back(scratch.Extern);
      } catch (const std::bad_alloc&) {
        listed = false;
      }
    }
  }
  const bool failed = WalkFailed();
  Close();
  if (failed) return -1;  // a partial view would hand out numbers in use
  if (n <= 0) {
    n = 1;
    CData probe;
    while (FindByNummer(n, probe)) ++n;
  }
  if (listed) {
    // Sorting lets one pass find the gap: from start 1, the values 1, 1, 2, 4 move e to 2, then 3,
    // where it stays. Duplicates and values below the start do no harm.
    std::sort(externs.begin(), externs.end());
    for (int32_t v : externs)
      if (v == e) ++e;
  }
  nummer = n;
  ext = e;
  slot = s;
  return e;
}

int32_t CBase::GetNextExtern(int32_t start) {
  int32_t n = 0, s = 0, e = start < 1 ? 1 : start;
  return GetNextNumbers(n, e, s);
}

bool CBase::AppendRecord(CData& record) {
  // This outer open keeps the handle, and with it the append lock, alive while the nested calls
  // open and close the file.
  if (!Open()) return false;
  // One lock for choosing the slot and writing it: a second appender waits.
  if (!LockAppendRange()) {
    Close();
    return false;
  }
  int32_t n = record.Nummer, e = record.Extern, s = record.Dnr;
  bool ok = true;
  if (AppendAtEnd) {
    // A partial slot at the end is not counted, so the new record overwrites it. The numbers stay
    // those the record came with.
    ok = CountSlots(&s, false);
  } else {
    ok = GetNextNumbers(n, e, s) >= 0;
  }
  if (ok) {
    record.Dnr = s;
    if (!KeepNumbers) {
      record.Nummer = n;
      record.Extern = e;
    }
    record.Belegt = 1;
    ok = WriteRecord(record);
  }
  UnlockRange(kAppendLockOffset, 1);
  Close();
  return ok;
}

bool CBase::AppendKeepingNumbers(CData& record) {
  if (!Open()) return false;
  if (!LockAppendRange()) {
    Close();
    return false;
  }
  int32_t slot = 0;
  bool ok = CountSlots(&slot, false);
  if (ok) {
    record.Dnr = slot;
    record.Belegt = 1;
    ok = WriteRecord(record);
  }
  UnlockRange(kAppendLockOffset, 1);
  Close();
  return ok;
}

bool CBase::FindByNummer(int32_t n, CData& record) { return Find(n, false, record); }
bool CBase::FindByExtern(int32_t n, CData& record) { return Find(n, true, record); }

bool CBase::Find(int32_t value, bool by_extern, CData& record) {
  find_failed_ = false;
  if (MemoryIndexOn && !by_extern) {
    const std::vector<int32_t>& index = *MemoryIndex;
    for (size_t i = 0; i < index.size(); ++i) {
      if (index[i] != value) continue;
      // The entry is only a hint, so the record read from the slot must confirm the number.
      if (ReadRecord(static_cast<int32_t>(i), record)) {
        if (record.Nummer == value) return true;
        UpdateMemoryIndex(record);  // a stale entry
      }
      break;
    }
  }
  if (UsesIndexFile()) {
    CIndexBase index(GetIndexFileName(), MemoryIndexOn != 0, MemoryIndex);
    if (index.IsOpen()) {
      CDataSet entry;
      if (!index.Find(value, by_extern, entry)) {
        find_failed_ = index.FindFailed();
        // The index file's answer is final here: a miss does not lead to a walk of the record
        // file.
        return false;
      }
      if (ReadRecord(entry.Dnr, record)) return true;
    }
  }
  bool found = false;
  int32_t slot = 0;
  CData scratch;
  while (Iterate(scratch, nullptr, false)) {
    if (!found && (by_extern ? scratch.Extern : scratch.Nummer) == value) {
      found = true;
      slot = scratch.Dnr;
      // The loop goes on until Iterate itself returns false, which ends the walk properly; a break
      // would leave it half done for the next caller.
      StopIteration();
    }
  }
  if (!found) {
    find_failed_ = WalkFailed();
    return false;
  }
  // Found but not readable is a failure, not a record.
  if (!ReadRecord(slot, record)) {
    find_failed_ = true;
    return false;
  }
  return true;
}

bool CBase::Truncate(int32_t slots) {
  Open();
  // The sign is checked before the cast, since -1 would turn into 4294967295 slots, and the
  // product is formed in 64 bits so that large files do not wrap.
  const bool ok = slots >= 0 && file_.IsOpen() &&
                  file_.SetLength(uint64_t{static_cast<uint32_t>(slots)} * RecordSize, nullptr);
  Close();
  return ok;
}

bool CBase::Erase() {
  if (UsesIndexFile()) {
    CIndexBase index(GetIndexFileName(), false, nullptr);
    index.Erase();
  }
  MemoryIndex->clear();
  platform::FileError error;
  // An open file keeps its handle and is cut to zero length; a closed one is removed from the
  // disk.
  const bool ok = IsOpen() ? file_.SetLength(0, &error) : platform::RemoveFile(GetFileName(), &error);
  if (!ok) {
    std::string text = FileErrorText(error);
    if (text.size() > 199) text.resize(199);
    StoreMessageBox(text, kMbOk);
  }
  return ok;
}

int32_t CBase::Compact(CData& p) {
  constexpr size_t kMaxTracked = 10000;
  std::deque<int32_t> free_slots;  // ascending
  int32_t end = 0;
  p.Clear();
  // For slots used, free, used, used: slot 2 moves to 1 and frees 2, slot 3 moves to 2, and the
  // file is cut to 3 slots.
  while (Iterate(p, nullptr, true)) {
    const int32_t q = p.Dnr;
    if (p.Belegt != 1) {
      if (free_slots.size() < kMaxTracked) free_slots.push_back(q);
      continue;
    }
    if (free_slots.empty()) {
      end = std::max(end, q + 1);
      continue;
    }
    const int32_t t = free_slots.front();
    p.OnMove(q, t);
    p.Dnr = t;
    // The copy is written before the old slot is freed, so an interruption between the two writes
    // leaves the record twice rather than not at all.
    if (!WriteRecord(p)) {
      // Not moved: the record stays where it is and so does the end.
      p.Dnr = q;
      end = std::max(end, q + 1);
      continue;
    }
    end = std::max(end, t + 1);
    p.Dnr = q;
    p.Belegt = 0;
    free_slots.pop_front();
    if (WriteRecord(p)) {
      // q lies behind all slots queued so far, so appending it keeps the queue ascending.
      free_slots.push_back(q);
    } else {
      end = std::max(end, q + 1);  // still used: a copy, never a loss
    }
  }
  if (WalkFailed()) return 0;  // the slots behind the failure were never seen
  Truncate(end);
  // Moved records make the slot entries stale, so the index starts again from empty.
  MemoryIndex->clear();
  if (UsesIndexFile()) {
    CIndexBase index(GetIndexFileName(), MemoryIndexOn != 0, MemoryIndex);
    index.Erase();
    if (index.IsOpen()) {
      while (Iterate(p, nullptr, true)) WriteIndexEntry(p);
    }
  }
  return 1;
}

}  // namespace store
