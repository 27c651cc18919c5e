/*
 * Shows the stored payments of one kind in a list and turns commands into changes of their
 * records. SelectTab sets tab_ first, then derives the visible buttons, title, columns, rows and
 * footer from it; the rows need the columns, and the sum needs the rows. Edit and execute commands
 * take a record position from the selected row, read that record and pass it to ExecutePayment,
 * whose true result means the caller must store it. Several open rows selected together go through
 * ExecuteAsCollective instead, as one order. Buttons, double clicks and the title link post shared
 * commands, so each action has one handler.
 */
#include "payments/ueberweisung_dlg.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#include "app/user_global_daten.h"
#include "app/zeitraum.h"
#include "banking/bank_daten.h"
#include "banking/sammel_zahlung.h"
#include "boxes/message_box.h"
#include "controls/tab_ctrl.h"
#include "hbci/hbci_client.h"
#include "lists/new_list_ctrl2.h"
#include "online/hbci_dlg.h"
#include "payments/sammel_edit_dlg.h"
#include "payments/ueberweisung_edit_dlg.h"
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
#include "text/lang_string.h"
#include "ui/markup_escape.h"
#include "wnd/win.h"

namespace payments {

namespace {

enum Command : int {
};

// The columns of CZahlung::GetColumnText; each tab shows four of them.
constexpr store::ListColumnSpec kColumns[] = {
    {IDS_COLUMN_TITLES + 0, "00.00.0000", store::kColDateDesc},
    {IDS_COLUMN_TITLES + 1, "XXXXXXXXXXXXXXXXXXX"},
    {IDS_COLUMN_TITLES + 2, "XXXXXXXXXXXXXXXXXXX"},
    {IDS_COLUMN_TITLES + 3, "XXXXXXXXXXXXXXXXXXX"},
    {IDS_COLUMN_TITLES + 4, "XXXXXXXXXXXXXXXXXXX"},
    {IDS_COLUMN_TITLES + 5, store::kAmountSample, store::kColNumberAsc, store::LVCFMT_RIGHT},
    {IDS_COLUMN_TITLES + 6, "000000"},
};
// An index into kColumns, not a position on the screen; SetupColumns looks up where the current
// tab puts it.
constexpr int kAmountColumn = 5;

// What differs between the tabs: four indices into kColumns, from left to right, and the context
// menu for the list.
struct TabInfo {
  std::array<int, 4> columns;
  int menu;
};
// Indexed by int(tab_), so the entries must stay in the order of PaymentTab. The indices name
// fields: {0, 2, 3, 5} puts the date first and the amount at position 3.
constexpr TabInfo kTabTable[3] = {{{2, 3, 4, 5}, IDR_UEBERWEISUNG_OPEN},
                                   {{0, 2, 3, 5}, IDR_UEBERWEISUNG_EXECUTED},
                                   {{1, 3, 4, 5}, IDR_UEBERWEISUNG_TEMPLATES}};

// Makes menu texts comparable whatever letter carries the mnemonic: "Über&weisen" and
// "&Überweisen" give the same result. The cast matters because tolower is undefined for negative
// values, which a signed char holds for umlauts.
std::string WithoutAmpersand(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c != '&') out += char(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

// Accepts null, so a control that the dialog resource lacks is simply passed over.
void SetVisible(QWidget* w, bool on) {
  if (w) w->setVisible(on);
}

}  // namespace

// The ids must be set before the view is created from them. The default period is the last thirty
// days up to today; both ends count, so it covers 31 calendar days.
CUeberweisungDlg::CUeberweisungDlg(banking::PaymentKind kind) : kind_(kind) {
  TemplateId = IDD_UEBERWEISUNG;
  MenuId = IDR_UEBERWEISUNG;
  ToolbarId = IDR_UEBERWEISUNG;
  SidebarMenuId = IDR_SIDEBAR;
  period_end.SetToday();
  period_start = period_end.MinusDays(30);
}

lists::CNewListCtrl2* CUeberweisungDlg::List() const { return GetListCtrl(IDC_LIST); }

// Fills the view for the first time. tab_ starts as kNone, so the call for kOpen passes
// SelectTab's check for an unchanged tab and does the whole setup.
bool CUeberweisungDlg::OnInitDialog() {
  CMainChildDlg::OnInitDialog();
  SetHeaderBitmap(kind_ == banking::PaymentKind::kDirectDebit ? IDB_DEBITS_HEADER : IDB_TRANSFERS_HEADER);
  if (lists::CNewListCtrl2* list = List()) {
    list->SetMultiSelect(true);
    list->DeleteCommand = ID_LOESCHEN;
    // The handler posts the command, so a dialog it opens starts after the list has finished its
    // notification. A double click executes on the open tab and edits or shows details on the
    // others.
    HandleNotify(IDC_LIST, lists::NM_DBLCLK, [this](wnd::NmHdr&) { Post(tab_ == PaymentTab::kOpen ? ID_AUSFUEHREN : ID_AENDERN); });
  }
  SelectTab(PaymentTab::kOpen);
  // The resource carries the transfer wording; for direct debits the tab captions and three
  // buttons are renamed here, and GetMenuText does the same for the menus.
  if (kind_ == banking::PaymentKind::kDirectDebit) {
    if (auto* tabs = GetControl<controls::CMyTabCtrl>(IDC_TABS)) tabs->SetCaptions(IDS_OFFENE_LASTSCHRIFTEN);
    const std::pair<int, int> kTexts[] = {{ID_NEUE_UEBERWEISUNG, IDS_NEUE_LASTSCHRIFT}, {ID_UEBERWEISUNG_AENDERN, IDS_LASTSCHRIFT_AENDERN}, {ID_UEBERWEISUNGEN_LOESCHEN, IDS_LASTSCHRIFT_LOESCHEN}};
    for (auto [id, text] : kTexts) {
      if (QWidget* button = GetDlgItem(id)) wnd::SetWindowText(button, text::LangText(uint32_t(text)));
    }
  }
  // SelectTab would return at once now that tab_ is kOpen, so the tab control is set directly.
  if (auto* tabs = GetControl<controls::CMyTabCtrl>(IDC_TABS)) tabs->SetCurSel(int(tab_));
  return true;
}

// Queues the command instead of running it, so it reaches OnCommand after the current handler has
// returned. The zero notification code is what OnCommand expects of a click.
void CUeberweisungDlg::Post(int command) { PostMessage(wnd::WM_COMMAND, wnd::MAKEWPARAM(uint32_t(command), 0)); }

// Does nothing for the current tab, so calling it again is no way to refresh the list. Values
// outside the three tabs are refused because tab_ later indexes kTabTable.
void CUeberweisungDlg::SelectTab(PaymentTab tab) {
  if (tab == tab_ || tab < PaymentTab::kOpen || tab > PaymentTab::kTemplates) return;
  auto* tabs = GetControl<controls::CMyTabCtrl>(IDC_TABS);
  // When the user clicked the tab control it already shows the new tab; only a change by menu
  // command has to be carried over to it.
  if (tabs && tabs->GetCurSel() != int(tab)) tabs->SetCurSel(int(tab));
  // Set before the calls below, since UpdateTitle, SetupColumns, FillList and UpdateSum all read
  // tab_ and take no argument.
  tab_ = tab;
  SetVisible(GetDlgItem(ID_NEUE_UEBERWEISUNG), tab != PaymentTab::kTemplates);
  SetVisible(GetDlgItem(ID_UEBERWEISUNG_AENDERN), tab == PaymentTab::kOpen);
  SetVisible(GetDlgItem(ID_DETAILS_ANZEIGEN), tab == PaymentTab::kExecuted);
  SetVisible(GetDlgItem(ID_UEBERWEISUNGEN_LOESCHEN), tab != PaymentTab::kTemplates);
  SetVisible(GetDlgItem(ID_AUSFUEHREN), tab != PaymentTab::kTemplates);
  if (QWidget* execute = GetDlgItem(ID_AUSFUEHREN)) wnd::SetWindowText(execute, text::LangText(tab == PaymentTab::kOpen ? IDS_JETZT_AUSFUEHREN : IDS_NOCHMAL_AUSFUEHREN));
  for (int id : {ID_NEUE_VORLAGE, ID_VORLAGE_AENDERN, ID_VORLAGEN_LOESCHEN, ID_NEUE_UEBERWEISUNG_VON_VORLAGE}) SetVisible(GetDlgItem(id), tab == PaymentTab::kTemplates);
  UpdateTitle();
  SetupColumns();
  FillList();
  UpdateSum();
}

void CUeberweisungDlg::UpdateTitle() {
  QWidget* title = GetDlgItem(IDC_NEUE_UEBERWEISUNG_EINGEBEN);
  if (!title) return;
  std::string text;
  // The title strings lie in groups of three, one group for each kind. For executed direct debits
  // the offset is 1 + 3 * 1 = 4, so new tabs or kinds would shift the ids.
  const uint32_t id = uint32_t(IDS_TITLE_TEXTS + int(tab_) + 3 * int(kind_));
  if (tab_ == PaymentTab::kExecuted) {
    FormatLangString(&text, id, period_start.Format(), period_end.Format());
  } else {
    text = text::LangText(id);
  }
  wnd::SetWindowText(title, text);
  title->update();
}

// Must run before FillList and UpdateSum: SetRow writes the fields listed in shown_, and the
// footer uses amount_column_. On the open tab shown_ is {2, 3, 4, 5}, so field 5 is found at
// position 3.
void CUeberweisungDlg::SetupColumns() {
  lists::CNewListCtrl2* list = List();
  const TabInfo& info = kTabTable[int(tab_)];
  shown_.assign(info.columns.begin(), info.columns.end());
  amount_column_ = int(std::find(shown_.begin(), shown_.end(), kAmountColumn) - shown_.begin());
  if (!list) return;
  list->SetContextMenu(info.menu, wnd::WindowFromWidget(GetParent()));
  list->SetColumns(kColumns, &shown_);
  list->SetColumnWidths(-1, kColumns, &shown_);
}

// Puts each payment on exactly one tab. The template flag is tested first, so a template that is
// also marked executed still counts as a template.
bool CUeberweisungDlg::BelongsToTab(const banking::CZahlung& payment) const {
  const PaymentTab tab = payment.IsTemplate() ? PaymentTab::kTemplates
                         : payment.IsExecuted() ? PaymentTab::kExecuted
                                                : PaymentTab::kOpen;
  return tab == tab_;
}

// Rebuilds the rows from the stored records, dropping the selection with the old rows. The caller
// has to update the sum afterwards.
void CUeberweisungDlg::FillList() {
  lists::CNewListCtrl2* list = List();
  if (!list) return;
  while (list->GetItemCount() > 0) list->DeleteRow(0);
  banking::CZahlung payment;
  while (payment.Iterate()) {
    // Iterate walks over the payments of both kinds and all tabs, so the filter is applied here.
    if (payment.GetKind() != kind_ || !BelongsToTab(payment)) continue;
    // An empty date is never before nor after another.
    if (tab_ == PaymentTab::kExecuted && !(payment.GetDate() >= period_start && payment.GetDate() <= period_end)) continue;
    SetRow(payment, -1);
  }
  // Sorts by the first shown column, which is the date on the executed tab and the own account on
  // the open one.
  list->Sort(0);
}

// Appends a row if row is negative, otherwise rewrites that row, and returns its index. A new
// payment must have been appended to the file first, because the row keeps its record position for
// later commands.
int CUeberweisungDlg::SetRow(banking::CZahlung& payment, int row) {
  lists::CNewListCtrl2* list = List();
  if (!list) return -1;
  for (size_t position = 0; position < shown_.size(); ++position) {
    // Names and purposes come from outside (typed, imported): never markup.
    const std::string text = ui::MarkupOutsideText(payment.GetColumnText(shown_[position]));
    if (row < 0) {
      // The first cell creates the row; from then on row is its index, and the remaining cells
      // take the other branch.
      row = list->InsertRow(text, -1);
    } else {
      list->SetCellText(row, int(position), text);
    }
  }
  if (row >= 0) list->SetItemData(row, payment.GetDnr());
  return row;
}

// Adds up the amounts from the list itself, so it belongs after every change to the rows. All
// footer cells are cleared first because the tabs share the footer. Templates get an empty total.
void CUeberweisungDlg::UpdateSum() {
  lists::CNewListCtrl2* list = List();
  if (!list || !list->Footer) return;
  for (size_t c = 0; c < shown_.size(); ++c) list->Footer->SetColumnText(int(c), "", false);
  std::string text;
  if (tab_ != PaymentTab::kTemplates) FormatLangString(&text, IDS_FOOTER_GESAMT, store::FormatAmount(int32_t(SumAmountColumn(*list, amount_column_))));
  list->Footer->SetColumnText(amount_column_, text, true);
}

// Opens the dialog for the payment and carries out what the user chose there. True means the
// caller must store the payment, whether it was executed or only saved; false means there is
// nothing to store. Callers tell the two true cases apart by IsExecuted.
bool CUeberweisungDlg::ExecutePayment(banking::CZahlung& payment) {
  switch (EditDialog(payment, widget(), false)) {
    case EditResult::kSaved:
      return true;
    case EditResult::kExecuteNow: {
      // Clears the protocol of earlier jobs before the new job starts.
      CHbciClient::DeleteProtocol();
      online::CHbciDlg job(widget());
      if (!job.SendPayment(payment)) {
        // Kept as an open payment, so nothing typed is lost.
        ShowMessage(IDS_NOT_EXECUTED_TEXT, wnd::MB_OK | wnd::MB_ICONEXCLAMATION);
        return true;
      }
      // Reached only after the job succeeded, so the flag, the execution time and the remembered
      // payee are set for executed payments only.
      payment.SetExecuted(true);
      payment.MarkExecutedNow();
      banking::CBankDaten payee;
      const auto& ref = payment.GetAccountRef();
      payee.SetName(ref.GetInhaber());
      payee.SetKonto(ref.GetKonto());
      payee.SetBlz(ref.GetBlz());
      payee.SetBank(ref.GetBank());
      payee.MergeFromPayment();
      return true;
    }
    // The original stays as it is: a copy goes through the dialog again and is appended here. The
    // result is false so that the caller does not write the original back.
    case EditResult::kExecuteAgain: {
      banking::CZahlung copy(payment);
      // The order matters: Append gives the copy its record position, which SetRow then stores in
      // the row. A copy that was only saved is open and so gets no row on the executed tab.
      if (ExecutePayment(copy) && copy.Append() && (tab_ == PaymentTab::kOpen || tab_ == PaymentTab::kExecuted) &&
          BelongsToTab(copy)) {
        SetRow(copy, -1);
        UpdateSum();
      }
      return false;
    }
    default:
      return false;
  }
}

void CUeberweisungDlg::OnNewPayment(bool as_template) {
  banking::CZahlung payment;
  payment.SetKind(kind_);
  if (as_template) payment.SetTemplate(true);
  if (!ExecutePayment(payment)) return;
  if (!payment.Append()) return;
  // A payment executed at once, or one created while another tab is shown, is stored but gets no
  // row until its own tab is filled.
  if (!BelongsToTab(payment)) return;
  SetRow(payment, -1);
  if (!as_template) UpdateSum();
}

void CUeberweisungDlg::OnEdit() {
  lists::CNewListCtrl2* list = List();
  const int row = FirstSelectedRow(list);
  if (row < 0) return;
  banking::CZahlung payment;
  if (!payment.Read(list->GetItemData(row))) return;
  if (!ExecutePayment(payment)) return;
  if (!payment.Write()) return;
  // An open payment or template is redrawn in its row. A payment executed from the dialog has left
  // the open tab, so its row goes. On the executed tab the row stays unchanged.
  if ((payment.IsTemplate() && tab_ == PaymentTab::kTemplates) || (!payment.IsExecuted() && tab_ == PaymentTab::kOpen)) {
    SetRow(payment, row);
  } else if (payment.IsExecuted() && tab_ == PaymentTab::kOpen) {
    list->DeleteRow(row);
  }
  UpdateSum();
}

void CUeberweisungDlg::OnDelete() {
  lists::CNewListCtrl2* list = List();
  if (!list || list->GetSelectedCount() == 0) return;
  const std::string what = text::LangText(tab_ == PaymentTab::kTemplates ? IDS_PLURAL_VORLAGE : kind_ == banking::PaymentKind::kDirectDebit ? IDS_PLURAL_LASTSCHRIFT : IDS_PLURAL_UEBERWEISUNG);
  std::string question;
  FormatLangString(&question, IDS_LOESCHEN_WOLLEN_SIE_WIRKLICH, what, list->GetSelectedCount(), what);
  if (ShowMessageText(question, wnd::MB_OKCANCEL | wnd::MB_ICONQUESTION | wnd::MB_DEFBUTTON2) != wnd::IDOK) return;
  // The index advances only when the row stays. After DeleteRow the next row moves into the same
  // index: with rows 0 and 1 selected, both are deleted at index 0.
  for (int row = 0; row < list->GetItemCount();) {
    if (list->IsRowSelected(row)) {
      banking::CZahlung payment;
      if (payment.Read(list->GetItemData(row))) {
        // Deleting marks the record as unused and writes it back. If reading or writing fails, the
        // row stays in the list.
        payment.SetBelegt(0);
        if (payment.Write()) {
          list->DeleteRow(row);
          continue;
        }
      }
    }
    ++row;
  }
  UpdateSum();
}

// The template itself is never written. The copy gets no row here; it appears when its own tab is
// next filled.
void CUeberweisungDlg::OnUseTemplate() {
  lists::CNewListCtrl2* list = List();
  const int row = FirstSelectedRow(list);
  if (row < 0) return;
  banking::CZahlung model;
  if (!model.Read(list->GetItemData(row))) return;
  banking::CZahlung copy(model);
  if (ExecutePayment(copy)) copy.Append();
}

void CUeberweisungDlg::OnExecuteNow() {
  lists::CNewListCtrl2* list = List();
  const int row = FirstSelectedRow(list);
  if (row < 0) return;
  // Executing again works on a copy, so the earlier payment keeps its record. The new row appears
  // only if the copy was really executed; a copy that was merely saved belongs to the open tab.
  if (tab_ == PaymentTab::kExecuted) {
    banking::CZahlung done;
    if (!done.Read(list->GetItemData(row))) return;
    banking::CZahlung copy(done);
    if (ExecutePayment(copy) && copy.Append() && copy.IsExecuted()) {
      SetRow(copy, -1);
      UpdateSum();
    }
    return;
  }
  if (tab_ != PaymentTab::kOpen) return;
  // One selected row goes through the normal dialog. With more, the user is asked whether to
  // combine them into one collective order.
  if (list->GetSelectedCount() == 1) {
    banking::CZahlung payment;
    if (!payment.Read(list->GetItemData(row))) return;
    if (!ExecutePayment(payment)) return;
    if (!payment.Write()) return;
    if (payment.IsExecuted()) {
      list->DeleteRow(row);
    } else {
      SetRow(payment, row);
    }
    UpdateSum();
    return;
  }
  const int question = kind_ == banking::PaymentKind::kDirectDebit ? IDS_SAMMELLASTSCHRIFT_ERSTELLEN : IDS_SAMMELUEBERWEISUNG_ERSTELLEN;
  if (ShowMessage(question, wnd::MB_OKCANCEL | wnd::MB_ICONQUESTION) == wnd::IDOK) ExecuteAsCollective();
}

void CUeberweisungDlg::ExecuteAsCollective() {
  lists::CNewListCtrl2* list = List();
  if (!list || list->GetSelectedCount() < 2) return;
  // Only read here; the number is advanced at the very end, so a cancelled or failed order does
  // not use it up.
  const int32_t n = app::GetSammelNr();
  banking::CSammelZahlung order;
  order.SetKind(kind_);
  std::string name;
  FormatLangString(&name, IDS_SAMMELAUFTRAG, n);
  order.SetName(name);
  std::vector<int32_t> positions;
  // -1 means no payment seen yet, 0 means the accounts differ. Accounts 1, 1, 2 give 1, 1 and then
  // 0, and the user has to choose the account in the dialog.
  int32_t common_account = -1;
  for (int row = 0; row < list->GetItemCount(); ++row) {
    if (!list->IsRowSelected(row)) continue;
    const int32_t position = list->GetItemData(row);
    banking::CZahlung payment;
    // Nothing has been stored or sent at this point, so one unreadable or refused payment ends the
    // whole attempt without a trace.
    if (!payment.Read(position) || !order.AddItem(payment)) return;
    positions.push_back(position);
    if (common_account == -1) {
      common_account = payment.GetExtern();
    } else if (common_account != payment.GetExtern()) {
      common_account = 0;
    }
  }
  order.SetAccountId(common_account < 0 ? 0 : common_account);
  if (!EditDialog(order, widget(), true)) return;
  if (!ConfirmDialog(order, widget())) return;
  online::CHbciDlg job(widget());
  if (!job.Execute(order)) return;
  if (order.GetStatus() == banking::CSammelZahlung::kOpen) return;
  if (order.GetStatus() == banking::CSammelZahlung::kPartlyExecuted) {
    ShowMessage(IDS_STATUS_UNBEKANNT_DIE_BANK, wnd::MB_OK);
    return;
  }
  order.MarkExecutedNow();
  if (!order.Append()) {
    ShowMessage(IDS_FEHLER_BEIM_SPEICHERN_DES, wnd::MB_OK);
    return;
  }
  order.SaveItems();
  // Each payment is read again by its position and takes account, date and TAN from the order,
  // since the account may have been chosen only in the dialog. A record that cannot be read is
  // skipped.
  for (int32_t position : positions) {
    banking::CZahlung payment;
    if (!payment.Read(position)) continue;
    payment.SetTan(order.GetTan());
    payment.SetExtern(order.GetAccountId());
    payment.SetDate(order.GetDate());
    payment.SetCollectiveTotal(order.GetTotal());
    payment.SetCollectiveNummer(order.GetNummer());
    payment.SetCollectiveNo(n);
    payment.SetExecuted(true);
    payment.Write();
  }
  // The executed payments no longer belong to the open tab, so the list is refilled rather than
  // changed row by row.
  FillList();
  UpdateSum();
  app::SetSammelNr(n + 1);
  ShowMessage(kind_ == banking::PaymentKind::kDirectDebit ? IDS_SAMMELLASTSCHRIFT_ERFOLGREICH : IDS_SAMMELUEBERWEISUNG_ERFOLGREICH, wnd::MB_OK | wnd::MB_ICONINFORMATION);
}

void CUeberweisungDlg::OnChoosePeriod() {
  if (tab_ != PaymentTab::kExecuted) return;
  app::CZeitraum period;
  period.from = period_start;
  period.to = period_end;
  if (!settings::EditDialog(period, widget())) return;
  // An empty start keeps the previous one, while an empty end means today.
  if (!period.from.IsEmpty()) period_start = period.from;
  if (period.to.IsEmpty()) {
    period_end.SetToday();
  } else {
    period_end = period.to;
  }
  UpdateTitle();
  FillList();
  UpdateSum();
}

bool CUeberweisungDlg::OnCommand(uint32_t id, int code) {
  // Menu commands and those sent by Post arrive with code 0, the value of BN_CLICKED, so they pass
  // this test as button clicks do.
  if (code != wnd::BN_CLICKED) return CMainChildDlg::OnCommand(id, code);
  switch (int(id)) {
    case ID_NEUE_UEBERWEISUNG: OnNewPayment(false); return true;
    case ID_NEUE_VORLAGE: OnNewPayment(true); return true;
    case ID_AENDERN: OnEdit(); return true;
    case ID_DETAILS_ANZEIGEN:
    case ID_UEBERWEISUNG_AENDERN:
    // The tabs have their own buttons for the same action; they are posted on as the shared
    // command.
    case ID_VORLAGE_AENDERN: Post(ID_AENDERN); return true;
    case ID_LOESCHEN: OnDelete(); return true;
    case ID_UEBERWEISUNGEN_LOESCHEN:
    case ID_VORLAGEN_LOESCHEN: Post(ID_LOESCHEN); return true;
    case ID_AUSFUEHREN: OnExecuteNow(); return true;
    case ID_NEUE_UEBERWEISUNG_VON_VORLAGE: OnUseTemplate(); return true;
    case ID_OFFENE: SelectTab(PaymentTab::kOpen); return true;
    case ID_AUSGEFUEHRTE: SelectTab(PaymentTab::kExecuted); return true;
    case ID_VORLAGEN: SelectTab(PaymentTab::kTemplates); return true;
    case ID_ZEITRAUM_WAEHLEN: OnChoosePeriod(); return true;
    case ID_NEU: Post(tab_ == PaymentTab::kTemplates ? ID_NEUE_VORLAGE : ID_NEUE_UEBERWEISUNG); return true;
    case IDC_TABS:
      if (auto* tabs = GetControl<controls::CMyTabCtrl>(IDC_TABS); tabs && tabs->GetCurSel() >= 0) SelectTab(PaymentTab(tabs->GetCurSel()));
      return true;
    // The title acts as a link: on the executed tab it opens the period dialog, elsewhere it
    // starts a new entry.
    case IDC_NEUE_UEBERWEISUNG_EINGEBEN: Post(tab_ == PaymentTab::kExecuted ? ID_ZEITRAUM_WAEHLEN : ID_NEU); return true;
    default: return CMainChildDlg::OnCommand(id, code);
  }
}

// Enables commands by tab and selection. The handlers check the row again, because double clicks
// and posted commands do not pass through here.
bool CUeberweisungDlg::OnUpdateCommand(wnd::CmdUI& ui) {
  lists::CNewListCtrl2* list = List();
  const int selected = list ? list->GetSelectedCount() : 0;
  switch (int(ui.id())) {
    case ID_NEUE_UEBERWEISUNG:
    case ID_NEUE_VORLAGE:
    case ID_NEU: ui.Enable(true); return true;
    case ID_AENDERN: ui.Enable(selected > 0); return true;
    case ID_DETAILS_ANZEIGEN: ui.Enable(tab_ == PaymentTab::kExecuted && selected > 0); return true;
    case ID_UEBERWEISUNG_AENDERN: ui.Enable(tab_ == PaymentTab::kOpen && selected > 0); return true;
    case ID_VORLAGE_AENDERN:
    case ID_NEUE_UEBERWEISUNG_VON_VORLAGE:
    case ID_VORLAGEN_LOESCHEN: ui.Enable(tab_ == PaymentTab::kTemplates && selected > 0); return true;
    case ID_LOESCHEN: ui.Enable(selected > 0); return true;
    case ID_UEBERWEISUNGEN_LOESCHEN: ui.Enable(tab_ != PaymentTab::kTemplates && selected > 0); return true;
    case ID_AUSFUEHREN: ui.Enable((tab_ == PaymentTab::kOpen || tab_ == PaymentTab::kExecuted) && selected > 0); return true;
    case ID_OFFENE: ui.SetCheck(tab_ == PaymentTab::kOpen); return true;
    case ID_AUSGEFUEHRTE: ui.SetCheck(tab_ == PaymentTab::kExecuted); return true;
    case ID_VORLAGEN: ui.SetCheck(tab_ == PaymentTab::kTemplates); return true;
    case ID_ZEITRAUM_WAEHLEN: ui.Enable(tab_ == PaymentTab::kExecuted); return true;
    default: return CMainChildDlg::OnUpdateCommand(ui);
  }
}

// Replaces transfer wording in menus for direct debits. False leaves the text untouched.
bool CUeberweisungDlg::GetMenuText(int command_id, std::string& text) {
  if (kind_ != banking::PaymentKind::kDirectDebit) return false;
  const std::pair<int, int> kTexts[] = {{ID_AUSGEFUEHRTE, IDS_AUSGEFUEHRTE_LASTSCHRIFTEN}, {ID_NEUE_UEBERWEISUNG_VON_VORLAGE, IDS_NEUE_LASTSCHRIFT_VON_VORLAGE}, {ID_OFFENE, IDS_MENU_OFFENE_LASTSCHRIFTEN},
                                        {ID_NEUE_UEBERWEISUNG, IDS_NEUE_LASTSCHRIFT},   {ID_UEBERWEISUNG_AENDERN, IDS_LASTSCHRIFT_AENDERN},      {ID_UEBERWEISUNGEN_LOESCHEN, IDS_LASTSCHRIFT_LOESCHEN}};
  for (auto [id, string_id] : kTexts) {
    if (id == command_id) {
      text = text::LangText(uint32_t(string_id));
      return true;
    }
  }
  // A popup title has no command id of its own to look up, so it is recognised by its text. Both
  // sides are folded alike, which covers the capital umlaut; the second test covers the small one.
  // The literals are split because "be" would otherwise be read as part of the hex escape.
  if (WithoutAmpersand(text) == WithoutAmpersand("\xDC" "berweisen") ||
      WithoutAmpersand(text) == "\xFC" "berweisen") {
    text = text::LangText(IDS_MENU_LASTSCHRIFT);
    return true;
  }
  return false;
}

}  // namespace payments
