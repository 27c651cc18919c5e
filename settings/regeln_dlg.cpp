/*
 * Lists the stored rules and lets the user add, edit and delete them. Each row carries its rule's
 * record position as item data, and edits and deletions read the record again through it instead
 * of keeping rules in memory. The file is written first and the row follows only if that
 * succeeded, so the list doesn't show a change that was not stored.
 */
#include "settings/regeln_dlg.h"

#include <string>
#include <vector>

#include "boxes/message_box.h"
#include "lists/list_styles.h"
#include "lists/new_list_ctrl2.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/strings.h"
#include "settings/regel_edit_dlg.h"
#include "settings/rule_header.h"
#include "store/list_column.h"
#include "text/lang_string.h"
#include "ui/markup_escape.h"
#include "wnd/win.h"

namespace settings {

namespace {

// A rule's name and the category it gives.
constexpr store::ListColumnSpec kColumns[] = {{IDS_REGELN_COLUMN_NAME}, {IDS_RUBRIK}};
// The second button, Cancel, is the default, so pressing Return at once deletes nothing.
constexpr unsigned kAskDelete = wnd::MB_OKCANCEL | wnd::MB_ICONQUESTION | wnd::MB_DEFBUTTON2;

}  // namespace

CRegelnDlg::CRegelnDlg(QWidget* parent) : CNewDialog(IDD_REGELN, parent) {}

bool CRegelnDlg::OnInitDialog() {
  CNewDialog::OnInitDialog();
  ShowRuleHeader(*this, IDS_REGELN_HEADER_TEXT);
  lists::CNewListCtrl2* l = list();
  if (!l) return true;
  l->SetColumns(kColumns);
  // The Delete key in the list sends this command, so it takes the same path through OnDelete,
  // question included, as the button.
  l->DeleteCommand = IDC_DELETE_BUTTON;
  app::CRegel rule;
  while (rule.Iterate(nullptr, false)) SetRow(-1, rule);
  l->AutoSizeColumns(-1);
  HandleNotify(IDC_LIST, lists::NM_DBLCLK, [this](wnd::NmHdr&) { OnEdit(); });
  return true;
}

// The position is taken from the rule itself, so a new rule must have been appended before it is
// shown.
void CRegelnDlg::SetRow(int row, const app::CRegel& rule) {
  lists::CNewListCtrl2* l = list();
  if (!l) return;
  const int group = rule.GetGroup();
  const int image = group >= 0 ? Table.GetSymbol(group) : -1;
  const std::string name = ui::MarkupOutsideText(rule.GetName());
  if (row < 0) {
    row = l->InsertRow(name, image);
    if (row < 0) return;
  } else {
    l->SetCellText(row, 0, name, image);
    l->SetItemImage(row, image);
  }
  l->SetCellText(row, 1, ui::MarkupOutsideText(Table.GetName(group)));
  l->SetItemData(row, rule.GetDnr());
}

bool CRegelnDlg::OnCommand(uint32_t id, int code) {
  if (code == wnd::BN_CLICKED) {
    switch (id) {
      case IDC_NEW_BUTTON: OnNew(); return true;
      case IDC_EDIT_BUTTON: OnEdit(); return true;
      case IDC_DELETE_BUTTON: OnDelete(); return true;
      default: break;
    }
  }
  return CNewDialog::OnCommand(id, code);
}

void CRegelnDlg::OnNew() {
  app::CRegel rule;
  if (!EditDialog(rule, widget())) return;
  Table.Load();  // the editor's choice may have changed the categories
  if (!rule.Append()) return;
  // The row goes to the end of the list even if the record filled a freed slot further up in the
  // file; the next opening shows it in file order.
  SetRow(-1, rule);
  Changed = true;
}

void CRegelnDlg::OnEdit() {
  lists::CNewListCtrl2* l = list();
  int position = -1;
  const int row = l ? l->GetNextSelected(&position) : -1;
  if (row < 0) return;
  app::CRegel rule;
  // A record that can't be read or is no longer in use is not opened.
  if (!rule.Read(l->GetItemData(row)) || !rule.IsUsed()) return;
  if (!EditDialog(rule, widget())) return;
  if (!rule.Write()) return;
  Table.Load();
  SetRow(row, rule);
  Changed = true;
}

void CRegelnDlg::OnDelete() {
  lists::CNewListCtrl2* l = list();
  if (!l) return;
  std::vector<int> rows;
  for (int r = 0; r < l->GetItemCount(); ++r) {
    if (l->IsRowSelected(r)) rows.push_back(r);
  }
  if (rows.empty()) return;
  std::string text;
  FormatLangString(&text, IDS_DELETE_TEXT, int(rows.size()));
  if (ShowMessageText(text, kAskDelete) != wnd::IDOK) return;
  // Goes from the last row to the first, since deleting a row moves up those below it: with rows 1
  // and 3 selected, removing 1 first would turn 3 into 2.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    app::CRegel rule;
    if (!rule.Read(l->GetItemData(*it)) || !rule.IsUsed()) continue;
    // The record is marked free in place, which leaves the positions held by the other rows valid.
    rule.SetBelegt(0);
    if (rule.Write()) l->DeleteRow(*it);
  }
}

}  // namespace settings
