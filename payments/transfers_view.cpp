/*
 * Shows the stored single payments of one kind, transfers or direct debits, on three tabs for open
 * payments, executed ones and templates, and runs their commands. SelectTab sets tab_, from which
 * the columns, title, filter and enabled commands follow. Each row carries the number of its
 * record as item data, and the handlers read the payment afresh by it before they change anything.
 * ExecutePayment opens the editor and may send the payment, but leaves storing it to the caller,
 * who then adjusts the row and the sum. Several selected open payments can instead go out as one
 * collective order.
 */
#include "payments/transfers_view.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#include "app/user_global_daten.h"
#include "app/zeitraum.h"
#include "banking/bank_daten.h"
#include "banking/sammel_zahlung.h"
#include "boxes/message_box.h"
#include "controls/new_list_ctrl2.h"
#include "controls/tab_ctrl.h"
#include "hbci/hbci_client.h"
#include "online/hbci_dlg.h"
#include "payments/collective_dialogs.h"
#include "payments/payment_dialogs.h"
#include "payments/view_support.h"
#include "platform/printf_format.h"
#include "platform/win_constants.h"
#include "settings/zeitraum_dlg.h"
#include "store/amount.h"
#include "store/list_column.h"
#include "text/lang_string.h"
#include "ui/markup_escape.h"

