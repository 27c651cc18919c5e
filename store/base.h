// CBase is one record file: a header-less file of fixed-size slots, slot n at
// byte n * RecordSize, byte 0 of a slot its occupied flag. Each record file of
// the program is one global object of a subclass that names the file, the
// expected record size and the flags. The engine opens the file for each
// operation (nested opens only count), shares it with other processes, and
// locks exactly the byte range it touches (one slot, or one read window of a
// walk) with an open-file-description lock, retried every 500 ms for up to
// 5000 ms. No lock is held across operations, except that AppendRecord holds a
// lock on a fixed range beyond every slot while it chooses the slot and writes
// the record, so that appending processes never pick the same slot. A record's
// Write and Delete go through RewriteRecord, which first checks under the
// slot's lock that the slot still holds that record.
//
// A slot write that fails, also one cut short by a full disk, leaves the file
// as it was: under the locks of the write, the bytes that reached the file are
// put back and a file it made longer is cut back. A write that makes a free
// slot used puts the occupied flag last: its first write covers the flag
// byte too, with the slot's own flag or, where the file does not hold the
// slot whole, a free flag as the file stores it, so that bytes which could
// not be put back (the program ended, or the disk took not even the old
// bytes) lie in a slot that still reads as free. A stored flag is 0 or 1. A
// flag that reads as anything else is a used flag with bits changed: walks,
// reads by position and rewrites take the slot as a record, and its repair
// writes the used flag back. Only the zero byte that an older build left in
// a scrambled file where it was cut between its writes reads as free. A slot
// the file does not hold whole, as one torn so by an older program, reads as
// free, and an append at the end writes over it.
//
// A repair of a used record (a changed flag, a number, name, type or symbol
// out of range) is written back by the read or the walk that finds it, and
// told: the Close that closes the file shows one box naming the file and how
// many records were repaired.
//
// A walk (Iterate) reads 262144 bytes of slots per lock and file access and
// serves the records from memory; the object carries one walk at a time, and
// numbering, Find and Compact use that same walk. A walk that ends because a
// lock could not be had or a read failed is remembered (WalkFailed): numbering
// and appending then fail instead of using a partial view, Find says so
// (FindFailed), and Compact does not cut the file.
//
// Not thread-safe: one thread uses an object at a time. Operations return
// false (or a negative number) on failure and show the file-error box where
// the user must learn of it; nothing throws. Virtual operations call each
// other through the object, so a subclass's override (normally GetFileName)
// applies everywhere.
#ifndef PENNARO_STORE_BASE_H_
#define PENNARO_STORE_BASE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "platform/posix_file.h"
#include "store/data.h"

namespace store {

class CMemBase;
class CQuery;
class CRecordBuffer;

class CBase {
 public:
  static constexpr uint32_t kWindowBytes = 262144;  // bytes of slots per walk read
  static constexpr uint32_t kLockTimeoutMs = 5000;
  static constexpr uint32_t kLockRetryMs = 500;
  // The range AppendRecord locks: far beyond any slot of any record file.
  static constexpr uint64_t kAppendLockOffset = uint64_t{1} << 62;
  // Appenders hold that lock only for one append; a waiting one polls briefly.
  static constexpr uint32_t kAppendRetryMs = 1;

  CBase();
  virtual ~CBase();
  CBase(const CBase&) = delete;
  CBase& operator=(const CBase&) = delete;

