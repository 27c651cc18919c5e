#include "store/base.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/clock.h"
#include "platform/fnv1a.h"
#include "res/ids/strings.h"
#include "store/file_error_box.h"
#include "store/paths.h"
#include "store/query.h"
#include "store/record_buffer.h"
#include "store/store_ui.h"
#include "text/lang_string.h"

namespace store {
namespace {

// FNV-1a over a slot's plain bytes; 0 is kept for "no digest".
uint64_t SlotDigest(const unsigned char* bytes, size_t n) {
  const uint64_t h = platform::Fnv1a(platform::kFnv1aBasis, {reinterpret_cast<const char*>(bytes), n});
  return h == 0 ? 1 : h;
}

// One operation's hold on the file: opened (a nested open only counts), then
// one byte range locked. Release gives both back, the lock first, and the
// destructor does so for the paths that leave early. Fail shows the
// file-error box only after the release, so that no other program waits on
// the lock while the box is up.
class OpenLock {
 public:
  explicit OpenLock(CBase& base) : base_(base) {}
  ~OpenLock() { Release(); }
  OpenLock(const OpenLock&) = delete;
  OpenLock& operator=(const OpenLock&) = delete;

  bool Open() {
    opened_ = base_.Open();
    return opened_;
  }
  bool Lock(uint64_t offset, uint64_t length) {
    offset_ = offset;
    length_ = length;
    locked_ = base_.LockRange(offset, length);
    return locked_;
  }
  void Release() {
    if (locked_) base_.UnlockRange(offset_, length_);
    if (opened_) base_.Close();
    locked_ = opened_ = false;
  }
  // Releases, shows the file-error box for path and gives false.
  bool Fail(const std::string& path, const platform::FileError& error) {
    Release();
    FileExceptionBox(path, error);
    return false;
  }