namespace payments {

namespace {

// Several of these values are also control ids of the view's buttons, as the GetDlgItem calls
// show, so button clicks and posted commands meet in OnCommand under the same numbers.
enum Command : int {
  kEditCmd = 32797,
  kDeleteCmd = 32799,
  kPeriodCmd = 32812,
  kExecuteCmd = 32828,
  kShowTemplates = 32833,
  kShowExecuted = 32836,
  kUseTemplate = 32839,
  kNewCmd = 32843,
  kNewTemplate = 32844,
  kShowOpen = 32845,
  kNewPayment = 32852,
  kDetails = 32853,
  kChange = 32854,
  kDeletePayments = 32855,
  kChangeTemplate = 32856,
  kDeleteTemplates = 32857,
};

// The first two are bases: the column number is added to kColumnTitles, and tab and kind are added
// to kTitleTexts. The strings behind them must stay in that order.
constexpr int kColumnTitles = 2148;
constexpr int kTitleTexts = 2156;
constexpr int kNotExecutedText = 324;

// The columns of CZahlung::GetColumnText; each tab shows four of them.
constexpr store::ListColumnSpec kColumns[] = {
    {kColumnTitles + 0, "00.00.0000", store::kColDateDesc},
    {kColumnTitles + 1, "XXXXXXXXXXXXXXXXXXX"},
    {kColumnTitles + 2, "XXXXXXXXXXXXXXXXXXX"},
    {kColumnTitles + 3, "XXXXXXXXXXXXXXXXXXX"},
    {kColumnTitles + 4, "XXXXXXXXXXXXXXXXXXX"},
    {kColumnTitles + 5, "0000000,00 EUR", store::kColNumberAsc, store::LVCFMT_RIGHT},
    {kColumnTitles + 6, "000000"},
};
// An index into kColumns, not a place on the screen; SetupColumns works out the place for the
// current tab.
constexpr int kAmountColumn = 5;

struct TabInfo {
  std::array<int, 4> columns;
  int menu;
};
// Indexed by tab_: 0 open, 1 executed, 2 templates. The column numbers point into kColumns in the
// order shown, so the executed tab begins with column 0, the date.
constexpr TabInfo kTabTable[3] = {{{2, 3, 4, 5}, 176}, {{0, 2, 3, 5}, 177}, {{1, 3, 4, 5}, 175}};

// Makes captions comparable whatever their case and mnemonic. In the C locale tolower leaves bytes
// above 127 as they are, so an umlaut keeps its case here.
std::string WithoutAmpersand(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c != '&') out += char(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

void SetVisible(QWidget* w, bool on) {
  if (w) w->setVisible(on);
}

}  // namespace

// The period for executed payments begins as the 30 days up to today and stays until the user
// chooses another.
CUeberweisungDlg::CUeberweisungDlg(int32_t kind) : kind_(kind) {
  TemplateId = kTemplate;
  MenuId = 174;
  ToolbarId = 174;
  SidebarMenuId = 133;
  period_end.SetToday();
  period_start = period_end.MinusDays(30);
}

controls::CNewListCtrl2* CUeberweisungDlg::List() const { return GetListCtrl(kList); }

bool CUeberweisungDlg::OnInitDialog() {
  CMainChildDlg::OnInitDialog();
  SetHeaderBitmap(kind_ == banking::CZahlung::kDirectDebit ? 172 : 171);
  if (controls::CNewListCtrl2* list = List()) {
    list->SetMultiSelect(true);
    // The command is posted, not called, so the list has finished handling the double click before
    // a dialog opens or the row is deleted. On the open tab a double click executes, on the others
    // it edits.
    HandleNotify(kList, controls::NM_DBLCLK, [this](wnd::NmHdr&) { Post(tab_ == 0 ? kExecuteCmd : kEditCmd); });
  }
  SelectTab(0);
  if (kind_ == banking::CZahlung::kDirectDebit) {
    if (auto* tabs = GetControl<controls::CMyTabCtrl>(kTabs)) tabs->SetCaptions(159);
    // The same text numbers for these three ids stand in GetMenuText; change them together, or
    // button and menu will differ.
    const std::pair<int, int> kTexts[] = {{kNewPayment, 184}, {kChange, 197}, {kDeletePayments, 198}};
    for (auto [id, text] : kTexts) {
      if (QWidget* button = GetDlgItem(id)) wnd::SetWindowText(button, LangText(uint32_t(text)));
    }
  }
  // Runs after SetCaptions, so the strip ends on tab_ whatever the new captions did to its
  // selection.
  if (auto* tabs = GetControl<controls::CMyTabCtrl>(kTabs)) tabs->SetCurSel(tab_);
  return true;
}

// The high word 0 equals BN_CLICKED, so OnCommand treats the posted message like a click on a
// button.
void CUeberweisungDlg::Post(int command) { PostMessage(wnd::WM_COMMAND, wnd::MAKEWPARAM(uint32_t(command), 0)); }

void CUeberweisungDlg::SelectTab(int tab) {
  // Selecting the current tab again does nothing, so tab_ must not already be 0 when OnInitDialog
  // selects the first tab. The range check protects the index into kTabTable.
  if (tab == tab_ || tab < 0 || tab > 2) return;
  auto* tabs = GetControl<controls::CMyTabCtrl>(kTabs);
  if (tabs && tabs->GetCurSel() != tab) tabs->SetCurSel(tab);
  tab_ = tab;
  SetVisible(GetDlgItem(kNewPayment), tab != 2);
  SetVisible(GetDlgItem(kChange), tab == 0);
  SetVisible(GetDlgItem(kDetails), tab == 1);
  SetVisible(GetDlgItem(kDeletePayments), tab != 2);
  SetVisible(GetDlgItem(kExecuteCmd), tab != 2);
  if (QWidget* execute = GetDlgItem(kExecuteCmd)) wnd::SetWindowText(execute, LangText(tab == 0 ? 199 : 166));
  for (int id : {kNewTemplate, kChangeTemplate, kDeleteTemplates, kUseTemplate}) SetVisible(GetDlgItem(id), tab == 2);
  UpdateTitle();
  // SetupColumns has to come first: it fills shown_ and amount_column_, which FillList uses
  // through SetRow and UpdateSum uses for the footer. The sum comes last because it is added up
  // from the rows.
  SetupColumns();
  FillList();
  UpdateSum();
}

void CUeberweisungDlg::UpdateTitle() {
  QWidget* title = GetDlgItem(kTitle);
  if (!title) return;
  std::string text;
  // Three titles per kind follow one another: tab 1 of kind 1 takes 2156 + 1 + 3 = 2160. The
  // titles of tab 1 are format strings that take the two dates of the period.
  const uint32_t id = uint32_t(kTitleTexts + tab_ + 3 * kind_);
  if (tab_ == 1) {
    FormatLangString(&text, id, period_start.Format(), period_end.Format());
  } else {
    text = LangText(id);
  }
  wnd::SetWindowText(title, text);
  title->update();
}

void CUeberweisungDlg::SetupColumns() {
  controls::CNewListCtrl2* list = List();
  shown_.assign(kTabTable[tab_].columns.begin(), kTabTable[tab_].columns.end());
  // The place of the amount among the columns shown: for {0, 2, 3, 5} it is 3. It is set before
  // the check for a missing list, so both members fit the tab in any case.
  amount_column_ = int(std::find(shown_.begin(), shown_.end(), kAmountColumn) - shown_.begin());
  if (!list) return;
  list->SetContextMenu(kTabTable[tab_].menu, wnd::WindowFromWidget(GetParent()));
  list->SetColumns(kColumns, &shown_);
  list->SetColumnWidths(-1, kColumns, &shown_);
}

bool CUeberweisungDlg::BelongsToTab(const banking::CZahlung& payment) const {
  // The template mark is asked first, so a template counts as one even if it is also marked
  // executed.
  const int tab = payment.IsTemplate() ? 2 : payment.IsExecuted() ? 1 : 0;
  return tab == tab_;
}

// Rebuilds the rows from the store with one payment object that Iterate moves from record to
// record. On the executed tab both ends of the period belong to it, so a payment dated on
// period_end is still listed.
void CUeberweisungDlg::FillList() {
  controls::CNewListCtrl2* list = List();
  if (!list) return;
  while (list->GetItemCount() > 0) list->DeleteRow(0);
  banking::CZahlung payment;
  while (payment.Iterate()) {
    if (payment.GetTyp() != kind_ || !BelongsToTab(payment)) continue;
    // An empty date is never before nor after another.
    if (tab_ == 1 && !(payment.GetDate() >= period_start && payment.GetDate() <= period_end)) continue;
    SetRow(payment, -1);
  }
  // Sorting can move rows, so a row's link to its record is its item data and not its position.
  list->Sort(0);
}

// With a negative row the first column inserts a new row and its index then serves for the other
// columns; otherwise the cells of the given row are overwritten. For {2, 3, 4, 5}, column 2
// creates the row and the others fill cells 1 to 3. Returns -1 without a list.
int CUeberweisungDlg::SetRow(banking::CZahlung& payment, int row) {
  controls::CNewListCtrl2* list = List();
  if (!list) return -1;
  for (size_t position = 0; position < shown_.size(); ++position) {
    // Names and purposes come from outside (typed, imported): never markup.
    const std::string text = MarkupOutsideText(payment.GetColumnText(shown_[position]));
    if (row < 0) {
      row = list->InsertRow(text, -1);
    } else {
      list->SetCellText(row, int(position), text);
    }
  }
  // The callers append a new payment before they come here, so that GetDnr names the stored
  // record.
  if (row >= 0) list->SetItemData(row, payment.GetDnr());
  return row;
}

// Adds up what the list shows, not the store, so call it after the rows are up to date. Templates
// get an empty footer, as their amounts are not payments.
void CUeberweisungDlg::UpdateSum() {
  controls::CNewListCtrl2* list = List();
  if (!list || !list->Footer) return;
  for (size_t c = 0; c < shown_.size(); ++c) list->Footer->SetColumnText(int(c), "", false);
  std::string text;
  if (tab_ != 2) FormatLangString(&text, 231, store::FormatAmount(int32_t(SumAmountColumn(*list, amount_column_))));
  list->Footer->SetColumnText(amount_column_, text, true);
}

// True tells the caller to store the payment, which need not have been executed: result 1 keeps it
// without sending, and a failed sending keeps it too. False means that the given payment is to be
// left as stored.
bool CUeberweisungDlg::ExecutePayment(banking::CZahlung& payment) {
  switch (EditDialog(payment, widget(), false)) {
    case 1:
      return true;
    case 2: {
      CHbciClient::DeleteProtocol();
      online::CHbciDlg job(widget());
      if (!job.SendPayment(payment)) {
        // Kept as an open payment, so nothing typed is lost.
        ShowMessage(kNotExecutedText, wnd::MB_OK | wnd::MB_ICONEXCLAMATION);
        return true;
      }
      // Marked executed only after the sending succeeded, and so far only in memory; the caller's
      // Write or Append makes it last.
      payment.SetExecuted(true);
      payment.MarkExecutedNow();
      // The payee's name and account details are passed on to the bank data, and only for a
      // payment that was sent.
      banking::CBankDaten payee;
      const auto& ref = payment.GetAccountRef();
      payee.SetName(ref.GetInhaber());
      payee.SetKonto(ref.GetKonto());
      payee.SetBlz(ref.GetBlz());
      payee.SetBank(ref.GetBank());
      payee.MergeFromPayment();
      return true;
    }
    // Runs the editor again on a copy and stores that as a new record here; false then keeps the
    // caller from writing the original. A copy sent from the open tab is stored but not listed
    // there, since it belongs to the executed tab.
    case 3: {
      banking::CZahlung copy(payment);
      if (ExecutePayment(copy) && copy.Append() && (tab_ == 0 || tab_ == 1) && BelongsToTab(copy)) {
        SetRow(copy, -1);
        UpdateSum();
      }
      return false;
    }
    default:
      return false;
  }
}

// The payment is stored before anything is shown. One that is sent at once from the open tab gets
// no row, because BelongsToTab places it on the executed tab.
void CUeberweisungDlg::OnNewPayment(bool as_template) {
  banking::CZahlung payment;
  payment.SetTyp(kind_);
  if (as_template) payment.SetTemplate(true);
  if (!ExecutePayment(payment)) return;
  if (!payment.Append()) return;
  if (!BelongsToTab(payment)) return;
  SetRow(payment, -1);
  if (!as_template) UpdateSum();
}

void CUeberweisungDlg::OnEdit() {
  controls::CNewListCtrl2* list = List();
  const int row = FirstSelectedRow(list);
  if (row < 0) return;
  banking::CZahlung payment;
  if (!payment.Read(list->GetItemData(row))) return;
  if (!ExecutePayment(payment)) return;
  if (!payment.Write()) return;
  // What becomes of the row depends on the state after the editor: a template or a payment still
  // open has its row refreshed, while one that was just sent leaves the open tab.
  if ((payment.IsTemplate() && tab_ == 2) || (!payment.IsExecuted() && tab_ == 0)) {
    SetRow(payment, row);
  } else if (payment.IsExecuted() && tab_ == 0) {
    list->DeleteRow(row);
  }
  UpdateSum();
}

void CUeberweisungDlg::OnDelete() {
  controls::CNewListCtrl2* list = List();
  if (!list || list->GetSelectedCount() == 0) return;
  const std::string what = LangText(tab_ == 2 ? 188 : kind_ == banking::CZahlung::kDirectDebit ? 190 : 189);
  std::string question;
  FormatLangString(&question, 191, what, list->GetSelectedCount(), what);
  // The second button is the default, so pressing Enter at once cancels and deletes nothing.
  if (ShowMessageText(question, wnd::MB_OKCANCEL | wnd::MB_ICONQUESTION | wnd::MB_DEFBUTTON2) != wnd::IDOK) return;
  // The index moves on only past rows that stay, because a deletion brings the next row to the
  // same place. With A and B of A, B, C selected, row 0 is deleted twice and C is then passed
  // over.
  for (int row = 0; row < list->GetItemCount();) {
    if (list->IsRowSelected(row)) {
      banking::CZahlung payment;
      if (payment.Read(list->GetItemData(row))) {
        // The record is written back with this value set to 0 instead of being taken out, so the
        // numbers held by the other rows stay usable. If writing fails, the row stays in the list.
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

void CUeberweisungDlg::OnUseTemplate() {
  controls::CNewListCtrl2* list = List();
  const int row = FirstSelectedRow(list);
  if (row < 0) return;
  banking::CZahlung model;
  if (!model.Read(list->GetItemData(row))) return;
  // The editor works on a copy, so the template itself is neither changed nor written. The result
  // is a new record, and the list of templates needs no update.
  banking::CZahlung copy(model);
  if (ExecutePayment(copy)) copy.Append();
}

// Takes one of three ways: on the executed tab it repeats the first selected payment as a new one,
// on the open tab it executes a single selected payment, and for several it offers a collective
// order.
void CUeberweisungDlg::OnExecuteNow() {
  controls::CNewListCtrl2* list = List();
  const int row = FirstSelectedRow(list);
  if (row < 0) return;
  if (tab_ == 1) {
    banking::CZahlung done;
    if (!done.Read(list->GetItemData(row))) return;
    banking::CZahlung copy(done);
    // The copy is stored whether it was sent or just kept, but it gets a row here only if it was
    // executed.
    if (ExecutePayment(copy) && copy.Append() && copy.IsExecuted()) {
      SetRow(copy, -1);
      UpdateSum();
    }
    return;
  }
  if (tab_ != 0) return;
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
  const int question = kind_ == banking::CZahlung::kDirectDebit ? 255 : 254;
  if (ShowMessage(question, wnd::MB_OKCANCEL | wnd::MB_ICONQUESTION) == wnd::IDOK) ExecuteAsCollective();
}

void CUeberweisungDlg::ExecuteAsCollective() {
  controls::CNewListCtrl2* list = List();
  if (!list || list->GetSelectedCount() < 2) return;
  // Read here but raised only at the very end, so an attempt that is cancelled or fails leaves the
  // number for the next one.
  const int32_t n = app::GetSammelNr();
  banking::CSammelZahlung order;
  order.SetTyp(kind_);
  std::string name;
  FormatLangString(&name, 256, n);
  order.SetName(name);
  std::vector<int32_t> positions;
  // -1 means no payment seen yet, 0 no common account. Accounts 5, 5, 7 give 5, 5, 0, and a
  // further 5 can't bring it back, because 0 differs from 5 and sets 0 again.
  int32_t common_account = -1;
  for (int row = 0; row < list->GetItemCount(); ++row) {
    if (!list->IsRowSelected(row)) continue;
    const int32_t position = list->GetItemData(row);
    banking::CZahlung payment;
    // One payment that can't be read or added ends the whole attempt. Nothing has been stored or
    // sent at this point.
    if (!payment.Read(position) || !order.AddItem(payment)) return;
    positions.push_back(position);
    if (common_account == -1) {
      common_account = payment.GetExtern();
    } else if (common_account != payment.GetExtern()) {
      common_account = 0;
    }
  }
  order.SetAccountId(common_account < 0 ? 0 : common_account);
  // The read-only form lets the user settle the own account alone; with account 0 its OK is
  // refused until one is chosen. The TAN is asked for after that, and the sending needs both.
  if (!EditDialog(order, widget(), true)) return;
  if (!ConfirmDialog(order, widget())) return;
  online::CHbciDlg job(widget());
  if (!job.Execute(order)) return;
  if (order.GetStatus() == banking::CSammelZahlung::kOpen) return;
  if (order.GetStatus() == banking::CSammelZahlung::kPartlyExecuted) {
    ShowMessage(257, wnd::MB_OK);
    return;
  }
  // The time must be set before Append stores the order, and before the loop below copies the
  // order's date into each payment.
  order.MarkExecutedNow();
  if (!order.Append()) {
    ShowMessage(258, wnd::MB_OK);
    return;
  }
  order.SaveItems();
  // Each payment is read again by its record number and takes over TAN, account, date, total and
  // number from the order. One that can't be read is skipped, so the others are still marked as
  // executed.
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
  // The list is refilled as a whole because the payments just marked no longer belong to the open
  // tab.
  FillList();
  UpdateSum();
  app::SetSammelNr(n + 1);
  ShowMessage(kind_ == banking::CZahlung::kDirectDebit ? 260 : 259, wnd::MB_OK | wnd::MB_ICONINFORMATION);
}

void CUeberweisungDlg::OnChoosePeriod() {
  if (tab_ != 1) return;
  app::CZeitraum period;
  period.from = period_start;
  period.to = period_end;
  if (!settings::EditDialog(period, widget())) return;
  // An empty start keeps the previous one, while an empty end means today. The title shows both
  // dates, so it is renewed along with rows and sum.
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

// Commands that stand for another one are posted on and run in a later call: kChange becomes
// kEditCmd and so reaches OnEdit. A click on the title of the templates tab takes two such steps,
// through kNewCmd to kNewTemplate.
bool CUeberweisungDlg::OnCommand(uint32_t id, int code) {
  if (code != wnd::BN_CLICKED) return CMainChildDlg::OnCommand(id, code);
  switch (int(id)) {
    case kNewPayment: OnNewPayment(false); return true;
    case kNewTemplate: OnNewPayment(true); return true;
    case kEditCmd: OnEdit(); return true;
    case kDetails:
    case kChange:
    case kChangeTemplate: Post(kEditCmd); return true;
    case kDeleteCmd: OnDelete(); return true;
    case kDeletePayments:
    case kDeleteTemplates: Post(kDeleteCmd); return true;
    case kExecuteCmd: OnExecuteNow(); return true;
    case kUseTemplate: OnUseTemplate(); return true;
    case kShowOpen: SelectTab(0); return true;
    case kShowExecuted: SelectTab(1); return true;
    case kShowTemplates: SelectTab(2); return true;
    case kPeriodCmd: OnChoosePeriod(); return true;
    case kNewCmd: Post(tab_ == 2 ? kNewTemplate : kNewPayment); return true;
    case kTabs:
      // The strip can report no selection as a negative index, which is ignored so that the
      // current tab stays.
      if (auto* tabs = GetControl<controls::CMyTabCtrl>(kTabs); tabs && tabs->GetCurSel() >= 0) SelectTab(tabs->GetCurSel());
      return true;
    case kTitle: Post(tab_ == 1 ? kPeriodCmd : kNewCmd); return true;
    default: return CMainChildDlg::OnCommand(id, code);
  }
}

// The conditions follow what the handlers accept, such as tabs 0 and 1 for executing, so a change
// there needs one here. A missing list counts as nothing selected.
bool CUeberweisungDlg::OnUpdateCommand(wnd::CmdUI& ui) {
  controls::CNewListCtrl2* list = List();
  const int selected = list ? list->GetSelectedCount() : 0;
  switch (int(ui.id())) {
    case kNewPayment:
    case kNewTemplate:
    case kNewCmd: ui.Enable(true); return true;
    case kEditCmd: ui.Enable(selected > 0); return true;
    case kDetails: ui.Enable(tab_ == 1 && selected > 0); return true;
    case kChange: ui.Enable(tab_ == 0 && selected > 0); return true;
    case kChangeTemplate:
    case kUseTemplate:
    case kDeleteTemplates: ui.Enable(tab_ == 2 && selected > 0); return true;
    case kDeleteCmd: ui.Enable(selected > 0); return true;
    case kDeletePayments: ui.Enable(tab_ != 2 && selected > 0); return true;
    case kExecuteCmd: ui.Enable((tab_ == 0 || tab_ == 1) && selected > 0); return true;
    case kShowOpen: ui.SetCheck(tab_ == 0); return true;
    case kShowExecuted: ui.SetCheck(tab_ == 1); return true;
    case kShowTemplates: ui.SetCheck(tab_ == 2); return true;
    case kPeriodCmd: ui.Enable(tab_ == 1); return true;
    default: return CMainChildDlg::OnUpdateCommand(ui);
  }
}

// The text comes in as the caption in use and is replaced only when true is returned. Transfers
// keep their captions; debits are looked up by command id first and then by the wording.
bool CUeberweisungDlg::GetMenuText(int command_id, std::string& text) {
  if (kind_ != banking::CZahlung::kDirectDebit) return false;
  const std::pair<int, int> kTexts[] = {{kShowExecuted, 187}, {kUseTemplate, 175}, {kShowOpen, 186},
                                        {kNewPayment, 184},   {kChange, 197},      {kDeletePayments, 198}};
  for (auto [id, string_id] : kTexts) {
    if (id == command_id) {
      text = LangText(uint32_t(string_id));
      return true;
    }
  }
  // Catches the entry by its caption, with or without a mnemonic. Both cases of the umlaut are
  // compared because WithoutAmpersand may leave it unchanged. The literals are split because the
  // hex escape would otherwise take in the following letters b and e as digits.
  if (WithoutAmpersand(text) == WithoutAmpersand("\xDC" "berweisen") ||
      WithoutAmpersand(text) == "\xFC" "berweisen") {
    text = LangText(172);
    return true;
  }
  return false;
}

}  // namespace payments
