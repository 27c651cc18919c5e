/*
 * Loads a report definition from the settings, turns it into header text and list columns, and has
 * CReportBuilder fill the list's model with rows. The steps run in that order because the later
 * ones read what the earlier ones set: header and columns come from def_, and the rows follow
 * columns_. Commands repeat just the part of this chain that their change touches, so a new period
 * renews header and rows, while another own report runs the whole chain.
 */
#include "reports/report_dlg.h"

#include "app/user_global_daten.h"
#include "boxes/file_dialogs.h"
#include "boxes/shell.h"
#include "controls/tab_ctrl.h"
#include "lists/list_print.h"
#include "lists/new_list_ctrl3.h"
#include "wnd/list_boxes.h"
#include "reports/bericht_page.h"
#include "res/ids/bitmaps.h"
#include "res/ids/commands.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/menus.h"
#include "settings/zeitraum_dlg.h"
#include "ui/markup_escape.h"
#include "wnd/win.h"

namespace reports {
namespace {

// Indexed by tab position: 0 to 2 are the predefined reports, 3 stands for all own reports
// together. The order must match the tabs of the template.
constexpr uint32_t kTabCommands[] = {ID_AUSWERTUNG, ID_BERICHT_EINNAHMEN, ID_BERICHT_AUSGABEN, ID_EIGENE_BERICHTE};

}  // namespace

// A type outside 0 to kReportTypes - 1 becomes 0, so the rest of the class can use type_ without
// checking it again.
CReportDlg::CReportDlg(int type) : type_(type < 0 || type >= kReportTypes ? 0 : type) {
  TemplateId = IDD_REPORT;
  MenuId = IDR_REPORT;
  ToolbarId = IDR_REPORT;
  ToolbarBitmapId = IDB_REPORT_TOOLBAR;
  SidebarMenuId = IDR_SIDEBAR;
}

bool CReportDlg::OnInitDialog() {
  frame::CMainChildDlg::OnInitDialog();
  SetHeaderBitmap(type_ < kFirstOwnReport ? IDB_REPORT_PREDEFINED : IDB_REPORT_OWN);
  AddToolbarDropdown(ID_AUSGABE_DROPDOWN, IDR_OUTPUT);
  list_ = dynamic_cast<lists::CNewListCtrl3*>(GetListCtrl(IDC_LIST));
  if (list_) list_->SetSmallImages(IDB_SYMBOLS, 16);

  // Must come before the combo, header and columns are filled, since all three read def_.
  LoadDefinition();
  if (type_ >= kFirstOwnReport) {
    FillCombo();
    if (QWidget* combo = GetDlgItem(IDC_REPORT_COMBO)) combo->show();
  }
  UpdateHeader();
  SetupColumns();
  Rebuild();
  if (auto* tabs = GetControl<controls::CMyTabCtrl>(IDC_TAB)) {
    // The predefined types are their own tab numbers, while each own report shares the last tab:
    // type 1 gives tab 1, type 7 gives tab 3.
    const int tab = type_ < kFirstOwnReport ? type_ : 3;
    if (tabs->GetCurSel() != tab) tabs->SetCurSel(tab);
  }
  return true;
}

void CReportDlg::FillCombo() {
  QWidget* combo = GetDlgItem(IDC_REPORT_COMBO);
  if (!combo) return;
  // While this is false, OnComboChange returns at once, so a selection change during refilling
  // cannot load another report.
  combo_active_ = false;
  wnd::ResetContent(combo);
  app::CUserGlobalDaten settings;
  // The shown report by the name it has now, which may not be stored yet.
  for (int t = kFirstOwnReport; t < kReportTypes; ++t) {
    wnd::AddString(combo, t == type_ ? def_.name : GetBerichtName(settings, t));
  }
  // Entries begin at the first own report, so type 7 is entry 4. OnComboChange does the reverse
  // sum.
  wnd::SetCurSel(combo, type_ - kFirstOwnReport);
  combo_active_ = true;
}

void CReportDlg::UpdateHeader() {
  // The header text is markup, so the name passes through MarkupOutsideText first. The print title
  // below takes the name unchanged.
  const std::string name = ui::MarkupOutsideText(def_.name);
  const std::string period = def_.period.GetText();
  if (auto* header = GetDlgItem(IDC_REPORT_HEADER)) {
    wnd::SetWindowText(header, "  <big><b>" + name + "</b></big>   <link></u>" + period + "</link>");
  }
  print_title_ = def_.name + "  " + period;
}

void CReportDlg::SetupColumns() {
  // Computed even without a list. Rebuild hands the same columns_ to the builder, so this has to
  // run before it whenever the column layout changes.
  columns_ = reports::SetupColumns(def_);
  if (!list_) return;
  list_->SetColumnCount(columns_.count);
  for (int i = 0; i < columns_.count; ++i) {
    list_->SetColumn(i, columns_.titles[size_t(i)], columns_.formats[size_t(i)], lists::kColText);
  }
}

void CReportDlg::Rebuild() {
  if (!list_) return;
  list_->DeleteAllRows();
  CReportBuilder(def_, groups_, names_, list_->model()).Rebuild(columns_);
  list_->AutoSizeColumns(-1);
}

bool CReportDlg::OnCommand(uint32_t id, int code) {
  switch (id) {
    case ID_DRUCKEN: OnPrint(); return true;
    case ID_BERICHTOPTIONEN: OnOptions(); return true;
    case ID_ZEITRAUM_WAEHLEN:
    case IDC_REPORT_HEADER: OnPeriod(); return true;
    case ID_HTML_DATEI: OnExportHtml(); return true;
    case IDC_REPORT_COMBO:
      // Other notifications of the combo are taken as handled too, but have no effect.
      if (code == wnd::CBN_SELCHANGE) OnComboChange();
      return true;
    case IDC_TAB: OnTab(); return true;
    default: return frame::CMainChildDlg::OnCommand(id, code);
  }
}

bool CReportDlg::OnUpdateCommand(wnd::CmdUI& ui) {
  switch (ui.id()) {
    case ID_DRUCKEN:
    case ID_BERICHTOPTIONEN:
    case ID_ZEITRAUM_WAEHLEN:
    case ID_HTML_DATEI:
    case ID_AUSGABE_DROPDOWN:
      ui.Enable(true);
      return true;
    default:
      return frame::CMainChildDlg::OnUpdateCommand(ui);
  }
}

void CReportDlg::LoadDefinition() {
  app::CUserGlobalDaten settings;
  // Cleared first, so a failed read of one report does not keep blocking the options after the
  // combo has moved to another.
  def_unread_ = platform::FileError();
  if (!LoadBerichtDaten(settings, type_, def_)) settings.ReadFailed(&def_unread_);
}

void CReportDlg::OnOptions() {
  if (TellUnreadSettings(def_unread_)) return;
  // Edit changes def_ in place, so the old values are kept here to tell afterwards what changed.
  const int32_t income = def_.income, expenses = def_.expenses, vat = def_.vat;
  const bool detail = def_.display_mode == 2;
  const std::string name = def_.name;
  if (!Edit(def_, widget())) return;
  if (type_ >= kFirstOwnReport && name != def_.name) FillCombo();
  app::CUserGlobalDaten settings;
  SaveBerichtDaten(settings, type_, def_);
  UpdateHeader();
  // The columns are set up again only if one of these three fields changed or the mode moved to or
  // from 2. A change from mode 0 to 1 needs new rows but no new columns.
  if (income != def_.income || expenses != def_.expenses || vat != def_.vat || detail != (def_.display_mode == 2)) {
    SetupColumns();
  }
  Rebuild();
}

void CReportDlg::OnPeriod() {
  if (!settings::EditDialog(def_.period, widget())) return;
  UpdateHeader();
  Rebuild();
}

void CReportDlg::OnPrint() {
  if (!list_) return;
  lists::CMarkupPrintInfo info;
  info.title = print_title_;
  info.left = info.top = info.right = info.bottom = 10;
  info.color = 1;
  info.grid = 1;
  list_->PrintList(info);
}

void CReportDlg::OnExportHtml() {
  std::string file_name = "bericht.html";
  std::string path;
  // Description first, then the pattern: the other way round the dialog
  // would hide the existing HTML files.
  if (!FileSaveDialog("Htmldokumente|*.html||", "", ".html", &file_name, &path)) return;
  // The document is opened only after the list has reported a successful export.
  if (list_ && list_->ExportHtml(path, print_title_)) OpenDocument(path);
}

void CReportDlg::OnComboChange() {
  QWidget* combo = GetDlgItem(IDC_REPORT_COMBO);
  if (!combo_active_ || !combo) return;
  const int sel = wnd::GetCurSel(combo);
  if (sel < 0) return;
  // Set before LoadDefinition, which reads the settings of type_. Entry 4 becomes type 7.
  type_ = sel + kFirstOwnReport;
  LoadDefinition();
  UpdateHeader();
  SetupColumns();
  Rebuild();
}

void CReportDlg::OnTab() {
  auto* tabs = GetControl<controls::CMyTabCtrl>(IDC_TAB);
  const int sel = tabs ? tabs->GetCurSel() : -1;
  if (sel < 0 || sel > 3) return;
  // Posted, not called directly: the main window may delete this view when it switches, and by
  // then OnTab has returned.
  if (QWidget* main = widget()->window()) wnd::PostMessage(main, wnd::WM_COMMAND, kTabCommands[sel], 0);
}

CReportDlg::~CReportDlg() {
  // The type at closing counts, after any combo changes. A predefined report leaves the stored
  // value as it was.
  if (type_ >= kFirstOwnReport) app::WriteLastReport(type_);
}

}  // namespace reports
