#include "options/option_dlg.h"

#include <string>

#include "app/users.h"
#include "boxes/menu_text.h"
#include "boxes/message_box.h"
#include "options/backup_commands.h"
#include "options/benutzer_dlg.h"
#include "options/grundeinstellungen.h"
#include "payments/payee_dialogs.h"
#include "platform/win_constants.h"
#include "program/farben_dlg.h"
#include "reports/report_sheet.h"
#include "settings/regeln_dlg.h"
#include "text/lang_string.h"

namespace options {

namespace {

enum : uint32_t {
  kBasicSettings = 32938,
  kRules = 32940,
  kReports = 32942,
  kUserManagement = 32944,
  kPayees = 32946,
  kBackup = 32948,
  kRestore = 32950,
  kColorSet = 32970,
  kAppExit = 57665,
};

constexpr int kNoAdminRights = 293;

void OnBasicSettings(COptionDlg& view) { EditGrundeinstellungen(view.widget(), 0, nullptr); }

void OnRules(COptionDlg& view) {
  settings::CRegelnDlg dlg(view.widget());
  dlg.DoModal();
}

void OnReports(COptionDlg& view) { reports::ManageReports(view.widget()); }

void OnUserManagement(COptionDlg& view) {
  if (!app::HasAdminRights()) {
    ShowMessage(kNoAdminRights, wnd::MB_ICONHAND);
    return;
  }
  CBenutzerDlg dlg(view.widget());
  dlg.DoModal();
}

void OnPayees(COptionDlg& view) { payments::ShowPayeeBook(view.widget()); }

void OnBackup(COptionDlg& view) { BackupData(view.widget()); }

void OnRestore(COptionDlg& view) {
  if (RestoreData(view.widget())) view.PostMessage(wnd::WM_COMMAND, kAppExit);
}

void OnChangeColorSet(COptionDlg& view) { program::ChangeColorSet(view.widget(), view.widget()->window()); }

// The rows of the list in their order, with the image in bitmap 204 and the
// handler.
struct Command {
  uint32_t id;
  int image;
  void (*handler)(COptionDlg&);
};
constexpr Command kCommands[] = {
    {kBasicSettings, 2, OnBasicSettings},
    {kRules, 3, OnRules},
    {kReports, 8, OnReports},
    {kUserManagement, 9, OnUserManagement},
    {kPayees, 6, OnPayees},
    {kBackup, 18, OnBackup},
    {kRestore, 17, OnRestore},
    {kColorSet, 19, OnChangeColorSet},
};

const Command* FindCommand(uint32_t id) {
  for (const Command& c : kCommands) {
    if (c.id == id) return &c;
  }
  return nullptr;
}

}  // namespace

std::string CommandRowText(const std::string& command_string) {
  const size_t nl = command_string.find('\n');
  if (nl == std::string::npos || nl + 1 == command_string.size()) return command_string;
  return command_string.substr(nl + 1);
}

COptionDlg::COptionDlg() {
  TemplateId = kTemplate;
  MenuId = kMenu;
  ToolbarId = kToolBar;
  ToolbarBitmapId = kToolBarBitmap;
  SidebarMenuId = kSideBarMenu;
  ConvertLists = false;
}

bool COptionDlg::OnInitDialog() {
  frame::CMainChildDlg::OnInitDialog();
  SetHeaderBitmap(kHeaderBitmap);
  if (list_.AttachDlgItem(kListId, widget())) {
    list_.CreateImages(kIconBitmap, 24, 64, 48);
    list_.EnableOneClickActivate();
    RemoveWindowBorder(list_.widget());
    list_.SetColumnCount(1);
    list_.SetIconView();
    for (const Command& c : kCommands) AddCommand(c.id, c.image);
    HandleNotify<controls::NmListView>(kListId, controls::NM_CLICK, [this](controls::NmListView&) { OnClickList(); });
  }
  return true;
}

void COptionDlg::AddCommand(uint32_t command, int image) {
  const int row = list_.InsertRow(CommandRowText(LangText(command)), image);
  if (row >= 0) list_.SetItemData(row, int32_t(command));
}

void COptionDlg::OnClickList() {
  int position = -1;
  const int row = list_.GetNextSelected(&position);
  if (row < 0) return;
  const int32_t command = list_.GetItemData(row);
  if (command != 0) PostMessage(wnd::WM_COMMAND, uintptr_t(command));
}

void COptionDlg::OnSize(int cx, int cy) {
  frame::CMainChildDlg::OnSize(cx, cy);
  if (list_.HasWindow()) list_.ArrangeIcons();
}

bool COptionDlg::OnCommand(uint32_t id, int code) {
  if (id == kAppExit) {
    // The exit command is the application's; a view has no route up to it.
    wnd::CommandTarget* app = wnd::AppCommandTarget();
    return app && app->OnCommand(id, code);
  }
  const Command* c = FindCommand(id);
  if (!c) return frame::CMainChildDlg::OnCommand(id, code);
  if (c->handler) c->handler(*this);
  return true;
}

bool COptionDlg::OnUpdateCommand(wnd::CmdUI& ui) {
  const Command* c = FindCommand(ui.id());
  if (!c) return frame::CMainChildDlg::OnUpdateCommand(ui);
  ui.Enable(c->handler != nullptr);
  return true;
}

}  // namespace options
