// The memory index and the index file of CBase.
#include <new>
#include <vector>

#include "store/base.h"
#include "store/index_base.h"
#include "store/mem_base.h"
#include "store/query.h"

namespace store {

namespace {
// Keeps two lookup aids for a record file: a vector holding the Nummer of each slot, and an index
// file reached through a short-lived CIndexBase that is handed the same vector. UpdateMemoryIndex
// fills the vector slot by slot from 0, while WriteIndexEntry stores a record's key fields under
// the record's own slot number. LoadIndexInto walks those entries back into a set.
constexpr int32_t kMaxIndexedSlot = 99999;
}

void CBase::SetMemoryIndex(bool on) {
  MemoryIndexOn = on ? 1 : 0;
  if (!on) own_index_.clear();
}

bool CBase::UpdateMemoryIndex(const CData& record) {
  std::vector<int32_t>& index = *MemoryIndex;
  // Entries stay gapless: with 5 entries, slot 5 extends the vector and slot 6 is refused, as is
  // slot 100000.
  if (!MemoryIndexOn || record.Dnr < 0 || record.Dnr > kMaxIndexedSlot ||
      static_cast<size_t>(record.Dnr) > index.size())
    return false;
  const int32_t value = record.Belegt == 1 ? record.Nummer : 0;
  try {
    if (static_cast<size_t>(record.Dnr) == index.size())
      index.push_back(value);
    else
      index[static_cast<size_t>(record.Dnr)] = value;
  } catch (const std::bad_alloc&) {
    index.clear();
    return false;
  }
  return true;
}

bool CBase::IsMemoryIndexComplete() {
  return MemoryIndexOn && MemoryIndex->size() >= static_cast<size_t>(GetCount());
}

bool CBase::UsesIndexFile() { return UseIndexFile != 0; }
void CBase::SetUsesIndexFile(bool uses) { UseIndexFile = uses ? 1 : 0; }

std::string CBase::GetIndexFileName() {
  std::string name = FileName;
  // "abc.dat" becomes "abc.idx"; a name under three characters becomes just "idx".
  name.resize(name.size() >= 3 ? name.size() - 3 : 0);
  return name + "idx";
}

void CBase::WriteIndexEntry(const CData& record) {
  CIndexBase index(GetIndexFileName(), MemoryIndexOn != 0, MemoryIndex);
  if (!index.IsOpen()) return;
  CDataSet entry;
  entry.Belegt = record.Belegt == 1 ? 1 : 0;
  entry.Dnr = record.Dnr;
  entry.Nummer = record.Nummer;
  entry.Extern = record.Extern;
  if (const auto* named = dynamic_cast<const CDataSet*>(&record)) {
    entry.SetName(named->GetName());
    entry.Typ = named->GetTyp();
    entry.Symbol = named->GetSymbol();
  }
  index.WriteRecord(entry);
}

bool CBase::LoadIndexInto(CMemBase& set, const CQuery* query) {
  CIndexBase index(GetIndexFileName(), MemoryIndexOn != 0, MemoryIndex);
  if (!index.IsOpen()) return false;
  // Emptied only after the index file has opened, so a failed open leaves the set as it was.
  set.Empty();
  CDataSet entry;
  while (index.Iterate(entry, query, false)) set.AddCopy(entry);
  return true;
}

}  // namespace store
