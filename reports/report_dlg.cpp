#include "reports/report_dlg.h"

#include "app/user_global_daten.h"
#include "boxes/file_dialogs.h"
#include "boxes/shell.h"
#include "controls/list_print.h"
#include "controls/new_list_ctrl3.h"
#include "controls/tab_ctrl.h"
#include "platform/qt/list_boxes.h"
#include "platform/win_constants.h"
#include "reports/report_sheet.h"
#include "settings/zeitraum_dlg.h"
#include "ui/markup_escape.h"

namespace reports {
namespace {

constexpr int kMenu = 185;
constexpr int kToolbar = 185;
constexpr int kToolbarBitmap = 225;
constexpr int kSidebarMenu = 133;
constexpr int kPredefinedPicture = 184;
constexpr int kOwnPicture = 212;
constexpr int kOutputCommand = 32915;
constexpr int kOutputMenu = 191;
constexpr int kCategorySymbols = 102;

constexpr uint32_t kPrint = 32884;
constexpr uint32_t kOptions = 32885;
constexpr uint32_t kPeriod = 32812;
constexpr uint32_t kExportHtml = 32919;
constexpr uint32_t kTabCommands[] = {32882, 32886, 32887, 32952};

}  // namespace

CReportDlg::CReportDlg(int type) : type_(type < 0 || type >= kReportTypes ? 0 : type) {
  TemplateId = kTemplate;
  MenuId = kMenu;
  ToolbarId = kToolbar;
  ToolbarBitmapId = kToolbarBitmap;
  SidebarMenuId = kSidebarMenu;
}

bool CReportDlg::OnInitDialog() {
  frame::CMainChildDlg::OnInitDialog();
  SetHeaderBitmap(type_ < kFirstOwnReport ? kPredefinedPicture : kOwnPicture);
  AddToolbarDropdown(kOutputCommand, kOutputMenu);
  list_ = dynamic_cast<controls::CNewListCtrl3*>(GetListCtrl(kListId));
  if (list_) list_->SetSmallImages(kCategorySymbols, 16);

  app::CUserGlobalDaten settings;
  LoadBerichtDaten(settings, type_, def_);
  if (type_ >= kFirstOwnReport) {
    FillCombo();
    if (QWidget* combo = GetDlgItem(kComboId)) combo->show();
  }
  UpdateHeader();
  SetupColumns();
  Rebuild();
  if (auto* tabs = GetControl<controls::CMyTabCtrl>(kTabId)) {
    const int tab = type_ < kFirstOwnReport ? type_ : 3;
    if (tabs->GetCurSel() != tab) tabs->SetCurSel(tab);
  }
  return true;
}

void CReportDlg::FillCombo() {
  QWidget* combo = GetDlgItem(kComboId);
  if (!combo) return;
  combo_active_ = false;
  wnd::ResetContent(combo);
  app::CUserGlobalDaten settings;
  // The shown report by the name it has now, which may not be stored yet.
  for (int t = kFirstOwnReport; t < kReportTypes; ++t) {
    wnd::AddString(combo, t == type_ ? def_.name : GetBerichtName(settings, t));
  }
  wnd::SetCurSel(combo, type_ - kFirstOwnReport);
  combo_active_ = true;
}

void CReportDlg::UpdateHeader() {
  const std::string name = MarkupOutsideText(def_.name);
  const std::string period = def_.period.GetText();
  if (auto* header = GetDlgItem(kHeaderId)) {
    wnd::SetWindowText(header, "  <big><b>" + name + "</b></big>   <link></u>" + period + "</link>");
  }
  print_title_ = def_.name + "  " + period;
}

void CReportDlg::SetupColumns() {
  columns_ = reports::SetupColumns(def_);
  if (!list_) return;
  list_->SetColumnCount(columns_.count);
  for (int i = 0; i < columns_.count; ++i) {
    list_->SetColumn(i, columns_.titles[size_t(i)], columns_.formats[size_t(i)], controls::kColText);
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
    case kPrint: OnPrint(); return true;
    case kOptions: OnOptions(); return true;
    case kPeriod:
    case kHeaderId: OnPeriod(); return true;
    case kExportHtml: OnExportHtml(); return true;
    case kComboId:
      if (code == wnd::CBN_SELCHANGE) OnComboChange();
      return true;
    case kTabId: OnTab(); return true;
    default: return frame::CMainChildDlg::OnCommand(id, code);
  }
}

bool CReportDlg::OnUpdateCommand(wnd::CmdUI& ui) {
  switch (ui.id()) {
    case kPrint:
    case kOptions:
    case kPeriod:
    case kExportHtml:
    case kOutputCommand:
      ui.Enable(true);
      return true;
    default:
      return frame::CMainChildDlg::OnUpdateCommand(ui);
  }
}

void CReportDlg::OnOptions() {
  const int32_t income = def_.income, expenses = def_.expenses, vat = def_.vat;
  const bool detail = def_.display_mode == 2;
  const std::string name = def_.name;
  if (!Edit(def_, widget())) return;
  if (type_ >= kFirstOwnReport && name != def_.name) FillCombo();
  app::CUserGlobalDaten settings;
  if (!SaveBerichtDaten(settings, type_, def_)) ShowSettingsWriteError();
  UpdateHeader();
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
  controls::CMarkupPrintInfo info;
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
  if (list_ && list_->ExportHtml(path, print_title_)) OpenDocument(path);
}

void CReportDlg::OnComboChange() {
  QWidget* combo = GetDlgItem(kComboId);
  if (!combo_active_ || !combo) return;
  const int sel = wnd::GetCurSel(combo);
  if (sel < 0) return;
  type_ = sel + kFirstOwnReport;
  app::CUserGlobalDaten settings;
  LoadBerichtDaten(settings, type_, def_);
  UpdateHeader();
  SetupColumns();
  Rebuild();
}

void CReportDlg::OnTab() {
  auto* tabs = GetControl<controls::CMyTabCtrl>(kTabId);
  const int sel = tabs ? tabs->GetCurSel() : -1;
  if (sel < 0 || sel > 3) return;
  if (QWidget* main = widget()->window()) wnd::PostMessage(main, wnd::WM_COMMAND, kTabCommands[sel], 0);
}

CReportDlg::~CReportDlg() {
  if (type_ >= kFirstOwnReport) app::WriteLastReport(type_);
}

}  // namespace reports
