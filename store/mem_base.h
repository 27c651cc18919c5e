// CMemBase is a set of records of one class kept in memory: slots of
// RecordSize bytes, slot n at byte n * RecordSize, each the serialised bytes of
// one record (never scrambled, no header), with add, find, read, write and a
// walk, and saving to and loading from a plain file of the same bytes.
//
// RecordSize is learned from the first record the set sees (measured in a
// buffer of the probe capacity, 1024 bytes unless SetMaxRecordSize says
// otherwise) or set by SetRecordSize, and stays. Operations return false on a
// failed read, write, allocation or file access; nothing is shown, nothing
// throws. One thread at a time.
#ifndef PENNARO_STORE_MEM_BASE_H_
#define PENNARO_STORE_MEM_BASE_H_

#include <cstdint>
#include <string>

#include "platform/posix_file.h"
#include "store/data.h"
#include "store/mem_file.h"

namespace store {

class CMemBase : public MemFile {
 public:
  CMemBase() = default;
  ~CMemBase() override = default;

  // Writes every slot to the file at path, replacing it atomically. *error
  // (when given) names the file and the cause of a failure.
  virtual bool SaveToFile(const std::string& path, platform::FileError* error = nullptr);
  // Empties the set, then reads the whole file; false when it cannot be read
  // (*error as for SaveToFile; kFileNotFound with ENOENT for a missing file).
  virtual bool LoadFromFile(const std::string& path, platform::FileError* error = nullptr);

  void SetMaxRecordSize(int32_t probe_capacity) { probe_capacity_ = probe_capacity; }
  // RecordSize = the bytes the prototype serialises into a probe buffer.
  void SetRecordSize(CData& prototype);
  int32_t GetRecordSize() const { return record_size_; }
  // Length / RecordSize; 0 when either is 0.
  int32_t GetCount() const;
  // Sets the length to 0; the record size stays.
  void Empty() { SetLength(0); }

  // Appends the record with Belegt 1 and Dnr = its slot.
  bool Add(CData* record);
  // The same, the record keeping its own Dnr and Belegt.
  bool AddCopy(CData* record);
  bool Add(CData& record) { return Add(&record); }
  bool AddCopy(CData& record) { return AddCopy(&record); }
  // Stores the record at its Dnr (the set grows as needed).
  bool WriteAt(CData& record);
  // Loads slot n (Dnr = n); false when the slot is not there in full.
  bool ReadAt(CData& record, int32_t n);
  // The first used slot with that Nummer and Extern (-1 = any); loaded into
  // the record when one is given.
  bool Find(int32_t nummer, int32_t ext, CData* record);
  bool FindByNummer(int32_t n, CData* record) { return Find(n, -1, record); }
  bool FindByExtern(int32_t e, CData* record) { return Find(-1, e, record); }
  bool FindByNummer(int32_t n, CData& record) { return Find(n, -1, &record); }
  bool FindByExtern(int32_t e, CData& record) { return Find(-1, e, &record); }
  // Walk over the used slots in order: true with the next one, false at the
  // end or after StopIteration, and the next call starts again at slot 0.
  bool Next(CData* record);
  bool Next(CData& record) { return Next(&record); }
  void StopIteration() { stop_ = 1; }

 private:
  void LearnSize(CData& record) {
    if (record_size_ == 0) SetRecordSize(record);
  }

  int32_t cursor_ = 0;
  int32_t stop_ = 0;
  int32_t probe_capacity_ = 1024;
  int32_t record_size_ = 0;
};

}  // namespace store

#endif  // PENNARO_STORE_MEM_BASE_H_
