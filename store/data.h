// The record hierarchy: every stored record is a CData or a CDataSet. These
// bases carry the fields the record-file engine needs (the occupied flag, the
// slot number, the record's number and second number; for named records a
// name, a type and a symbol), the virtual operations through which the engine
// stores, loads, checks and repairs a record, and record-level operations that
// forward to the record's file object (GetBase).
//
// A stored record class derives from CDataSet (or CData), adds its fields
// behind the common part and overrides Clear, Serialize and GetBase; its
// constructor calls its own Clear. Records are plain values, copyable, used by
// one thread at a time. Forwarding operations return the file's result, and
// 0 / false when the record has no file object. Nothing throws.
#ifndef PENNARO_STORE_DATA_H_
#define PENNARO_STORE_DATA_H_

#include <cstdint>
#include <string>

namespace platform {
struct FileError;
}

namespace store {

// A Nummer from here on is no number: automatic numbering passes it by.
inline constexpr int32_t kFirstUnnumbered = 30000000;

class CBase;
class CFieldList;
class CMemBase;
class CQuery;
class CRecordBuffer;

class CBasicData {
 public:
  CBasicData() { CBasicData::Clear(); }
  virtual ~CBasicData() = default;
  CBasicData(const CBasicData&) = default;
  CBasicData& operator=(const CBasicData&) = default;

  // Belegt 0, Dnr 0.
  virtual void Clear();
  // Stores or loads Belegt (1 byte); Dnr is never stored.
  virtual void Serialize(CRecordBuffer& buf);
  // Belegt is 0 or 1.
  virtual bool IsValid() const;
  // Makes the record usable; non-zero when it may be used. Here any Belegt
  // other than 0 becomes 1.
  virtual int32_t Repair();
  // Non-zero when a used record must be written back whenever it is read.
  virtual int32_t NeedsRewrite() const { return 0; }
  // After a Serialize in store direction: true when the record could not be
  // put into its stored form, so the bytes must not be written; *error says
  // which file and why.
  virtual bool StoreFailed(platform::FileError* /*error*/) const { return false; }
  // Field 0 (1 when used, plain-value test) and field 1 (Dnr, integer test).
  virtual bool Match(const CQuery& query) const;
  // Whether the record enters the memory index of its file.
  virtual int32_t UseMemoryIndex() const { return 0; }
  virtual int32_t ReservedFlag() const { return 0; }
  virtual int32_t ReservedValue() const { return 0; }

  bool IsUsed() const { return Belegt == 1; }
  void SetBelegt(int32_t belegt) { Belegt = belegt; }
  int32_t GetDnr() const { return Dnr; }
  void SetDnr(int32_t dnr) { Dnr = dnr; }

  int32_t Belegt;  // 0 = free slot, 1 = used record
  int32_t Dnr;     // slot number in the file; set by the engine on reads
};

class CData : public CBasicData {
 public:
  CData() { CData::Clear(); }

  void Clear() override;
  // Stored form, 9 bytes: 0 Belegt (Byte) | 1 Nummer (UInt) | 5 Extern (UInt).
  void Serialize(CRecordBuffer& buf) override;
  bool IsValid() const override;  // also Nummer >= 0
  int32_t Repair() override;      // also a Nummer below -1 becomes 0
  bool Match(const CQuery& query) const override;  // also fields 2 and 3
  int32_t UseMemoryIndex() const override { return 1; }

  // The record's file object; none by default.
  virtual CBase* GetBase() const { return nullptr; }
  // Copies another record through a buffer of this file's ControlSize.
  virtual bool LoadFrom(CData& other);
  virtual int32_t ReservedCheck(int32_t, int32_t, int32_t) { return 0; }
  // Names the fields for a field list (build, values to text, text to values).
  virtual void DescribeFields(CFieldList& list);
  virtual bool EraseFile();
  virtual int32_t CompactFile();
  // Writes the record back at its Dnr (CBase::RewriteRecord).
  virtual bool Write();
  // Places the record in its file (numbering as the file's flags say).
  virtual bool Append();
  // Called by compaction before the record moves from one slot to another.
  virtual int32_t OnMove(int32_t old_slot, int32_t new_slot);
  // n = -1 frees this record; otherwise frees the used record with Nummer n
  // (only its 9 leading bytes are written). False when there is none or the
  // write failed (CBase::RewriteRecord).
  virtual bool Delete(int32_t n = -1);
  virtual void ReservedHook() {}

