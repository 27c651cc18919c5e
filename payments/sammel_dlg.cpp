/*
 * Shows the collective orders of one kind, transfers or direct debits, and lets the user create,
 * edit, execute and import them. Commands from buttons, menus and the tab strip arrive in
 * OnCommand, which calls one handler each. SelectTab sets the columns and fills the list; the
 * handlers then change single rows and call UpdateSum, because the footer total is taken from the
 * rows. Each row carries its order's number, and the handlers load the order afresh by that number
 * instead of keeping it in memory.
 */
#include "payments/sammel_dlg.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>
#include <vector>

#include "banking/dtaus_datei.h"
#include "boxes/file_dialogs.h"
#include "boxes/message_box.h"
#include "controls/tab_ctrl.h"
#include "lists/new_list_ctrl2.h"
#include "online/hbci_dlg.h"
#include "payments/sammel_edit_dlg.h"
#include "payments/view_support.h"
#include "platform/printf_format.h"
#include "res/ids/bitmaps.h"
#include "res/ids/commands.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/menus.h"
#include "res/ids/strings.h"
#include "settings/zeitraum_dlg.h"
#include "store/amount.h"
#include "store/list_column.h"
#include "store/uhrzeit.h"
#include "text/lang_string.h"
#include "ui/markup_escape.h"
#include "wnd/win.h"

namespace payments {

namespace {

// The order's date shows on the executed tab only.
enum Column : int { kDate, kName, kAccount, kCount, kTotal };
// Must stay in the order of Column: the values kept in shown_ serve as positions in this table.
constexpr store::ListColumnSpec kColumns[] = {
    {IDS_DATUM, "00.00.0000", store::kColDateDesc},
    {IDS_NAME, "XXXXXXXXXXXXXXXX"},
    {IDS_KONTO, "XXXXXXXXXXXXXXXXXXX"},
    {IDS_ANZAHL, "0000", store::kColNumberAsc, store::LVCFMT_RIGHT},
    {IDS_SAMMEL_COLUMN_BETRAG, store::kAmountSample, store::kColNumberAsc, store::LVCFMT_RIGHT},
};

// Upper case for Windows-1252 text. Plain letters go through toupper as unsigned values, since a
// negative char is not allowed there. The three small umlauts lie 0x20 above their capitals, so
// 0xE4 becomes 0xC4. Other characters above 127, such as ß, stay as they are.
std::string Upper(std::string text) {
  for (char& c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 128) {
      c = char(std::toupper(u));
    } else if (u == 0xE4 || u == 0xF6 || u == 0xFC) {
      c = char(u - 0x20);  // the umlauts
    }
  }
  return text;
}

}  // namespace

CSammelDlg::CSammelDlg(banking::PaymentKind kind) : kind_(kind) {
  TemplateId = IDD_SAMMEL;
  MenuId = IDR_SAMMEL;
  // The view's own commands, pictured by the bar's bitmap of the same number.
  ToolbarId = IDR_SAMMEL;
  SidebarMenuId = IDR_SIDEBAR;
}

lists::CNewListCtrl2* CSammelDlg::List() const { return GetListCtrl(IDC_LIST); }

bool CSammelDlg::OnInitDialog() {
  CMainChildDlg::OnInitDialog();
  SetHeaderBitmap(kind_ == banking::PaymentKind::kDirectDebit ? IDB_COLLECTIVE_DEBITS_HEADER : IDB_COLLECTIVE_TRANSFERS_HEADER);
  // The kind's number is added to the text number, so the texts of both kinds must stand next to
  // each other in the order of the enum.
  if (auto* tabs = GetControl<controls::CMyTabCtrl>(IDC_TABS)) tabs->SetCaptions(uint32_t(IDS_TABS_SAMMELUEBERWEISUNGEN + int(kind_)));
  if (lists::CNewListCtrl2* list = List()) {
    list->SetMultiSelect(true);
    // Posted rather than called, so the edit dialog opens after the list has finished with the
    // double click. The command then takes the same path as the menu entry.
    HandleNotify(IDC_LIST, lists::NM_DBLCLK,
                 [this](wnd::NmHdr&) { PostMessage(wnd::WM_COMMAND, wnd::MAKEWPARAM(ID_AENDERN, 0)); });
  }
  SelectTab(PaymentTab::kOpen);
  return true;
}

