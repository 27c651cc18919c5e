/*
 * Converts a category between its table slot, where a parent marks a sub-group, and the form the
 * dialog edits, where type 3 does.
 */
#include "settings/group_edit.h"

namespace settings {

GroupEdit GroupEditOf(const app::CGruppenTabelle& table, int slot) {
  GroupEdit e;
  e.name = table.GetName(slot);
  e.symbol = table.GetSymbol(slot);
  e.vat_flag = table.GetVatFlag(slot);
  e.vat_rate = table.GetVatRate(slot);
  e.parent = table.GetParent(slot);
  e.type = e.parent >= 0 ? kSubGroupType : int32_t(table.GetType(slot));
  return e;
}

GroupEdit NewGroupEdit(int main_group) {
  GroupEdit e;
  if (main_group >= 0) {
    e.type = kSubGroupType;
    e.parent = main_group;
  } else {
    e.symbol = 0;
  }
  return e;
}

bool ApplyGroupEdit(app::CGruppenTabelle& table, int slot, const GroupEdit& edit) {
  // Read before SetParent overwrites it: both the move of the sub-groups and the result depend on
  // the old parent.
  const int32_t old_parent = table.GetParent(slot);
  const bool sub = edit.type == kSubGroupType;
  const int32_t parent = sub ? edit.parent : -1;
  // A sub-group edit must name a valid main group, since its type is read from that slot;
  // CGruppeEditDlg::OnOK refuses a parent below 0.
  const app::GroupType type = sub ? table.GetType(edit.parent) : app::GroupType(edit.type);
  table.SetName(slot, edit.name);
  table.SetSymbol(slot, edit.symbol);
  table.SetVatFlag(slot, edit.vat_flag);
  table.SetVatRate(slot, edit.vat_rate);
  table.SetType(slot, type);
  table.SetParent(slot, parent);
  if (sub && old_parent < 0) {
    for (int s = 0; s < app::kGroupSlots; ++s) {
      if (s == slot || !table.IsUsed(s) || table.GetParent(s) != slot) continue;
      table.SetParent(s, parent);
      table.SetType(s, type);
    }
  }
  return parent != old_parent;
}

}  // namespace settings
