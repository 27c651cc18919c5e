/*
 * Lets the user pick one category slot out of a two-level table. FillMainList shows the slots
 * without a parent, and FillSubList shows the children of whichever row is selected there, so it
 * has to run after FillMainList and again after each change of that selection. Both store the slot
 * as item data, which OnOK reads back into Chosen. ChooseGroup wraps this for callers that need
 * just the slot.
 */
#include "settings/gruppe_waehlen_dlg.h"

#include <string>

#include "lists/list_styles.h"
#include "lists/new_list_ctrl2.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/strings.h"
#include "settings/basic_settings_hook.h"
#include "store/list_column.h"
#include "text/lang_string.h"
#include "ui/markup_escape.h"
#include "wnd/win.h"

namespace settings {

namespace {

// Both lists, of main categories and of the chosen one's subcategories, show the name.
constexpr store::ListColumnSpec kColumns[] = {{IDS_GRUPPEN_COLUMN_NAME}};

void EmptyList(lists::CNewListCtrl2* l) {
  while (l->GetItemCount() > 0) l->DeleteRow(l->GetItemCount() - 1);
}

// The search starts after position -1, so row 0 is included. A null list counts as having no
// selection.
int FirstSelected(const lists::CNewListCtrl2* l) {
  int position = -1;
  return l ? l->GetNextSelected(&position) : -1;
}

// A negative row, the result of a search without a match, leaves the selection as it is.
void SelectRow(lists::CNewListCtrl2* l, int row) {
  if (row < 0) return;
  l->SelectOnly(row);
  l->EnsureRowVisible(row, false);
}

}  // namespace

CGruppeWaehlenDlg::CGruppeWaehlenDlg(QWidget* parent) : CNewDialog(IDD_GRUPPE_WAEHLEN, parent) {}

bool CGruppeWaehlenDlg::OnInitDialog() {
  CNewDialog::OnInitDialog();
  for (lists::CNewListCtrl2* l : {main_list(), sub_list()}) {
    if (!l) continue;
    l->SetColumns(kColumns);
    l->AutoSizeColumns(0);
  }
  if (QWidget* change = GetDlgItem(IDC_CHANGE_BUTTON)) change->setEnabled(HasBasicSettingsRunner());
  FillMainList();
  FillSubList();
  HandleMessage(lists::WM_LISTSELCHANGED, [this](uintptr_t, intptr_t id) {
    if (id == IDC_MAIN_LIST) FillSubList();
  });
  HandleNotify(IDC_MAIN_LIST, lists::NM_DBLCLK, [this](wnd::NmHdr&) {
    if (lists::CNewListCtrl2* sub = sub_list()) {
      // With no subcategory selected, OnOK falls back to the main row that was double-clicked.
      for (int r = 0; r < sub->GetItemCount(); ++r) sub->SetRowSelected(r, false);
    }
    OnOK();
  });
  HandleNotify(IDC_SUB_LIST, lists::NM_DBLCLK, [this](wnd::NmHdr&) { OnOK(); });
  return true;
}

void CGruppeWaehlenDlg::FillMainList() {
  lists::CNewListCtrl2* l = main_list();
  if (!l) return;
  EmptyList(l);
  // A chosen subcategory can't be found in this list, so its parent's row is selected instead;
  // FillSubList then selects the subcategory itself.
  const int main = Table.IsUsed(Chosen) && Table.GetParent(Chosen) >= 0 ? Table.GetParent(Chosen) : Chosen;
  int order[app::kGroupSlots];
  const int n = Table.GetDisplayOrder(order);
  for (int i = 0; i < n; ++i) {
    const int slot = order[i];
    if (Table.GetParent(slot) >= 0) continue;
    const int row = l->InsertRow(ui::MarkupOutsideText(Table.GetName(slot)), Table.GetSymbol(slot));
    if (row >= 0) l->SetItemData(row, slot);
  }
  l->Sort(0);
  // Added after the sort, at row 0, so that the entry for no group stays on top whatever the names
  // are.
  if (AllowNone) {
    const int row = l->InsertRow(text::LangText(IDS_NO_GROUP_TEXT), -1, 0);
    if (row >= 0) l->SetItemData(row, kNoneRow);
    if (row >= 0 && Chosen == -1) l->SelectOnly(row);
  }
  if (main >= 0) SelectRow(l, l->FindRowByData(main));
}

void CGruppeWaehlenDlg::FillSubList() {
  lists::CNewListCtrl2* l = sub_list();
  if (!l) return;
  EmptyList(l);
  const int row = FirstSelected(main_list());
  // A row of 0 or more also proves that main_list() is not null, since FirstSelected gives -1 for
  // a null list.
  const int main = row >= 0 ? main_list()->GetItemData(row) : -1;
  bool any = false;
  if (main >= 0 && main != kNoneRow) {
    int order[app::kGroupSlots];
    const int n = Table.GetDisplayOrder(order);
    for (int i = 0; i < n; ++i) {
      const int slot = order[i];
      if (Table.GetParent(slot) != main) continue;
      const int added = l->InsertRow(ui::MarkupOutsideText(Table.GetName(slot)), Table.GetSymbol(slot));
      if (added >= 0) l->SetItemData(added, slot);
      any = true;
    }
  }
  // The row for no group and a category without children both leave any false, which hides the
  // list and its label.
  l->widget()->setVisible(any);
  if (QWidget* label = GetDlgItem(IDC_SUB_LABEL)) label->setVisible(any);
  if (!any) return;
  l->Sort(0);
  SelectRow(l, l->FindRowByData(Chosen));
}

bool CGruppeWaehlenDlg::OnCommand(uint32_t id, int code) {
  if (id == IDC_CHANGE_BUTTON && code == wnd::BN_CLICKED) {
    OnChangeGroups();
    return true;
  }
  return CNewDialog::OnCommand(id, code);
}

void CGruppeWaehlenDlg::OnChangeGroups() {
  int selected = -1;
  if (!RunBasicSettings(widget(), 0, &selected)) return;
  Changed = true;
  Table.Load();
  // A negative result keeps the previous choice, which the refill then tries to select in the
  // reloaded table.
  if (selected >= 0) Chosen = selected;
  FillMainList();
  FillSubList();
}

// A selected subcategory wins over its main category. kNoneRow exists just as item data and is
// turned into -1 here, so callers don't see it.
void CGruppeWaehlenDlg::OnOK() {
  const int main_row = FirstSelected(main_list());
  int chosen = main_row >= 0 ? main_list()->GetItemData(main_row) : -1;
  lists::CNewListCtrl2* sub = sub_list();
  const int sub_row = sub && sub->GetItemCount() > 0 ? FirstSelected(sub) : -1;
  if (sub_row >= 0) chosen = sub->GetItemData(sub_row);
  Chosen = chosen == kNoneRow ? -1 : chosen;
  EndDialog(wnd::IDOK);
}

int ChooseGroup(QWidget* parent, int current, bool allow_none) {
  CGruppeWaehlenDlg dlg(parent);
  dlg.AllowNone = allow_none;
  dlg.Chosen = current;
  if (dlg.DoModal() != wnd::IDOK) return current;
  return dlg.Chosen;
}

}  // namespace settings