// Ignores the tab already shown and tabs this view does not have, such as templates.
void CSammelDlg::SelectTab(PaymentTab tab) {
  if (tab == tab_ || tab < PaymentTab::kOpen || tab > PaymentTab::kExecuted) return;
  // Set before the strip is moved: should the strip report the change as a command, the nested
  // call ends at the check above.
  tab_ = tab;
  auto* tabs = GetControl<controls::CMyTabCtrl>(IDC_TABS);
  if (tabs && tabs->GetCurSel() != int(tab)) tabs->SetCurSel(int(tab));
  shown_.clear();
  for (int c = 0; c < int(std::size(kColumns)); ++c) {
    if (c != kDate || tab == PaymentTab::kExecuted) shown_.push_back(c);
  }
  // The total's position depends on the tab: 3 on the open tab, where the date is left out, and 4
  // on the executed tab.
  amount_column_ = int(std::find(shown_.begin(), shown_.end(), int(kTotal)) - shown_.begin());
  if (lists::CNewListCtrl2* list = List()) {
    list->SetColumns(kColumns, &shown_);
    list->SetColumnWidths(-1, kColumns, &shown_);
  }
  UpdateHeader();
  FillList();
}

void CSammelDlg::FillList() {
  lists::CNewListCtrl2* list = List();
  if (!list) return;
  while (list->GetItemCount() > 0) list->DeleteRow(0);
  banking::CSammelZahlung order;
  while (order.Iterate()) {
    if (order.GetKind() != kind_) continue;
    const bool open = order.GetStatus() == banking::CSammelZahlung::kOpen;
    // A status other than open counts as executed, so an order of this kind appears on exactly one
    // of the two tabs.
    if (open == (tab_ == PaymentTab::kOpen)) AddOrderRow(order, -1);
  }
  UpdateSum();
}

// A negative row appends a new line, another value rewrites that line. Returns the row, or -1
// without a list. It relies on shown_ matching the columns SelectTab gave the list.
int CSammelDlg::AddOrderRow(banking::CSammelZahlung& order, int row) {
  lists::CNewListCtrl2* list = List();
  if (!list) return -1;
  for (size_t position = 0; position < shown_.size(); ++position) {
    std::string text;
    switch (shown_[position]) {
      case kDate: text = order.GetDate().Format(); break;
      case kName: text = ui::MarkupOutsideText(order.GetName()); break;
      case kAccount: text = ui::MarkupOutsideText(names_.GetText(order.GetAccountId())); break;
      case kCount: text = std::to_string(order.GetCount()); break;
      default: text = store::FormatAmount(order.GetTotal()); break;
    }
    // The first cell creates the row; from then on row is valid and the remaining cells are set in
    // it.
    if (row < 0) {
      row = list->InsertRow(text, -1);
    } else {
      list->SetCellText(row, int(position), text);
    }
  }
  if (row >= 0) list->SetItemData(row, order.GetNummer());
  return row;
}

void CSammelDlg::UpdateHeader() {
  QWidget* header = GetDlgItem(IDC_SAMMEL_HEADER);
  if (!header) return;
  std::string text;
  if (tab_ == PaymentTab::kOpen) {
    text = text::LangText(uint32_t(IDS_OFFENE_SAMMELUEBERWEISUNGEN + int(kind_)));
  } else {
    FormatLangString(&text, uint32_t(IDS_AUSGEFUEHRTE + int(kind_)), period.GetText());
  }
  wnd::SetWindowText(header, text);
  header->update();
}

void CSammelDlg::UpdateSum() {
  lists::CNewListCtrl2* list = List();
  if (!list || !list->Footer) return;
  // Clears all cells first, so that no old text stays when the total moves to another column.
  for (size_t c = 0; c < shown_.size(); ++c) list->Footer->SetColumnText(int(c), "", false);
  list->Footer->SetColumnText(0, text::LangText(IDS_GESAMT), false);
  list->Footer->SetColumnText(amount_column_, store::FormatAmount(int32_t(SumAmountColumn(*list, amount_column_))),
                              true);
}

// An order needs both its record and its items. If the items cannot be saved, the record just
// appended is deleted again, so no order without its items is left behind.
bool CSammelDlg::StoreNewOrder(banking::CSammelZahlung& order) {
  if (!order.Append()) return false;
  if (order.SaveItems()) return true;
  order.Delete();
  return false;
}

