/*
 * Gives stored records their common fields and turns record-level calls into calls on the file
 * object that GetBase returns. Clear, Serialize, IsValid, Repair, Match and DescribeFields run
 * from base to derived class, so the common fields come first in the stored bytes and in the field
 * list. One Serialize serves both directions, the buffer deciding whether fields are written or
 * filled, and CopyRecord relies on this to copy through the stored form. Finding and walking load
 * each hit into the calling object.
 */
#include "store/data.h"

#include <algorithm>
#include <cstring>

#include "platform/posix_file.h"
#include "store/base.h"
#include "store/field_list.h"
#include "store/query.h"
#include "store/record_buffer.h"

namespace store {

// ---- CBasicData

void CBasicData::Clear() {
  Belegt = 0;
  Dnr = 0;
}

void CBasicData::Serialize(CRecordBuffer& buf) { buf.Byte(Belegt); }

bool CBasicData::IsValid() const { return Belegt == 0 || Belegt == 1; }

int32_t CBasicData::Repair() {
  // A flag that is neither 0 nor 1 is a used flag with bits changed: the
  // record stays. (The flag an older build left where it was cut between its
  // writes the file engine reads as free before any repair.)
  if (Belegt != 0) Belegt = 1;
  return 1;
}

bool CBasicData::Match(const CQuery& query) const {
  // Field 0 is 1 only for a Belegt of exactly 1; a damaged flag such as 2 is tested as 0 until
  // Repair has made it 1.
  return query.MatchValue(0, IsUsed() ? 1 : 0) && query.MatchInt(1, Dnr);
}

// ---- CData

void CData::Clear() {
  // The qualified call is needed: plain Clear() would dispatch to the most derived class and
  // recurse.
  CBasicData::Clear();
  Nummer = 0;
  Extern = 0;
  slot_digest_ = 0;
}

void CData::Serialize(CRecordBuffer& buf) {
  CBasicData::Serialize(buf);
  buf.UInt(Nummer);
  buf.UInt(Extern);
}

bool CData::IsValid() const { return CBasicData::IsValid() && Nummer >= 0; }

int32_t CData::Repair() {
  CBasicData::Repair();
  // A Nummer of -1 is kept although IsValid refuses it, so a repaired record can still be invalid.
  if (Nummer < -1) Nummer = 0;
  return 1;
}

bool CData::Match(const CQuery& query) const {
  return CBasicData::Match(query) && query.MatchInt(2, Nummer) && query.MatchInt(3, Extern);
}

bool CData::LoadFrom(CData& other) {
  CBase* base = GetBase();
  if (!base || base->GetControlSize() == 0) return false;
  return CopyRecord(*this, other, static_cast<int32_t>(base->GetControlSize()));
}

void CData::DescribeFields(CFieldList& list) {
  list.Int("Belegt", Belegt);
  // The list works on an unsigned value, so Dnr goes through a copy, which is assigned back
  // because the list may have put a new value in it.
  uint32_t dnr = static_cast<uint32_t>(Dnr);
  list.ULong("Dnr", dnr);
  Dnr = static_cast<int32_t>(dnr);
  if (list.GetMode() == CFieldList::kBuild) list.SetHidden("Dnr");
  list.Long("Nummer", Nummer);
  list.Long("Extern", Extern);
}

bool CData::EraseFile() {
  CBase* base = GetBase();
  return base && base->Erase();
}

int32_t CData::CompactFile() {
  CBase* base = GetBase();
  return base ? base->Compact(*this) : 0;
}

bool CData::Write() {
  CBase* base = GetBase();
  return base && base->RewriteRecord(*this);
}

bool CData::Append() {
  CBase* base = GetBase();
  return base && base->AppendRecord(*this);
}

int32_t CData::OnMove(int32_t, int32_t) { return 1; }

bool CData::Delete(int32_t n) {
  CBase* base = GetBase();
  if (!base || !base->Open()) return false;
  if (n == -1) {
    Belegt = 0;
    const bool ok = base->RewriteRecord(*this);
    base->Close();
    return ok;
  }
  // scratch is a plain CData without a file object, so its calls go through base; using it keeps
  // this object's other fields from being overwritten by the search.
  CData scratch;
  if (!base->FindByNummer(n, scratch)) {
    base->Close();
    return false;
  }
  // Only the 9 leading bytes are written: the rest of the slot stays as it was.
  scratch.Belegt = 0;
  const bool ok = base->RewriteRecord(scratch);
  base->Close();
  // The calling object is marked free too, although the slot was found through scratch; with no
  // record of Nummer n the return above leaves Belegt alone.
  Belegt = 0;
  return ok;
}

bool CData::Read(int32_t slot) {
  CBase* base = GetBase();
  return base && base->ReadRecord(slot, *this);
}

bool CData::Iterate(const CQuery* query, bool include_free) {
  CBase* base = GetBase();
  return base && base->Iterate(*this, query, include_free);
}

void CData::StopIteration() {
  if (CBase* base = GetBase()) base->StopIteration();
}

bool CData::FindByNummer(int32_t n) {
  CBase* base = GetBase();
  return base && base->FindByNummer(n, *this);
}

bool CData::FindByExtern(int32_t n) {
  CBase* base = GetBase();
  return base && base->FindByExtern(n, *this);
}

int32_t CData::GetCount() const {
  CBase* base = GetBase();
  return base ? base->GetCount() : 0;
}

bool CData::OpenFile() {
  CBase* base = GetBase();
  return base && base->Open();
}

void CData::CloseFile() {
  if (CBase* base = GetBase()) base->Close();
}

bool CData::Save() { return Belegt == 1 ? Write() : Append(); }

int32_t CData::AssignNextExtern() {
  CBase* base = GetBase();
  if (!base) return 0;
  const int32_t next = base->GetNextExtern(Extern < 1 ? 1 : Extern);
  if (next < 0) return -1;
  Extern = next;
  return Extern;
}

bool CData::SetMemoryIndex(bool on) {
  CBase* base = GetBase();
  if (!base) return false;
  base->SetMemoryIndex(on);
  return true;
}

bool CData::UsesIndexFile() const {
  CBase* base = GetBase();
  return base && base->UsesIndexFile();
}

bool CData::LoadIndex(CMemBase& set, const CQuery* query) {
  CBase* base = GetBase();
  return base && base->UsesIndexFile() && base->LoadIndexInto(set, query);
}

bool CData::FindNummerByQuery(int32_t n) {
  CQuery query;
  query.AddInt(2, n);
  return Iterate(&query, false);
}

bool CData::FindExternByQuery(int32_t n) {
  CQuery query;
  query.AddInt(3, n);
  return Iterate(&query, false);
}

// ---- CDataSet

void CDataSet::Clear() {
  CData::Clear();
  std::memset(Name, 0, sizeof Name);
  Typ = 0;
  Symbol = -1;
}

void CDataSet::Serialize(CRecordBuffer& buf) {
  CData::Serialize(buf);
  buf.Bytes(Name, kNameSize);
  buf.Short(Typ);
  buf.Short(Symbol);
}

bool CDataSet::IsValid() const {
  return CData::IsValid() && std::memchr(Name, 0, sizeof Name) != nullptr && Typ >= 0 && Symbol >= -1 &&
         Symbol <= 999;
}

int32_t CDataSet::Repair() {
  CData::Repair();
  if (!std::memchr(Name, 0, sizeof Name)) Name[kNameSize - 1] = '\0';
  if (Typ < 0) Typ = 0;
  if (Symbol < -1 || Symbol > 999) Symbol = -1;
  return 1;
}

bool CDataSet::Match(const CQuery& query) const {
  // GetSymbol is virtual, so a class that overrides it is matched by its own symbol, not by the
  // stored field.
  return CData::Match(query) && query.MatchInt(5, Typ) && query.MatchInt(6, GetSymbol());
}

void CDataSet::DescribeFields(CFieldList& list) {
  CData::DescribeFields(list);
  list.String("Name", Name, kNameSize);
  list.Int("Typ", Typ);
  list.Int("Symbol", Symbol);
}

std::string CDataSet::GetName() const { return std::string(Name, strnlen(Name, sizeof Name)); }

void CDataSet::SetName(const std::string& name) {
  std::memset(Name, 0, sizeof Name);
  // The last byte is never copied over and stays zero: of 50 characters 39 are taken.
  std::memcpy(Name, name.data(), std::min(name.size(), sizeof Name - 1));
}

std::string CDataSet::GetNameLeft(char separator) const {
  const std::string name = GetName();
  const size_t at = name.find(separator);
  return at == std::string::npos ? name : name.substr(0, at);
}

std::string CDataSet::GetNameRight(char separator) const {
  const std::string name = GetName();
  size_t at = name.find(separator);
  if (at == std::string::npos) return std::string();
  // "Meier, Hans" has its comma at 5, so at goes to 6 and past the blank to 7; for "Meier," it
  // ends at the length, 6, where substr is still valid and gives an empty string.
  ++at;
  while (at < name.size() && name[at] == ' ') ++at;
  return name.substr(at);
}

std::string CDataSet::GetNameJoined(char separator) const {
  const std::string name = GetName();
  if (name.find(separator) == std::string::npos) return name;
  const std::string left = GetNameLeft(separator), right = GetNameRight(separator);
  return right + (!left.empty() && !right.empty() ? " " : "") + left;
}

bool CDataSet::FindNextByTyp(int32_t t) {
  while (Iterate(nullptr, false))
    if (t < 0 || Typ == t) return true;
  return false;
}

// ---- copying

bool CopyRecord(CData& target, CData& source, int32_t buffer_size) {
  CRecordBuffer buf(buffer_size, CRecordBuffer::kStore);
  if (!buf.IsAllocated()) return false;
  source.Serialize(buf);
  platform::FileError error;
  // Asked before target is cleared, so a failed store leaves target as it was.
  if (source.StoreFailed(&error)) return false;
  buf.Rewind();
  buf.SetDirection(CRecordBuffer::kLoad);
  // Fields that a short buffer does not reach keep these cleared values.
  target.Clear();
  target.Serialize(buf);
  // Neither value is in the stored bytes. Both are read after target.Clear, so target and source
  // must be different objects.
  target.Dnr = source.Dnr;
  target.SetSlotDigest(source.GetSlotDigest());
  return true;
}

}  // namespace store
