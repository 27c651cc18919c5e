/*
 * Lets the user edit the category table through a list and saves it when the sheet ends with OK.
 * Each command starts from the first selected row, whose item data gives the table slot, changes
 * Table after a dialog or question, and then brings the list into line. The rows are a view of
 * Table, so code that changes a slot must also refresh its row or refill the list.
 */
#include "settings/stamm_gruppen_page.h"

#include <string>
#include <vector>

#include "boxes/message_box.h"
#include "lists/list_styles.h"
#include "lists/new_list_ctrl2.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/strings.h"
#include "settings/group_edit.h"
#include "settings/gruppe_edit_dlg.h"
#include "store/amount.h"
#include "store/file_error_box.h"
#include "store/list_column.h"
#include "text/lang_string.h"
#include "ui/markup_escape.h"
#include "wnd/win.h"

namespace settings {

namespace {

// A category's name, its type (income or expense) and its VAT rate.
constexpr store::ListColumnSpec kColumns[] = {
    {IDS_GRUPPEN_COLUMN_NAME, "a"},
    {IDS_TYP, "Einnahme"},
    {IDS_MWST, "00.00XXX", store::kColText, store::LVCFMT_RIGHT},
};
// Cancel is the default button, so Enter pressed by reflex in the question box deletes nothing.
constexpr unsigned kAskOkCancel = wnd::MB_OKCANCEL | wnd::MB_DEFBUTTON2;

}  // namespace

CStammGruppenPage::CStammGruppenPage() : CBgPropertyPage(IDD_STAMM_GRUPPEN_PAGE) {}

bool CStammGruppenPage::OnInitDialog() {
  CBgPropertyPage::OnInitDialog();
  lists::CNewListCtrl2* l = list();
  if (!l) return true;
  l->SetColumns(kColumns);
  l->SetColumnWidths(0, kColumns);
  l->DeleteCommand = IDC_DELETE_BUTTON;
  FillList();
  HandleNotify(IDC_LIST, lists::NM_DBLCLK, [this](wnd::NmHdr&) { OnEdit(); });
  if (Table.LoadFailed()) {
    for (int id : {IDC_NEW_BUTTON, IDC_EDIT_BUTTON, IDC_DELETE_BUTTON}) {
      if (QWidget* w = GetDlgItem(id)) w->setEnabled(false);
    }
  }
  return true;
}

void CStammGruppenPage::FillList() {
  lists::CNewListCtrl2* l = list();
  if (!l) return;
  while (l->GetItemCount() > 0) l->DeleteRow(l->GetItemCount() - 1);
  int order[app::kGroupSlots];
  const int n = Table.GetDisplayOrder(order);
  for (int i = 0; i < n; ++i) SetRow(order[i], -1);
}

int CStammGruppenPage::SetRow(int slot, int row) {
  lists::CNewListCtrl2* l = list();
  if (!l) return -1;
  // The name is escaped but the tag before it is not: an angle bracket typed in a name shows as
  // text, while the page's own tag still takes effect.
  const std::string name = (Table.GetParent(slot) < 0 ? "<b>" : "<tab>") + ui::MarkupOutsideText(Table.GetName(slot));
  const int32_t symbol = Table.GetSymbol(slot);
  if (row < 0) {
    row = l->InsertRow(name, symbol);
  } else {
    l->SetCellText(row, 0, name, symbol);
    l->SetItemImage(row, symbol);
  }
  if (row < 0) return -1;
  // The type names are consecutive strings in the order of the type's values, so a new type needs
  // its string at the matching place.
  l->SetCellText(row, 1, text::LangText(uint32_t(IDS_TYPE_NAMES + int32_t(Table.GetType(slot)))));
  // The rate counts hundredths of a percent: 1900 stands for 19 percent.
  l->SetCellText(row, 2, Table.GetVatFlag(slot) ? store::FormatCents(Table.GetVatRate(slot), "%") : "-");
  l->SetItemData(row, slot);
  return row;
}

int CStammGruppenPage::FirstSelectedRow() const {
  lists::CNewListCtrl2* l = list();
  if (!l) return -1;
  int position = -1;
  return l->GetNextSelected(&position);
}

void CStammGruppenPage::SelectSlot(int slot) {
  lists::CNewListCtrl2* l = list();
  const int row = l ? l->FindRowByData(slot) : -1;
  if (row < 0) return;
  l->SelectOnly(row);
  l->EnsureRowVisible(row, false);
}

bool CStammGruppenPage::OnCommand(uint32_t id, int code) {
  if (code == wnd::BN_CLICKED) {
    switch (id) {
      case IDC_EDIT_BUTTON: OnEdit(); return true;
      case IDC_NEW_BUTTON: OnNew(); return true;
      case IDC_DELETE_BUTTON: OnDelete(); return true;
      default: break;
    }
  }
  return CBgPropertyPage::OnCommand(id, code);
}

void CStammGruppenPage::OnEdit() {
  const int row = FirstSelectedRow();
  if (row < 0) return;
  const int slot = list()->GetItemData(row);
  CGruppeEditDlg dlg(widget());
  dlg.Values = GroupEditOf(Table, slot);
  dlg.Slot = slot;
  dlg.Table = &Table;
  if (dlg.DoModal() != wnd::IDOK) return;
  // After a refill the slot may stand in another row, so the selection is restored by slot, not by
  // the old row number. Without a refill the row still fits and is rewritten in place.
  if (ApplyGroupEdit(Table, slot, dlg.Values)) {
    FillList();
    SelectSlot(slot);
  } else {
    SetRow(slot, row);
  }
}

void CStammGruppenPage::OnNew() {
  // The lowest free slot is taken: with 0, 1 and 3 in use the search stops at 2. In a full table
  // it ends at kGroupSlots, which is no valid slot.
  int slot = 0;
  while (slot < app::kGroupSlots && Table.IsUsed(slot)) ++slot;
  if (slot >= app::kGroupSlots) {
    ShowMessage(IDS_FULL_TEXT, 0);
    return;
  }
  const int row = FirstSelectedRow();
  const int selected = row >= 0 ? list()->GetItemData(row) : -1;
  CGruppeEditDlg dlg(widget());
  // A selected main group is passed on as the parent; a selected sub-group or no selection gives
  // -1, since a sub-group cannot be a parent here.
  dlg.Values = NewGroupEdit(selected >= 0 && Table.GetParent(selected) < 0 ? selected : -1);
  dlg.Slot = slot;
  dlg.Table = &Table;
  if (dlg.DoModal() != wnd::IDOK) return;
  ApplyGroupEdit(Table, slot, dlg.Values);
  if (Table.GetParent(slot) < 0) {
    SetRow(slot, -1);
  } else {
    FillList();
  }
  SelectSlot(slot);
}

void CStammGruppenPage::OnDelete() {
  const int row = FirstSelectedRow();
  if (row < 0) return;
  const int slot = list()->GetItemData(row);
  if (Table.GetParent(slot) < 0) {
    if (ShowMessage(IDS_DELETE_MAIN_TEXT, kAskOkCancel) != wnd::IDOK) return;
    // Sub-groups go first, so none is left pointing at a cleared slot: deleting main group 3 with
    // sub-groups 7 and 9 clears 7, 9, then 3.
    for (int s = 0; s < app::kGroupSlots; ++s) {
      if (s != slot && Table.IsUsed(s) && Table.GetParent(s) == slot) Table.ClearSlot(s);
    }
    Table.ClearSlot(slot);
    FillList();
  } else {
    if (ShowMessage(IDS_DELETE_SUB_TEXT, kAskOkCancel) != wnd::IDOK) return;
    Table.ClearSlot(slot);
    list()->DeleteRow(row);
  }
}

void CStammGruppenPage::OnSheetOK() {
  const int row = FirstSelectedRow();
  // Noted before the checks below, so the owner gets the selection even when nothing is saved.
  SelectedSlot = row >= 0 ? list()->GetItemData(row) : -1;
  // The empty table of a file that could not be read is no change to save.
  if (Table.LoadFailed()) return;
  platform::FileError error;
  if (!Table.Save(&error)) store::FileExceptionBox(error.path, error);
}

}  // namespace settings
