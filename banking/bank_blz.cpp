/*
 * Looks up German bank codes in a record file and rebuilds that file from a fixed-column text. A
 * lookup turns the typed text into a number, checks that the file has content, and only then
 * searches it. An import collects its records in a table in memory and turns to the shared base
 * after the last line has been parsed, so the steps before that can fail without touching the
 * stored file.
 */
#include "banking/bank_blz.h"

#include <algorithm>

#include "banking/file_bytes.h"
#include "platform/posix_file.h"
#include "platform/printf_format.h"
#include "store/mem_base.h"
#include "store/number_text.h"
#include "store/paths.h"
#include "store/record_buffer.h"
#include "store/store_ui.h"

namespace banking {
namespace {

// The field of the line from `offset`, at most `length` characters, without
// trailing blanks; empty when the line ends before it.
std::string_view Column(std::string_view line, size_t offset, size_t length) {
  // Lines may end early: this test keeps substr within range and gives an empty field. The result
  // points into the line's own text and must not outlive it.
  if (offset >= line.size()) return {};
  std::string_view field = line.substr(offset, std::min(length, line.size() - offset));
  while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
  return field;
}

}  // namespace

void CBankBlz::Clear() {
  CData::Clear();
  name_.Clear();
  second_name_.Clear();
}

// Byte list: see bank_blz.h.
void CBankBlz::Serialize(store::CRecordBuffer& buf) {
  // The common part and two names of 28 bytes make 9 + 28 + 28 = 65, which must stay equal to
  // kRecordSize. Changing the order or a width makes existing files unreadable.
  CData::Serialize(buf);                //  0 (9)
  buf.Bytes(name_.Data(), 28);          //  9
  buf.Bytes(second_name_.Data(), 28);   // 37
}

store::CBase* CBankBlz::GetBase() const { return &GetBankBlzBase(); }

bool CBankBlz::CopyFrom(CBankBlz& other) { return store::CopyRecord(*this, other, kBufferSize); }

CBankBlzBase::CBankBlzBase() {
  CBankBlz prototype;
  ControlSize = CBankBlz::kRecordSize;
  Init(prototype, CBankBlz::kBufferSize, "bankblz.dat", true, true);
  SetMemoryIndex(false);
}

std::string CBankBlzBase::GetFileName() { return store::GetProgramFolder() + "bankblz.dat"; }

CBankBlzBase& GetBankBlzBase() {
  static CBankBlzBase base;
  return base;
}

bool FindBankBlz(std::string_view code_text, CBankBlz* entry) {
  // The number is read in 64 bits, so that a text such as "99999999999" is refused by the range
  // test below and not cut to some other bank's code.
  const int64_t code = store::ParseLeadingInt(code_text, INT64_MIN, INT64_MAX, store::Overflow::kClamp);
  if (code <= 0 || code > INT32_MAX) return false;
  // Opening a record file creates it; a lookup must not leave an empty table behind.
  uint64_t size = 0;
  if (!platform::FileStatus(GetBankBlzBase().GetFileName(), &size) || size == 0) return false;
  return entry->FindByNummer(static_cast<int32_t>(code));
}

bool ImportBankBlz(const std::string& file_name) {
  std::string text;
  if (!ReadFileBytes(file_name, &text)) return false;

  store::CMemBase table;
  CBankBlz record;
  table.SetRecordSize(record);
  uint32_t count = 0;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    // The last line may lack its line feed; it then ends with the text, and start moves past the
    // size and ends the loop.
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    // Only the first 8 characters are parsed, so digits that follow directly cannot run into the
    // code.
    const int64_t code = store::ParseLeadingInt(line.substr(0, std::min<size_t>(8, line.size())), INT64_MIN, INT64_MAX,
                                                 store::Overflow::kClamp);
    if (code <= 0) continue;  // at most 8 digits, so within 32 bits
    // One record serves for all lines, so it is emptied first.
    record.Clear();
    record.SetNummer(static_cast<int32_t>(code));
    record.SetExtern(static_cast<int32_t>(
        store::ParseLeadingInt(Column(line, 105, 5), INT32_MIN, INT32_MAX, store::Overflow::kClamp)));
    record.SetSecondName(Column(line, 110, 27));
    record.SetName(Column(line, 139, 27));
    // The record's position counts from 0 and only over accepted lines, so skipped lines leave no
    // gaps.
    record.SetDnr(static_cast<int32_t>(count));
    record.SetBelegt(1);
    // A failure here leaves only the memory table incomplete; the stored file has not been touched
    // yet.
    if (!table.WriteAt(record)) return false;
    ++count;
  }
  // A file without a single bank line is no bank-code file: keep the table.
  if (count == 0) return false;

  CBankBlzBase& base = GetBankBlzBase();
  base.Reset();
  if (!table.SaveToFile(base.GetFileName())) return false;
  store::StoreMessageBox(platform::FormatPrintf(count == 1 ? "%lu Bank importiert\n%s" : "%lu Banken importiert\n%s",
                                                static_cast<unsigned long>(count), file_name),
                         store::kMbOk | store::kMbIconInformation);
  return true;
}

}  // namespace banking
