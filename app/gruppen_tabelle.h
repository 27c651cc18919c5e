// CGruppenTabelle is one user's category table: 300 slots, each a category
// with symbol, name, type (GroupType), VAT flag, VAT rate
// in 1/100 percent and parent slot (-1 for a main group). A slot is in use
// exactly when its name is not empty. The table lives in the text file
// "gruppen.txt" of the current user's folder, 300 lines "%d;%s;%d;%d;%d;%d"
// ending in CR LF; without that file the table holds the eight defaults, which
// are not written until the table is saved.
//
// A table object holds the file's content of its construction or of its last
// Load. A file that is there but cannot be read gives an empty table that
// remembers why (LoadFailed) and is never saved: the file keeps the categories
// the table could not read. Save replaces the file atomically and reports
// failure; names never carry ";" and never CR or LF into the file.
// Out-of-range slots read as an empty slot and ignore setters. Not
// thread-safe; the UI thread owns it.
#ifndef PENNARO_APP_GRUPPEN_TABELLE_H_
#define PENNARO_APP_GRUPPEN_TABELLE_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/posix_file.h"

namespace app {

inline constexpr int kGroupSlots = 300;

// A category's type, by the number "gruppen.txt" stores for it. A file may
// hold any other number; it is kept as read and written back unchanged.
enum class GroupType : int32_t {
  kIncome = 0,    // "Einnahme"
  kExpense = 1,   // "Ausgabe"
  kTransfer = 2,  // "Umbuchung"
};

class CGruppenTabelle {
 public:
  static constexpr char kFileName[] = "gruppen.txt";

  // Sets the file name kFileName and loads the current user's table.
  CGruppenTabelle();
  // A table on an explicit file path (no load); tests and tools use it.
  explicit CGruppenTabelle(std::string path) : path_(std::move(path)) { Clear(); }

  // Clears all slots, then reads the file; the defaults when the file does not
  // exist. False (all slots empty) when there is no file name or the file
  // exists but cannot be read; LoadFailed then says why.
  bool Load();
  // Whether the last Load found the file but could not read it; *error (when
  // given) names the file and the cause.
  bool LoadFailed(platform::FileError* error = nullptr) const;
  // Writes all 300 slots; false when the last Load could not read the file
  // (nothing is written) or the file cannot be written (the old file then
  // stays as it was). *error (when given) names the file and the cause.
  bool Save(platform::FileError* error = nullptr) const;

  void SetDefaults();
  void Clear();
  void ClearSlot(int slot);

  // Fills out (300 entries, the rest -1) with the slots in display order: main
  // groups by name without regard to case, each followed by its sub-groups by
  // name; equal names keep their slot order. Returns the count written.
  int GetDisplayOrder(int* out) const;

  bool IsUsed(int slot) const { return Valid(slot) && !slots_[slot].name.empty(); }
  std::string GetName(int slot) const { return Valid(slot) ? slots_[slot].name : std::string(); }
  // Drops every ";", CR and LF from the name.
  void SetName(int slot, std::string_view name);
  int32_t GetSymbol(int slot) const { return Valid(slot) ? slots_[slot].symbol : -1; }
  void SetSymbol(int slot, int32_t v) { if (Valid(slot)) slots_[slot].symbol = v; }
  GroupType GetType(int slot) const { return Valid(slot) ? slots_[slot].type : GroupType::kIncome; }
  void SetType(int slot, GroupType v) { if (Valid(slot)) slots_[slot].type = v; }
  int32_t GetVatFlag(int slot) const { return Valid(slot) ? slots_[slot].vat_flag : 0; }
  void SetVatFlag(int slot, int32_t v) { if (Valid(slot)) slots_[slot].vat_flag = v; }
  int32_t GetVatRate(int slot) const { return Valid(slot) ? slots_[slot].vat_rate : 0; }
  void SetVatRate(int slot, int32_t v) { if (Valid(slot)) slots_[slot].vat_rate = v; }
  int32_t GetParent(int slot) const { return Valid(slot) ? slots_[slot].parent : -1; }
  void SetParent(int slot, int32_t v) { if (Valid(slot)) slots_[slot].parent = v; }

  // The file's full path; empty when the table has no file name.
  std::string GetPath() const;
  void SetFileName(std::string name) { file_name_ = std::move(name); }

  // The file's text for the slots (300 lines with CR LF); Save writes it.
  std::string Format() const;
  // Fills the slots from a file's text as Load does.
  void Parse(std::string_view text);

 private:
  struct Slot {
    int32_t symbol = -1;
    std::string name;
    GroupType type = GroupType::kIncome;
    int32_t vat_flag = 0;
    int32_t vat_rate = 0;
    int32_t parent = -1;
  };
  static bool Valid(int slot) { return slot >= 0 && slot < kGroupSlots; }

  std::array<Slot, kGroupSlots> slots_;
  std::string file_name_;
  std::string path_;  // when set, used in place of the user's file
  platform::FileError load_error_;  // of the last Load; cause kFileNone when it read the file
};

}  // namespace app

#endif  // PENNARO_APP_GRUPPEN_TABELLE_H_
