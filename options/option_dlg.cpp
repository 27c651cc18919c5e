/*
 * Shows a list of option icons and runs the command behind the one clicked. The table kCommands
 * supplies the rows, their images and their handlers: OnInitDialog fills the list from it and
 * keeps each command id as the row's item data. A click posts that id as WM_COMMAND, and OnCommand
 * finds it in the same table and calls the handler, so the id takes the same path whatever sent
 * it. Other ids go to the base class, except the exit command, which is passed to the application.
 */
#include "options/option_dlg.h"

#include <QImage>

#include <memory>
#include <string>

#include "app/users.h"
#include "boxes/menu_text.h"
#include "boxes/message_box.h"
#include "options/backup_commands.h"
#include "options/benutzer_dlg.h"
#include "options/grundeinstellungen.h"
#include "payments/bank_daten_dlg.h"
#include "program/farben_dlg.h"
#include "reports/bericht_page.h"
#include "res/ids/bitmaps.h"
#include "res/ids/commands.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/menus.h"
#include "res/ids/strings.h"
#include "settings/regeln_dlg.h"
#include "text/lang_string.h"
#include "ui/color_table.h"
#include "wnd/dc.h"
#include "wnd/image_list.h"
#include "wnd/resources.h"
#include "wnd/win.h"

namespace options {

namespace {

void OnBasicSettings(COptionDlg& view) { EditGrundeinstellungen(view.widget(), 0, nullptr); }

void OnRules(COptionDlg& view) {
  settings::CRegelnDlg dlg(view.widget());
  dlg.DoModal();
}

void OnReports(COptionDlg& view) { reports::ManageReports(view.widget()); }

void OnUserManagement(COptionDlg& view) {
  // Checked before the dialog is built, so without admin rights only the message appears.
  if (!app::HasAdminRights()) {
    ShowMessage(IDS_KEINE_ADMINISTRATORRECHTE_UM, wnd::MB_ICONHAND);
    return;
  }
  CBenutzerDlg dlg(view.widget());
  dlg.DoModal();
}

void OnPayees(COptionDlg& view) { payments::ShowPayeeBook(view.widget()); }

void OnBackup(COptionDlg& view) { BackupData(view.widget()); }

void OnRestore(COptionDlg& view) {
  // After a restore that reports true the program is told to exit. The command is posted, so this
  // handler returns before OnCommand forwards it to the application.
  if (RestoreData(view.widget())) view.PostMessage(wnd::WM_COMMAND, ID_APP_EXIT);
}

void OnChangeColorSet(COptionDlg& view) { program::ChangeColorSet(view.widget(), view.widget()->window()); }

// The rows of the list in their order, with the image in bitmap IDB_OPTION_ICONS and the
// handler.
struct Command {
  uint32_t id;
  int image;
  // May be null: the row still shows, OnUpdateCommand disables the command, and OnCommand takes it
  // without doing anything.
  void (*handler)(COptionDlg&);
};
constexpr Command kCommands[] = {
    {ID_OPTIONEN_GRUNDEINSTELLUNGEN, 2, OnBasicSettings},
    {ID_UMSATZREGELN, 3, OnRules},
    {ID_BERICHTE, 8, OnReports},
    {ID_BENUTZERVERWALTUNG, 9, OnUserManagement},
    {ID_EMPFAENGERDATEN, 6, OnPayees},
    {ID_DATEN_SICHERN, 18, OnBackup},
    {ID_DATEN_WIEDERHERSTELLEN, 17, OnRestore},
    {ID_FARBSCHEMA_WECHSELN, 19, OnChangeColorSet},
};

// Bitmap IDB_OPTION_HEADER draws its title band in the default head colour.
constexpr wnd::COLORREF kPictureBand = wnd::RGB(40, 77, 130);

// The header picture with its band in the head colour of the scheme in
// force, the colour the other views' header bands and "<head>" boxes take.
std::unique_ptr<wnd::ImageList> HeaderPicture() {
  // Format_RGB32 holds one QRgb per pixel, which the cast of the scan lines below relies on.
  QImage picture = wnd::LoadBitmapResource(IDB_OPTION_HEADER).convertToFormat(QImage::Format_RGB32);
  if (picture.isNull()) return nullptr;
  const QRgb band = wnd::ToQColor(kPictureBand).rgb();
  const QRgb scheme = wnd::ToQColor(GetColor(ui::ColorSlot::kHeadBack)).rgb();
  for (int y = 0; y < picture.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < picture.width(); ++x) {
      // Only exact matches change, so a pixel of any other shade keeps its colour. Both sides
      // carry full alpha: the band compares as 0xff284d82.
      if (row[x] == band) row[x] = scheme;
    }
  }
  auto images = std::make_unique<wnd::ImageList>(picture.width(), picture.height());
  images->AddWhole(picture, wnd::kStripMaskColor);
  return images;
}

// Null for an id outside the table, the sign for callers to hand the command to the base class.
const Command* FindCommand(uint32_t id) {
  for (const Command& c : kCommands) {
    if (c.id == id) return &c;
  }
  return nullptr;
}

}  // namespace

// Takes what follows the first newline: "Long text\nShort" gives "Short". A string without a
// newline, or with nothing after it, comes back unchanged.
std::string CommandRowText(const std::string& command_string) {
  const size_t nl = command_string.find('\n');
  if (nl == std::string::npos || nl + 1 == command_string.size()) return command_string;
  return command_string.substr(nl + 1);
}

COptionDlg::COptionDlg() {
  TemplateId = IDD_OPTION;
  MenuId = IDR_OPTION;
  ToolbarId = IDR_OPTION;
  ToolbarBitmapId = IDB_OPTION_TOOLBAR;
  SidebarMenuId = IDR_SIDEBAR;
  ConvertLists = false;
}

bool COptionDlg::OnInitDialog() {
  frame::CMainChildDlg::OnInitDialog();
  SetHeaderBitmap(IDB_OPTION_HEADER);
  HeaderImages = HeaderPicture();
  if (list_.AttachDlgItem(IDC_LIST, widget())) {
    list_.CreateImages(IDB_OPTION_ICONS, 24, 64, 48);
    list_.EnableOneClickActivate();
    RemoveWindowBorder(list_.widget());
    list_.SetColumnCount(1);
    list_.SetIconView();
    for (const Command& c : kCommands) AddCommand(c.id, c.image);
    HandleNotify<lists::NmListView>(IDC_LIST, lists::NM_CLICK, [this](lists::NmListView&) { OnClickList(); });
  }
  return true;
}

void COptionDlg::AddCommand(uint32_t command, int image) {
  const int row = list_.InsertRow(CommandRowText(text::LangText(command)), image);
  // A negative row means nothing was inserted, so there is no row to attach the id to.
  if (row >= 0) list_.SetItemData(row, int32_t(command));
}

void COptionDlg::OnClickList() {
  int position = -1;
  const int row = list_.GetNextSelected(&position);
  if (row < 0) return;
  const int32_t command = list_.GetItemData(row);
  // Posted, so the list finishes its click notification before a handler opens a modal dialog.
  // Item data 0 counts as no command.
  if (command != 0) PostMessage(wnd::WM_COMMAND, uintptr_t(command));
}

void COptionDlg::OnSize(int cx, int cy) {
  frame::CMainChildDlg::OnSize(cx, cy);
  // A size message can come before OnInitDialog has attached the list.
  if (list_.HasWindow()) list_.ArrangeIcons();
}

bool COptionDlg::OnCommand(uint32_t id, int code) {
  if (id == ID_APP_EXIT) {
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