  // Exclusive lock of a byte range, retried every 500 ms until 5000 ms have
  // passed; false without a message.
  virtual bool LockRange(uint64_t offset, uint64_t length);
  // False, after the file-error box, when the unlock fails.
  virtual bool UnlockRange(uint64_t offset, uint64_t length);
  // One step of a walk: the next slot to deliver, false at the end or on a
  // failure (see WalkFailed).
  virtual bool ReadNext(CData& record, bool include_free, const CQuery* query);
  // The next Nummer (in/out), Extern (in: the start value; out) and slot; the
  // result is the Extern, or -1 (nothing changed) when the file could not be
  // read in full.
  virtual int32_t GetNextNumbers(int32_t& nummer, int32_t& ext, int32_t& slot);
  // The used record with that Nummer (or Extern) in the lowest slot.
  virtual bool Find(int32_t value, bool by_extern, CData& record);
  virtual bool IsMemoryIndexComplete();
  virtual bool UpdateMemoryIndex(const CData& record);
  // Cuts (or extends) the file to that many slots; false without a message.
  virtual bool Truncate(int32_t slots);
  // Closes whatever OpenCount says, own memory index back and emptied, no walk.
  virtual void Reset();
  // Measures RecordSize with the prototype in a buffer of probe_capacity
  // bytes and sets the name and flags; nothing when the buffer cannot be had.
  virtual void Init(CData& prototype, int32_t probe_capacity, const std::string& file_name, bool keep_numbers,
                    bool append_at_end);
  // True when size equals ControlSize; otherwise queues the warning box
  // (shown once windows are up) and returns false; the measured size is used.
  virtual bool CheckControlSize(uint32_t size);
  virtual void SetMemoryIndex(bool on);
  // Opens the file shared for reading and writing (created when missing), or
  // counts one more open; the file-error box and false on failure. Only a
  // regular file opens: a link at the name is refused, not followed.
  virtual bool Open();
  virtual bool IsOpen();
  // Counts one open less; the handle closes with the last.
  virtual void Close();
  // Reads slot n into the record (Dnr = n), repairing and rewriting it when
  // needed; false past the end, on a lock timeout or a read failure. A
  // trailing partial slot gives its bytes, zeros after them, as a free slot.
  virtual bool ReadRecord(int32_t n, CData& record);
  // Writes the record at its Dnr (only the bytes its class serialises). A
  // record without a number learns the digest of the slot it leaves (a read
  // or a walk gives it the digest of the slot read).
  virtual bool WriteRecord(CData& record);
  // WriteRecord for a record read from its slot before (a save or a delete),
  // checked under the write's own lock. A record that carries a number (1 up
  // to kFirstUnnumbered) is written into a slot of the file only while that slot
  // still holds a used record of that number; a slot behind the end of the
  // file holds nothing to overwrite and is written. A record without a number
  // is written only while the slot holds the very bytes the record was read
  // from or last written with (its slot digest); one that was never read has
  // none and is not written. Otherwise another program has changed, deleted
  // or moved the record and may have given the slot to another: nothing is
  // written, and the file-error box names the file.
  virtual bool RewriteRecord(CData& record);
  // Gives the record its slot (and numbers unless KeepNumbers) and writes it.
  virtual bool AppendRecord(CData& record);
  // Writes the record into a new slot after the last one under the same lock,
  // keeping its Nummer and Extern (an import that files records of another
  // file's numbering); false, with nothing written, when the lock, the count
  // or the write fails.
  virtual bool AppendKeepingNumbers(CData& record);
  virtual bool FindByNummer(int32_t n, CData& record);
  virtual bool FindByExtern(int32_t n, CData& record);
  // Slots in the file, a trailing partial one included, from its length.
  virtual int32_t GetCount();
  // Delivers the next matching slot into the record (true), or ends the walk
  // (false; the next call starts a new one).
  virtual bool Iterate(CData& record, const CQuery* query, bool include_free);
  // The next Iterate ends the walk.
  virtual void StopIteration();
  // The lowest unused Extern at or above the start (1 below 1); -1 on failure.
  virtual int32_t GetNextExtern(int32_t start);
  // The full path; by default the data folder and the bare name.
  virtual std::string GetFileName();
  virtual bool UsesIndexFile();
  virtual void SetUsesIndexFile(bool uses);
  // The bare name with its last three characters replaced by "idx".
  virtual std::string GetIndexFileName();
  virtual bool LoadIndexInto(CMemBase& set, const CQuery* query);
  virtual void SetScrambled(bool scrambled);
  virtual bool IsScrambled();
  // Empties the file when it is open, else deletes it (and its index file);
  // a failure shows the error text and gives false.
  virtual bool Erase();
  // Moves every used record down into the lowest free slot before it, keeping
  // their order, and cuts the file after the last one. 1 when done, 0 when the
  // walk failed (the file is then left at its length).
  virtual int32_t Compact(CData& p);

