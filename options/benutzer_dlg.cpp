/*
 * Manages the user records through a list whose rows carry the record number as item data. Each
 * action looks its user up again by that number, changes the record first and touches the row only
 * after the store has accepted the change. Buttons and the list's double click meet in OnCommand,
 * which hands them to the add, edit and delete steps. Deleting also clears the user's folder from
 * disk.
 */
#include "options/benutzer_dlg.h"

#include "app/current_user.h"
#include "app/user.h"
#include "app/users.h"
#include "boxes/message_box.h"
#include "lists/list_styles.h"
#include "lists/new_list_ctrl2.h"
#include "options/user_edit_dlg.h"
#include "platform/folder.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/strings.h"
#include "store/daten_sicherung.h"
#include "store/list_column.h"
#include "text/lang_string.h"
#include "ui/markup_escape.h"
#include "wnd/win.h"

namespace options {

namespace {

// Each user's name and rights.
constexpr store::ListColumnSpec kColumns[] = {{IDS_BENUTZER_COLUMN_NAME}, {IDS_RIGHTS_TITLE}};

}  // namespace

CBenutzerDlg::CBenutzerDlg(QWidget* parent) : dialog::CNewDialog(IDD_BENUTZER, parent) {}

bool CBenutzerDlg::OnInitDialog() {
  // Comes before FillList, so an administrator made here already has its row.
  app::EnsureMainAdministrator();
  dialog::CNewDialog::OnInitDialog();
  lists::CNewListCtrl2* list = GetListCtrl(IDC_LIST);
  if (!list) return true;
  list->SetColumns(kColumns);
  list->DeleteCommand = IDC_DELETE_USER;
  FillList();
  list->AutoSizeColumns(-1);
  HandleNotify<lists::NmListView>(IDC_LIST, lists::NM_DBLCLK, [this](lists::NmListView&) { OnDblClkList(); });
  return true;
}

void CBenutzerDlg::FillList() {
  app::CUser user;
  while (user.Iterate(nullptr, false)) AddUserRow(user);
}

void CBenutzerDlg::AddUserRow(const app::CUser& user, int row) {
  lists::CNewListCtrl2* list = GetListCtrl(IDC_LIST);
  if (!list) return;
  // The list reads markup at the start of its cells; a name is outside text.
  const std::string name = ui::MarkupOutsideText(user.GetName());
  if (row < 0) {
    // From here both paths share the code below: a new row's index replaces the -1, and a failed
    // insert leaves it negative.
    row = list->InsertRow(name, -1);
  } else {
    list->PutCellText(row, 0, name);
  }
  if (row < 0) return;
  list->PutCellText(row, 1, text::LangText(user.IsAdmin() ? IDS_ADMINISTRATOR : IDS_NORMALER_BENUTZER));
  list->SetItemData(row, user.GetNummer());
}

bool CBenutzerDlg::SelectedUser(app::CUser* user, int* row) const {
  lists::CNewListCtrl2* list = GetListCtrl(IDC_LIST);
  if (!list) return false;
  int position = -1;
  *row = list->GetNextSelected(&position);
  // A selected row can outlive its record, so the lookup by number decides, not the row alone.
  return *row >= 0 && user->FindByNummer(list->GetItemData(*row));
}

void CBenutzerDlg::OnNewUser() {
  app::CUser user;
  user.SetNummer(2);  // not the main administrator, for the dialog only
  if (!EditDialog(user, widget())) return;
  if (!user.Append()) return;  // the store has shown the file error
  AddUserRow(user);
  // The number is the one Append gave, not the 2 set above; it can be higher when folder names are
  // taken.
  if (!app::EnsureUserFolder(user.GetNummer())) ShowMessage(IDS_FEHLER_BEIM_ANLEGEN_DES, wnd::MB_ICONHAND);
}

void CBenutzerDlg::OnEditUser() {
  app::CUser user;
  int row = -1;
  if (!SelectedUser(&user, &row)) return;
  if (!EditDialog(user, widget())) return;
  if (user.Write()) AddUserRow(user, row);
}

void CBenutzerDlg::OnDeleteUser() {
  app::CUser user;
  int row = -1;
  if (!SelectedUser(&user, &row)) return;
  // Both refusals come before the question, so nobody is asked to confirm a deletion that cannot
  // happen.
  if (user.GetNummer() == 1) {
    ShowMessage(IDS_HAUPTADMINISTRATOR_KANN_NICHT, wnd::MB_ICONHAND);
    return;
  }
  if (user.GetNummer() == app::CurrentUser(-1)) {
    ShowMessage(IDS_EIGENER_BENUTZERACCOUNT_SIE, wnd::MB_ICONHAND);
    return;
  }
  if (ShowMessage(IDS_BENUTZER_LOESCHEN_ACHTUNG_WENN, wnd::MB_OKCANCEL | wnd::MB_ICONQUESTION | wnd::MB_DEFBUTTON2) != wnd::IDOK) return;
  // The record goes first: if it cannot be freed, the user's files are still untouched.
  if (!user.Delete()) return;
  std::string folder = app::GetUserFolder(user.GetNummer());
  store::CDatenSicherung files;
  files.DeleteFolderFiles(folder);
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  platform::RemoveFolder(folder, nullptr);  // stays when sub-folders are left in it
  // The row index is still valid because the list has not changed since SelectedUser read it.
  if (lists::CNewListCtrl2* list = GetListCtrl(IDC_LIST)) list->DeleteRow(row);
}

// Posted rather than called, so the modal edit dialog opens after the list has finished handling
// the double click.
void CBenutzerDlg::OnDblClkList() { PostMessage(wnd::WM_COMMAND, IDC_EDIT_USER); }

bool CBenutzerDlg::OnCommand(uint32_t id, int code) {
  switch (id) {
    case IDC_NEW_USER:
      OnNewUser();
      return true;
    case IDC_EDIT_USER:
      OnEditUser();
      return true;
    case IDC_DELETE_USER:
      OnDeleteUser();
      return true;
    default:
      return dialog::CNewDialog::OnCommand(id, code);
  }
}

}  // namespace options
