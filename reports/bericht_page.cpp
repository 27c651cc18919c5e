/*
 * Runs the property sheet that edits one report definition or the account choice of the
 * statistics, and the dialog that lists the report definitions. Edit and EditOptions fill page
 * objects from the caller's data, run the sheet and write back after OK. Inside the sheet a click
 * on a mode box changes the page's field at once, while ticks stay in the list control until
 * OnSheetOK gathers them into the arrays. The manager uses a row's number as the report number: it
 * loads that report, hands it to Edit, saves it and refills the row.
 */
#include "reports/bericht_page.h"

#include <algorithm>

#include "app/user_global_daten.h"
#include "banking/bank_konto.h"
#include "controls/check_box.h"
#include "dialog/property_sheet.h"
#include "lists/list_styles.h"
#include "lists/new_list_ctrl3.h"
#include "wnd/list_boxes.h"
#include "reports/statistik_daten.h"
#include "res/ids/bitmaps.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/strings.h"
#include "store/file_error_box.h"
#include "store/list_column.h"
#include "text/lang_string.h"
#include "ui/markup_escape.h"
#include "wnd/win.h"

namespace reports {
namespace {

// The category page's list of categories to tick.
constexpr store::ListColumnSpec kGroupColumns[] = {{IDS_TITLE_NAME}};
// The report manager: each report's name, its accounts and its categories.
constexpr store::ListColumnSpec kManagerColumns[] = {{IDS_MANAGER_TITLES}, {IDS_MANAGER_TITLES + 1}, {IDS_MANAGER_TITLES + 2}};

// Writes State directly, so the box has to be invalidated to be drawn anew. An id that is absent
// or belongs to another kind of control is skipped.
void SetCheckState(const dialog::CNewDialog& dlg, int id, bool on) {
  if (auto* box = dlg.GetControl<controls::CNewCheckBox>(id)) {
    box->State = on ? 1 : 0;
    box->Invalidate();
  }
}

void Enable(const dialog::CNewDialog& dlg, int id, bool on) {
  if (QWidget* w = dlg.GetDlgItem(id)) w->setEnabled(on);
}

}  // namespace

// ---- options page

bool CBerichtOptionPage::OnInitDialog() {
  if (QWidget* combo = GetDlgItem(IDC_MODE_COMBO)) {
    // The order of the entries defines display_mode, since DDX_CBIndex exchanges the position: 0
    // groups summed up, 1 main groups only, 2 single transactions. The \xE4 escape ends before the
    // "t", which is no hex digit.
    for (const char* text : {"In Gruppen zusammenfassen", "Nur Hauptgruppen anzeigen", "Einzelums\xE4tze anzeigen"}) {
      wnd::AddString(combo, text);
    }
  }
  dialog::CBgPropertyPage::OnInitDialog();
  if (predefined) {
    // A predefined report keeps its name: the edit is disabled and a hidden note beside it is
    // shown instead.
    Enable(*this, IDC_NAME_EDIT, false);
    if (QWidget* text = GetDlgItem(IDC_DIE_BEZEICHNUNG_KANN)) text->show();
  }
  return true;
}

void CBerichtOptionPage::DoDataExchange(wnd::DataExchange& dx) {
  wnd::DDX_Text(dx, IDC_NAME_EDIT, name);
  controls::DDX_NewCheck(dx, IDC_INCOME_CHECK, income);
  controls::DDX_NewCheck(dx, IDC_EXPENSE_CHECK, expenses);
  controls::DDX_NewCheck(dx, IDC_TRANSFER_CHECK, transfers);
  controls::DDX_NewCheck(dx, IDC_VAT_CHECK, vat);
  wnd::DDX_CBIndex(dx, IDC_MODE_COMBO, display_mode);
  controls::DDX_NewCheck(dx, IDC_ACCOUNTS_CHECK, list_accounts);
}

// ---- accounts page

bool CBerichtKontenPage::OnInitDialog() {
  dialog::CBgPropertyPage::OnInitDialog();
  list.Attach(GetDlgItem(IDC_LIST));
  banking::CBankKonto account;
  while (account.Iterate(nullptr, false)) {
    const int32_t nummer = account.GetNummer();
    // 0 marks an empty slot in accounts, so an account numbered 0 must not count as chosen;
    // otherwise it would match the unused slots.
    const bool chosen = std::find(accounts.begin(), accounts.end(), nummer) != accounts.end() && nummer != 0;
    const int i = list.AddString(" " + account.GetName() + " " + account.GetAccountNumber(), chosen);
    // The row carries the account number, which OnSheetOK reads back; the row's text is for
    // display only.
    if (i >= 0) wnd::SetItemData(list.widget(), i, nummer);
  }
  ShowChoice();
  return true;
}

// Derives both boxes from all_accounts, so that exactly one of the two shows as ticked, and opens
// the list and its two buttons only for the chosen accounts.
void CBerichtKontenPage::ShowChoice() {
  SetCheckState(*this, IDC_ALL_ACCOUNTS_CHECK, all_accounts != 0);
  SetCheckState(*this, IDC_CHOSEN_ACCOUNTS_CHECK, all_accounts == 0);
  for (int id : {IDC_LIST, IDC_SELECT_ALL, IDC_SELECT_NONE}) Enable(*this, id, all_accounts == 0);
}

bool CBerichtKontenPage::OnCommand(uint32_t id, int code) {
  switch (id) {
    case IDC_ALL_ACCOUNTS_CHECK:
    case IDC_CHOSEN_ACCOUNTS_CHECK:
      all_accounts = id == IDC_ALL_ACCOUNTS_CHECK ? 1 : 0;
      ShowChoice();
      return true;
    case IDC_SELECT_ALL:
    case IDC_SELECT_NONE:
      // Stops at kAccountSlots rows because OnSheetOK can keep no more. With 35 accounts and 30
      // slots, "select all" ticks rows 0 to 29.
      for (int i = 0; i < list.GetCount() && i < kAccountSlots; ++i) list.SetCheck(i, id == IDC_SELECT_ALL);
      return true;
    default:
      return dialog::CBgPropertyPage::OnCommand(id, code);
  }
}

// Packs the ticked rows' account numbers into the slots from the front: ticks on rows 0 and 2 fill
// slots 0 and 1, and the rest stay 0. Once the slots are full, further ticks are dropped. The
// array is rewritten even when all_accounts is set.
void CBerichtKontenPage::OnSheetOK() {
  accounts.fill(0);
  size_t slot = 0;
  for (int i = 0; i < list.GetCount() && slot < accounts.size(); ++i) {
    if (list.GetCheck(i)) accounts[slot++] = static_cast<int32_t>(wnd::GetItemData(list.widget(), i));
  }
}

// ---- category page

lists::CNewListCtrl3* CBerichtGruppenPage::List() const {
  // Gives null when the control is absent or of another class; the callers test for it.
  return dynamic_cast<lists::CNewListCtrl3*>(GetListCtrl(IDC_LIST));
}

bool CBerichtGruppenPage::OnInitDialog() {
  dialog::CBgPropertyPage::OnInitDialog();
  lists::CNewListCtrl3* l = List();
  if (l) {
    l->SetSmallImages(IDB_SYMBOLS, 16);
    l->SetColumns(kGroupColumns);
    l->SetCheckBoxes(true);
    int r = l->InsertRow(text::LangText(IDS_KEINE_GRUPPE), -1);
    // Row 0 stands for entries without a category. It uses kNoCategory both as its item data and
    // as its index into category_flags, so OnSheetOK needs no special case for it.
    l->SetItemData(r, kNoCategory);
    l->SetCheck(r, category_flags[kNoCategory] != 0);
    std::array<int, app::kGroupSlots> order{};
    const int n = groups.GetDisplayOrder(order.data());
    for (int p = 0; p < n; ++p) {
      const int c = order[size_t(p)];
      const std::string name = ui::MarkupOutsideText(groups.GetName(c));
      // A category without a parent is a main one and gets the bold tag, a sub-category the tab.
      // The tag is put on after the name has gone through MarkupOutsideText, so the call does not
      // touch it.
      r = l->InsertRow((groups.GetParent(c) < 0 ? "<b>" : "<tab>") + name, groups.GetSymbol(c));
      l->SetItemData(r, c);
      l->SetCheck(r, category_flags[size_t(c)] != 0);
    }
    l->AutoSizeColumns(0);
    // Must run after the last row is inserted: OnListClick compares each row with this copy and
    // ignores rows beyond its size.
    checks_.clear();
    for (int i = 0; i < l->GetItemCount(); ++i) checks_.push_back(l->GetCheck(i));
  }
  ShowMode();
  return true;
}

// Only mode 2 enables the two selection buttons. The list itself stays enabled in the other modes,
// because a click on it is a way into mode 2.
void CBerichtGruppenPage::ShowMode() {
  SetCheckState(*this, IDC_ALL_GROUPS_CHECK, category_mode == 0);
  SetCheckState(*this, IDC_VAT_GROUPS_CHECK, category_mode == 1);
  SetCheckState(*this, IDC_CHOSEN_GROUPS_CHECK, category_mode == 2);
  Enable(*this, IDC_SELECT_ALL, category_mode == 2);
  Enable(*this, IDC_SELECT_NONE, category_mode == 2);
}

bool CBerichtGruppenPage::OnCommand(uint32_t id, int code) {
  switch (id) {
    case IDC_ALL_GROUPS_CHECK: category_mode = 0; ShowMode(); return true;
    case IDC_VAT_GROUPS_CHECK: category_mode = 1; ShowMode(); return true;
    case IDC_CHOSEN_GROUPS_CHECK: category_mode = 2; ShowMode(); return true;
    case IDC_SELECT_ALL:
    case IDC_SELECT_NONE:
      if (lists::CNewListCtrl3* l = List()) {
        for (int i = 0; i < l->GetItemCount(); ++i) l->SetCheck(i, id == IDC_SELECT_ALL);
        // Keeps checks_ in step with the list. If it still held "off" after "select all", a click
        // on a row's text would look like a box already flipped and leave the tick on.
        for (size_t i = 0; i < checks_.size(); ++i) checks_[i] = id == IDC_SELECT_ALL;
      }
      return true;
    default:
      return dialog::CBgPropertyPage::OnCommand(id, code);
  }
}

bool CBerichtGruppenPage::OnNotify(int id, wnd::NmHdr& hdr, intptr_t* result) {
  if (id == IDC_LIST && hdr.code == lists::NM_CLICK) {
    // The cast relies on the list sending NM_CLICK with an NmListView whose first part is the
    // header.
    OnListClick(reinterpret_cast<lists::NmListView&>(hdr).item);
    *result = 0;
    return true;
  }
  return dialog::CBgPropertyPage::OnNotify(id, hdr, result);
}

// Flips one row's tick and carries a main category's new state to its sub-categories. Clicking a
// row also switches the page to mode 2, since ticks belong to that mode.
void CBerichtGruppenPage::OnListClick(int row) {
  lists::CNewListCtrl3* l = List();
  if (!l || row < 0 || row >= l->GetItemCount() || size_t(row) >= checks_.size()) return;
  if (category_mode != 2) {
    category_mode = 2;
    ShowMode();
  }
  // A click on the box has flipped it already; a click on the text flips it here.
  const bool on = l->GetCheck(row) != checks_[size_t(row)] ? l->GetCheck(row) : !checks_[size_t(row)];
  // Both cases above end in the opposite of the remembered state: with "on" remembered, a box
  // already flipped reads off and is kept, and a text click turns on into off.
  l->SetCheck(row, on);
  checks_[size_t(row)] = on;
  const int c = l->GetItemData(row);
  // The kNoCategory row has no entry in the groups table and is kept out of the GetParent lookup.
  if (c < kNoCategory && groups.GetParent(c) < 0) {
    // Relies on the display order putting sub-categories right behind their main category; the
    // first row with another parent ends the run.
    for (int r = row + 1; r < l->GetItemCount() && groups.GetParent(l->GetItemData(r)) == c; ++r) {
      l->SetCheck(r, on);
      checks_[size_t(r)] = on;
    }
  }
}

void CBerichtGruppenPage::OnSheetOK() {
  lists::CNewListCtrl3* l = List();
  if (!l) return;
  for (int r = 0; r < l->GetItemCount(); ++r) {
    const int32_t data = l->GetItemData(r);
    if (data >= 0 && data <= kNoCategory) category_flags[size_t(data)] = l->GetCheck(r) ? 1 : 0;
  }
}

// ---- sheets

bool Edit(CBerichtDaten& def, QWidget* parent) {
  dialog::CBgPropertySheet sheet(IDS_REPORT_SHEET_CAPTION, parent, 0);
  CBerichtOptionPage options;
  CBerichtKontenPage konten;
  CBerichtGruppenPage gruppen;
  konten.all_accounts = def.all_accounts;
  konten.accounts = def.accounts;
  gruppen.category_mode = def.category_mode;
  gruppen.category_flags = def.category_flags;
  options.income = def.income;
  options.expenses = def.expenses;
  options.transfers = def.transfers;
  options.vat = def.vat;
  options.display_mode = def.display_mode;
  options.list_accounts = def.list_accounts;
  options.name = def.name;
  options.predefined = def.predefined;
  sheet.AddPage(&options);
  sheet.AddPage(&konten);
  sheet.AddPage(&gruppen);
  if (sheet.DoModal() != wnd::IDOK) return false;
  def.all_accounts = konten.all_accounts;
  def.accounts = konten.accounts;
  def.category_mode = gruppen.category_mode;
  def.category_flags = gruppen.category_flags;
  def.income = options.income;
  def.expenses = options.expenses;
  def.transfers = options.transfers;
  def.vat = options.vat;
  def.display_mode = options.display_mode;
  def.list_accounts = options.list_accounts;
  def.name = options.name;
  return true;
}

bool EditOptions(CStatistikDaten& stat, QWidget* parent) {
  dialog::CBgPropertySheet sheet(IDS_STATISTICS_CAPTION, parent, 0);
  CBerichtKontenPage konten;
  konten.all_accounts = stat.all_accounts;
  konten.accounts = stat.accounts;
  sheet.AddPage(&konten);
  if (sheet.DoModal() != wnd::IDOK) return false;
  stat.all_accounts = konten.all_accounts;
  stat.accounts = konten.accounts;
  return true;
}

// ---- report manager

CBerichtVerwaltenDlg::CBerichtVerwaltenDlg(QWidget* parent) : dialog::CNewDialog(IDD_BERICHT_VERWALTEN, parent) {}

lists::CNewListCtrl3* CBerichtVerwaltenDlg::List() const {
  return dynamic_cast<lists::CNewListCtrl3*>(GetListCtrl(IDC_LIST));
}

bool CBerichtVerwaltenDlg::OnInitDialog() {
  dialog::CNewDialog::OnInitDialog();
  lists::CNewListCtrl3* l = List();
  if (!l) return true;
  // Rows must stay in the order of the report types, as OnEdit takes the row number for the type.
  l->SetSortableHeader(false);
  l->SetColumns(kManagerColumns);
  app::CUserGlobalDaten settings;
  for (int type = 0; type < kReportTypes; ++type) {
    CBerichtDaten def;
    // A row is added whatever the load returns; a read failure is told once after the loop rather
    // than per report.
    LoadBerichtDaten(settings, type, def);
    const int r = l->InsertRow("", -1);
    FillRow(r, def);
    l->SetItemData(r, type);
  }
  l->AutoSizeColumns(-1);
  settings.TellReadFailure();
  return true;
}

void CBerichtVerwaltenDlg::FillRow(int row, const CBerichtDaten& def) {
  lists::CNewListCtrl3* l = List();
  if (!l) return;
  l->SetCellText(row, 0, ui::MarkupOutsideText(def.name));
  l->SetCellText(row, 1, text::LangText(def.all_accounts ? IDS_ALL_ACCOUNTS_TEXT : IDS_KONTENAUSWAHL));
  // A stored mode outside 0 to 2 is shown as 0, which keeps the string id within the three
  // consecutive mode texts; mode 1 picks IDS_FIRST_MODE_TEXT + 1.
  const int mode = def.category_mode >= 0 && def.category_mode <= 2 ? def.category_mode : 0;
  l->SetCellText(row, 2, text::LangText(IDS_FIRST_MODE_TEXT + uint32_t(mode)));
}

bool CBerichtVerwaltenDlg::OnCommand(uint32_t id, int code) {
  if (id == IDC_EDIT) {
    OnEdit();
    return true;
  }
  return dialog::CNewDialog::OnCommand(id, code);
}

bool CBerichtVerwaltenDlg::OnNotify(int id, wnd::NmHdr& hdr, intptr_t* result) {
  if (id == IDC_LIST && hdr.code == lists::NM_DBLCLK) {
    // Posted rather than called, so the modal sheet opens after the list's notification has
    // returned. It then takes the same path as the edit button.
    PostMessage(wnd::WM_COMMAND, IDC_EDIT, 0);
    *result = 0;
    return true;
  }
  return dialog::CNewDialog::OnNotify(id, hdr, result);
}

void CBerichtVerwaltenDlg::OnEdit() {
  lists::CNewListCtrl3* l = List();
  if (!l) return;
  int position = -1;
  const int row = l->GetNextSelected(&position);
  if (row < 0) return;
  app::CUserGlobalDaten settings;
  CBerichtDaten def;
  // Loads the definition afresh instead of using the row's texts, and stops on a failed read
  // before the sheet can open.
  if (!LoadBerichtDaten(settings, row, def)) {
    settings.TellReadFailure();
    return;
  }
  if (!Edit(def, widget())) return;
  SaveBerichtDaten(settings, row, def);
  FillRow(row, def);
}

bool TellUnreadSettings(const platform::FileError& unread) {
  // kFileNone means the read went well: no box appears and the caller may go on.
  if (unread.cause == platform::kFileNone) return false;
  store::FileExceptionBox(unread.path, unread);
  return true;
}

void ManageReports(QWidget* parent) {
  CBerichtVerwaltenDlg dlg(parent);
  dlg.DoModal();
}

}  // namespace reports