  // Whether the last walk (also that of numbering, Find or Compact) ended on a
  // lock timeout or a failed read rather than at the end of the file.
  bool WalkFailed() const { return walk_failed_; }
  // Whether the last Find returned false because the file could not be read,
  // not because no record has the key.
  bool FindFailed() const { return find_failed_; }
  uint32_t GetRecordSize() const { return RecordSize; }
  uint32_t GetControlSize() const { return ControlSize; }
  const std::string& GetBareFileName() const { return FileName; }
  int32_t GetOpenCount() const { return OpenCount; }
  // Attempts the last LockRange made.
  uint32_t GetLastLockAttempts() const { return lock_attempts_; }
  bool KeepsNumbers() const { return KeepNumbers != 0; }
  bool AppendsAtEnd() const { return AppendAtEnd != 0; }
  // The memory index in use (entry i: Nummer of slot i, 0 when free).
  const std::vector<int32_t>& GetMemoryIndex() const { return *MemoryIndex; }

 protected:
  // Set by the subclass's constructor before it calls Init.
  uint32_t ControlSize = 0;

 private:
  friend class CIndexBase;

  // From the open file's length, a trailing partial slot counted only when
  // partial; false on failure.
  bool CountSlots(int32_t* count, bool partial = true);
  bool WriteSlot(CData& record, bool rewrite);
  // Under the slot's lock: writes n bytes at offset, as stored (used: the
  // record written is used), or fails with the file as it was; *error is the
  // write's failure.
  bool WriteSlotBytes(uint64_t offset, const unsigned char* bytes, size_t n, bool used, platform::FileError* error);
  // Under the slot's lock: the slot's RecordSize bytes at offset, plain, into
  // slot (zeros past the end of the file; *got bytes were there).
  bool ReadPlainSlot(uint64_t offset, CRecordBuffer& slot, size_t* got, platform::FileError* error);
  // Whether the slot read so still holds the record a rewrite is for; *error
  // is then filled for the file-error box.
  bool SlotHoldsRecord(CRecordBuffer& slot, size_t got, const CData& record, platform::FileError* error);
  bool LockAppendRange();
  void EndWalk();
  // Whether a slot whose flag reads as plain_flag is free: a 0, and in a
  // scrambled file the zero byte an older build left where it was cut
  // between its writes.
  bool FreeFlag(int32_t plain_flag) const;
  // Shows the box of the repairs written back since the last one, if any.
  void TellRepairs();
  bool LoadWindow();
  void WriteIndexEntry(const CData& record);

  int32_t UseIndexFile = 0;
  std::string FileName;
  int32_t OpenCount = 0;
  platform::PosixFile file_;
  uint32_t RecordSize = 0;
  int32_t KeepNumbers = 0;
  int32_t AppendAtEnd = 0;
  int32_t Scrambled = 0;
  std::vector<unsigned char> ReadAheadWindow;
  // Walk state: first slot in the window, slots per window (0 = no walk),
  // next slot to deliver, slot count at the start, stop and progress flags.
  int32_t window_start_ = 0;
  int32_t window_length_ = 0;
  int32_t cursor_ = 0;
  int32_t total_ = 0;
  int32_t stop_ = 0;
  int32_t progress_ = 0;
  size_t window_filled_ = 0;  // bytes of the window that the file held
  bool walk_failed_ = false;
  uint32_t lock_attempts_ = 0;
  bool find_failed_ = false;
  int32_t repaired_ = 0;  // used records repaired and written back, not yet told
  std::vector<int32_t> own_index_;
  std::vector<int32_t>* MemoryIndex = &own_index_;
  int32_t MemoryIndexOn = 0;
};

}  // namespace store

#endif  // PENNARO_STORE_BASE_H_
