// What the category edit dialog edits, and how its result goes into a table.
//
// GroupEdit holds one category as the dialog shows it: a sub-group has type 3
// ("Untergruppe von:") and its main group as parent; types 0-2 are main
// groups of that type. ApplyGroupEdit puts it into a slot: name, symbol and
// VAT; a sub-group takes its main group's type and parent, a main group its
// own type and no parent. A main group that becomes a sub-group takes its
// sub-groups along: they move under the new main group with its type, so no
// category is left under a parent that is no longer a main group (such one
// would fall out of every list, beyond editing or deleting). Plain functions
// over the table; nothing is written to the file here.
#ifndef PENNARO_SETTINGS_GROUP_EDIT_H_
#define PENNARO_SETTINGS_GROUP_EDIT_H_

#include <cstdint>
#include <string>

#include "app/gruppen_tabelle.h"

namespace settings {

inline constexpr int kSubGroupType = 3;

struct GroupEdit {
  std::string name;
  int32_t symbol = -1;  // -1 none, else 0-84
  int32_t type = 0;     // the type combo's index: an app::GroupType, or 3 sub-group
  int32_t vat_flag = 0;
  int32_t vat_rate = 0;  // 1/100 percent
  int32_t parent = -1;   // the main group of a sub-group
};

// The slot's values for the dialog.
GroupEdit GroupEditOf(const app::CGruppenTabelle& table, int slot);
// What "Neue Gruppe" starts with: a sub-group of main_group when one is
// selected (>= 0), else an income main group with symbol 0.
GroupEdit NewGroupEdit(int main_group);

// Applies edit to slot; true when the slot's parent changed.
bool ApplyGroupEdit(app::CGruppenTabelle& table, int slot, const GroupEdit& edit);

}  // namespace settings

#endif  // PENNARO_SETTINGS_GROUP_EDIT_H_