  bool Read(int32_t slot);
  // One step of the walk over the file: true with the next matching slot in
  // this object, false at the end (the next call starts anew).
  bool Iterate(const CQuery* query = nullptr, bool include_free = false);
  void StopIteration();
  bool FindByNummer(int32_t n);
  bool FindByExtern(int32_t n);
  int32_t GetCount() const;
  bool OpenFile();
  void CloseFile();
  // Write when used, else Append.
  bool Save();
  // Extern becomes the lowest unused value at or above max(Extern, 1); the
  // new value, or -1 (Extern unchanged) when the file could not be read.
  int32_t AssignNextExtern();
  bool SetMemoryIndex(bool on);
  bool UsesIndexFile() const;
  bool LoadIndex(CMemBase& set, const CQuery* query);
  // Walks the used records with Nummer (Extern) n; true at each one found,
  // with the walk left open so the next call goes on.
  bool FindNummerByQuery(int32_t n);
  bool FindExternByQuery(int32_t n);

  int32_t GetNummer() const { return Nummer; }
  void SetNummer(int32_t n) { Nummer = n; }
  int32_t GetExtern() const { return Extern; }
  void SetExtern(int32_t e) { Extern = e; }
  // Whether the record carries a number (1 up to kFirstUnnumbered exclusive)
  // by which a rewrite finds it still in its slot.
  bool HasNumber() const { return Nummer >= 1 && Nummer < kFirstUnnumbered; }
  // For a record without a number: the digest of its slot's bytes as the
  // file engine last read or wrote them, 0 when it has none (never stored;
  // cleared). A rewrite writes only while the slot still holds these bytes
  // (CBase::RewriteRecord). Plain copies and CopyRecord carry it along; a
  // class whose copy is a new, unstored record leaves it behind.
  uint64_t GetSlotDigest() const { return slot_digest_; }
  void SetSlotDigest(uint64_t digest) { slot_digest_ = digest; }

  int32_t Nummer;  // the key within the file; 30000000 and above are not numbered
  int32_t Extern;  // second number, meaning given by the record class

 private:
  uint64_t slot_digest_ = 0;
};

class CDataSet : public CData {
 public:
  static constexpr int kNameSize = 40;

  CDataSet() { CDataSet::Clear(); }

  void Clear() override;
  // Stored form, 53 bytes: 0 CData (9) | 9 Name (Bytes 40) | 49 Typ (Short) |
  // 51 Symbol (Short).
  void Serialize(CRecordBuffer& buf) override;
  bool IsValid() const override;  // also a zero in Name, Typ >= 0, Symbol -1..999
  int32_t Repair() override;
  bool Match(const CQuery& query) const override;  // also fields 5 and 6
  int32_t ReservedFlag() const override { return 1; }
  void DescribeFields(CFieldList& list) override;
  virtual int32_t GetSymbol() const { return Symbol; }

  // The text up to the zero byte.
  std::string GetName() const;
  // Keeps at most 39 characters and a terminating zero.
  void SetName(const std::string& name);
  int32_t GetTyp() const { return Typ; }
  void SetTyp(int32_t typ) { Typ = typ; }
  void SetSymbol(int32_t symbol) { Symbol = symbol; }

  // Name up to the first separator (all of it without one).
  std::string GetNameLeft(char separator) const;
  // The text after the first separator, leading blanks skipped; empty without one.
  std::string GetNameRight(char separator) const;
  // Right part, a blank when both parts are non-empty, left part; the Name
  // itself without a separator ("Meier, Hans" gives "Hans Meier").
  std::string GetNameJoined(char separator) const;
  // Walks the used records until one has Typ t (any when t < 0); true with the
  // walk left open.
  bool FindNextByTyp(int32_t t);

  char Name[kNameSize];
  int32_t Typ;     // 0 or more, stored in 16 bits
  int32_t Symbol;  // -1 (none) or 0..999, stored in 16 bits
};

// Serialises source into a buffer of buffer_size bytes and loads target from
// it (cleared first); target takes source's Dnr and slot digest. False when
// the buffer cannot be had.
bool CopyRecord(CData& target, CData& source, int32_t buffer_size);

}  // namespace store

#endif  // PENNARO_STORE_DATA_H_