void CSammelDlg::OnNewOrder() {
  banking::CSammelZahlung order;
  order.SetKind(kind_);
  if (!EditDialog(order, widget(), false)) return;
  if (!StoreNewOrder(order)) return;
  // On the executed tab nothing is added; the new order is read from the store when the open tab
  // is selected.
  if (tab_ == PaymentTab::kOpen) {
    AddOrderRow(order, -1);
    UpdateSum();
  }
}

void CSammelDlg::OnEditOrder() {
  lists::CNewListCtrl2* list = List();
  const int row = FirstSelectedRow(list);
  if (row < 0) return;
  const int32_t nummer = list->GetItemData(row);
  if (nummer <= 0) return;
  banking::CSammelZahlung order;
  if (!order.FindByNummer(nummer) || !order.LoadItems()) return;
  // An order that is no longer open can only be looked at.
  if (order.GetStatus() != banking::CSammelZahlung::kOpen) {
    ShowDetails(order, widget());
    return;
  }
  if (!EditDialog(order, widget(), false)) return;
  // The row is redrawn only after both items and record were stored, so the list does not show
  // values that were not saved.
  if (!order.SaveItems() || !order.Write()) return;
  AddOrderRow(order, row);
  UpdateSum();
}

void CSammelDlg::OnExecuteNow() {
  if (tab_ != PaymentTab::kOpen) return;
  lists::CNewListCtrl2* list = List();
  const int row = FirstSelectedRow(list);
  if (row < 0) return;
  const int32_t nummer = list->GetItemData(row);
  banking::CSammelZahlung order;
  if (nummer <= 0 || !order.FindByNummer(nummer) || !order.LoadItems()) return;
  // Caught before the confirmation, so the user is not asked for a TAN for an order without
  // payments.
  if (order.GetCount() == 0) {
    ShowMessage(IDS_LEERER_SAMMELAUFTRAG_DER, wnd::MB_OK);
    return;
  }
  if (!ConfirmDialog(order, widget())) return;
  online::CHbciDlg job(widget());
  if (!job.Execute(order)) {
    // The user typed a TAN: say that nothing went out; the order stays open as it was.
    ShowMessage(IDS_SAMMEL_NOT_EXECUTED_TEXT, wnd::MB_OK | wnd::MB_ICONEXCLAMATION);
    return;
  }
  // Reached only after the job succeeded. The order is marked first so that the stored record
  // carries the new state.
  order.MarkExecutedNow();
  order.Write();
  order.SaveItems();
  // The row leaves this tab only if the order is no longer open; otherwise it stays and is
  // redrawn.
  if (order.GetStatus() != banking::CSammelZahlung::kOpen) {
    list->DeleteRow(row);
  } else {
    AddOrderRow(order, row);
  }
  UpdateSum();
  ShowMessage(IDS_ERFOLGREICH_AUSGEFUEHRT_DER, wnd::MB_OK | wnd::MB_ICONINFORMATION);
}