 private:
  CBase& base_;
  bool opened_ = false;
  bool locked_ = false;
  uint64_t offset_ = 0;
  uint64_t length_ = 0;
};

}  // namespace

CBase::CBase() = default;

CBase::~CBase() { file_.Close(); }

void CBase::Init(CData& prototype, int32_t probe_capacity, const std::string& file_name, bool keep_numbers,
                 bool append_at_end) {
  CRecordBuffer buf(probe_capacity, CRecordBuffer::kStore);
  if (!buf.IsAllocated()) return;
  prototype.Serialize(buf);
  FileName = file_name;
  RecordSize = static_cast<uint32_t>(buf.GetLength());
  KeepNumbers = keep_numbers ? 1 : 0;
  AppendAtEnd = append_at_end ? 1 : 0;
  CheckControlSize(RecordSize);
}

bool CBase::CheckControlSize(uint32_t size) {
  if (size == ControlSize) return true;
  QueueMessageBox("WARNUNG!!\nControlSize stimmt nicht \xFC" "berein.\nSize=" + std::to_string(size) +
                      " ControlSize=" + std::to_string(ControlSize) +
                      "\nDaten k\xF6nnen besch\xE4" "digt werden!!Datei " + FileName,
                  kMbOk);
  return false;
}

std::string CBase::GetFileName() { return GetDataFilePath(FileName); }

bool CBase::Open() {
  if (IsOpen()) {
    ++OpenCount;
    return true;
  }
  const std::string path = GetFileName();
  platform::FileError error;
  // A link at the name is refused: writes through it would land in whatever
  // file it names.
  if (!file_.Open(path, platform::PosixFile::Mode::kReadWriteCreateNoLink, &error)) {
    FileExceptionBox(path, error);
    return false;
  }
  OpenCount = 1;
  return true;
}

bool CBase::IsOpen() { return OpenCount > 0; }

void CBase::Close() {
  if (!IsOpen()) return;
  if (--OpenCount > 0) return;
  file_.Close();
  // Only now: no other program waits on a lock of this one while the box is up.
  TellRepairs();
}

void CBase::TellRepairs() {
  if (repaired_ == 0) return;
  std::string text;
  if (repaired_ == 1) {
    FormatLangString(&text, IDS_RECORD_REPAIRED, GetFileName());
  } else {
    FormatLangString(&text, IDS_RECORDS_REPAIRED, GetFileName(), repaired_);
  }
  repaired_ = 0;
  StoreMessageBox(text, kMbOk | kMbIconExclamation);
}

bool CBase::FreeFlag(int32_t plain_flag) const {
  unsigned char stored = static_cast<unsigned char>(plain_flag);
  if (stored == 0) return true;
  if (!Scrambled) return false;
  ScrambleBytes(&stored, 1);
  return stored == 0;
}

void CBase::Reset() {
  file_.Close();
  TellRepairs();
  MemoryIndex = &own_index_;
  own_index_.clear();
  OpenCount = 0;
  window_start_ = window_length_ = cursor_ = total_ = stop_ = progress_ = 0;
  ReadAheadWindow.clear();
}

bool CBase::LockRange(uint64_t offset, uint64_t length) {
  lock_attempts_ = 0;
  if (!file_.IsOpen()) return false;  // no handle: waiting cannot help
  const uint32_t start = platform::TickCount();
  for (;;) {
    ++lock_attempts_;
    if (file_.TryLock(offset, length, nullptr)) return true;
    if (platform::TickCount() - start >= kLockTimeoutMs) return false;
    platform::SleepMs(kLockRetryMs);
  }
}

bool CBase::LockAppendRange() {
  if (!file_.IsOpen()) return false;
  const uint32_t start = platform::TickCount();
  for (;;) {
    if (file_.TryLock(kAppendLockOffset, 1, nullptr)) return true;
    if (platform::TickCount() - start >= kLockTimeoutMs) return false;
    platform::SleepMs(kAppendRetryMs);
  }
}

bool CBase::UnlockRange(uint64_t offset, uint64_t length) {
  platform::FileError error;
  if (file_.Unlock(offset, length, &error)) return true;
  FileExceptionBox(GetFileName(), error);
  return false;
}

bool CBase::CountSlots(int32_t* count, bool partial) {
  *count = 0;
  if (RecordSize == 0) return true;
  uint64_t size = 0;
  if (!file_.IsOpen() || !file_.Size(&size, nullptr)) return false;
  const uint64_t slots = (size + (partial ? RecordSize - 1 : 0)) / RecordSize;
  *count = static_cast<int32_t>(std::min<uint64_t>(slots, INT32_MAX));
  return true;
}

int32_t CBase::GetCount() {
  if (RecordSize == 0) return 0;
  int32_t count = 0;
  if (IsOpen()) {
    CountSlots(&count);
    return count;
  }
  uint64_t size = 0;
  if (!platform::FileStatus(GetFileName(), &size)) return 0;
  return static_cast<int32_t>(std::min<uint64_t>((size + RecordSize - 1) / RecordSize, INT32_MAX));
}

bool CBase::ReadRecord(int32_t n, CData& record) {
  OpenLock hold(*this);
  if (!hold.Open()) return false;
  if (static_cast<uint32_t>(n) >= static_cast<uint32_t>(GetCount())) return false;
  CRecordBuffer buf(static_cast<int32_t>(RecordSize), CRecordBuffer::kLoad);
  if (!buf.IsAllocated()) return false;
  const uint64_t offset = uint64_t{static_cast<uint32_t>(n)} * RecordSize;
  if (!hold.Lock(offset, RecordSize)) return false;
  platform::FileError error;
  size_t got = 0;
  if (!file_.ReadAt(offset, buf.Data(), RecordSize, &got, &error)) return hold.Fail(GetFileName(), error);
  if (Scrambled) buf.Unscramble(static_cast<int32_t>(RecordSize));
  record.Dnr = n;
  record.Serialize(buf);
  // Torn by a write cut short, or cut before its flag by an older build: no record.
  if (got < RecordSize || FreeFlag(record.Belegt)) record.Belegt = 0;
  record.SetSlotDigest(record.HasNumber() ? 0 : SlotDigest(buf.Data(), RecordSize));
  int32_t repaired = 0;
  if (!record.IsValid()) {
    repaired = record.Repair();
    if (repaired == 0) return false;
  }
  if (repaired != 0 || record.NeedsRewrite() != 0) {
    // Written back under the lock already held.
    buf.Rewind();
    buf.SetDirection(CRecordBuffer::kStore);
    record.Serialize(buf);
    // The new leading bytes before the old rest of the slot, all plain.
    const uint64_t written = record.HasNumber() ? 0 : SlotDigest(buf.Data(), RecordSize);
    if (Scrambled) buf.Scramble();
    // A record that cannot take its stored form stays as the file holds it;
    // the read itself stands.
    if (!record.StoreFailed(&error)) {
      if (!WriteSlotBytes(offset, buf.Data(), static_cast<size_t>(buf.GetLength()), record.Belegt == 1, &error)) {
        return hold.Fail(GetFileName(), error);
      }
      record.SetSlotDigest(written);
      if (repaired != 0 && record.Belegt == 1) ++repaired_;
    }
  }
  hold.Release();
  if (MemoryIndexOn && record.UseMemoryIndex()) UpdateMemoryIndex(record);
  return true;
}

bool CBase::WriteRecord(CData& record) { return WriteSlot(record, false); }

bool CBase::RewriteRecord(CData& record) { return WriteSlot(record, true); }

bool CBase::ReadPlainSlot(uint64_t offset, CRecordBuffer& slot, size_t* got, platform::FileError* error) {
  if (!slot.IsAllocated() || !file_.ReadAt(offset, slot.Data(), RecordSize, got, error)) return false;
  if (Scrambled) slot.Unscramble(static_cast<int32_t>(RecordSize));
  return true;
}

bool CBase::SlotHoldsRecord(CRecordBuffer& slot, size_t got, const CData& record, platform::FileError* error) {
  *error = {platform::kFileSharingViolation, 0, GetFileName()};
  // Without a number, only the bytes tell: the slot is as the record found
  // it, or another program has changed, freed or reused it.
  if (!record.HasNumber())
    return record.GetSlotDigest() != 0 && SlotDigest(slot.Data(), RecordSize) == record.GetSlotDigest();
  // A slot behind the end holds no record that could be overwritten.
  if (got == 0) return true;
  CData stored;
  stored.Serialize(slot);
  return !FreeFlag(stored.Belegt) && stored.Nummer == record.Nummer;
}

bool CBase::WriteSlotBytes(uint64_t offset, const unsigned char* bytes, size_t n, bool used,
                           platform::FileError* error) {
  CRecordBuffer old(static_cast<int32_t>(RecordSize), CRecordBuffer::kLoad);
  uint64_t old_length = 0;
  size_t got = 0;
  if (!old.IsAllocated() || !file_.Size(&old_length, error) ||
      (offset < old_length && !file_.ReadAt(offset, old.Data(), n, &got, error))) {
    return false;
  }
  // A free slot becomes a record only once the rest of its bytes are there.
  // The first write covers the flag too: a file extended past a flag byte it
  // never wrote holds a zero there, which a scrambled file reads as neither
  // free nor used. It keeps the slot's own flag where the file holds the slot
  // whole, else it writes a free one.
  const bool whole = offset + RecordSize <= old_length;
  bool written = false;
  if (used && n > 1 && (!whole || old.Data()[0] != bytes[0])) {
    CRecordBuffer first(static_cast<int32_t>(RecordSize), CRecordBuffer::kStore);
    if (!first.IsAllocated()) return false;
    std::memcpy(first.Data(), bytes, n);
    first.Data()[0] = whole ? old.Data()[0] : 0;
    if (!whole && Scrambled) ScrambleBytes(first.Data(), 1);
    written = file_.WriteAt(offset, first.Data(), n, error) && file_.WriteAt(offset, bytes, 1, error);
  } else {
    written = file_.WriteAt(offset, bytes, n, error);
  }
  if (written) return true;
  // Put back what part of the write reached the file; the length only while
  // no slot behind this one has come since.
  uint64_t length = 0;
  if (file_.Size(&length, nullptr) && length > old_length && length <= offset + RecordSize)
    file_.SetLength(old_length, nullptr);
  if (got > 0) file_.WriteAt(offset, old.Data(), got, nullptr);
  return false;
}

bool CBase::WriteSlot(CData& record, bool rewrite) {
  OpenLock hold(*this);
  if (!hold.Open()) return false;
  // A negative slot would address bytes before the file.
  if (record.Dnr < 0) return false;
  const uint64_t offset = uint64_t{static_cast<uint32_t>(record.Dnr)} * RecordSize;
  if (!hold.Lock(offset, RecordSize)) return false;
  CRecordBuffer buf(static_cast<int32_t>(RecordSize), CRecordBuffer::kStore);
  if (!buf.IsAllocated() || (!record.IsValid() && record.Repair() == 0)) return false;
  platform::FileError error;
  // The slot as it is, under the write's lock: for the check of a rewrite,
  // and for the digest of what a record without a number leaves there.
  const bool numbered = record.HasNumber();
  CRecordBuffer slot(numbered && !rewrite ? 0 : static_cast<int32_t>(RecordSize), CRecordBuffer::kLoad);
  size_t got = 0;
  if ((!numbered || rewrite) &&
      (!ReadPlainSlot(offset, slot, &got, &error) || (rewrite && !SlotHoldsRecord(slot, got, record, &error)))) {
    return hold.Fail(GetFileName(), error);
  }
  record.Serialize(buf);
  if (record.StoreFailed(&error)) return hold.Fail(error.path, error);
  uint64_t written = 0;
  if (!numbered) {
    // The slot afterwards: the record's bytes before the rest it leaves.
    std::memcpy(slot.Data(), buf.Data(), static_cast<size_t>(buf.GetLength()));
    written = SlotDigest(slot.Data(), RecordSize);
  }
  if (Scrambled) buf.Scramble();
  if (!WriteSlotBytes(offset, buf.Data(), static_cast<size_t>(buf.GetLength()), record.Belegt == 1, &error)) {
    return hold.Fail(GetFileName(), error);
  }
  record.SetSlotDigest(written);
  hold.Release();
  if (MemoryIndexOn && record.UseMemoryIndex()) UpdateMemoryIndex(record);
  if (UsesIndexFile()) WriteIndexEntry(record);
  return true;
}

void CBase::SetScrambled(bool scrambled) { Scrambled = scrambled ? 1 : 0; }
bool CBase::IsScrambled() { return Scrambled != 0; }

// ---- walking

bool CBase::Iterate(CData& record, const CQuery* query, bool include_free) {
  if (RecordSize == 0) return false;
  if (window_length_ == 0) {
    walk_failed_ = !Open();
    ReadAheadWindow.clear();
    window_length_ = static_cast<int32_t>(std::max<uint32_t>(1, kWindowBytes / RecordSize));
    cursor_ = 0;
    window_start_ = 1;  // slot 0 lies outside the window
    total_ = GetCount();
    stop_ = 0;
    progress_ = StatusProgressBegin(total_, false) ? 1 : 0;
  }
  if (!stop_ && ReadNext(record, include_free, query)) return true;
  EndWalk();
  return false;
}

void CBase::EndWalk() {
  cursor_ = window_length_ = total_ = 0;
  ReadAheadWindow.clear();
  stop_ = 0;
  Close();
  if (progress_) StatusProgressEnd();
  progress_ = 0;
}

void CBase::StopIteration() { stop_ = 1; }

bool CBase::LoadWindow() {
  window_start_ = cursor_;
  window_length_ = std::min(window_length_, total_ - cursor_);
  const uint64_t offset = uint64_t{static_cast<uint32_t>(window_start_)} * RecordSize;
  const uint64_t length = uint64_t{static_cast<uint32_t>(window_length_)} * RecordSize;
  if (!LockRange(offset, length)) return false;
  bool ok = true;
  try {
    // Later windows of a walk have the same size: nothing to clear.
    ReadAheadWindow.resize(length);
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  size_t got = 0;
  if (ok) ok = file_.IsOpen() && file_.ReadAt(offset, ReadAheadWindow.data(), length, &got, nullptr);
  // An unlock failure shows its box; the bytes already read stand.
  UnlockRange(offset, length);
  if (!ok) {
    ReadAheadWindow.clear();
    return false;
  }
  // Zeros stand for the missing bytes of a trailing partial slot.
  window_filled_ = static_cast<size_t>(std::min<uint64_t>(got, length));
  std::fill(ReadAheadWindow.begin() + static_cast<std::ptrdiff_t>(window_filled_), ReadAheadWindow.end(), 0);
  return true;
}

bool CBase::ReadNext(CData& record, bool include_free, const CQuery* query) {
  for (;;) {
    if (cursor_ >= total_) return false;
    if (cursor_ < window_start_ || cursor_ >= window_start_ + window_length_ ||
        ReadAheadWindow.size() < size_t{static_cast<uint32_t>(window_length_)} * RecordSize) {
      if (!LoadWindow()) {
        walk_failed_ = true;
        return false;
      }
    }
    // The record loads straight from the window; only the bytes its class
    // takes are unscrambled.
    const size_t at = size_t{static_cast<uint32_t>(cursor_ - window_start_)} * RecordSize;
    CRecordBuffer buf(ReadAheadWindow.data() + at, static_cast<int32_t>(RecordSize), Scrambled != 0);
    record.Dnr = cursor_;
    record.Serialize(buf);
    // Torn by a write cut short, or cut before its flag by an older build.
    if (at + RecordSize > window_filled_ || FreeFlag(record.Belegt)) record.Belegt = 0;
    if (record.HasNumber()) {
      record.SetSlotDigest(0);
    } else {
      buf.MakePlain();
      record.SetSlotDigest(SlotDigest(buf.Data(), RecordSize));
    }
    // As a read by position: a flag with bits changed is repaired to used
    // before the slot is judged.
    if (record.Belegt != 0) {
      const bool repaired = !record.IsValid() && record.Repair() != 0;
      if (record.Belegt == 1 && (repaired || record.NeedsRewrite() != 0) && WriteRecord(record) && repaired)
        ++repaired_;
    }
    bool deliver = include_free || record.Belegt == 1;
    if (deliver && query) deliver = record.Match(*query);
    if (progress_) StatusProgressSetPos(cursor_);
    if (MemoryIndexOn && record.UseMemoryIndex()) UpdateMemoryIndex(record);
    ++cursor_;
    if (deliver) return true;
  }
}

}  // namespace store
