/*
 * Turns the category file into 300 in-memory slots and back, and works out the order in which
 * categories are listed. Load resolves the path, reads the whole text and hands it to Parse; Save
 * goes the other way through Format and an atomic write. The two are tied by load_error_: Load
 * resets it and fills it on a failed read, and Save refuses while it is set. A line's position is
 * its slot number and parents refer to slots by that number, so no step may drop or reorder lines.
 */
#include "app/gruppen_tabelle.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/text_case.h"
#include "store/number_text.h"
#include "store/split_string.h"
#include "store/user_file_path.h"

namespace app {
namespace {

struct DefaultGroup {
  int slot;
  const char* name;
  int symbol;
  GroupType type;
  int parent;
};
// The parent column holds the slot number of another row: "Miete" has parent 3, the slot of
// "Wohnung/Haus". SetDefaults indexes with the slot unchecked, so it must stay below kGroupSlots.
constexpr DefaultGroup kDefaults[] = {
    {0, "Einnahmen", 8, GroupType::kIncome, -1},      {1, "Gehalt", 57, GroupType::kIncome, 0},
    {2, "Kindergeld", 56, GroupType::kIncome, 0},     {3, "Wohnung/Haus", 17, GroupType::kExpense, -1},
    {4, "Miete", 40, GroupType::kExpense, 3},         {5, "Strom", 12, GroupType::kExpense, 3},
    {6, "Heizung/Wasser", 39, GroupType::kExpense, 3}, {7, "Telefon", 73, GroupType::kExpense, 3},
};

std::string_view TrimBlanks(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// Removes what would break the line format: a ";" would shift the fields after it, a line break
// the slots after it. A name made only of such characters ends up empty, which makes its slot
// unused.
std::string CleanName(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (c != ';' && c != '\r' && c != '\n' && c != '\0') out.push_back(c);
  }
  return out;
}

bool NameLess(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // Compared as unsigned because bytes from 0x80 up are negative where char is signed and would
    // sort before "A".
    const unsigned char x = static_cast<unsigned char>(platform::ToUpper1252(a[i]));
    const unsigned char y = static_cast<unsigned char>(platform::ToUpper1252(b[i]));
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

}  // namespace

CGruppenTabelle::CGruppenTabelle() : file_name_(kFileName) { Load(); }

std::string CGruppenTabelle::GetPath() const {
  if (!path_.empty()) return path_;
  if (file_name_.empty()) return std::string();
  return store::GetUserFilePath(file_name_);
}

void CGruppenTabelle::Clear() {
  for (Slot& s : slots_) s = Slot();
}

void CGruppenTabelle::ClearSlot(int slot) {
  if (Valid(slot)) slots_[slot] = Slot();
}

void CGruppenTabelle::SetName(int slot, std::string_view name) {
  if (Valid(slot)) slots_[slot].name = CleanName(name);
}

// Overwrites only the slots named in kDefaults and leaves the others as they are; Load gets a pure
// default table because it clears first.
void CGruppenTabelle::SetDefaults() {
  for (const DefaultGroup& d : kDefaults) {
    Slot& s = slots_[d.slot];
    s = Slot();
    s.name = d.name;
    s.symbol = d.symbol;
    s.type = d.type;
    s.parent = d.parent;
  }
}

bool CGruppenTabelle::Load() {
  Clear();
  load_error_ = platform::FileError();
  const std::string path = GetPath();
  if (path.empty()) return false;
  std::string text;
  platform::FileError error;
  if (!platform::ReadWholeFile(path, &text, size_t(1) << 30, &error)) {
    // A missing file counts as success and leaves load_error_ reset, so a later Save may create
    // it. Any other error is kept and blocks Save.
    if (error.os_error == ENOENT) {
      SetDefaults();
      return true;
    }
    load_error_ = error;
    return false;
  }
  Parse(text);
  return true;
}

bool CGruppenTabelle::LoadFailed(platform::FileError* error) const {
  if (load_error_.cause == platform::kFileNone) return false;
  if (error) *error = load_error_;
  return true;
}

void CGruppenTabelle::Parse(std::string_view text) {
  Clear();
  int n = 0;
  size_t pos = 0;
  while (n < kGroupSlots && pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = TrimBlanks(text.substr(pos, end - pos));
    // For a last line without LF, end is text.size(), so pos passes the end and the loop stops
    // after that line.
    pos = end + 1;
    const store::CSplitString parts(line, ";");
    // An empty line uses up a slot too; skipping it would move later categories away from the
    // numbers their sub-groups hold.
    Slot& s = slots_[n++];
    s.symbol = store::ParseInt(parts.GetAt(0));
    s.name = CleanName(parts.GetAt(1));
    s.type = GroupType(store::ParseInt(parts.GetAt(2)));
    s.vat_flag = store::ParseInt(parts.GetAt(3));
    s.vat_rate = store::ParseInt(parts.GetAt(4));
    // A missing parent must become -1, since 0 is a real slot and would put the category under it.
    s.parent = parts.GetCount() >= 6 ? store::ParseInt(parts.GetAt(5)) : -1;
  }
}

std::string CGruppenTabelle::Format() const {
  std::string out;
  out.reserve(kGroupSlots * 16);
  for (const Slot& s : slots_) {
    out += std::to_string(s.symbol);
    out += ';';
    out += CleanName(s.name);
    for (int32_t v : {int32_t(s.type), s.vat_flag, s.vat_rate, s.parent}) {
      out += ';';
      out += std::to_string(v);
    }
    out += "\r\n";
  }
  return out;
}

bool CGruppenTabelle::Save(platform::FileError* error) const {
  if (LoadFailed(error)) return false;
  const std::string path = GetPath();
  if (path.empty()) {
    if (error) *error = {platform::kFileBadPath, 0, path};
    return false;
  }
  return platform::WriteFileAtomic(path, Format(), error);
}

// Only two levels are listed: with slot 5 under 4 and 4 under 3, slot 5 does not appear, nor does
// a sub-group whose parent slot is unused.
int CGruppenTabelle::GetDisplayOrder(int* out) const {
  std::fill(out, out + kGroupSlots, -1);
  auto by_name = [this](int a, int b) { return NameLess(slots_[a].name, slots_[b].name); };
  std::vector<int> mains;
  for (int i = 0; i < kGroupSlots; ++i) {
    if (IsUsed(i) && slots_[i].parent < 0) mains.push_back(i);
  }
  std::stable_sort(mains.begin(), mains.end(), by_name);
  int count = 0;
  for (int m : mains) {
    if (count < kGroupSlots) out[count++] = m;
    std::vector<int> subs;
    for (int i = 0; i < kGroupSlots; ++i) {
      if (IsUsed(i) && slots_[i].parent == m) subs.push_back(i);
    }
    std::stable_sort(subs.begin(), subs.end(), by_name);
    for (int s : subs) {
      if (count < kGroupSlots) out[count++] = s;
    }
  }
  return count;
}

}  // namespace app
