/*
 * Maps records to fixed-size slots in the byte store and back. Add picks the slot after the last
 * one and hands over to WriteAt, while Find and Next go through ReadAt, so slot offsets are
 * computed only in those two. All of them rely on a record size, which LearnSize fills in from the
 * record at hand while it is still 0.
 */
#include "store/mem_base.h"

#include <string_view>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/posix_file.h"
#include "store/record_buffer.h"

namespace store {
namespace {
// Need not be a multiple of the record size, since LoadFromFile joins the blocks before slots are
// read.
constexpr size_t kFileBlock = 30000;
}

void CMemBase::SetRecordSize(CData& prototype) {
  CRecordBuffer buf(probe_capacity_, CRecordBuffer::kStore);
  if (!buf.IsAllocated()) return;
  prototype.Serialize(buf);
  record_size_ = buf.GetLength();
}

int32_t CMemBase::GetCount() const {
  if (record_size_ <= 0) return 0;
  // The division drops a partial slot at the end: 130 bytes at size 57 count as 2.
  return static_cast<int32_t>(GetLength() / static_cast<size_t>(record_size_));
}

bool CMemBase::Add(CData* record) {
  if (!record) return false;
  // Must come before GetCount: with the size still 0, a set that already holds loaded bytes would
  // count 0 and the record would go over slot 0.
  LearnSize(*record);
  record->Belegt = 1;
  record->Dnr = GetCount();
  return WriteAt(*record);
}

bool CMemBase::AddCopy(CData* record) {
  if (!record) return false;
  const int32_t dnr = record->Dnr, belegt = record->Belegt;
  const bool ok = Add(record);
  record->Dnr = dnr;
  record->Belegt = belegt;
  return ok;
}

bool CMemBase::WriteAt(CData& record) {
  LearnSize(record);
  if (record_size_ <= 0 || record.Dnr < 0) return false;
  CRecordBuffer buf(record_size_, CRecordBuffer::kStore);
  if (!buf.IsAllocated()) return false;
  record.Serialize(buf);
  platform::FileError error;
  if (record.StoreFailed(&error)) return false;
  Seek(static_cast<size_t>(record.Dnr) * static_cast<size_t>(record_size_));
  return Write(buf.Data(), static_cast<size_t>(buf.GetLength()));
}

bool CMemBase::ReadAt(CData& record, int32_t n) {
  LearnSize(record);
  if (record_size_ <= 0 || n < 0) return false;
  CRecordBuffer buf(record_size_, CRecordBuffer::kLoad);
  if (!buf.IsAllocated()) return false;
  Seek(static_cast<size_t>(n) * static_cast<size_t>(record_size_));
  // A short read returns before the record is touched, so the caller's values survive a missing
  // slot.
  if (Read(buf.Data(), static_cast<size_t>(record_size_)) != static_cast<size_t>(record_size_)) return false;
  record.Dnr = n;
  record.Serialize(buf);
  return true;
}

bool CMemBase::Find(int32_t nummer, int32_t ext, CData* record) {
  if (record) LearnSize(*record);
  CData scratch;
  const int32_t count = GetCount();
  for (int32_t i = 0; i < count; ++i) {
    if (!ReadAt(scratch, i)) return false;
    if (scratch.Belegt == 1 && (nummer == -1 || scratch.Nummer == nummer) && (ext == -1 || scratch.Extern == ext)) {
      if (record) ReadAt(*record, i);
      return true;
    }
  }
  return false;
}

bool CMemBase::Next(CData* record) {
  if (stop_ || !record) {
    cursor_ = stop_ = 0;
    return false;
  }
  LearnSize(*record);
  // The cursor moves past a slot before its Belegt is tested, so the next call resumes behind the
  // record returned. Free slots are loaded into the record too.
  while (cursor_ < GetCount()) {
    if (!ReadAt(*record, cursor_++)) break;
    if (record->Belegt == 1) return true;
  }
  cursor_ = stop_ = 0;
  return false;
}

bool CMemBase::SaveToFile(const std::string& path, platform::FileError* error) {
  // A failure leaves the previous file whole.
  return platform::WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(Data()), GetLength()), error);
}

bool CMemBase::LoadFromFile(const std::string& path, platform::FileError* error) {
  // Comes before the open, so even a missing file leaves the set empty.
  Empty();
  platform::PosixFile file;
  if (!file.Open(path, platform::PosixFile::Mode::kRead, error)) return false;
  std::vector<unsigned char> block(kFileBlock);
  uint64_t at = 0;
  for (;;) {
    size_t got = 0;
    if (!file.ReadAt(at, block.data(), block.size(), &got, error)) return false;
    if (got == 0) break;
    Seek(GetLength());
    if (!Write(block.data(), got)) {
      if (error) *error = {platform::kFileGeneric, 0, path};
      return false;
    }
    at += got;
  }
  return true;
}

}  // namespace store