// Builds an order from a DTA file: read the file, derive the kind, copy the items, let the user
// edit the result, then store it. Until StoreNewOrder the order exists only in memory, so leaving
// early at one of the steps before it stores nothing.
void CSammelDlg::OnImportDta() {
  std::string file_name = "*.*";
  std::string path;
  if (!FileOpenDialog("Alle Dateien (*.*)|*.*||", "", &file_name, &path)) return;
  banking::CDtausDatei file;
  if (!file.Read(path)) {
    ShowMessage(IDS_DTA_DATEI_NICHT_IMPORTIERBAR, wnd::MB_OK | wnd::MB_ICONEXCLAMATION);
    return;
  }
  banking::CSammelZahlung order;
  // The text key decides the kind: 51 is a transfer, 04 and 05 are direct debits. The view's own
  // kind plays no part. Another key ends the import.
  const std::string& key = file.GetTextKey();
  if (key == "51") {
    order.SetKind(banking::PaymentKind::kTransfer);
  } else if (key == "04" || key == "05") {
    order.SetKind(banking::PaymentKind::kDirectDebit);
  } else {
    return;
  }
  store::CDatum today;
  today.SetToday();
  store::CUhrzeit now;
  now.SetNow();
  order.SetName(platform::FormatPrintf("DTA-Datei %s %s", today.Format(), now.Format()));
  for (int32_t i = 0; i < file.GetCount(); ++i) {
    banking::CDtausItem item;
    if (!file.GetItem(i, item)) continue;
    banking::CZahlung payment;
    payment.SetKind(order.GetKind());
    payment.SetAmount(item.GetAmount());
    payment.SetPurpose1(Upper(item.GetPurpose1()));
    payment.SetPurpose2(Upper(item.GetPurpose2()));
    const banking::CBankVerbindung& from = item.GetBankVerbindung();
    payment.GetAccountRef().SetBlz(from.GetBlz());
    payment.GetAccountRef().SetKonto(from.GetKonto());
    payment.GetAccountRef().SetInhaber(Upper(from.GetInhaber()));
    // One refused payment drops the whole import, so no order with a part of the file is created.
    if (!order.AddItem(payment)) return;
  }
  if (!EditDialog(order, widget(), false)) return;
  if (!StoreNewOrder(order)) return;
  // The order fits the list only on the open tab and with the view's kind. A file with key 05
  // imported in the transfers view is stored as a direct debit, and a message says so in place of
  // a new row.
  if (tab_ == PaymentTab::kExecuted || order.GetKind() != kind_) {
    ShowMessage(IDS_NEUER_SAMMELAUFTRAG, wnd::MB_OK | wnd::MB_ICONINFORMATION);
    return;
  }
  AddOrderRow(order, -1);
  UpdateSum();
}

void CSammelDlg::OnChoosePeriod() {
  if (!settings::EditDialog(period, widget())) return;
  UpdateHeader();
  FillList();
}

bool CSammelDlg::OnCommand(uint32_t id, int code) {
  if (code != wnd::BN_CLICKED) return CMainChildDlg::OnCommand(id, code);
  switch (int(id)) {
    case IDC_NEW_ORDER: OnNewOrder(); return true;
    case ID_DTA_DATEI_IMPORTIEREN: OnImportDta(); return true;
    case ID_AENDERN: OnEditOrder(); return true;
    case ID_AUSFUEHREN: OnExecuteNow(); return true;
    case ID_OFFENE: SelectTab(PaymentTab::kOpen); return true;
    case ID_AUSGEFUEHRTE: SelectTab(PaymentTab::kExecuted); return true;
    case ID_ZEITRAUM_WAEHLEN: OnChoosePeriod(); return true;
    case IDC_TABS:
      // The strip has already moved when this arrives, so its selection names the wanted tab; a
      // negative value means none is selected.
      if (auto* tabs = GetControl<controls::CMyTabCtrl>(IDC_TABS); tabs && tabs->GetCurSel() >= 0) SelectTab(PaymentTab(tabs->GetCurSel()));
      return true;
    case IDC_SAMMEL_HEADER:
      // The header names the period only on the executed tab, so only there does a click on it
      // open the choice.
      if (tab_ == PaymentTab::kExecuted) OnChoosePeriod();
      return true;
    default: return CMainChildDlg::OnCommand(id, code);
  }
}

bool CSammelDlg::OnUpdateCommand(wnd::CmdUI& ui) {
  lists::CNewListCtrl2* list = List();
  const int selected = list ? list->GetSelectedCount() : 0;
  switch (int(ui.id())) {
    case IDC_NEW_ORDER:
    case ID_DTA_DATEI_IMPORTIEREN: ui.Enable(true); return true;
    // Editing is offered for several selected rows too and takes the first one. Executing needs
    // exactly one row, on the open tab.
    case ID_AENDERN: ui.Enable(selected > 0); return true;
    case ID_AUSFUEHREN: ui.Enable(tab_ == PaymentTab::kOpen && selected == 1); return true;
    case ID_OFFENE: ui.SetCheck(tab_ == PaymentTab::kOpen); return true;
    case ID_AUSGEFUEHRTE: ui.SetCheck(tab_ == PaymentTab::kExecuted); return true;
    case ID_ZEITRAUM_WAEHLEN: ui.Enable(tab_ == PaymentTab::kExecuted); return true;
    default: return CMainChildDlg::OnUpdateCommand(ui);
  }
}

}  // namespace payments
