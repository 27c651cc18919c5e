/*
 * Lets the user edit a collective order's items, confirm the order with a TAN or look at it once
 * it is executed. The functions at the end set Order and ReadOnly before they run a dialog,
 * because OnInitDialog reads both, and the dialog then works directly on the caller's order. Item
 * changes reach that object at once, name and account only on OK, and nothing here writes to disk;
 * storing is left to the caller. List rows carry the item's position in the order, which ReadItem
 * and WriteItem take, so a row index is never used in its place.
 */
#include "payments/sammel_edit_dlg.h"

#include <vector>

#include "banking/bank_konto.h"
#include "boxes/message_box.h"
#include "controls/tab_ctrl.h"
#include "lists/new_list_ctrl2.h"
#include "payments/ueberweisung_edit_dlg.h"
#include "payments/view_support.h"
#include "platform/printf_format.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/strings.h"
#include "settings/account_combo.h"
#include "store/amount.h"
#include "store/list_column.h"
#include "text/lang_string.h"
#include "ui/markup_escape.h"
#include "wnd/win.h"

namespace payments {

namespace {


// The items while an order is edited: the payee ("Empfänger", for direct
// debits the payer), the purpose and the amount; one table per kind.
constexpr store::ListColumnSpec kItemColumns[2][3] = {
    {{IDS_SAMMEL_EDIT_COLUMN_EMPFAENGER, "XXXXXXXXXXXXXXXXXXXX"},
     {IDS_VERWENDUNG, "XXXXXXXXXXXXXXXXXXXX"},
     {IDS_BETRAG, store::kAmountSample, store::kColText, store::LVCFMT_RIGHT}},
    {{IDS_ZAHLUNGSPFLICHTIGER, "XXXXXXXXXXXXXXXXXXXX"},
     {IDS_VERWENDUNG, "XXXXXXXXXXXXXXXXXXXX"},
     {IDS_BETRAG, store::kAmountSample, store::kColText, store::LVCFMT_RIGHT}},
};
// The items of an order's details: payee, amount and state.
constexpr store::ListColumnSpec kDetailsItemColumns[] = {
    {IDS_SAMMEL_DETAILS_COLUMN_EMPFAENGER},
    {IDS_SAMMEL_DETAILS_COLUMN_BETRAG, nullptr, store::kColText, store::LVCFMT_RIGHT},
    {IDS_STATUS}};

}  // namespace

CSammelEditDlg::CSammelEditDlg(QWidget* parent) : CNewDialog(IDD_SAMMEL_EDIT, parent) {}

// Runs in both directions: it fills the controls from name_ and own_account_, or reads them back
// when saving. The account goes by its number and not by its place in the combo box, whose entries
// depend on the order's kind.
void CSammelEditDlg::DoDataExchange(wnd::DataExchange& dx) {
  wnd::DDX_Text(dx, IDC_NAME_EDIT, name_);
  wnd::DDX_LimitText(dx, IDC_NAME_EDIT, 39);
  QWidget* combo = GetDlgItem(IDC_ACCOUNT_COMBO);
  if (dx.save()) {
    own_account_ = SelectedAccount(combo);
  } else {
    SelectAccount(combo, own_account_);
  }
}

// Without an order the controls stay as the template made them, and the handlers below return
// early too. The order of steps matters: the kind selects columns, texts and accounts, so it is
// read first.
bool CSammelEditDlg::OnInitDialog() {
  CNewDialog::OnInitDialog();
  if (!Order) return true;
  kind_ = Order->GetKind();
  own_account_ = Order->GetAccountId();
  name_ = Order->GetName();
  const bool debit = kind_ == banking::PaymentKind::kDirectDebit;
  if (QWidget* heading = GetDlgItem(IDC_SAMMELUEBERWEISUNG)) wnd::SetWindowText(heading, text::LangText(debit ? IDS_SAMMELLASTSCHRIFT : IDS_SAMMELUEBERWEISUNG));
  if (lists::CNewListCtrl2* list = GetListCtrl(IDC_LIST)) {
    list->SetColumns(kItemColumns[debit ? 1 : 0]);
    list->SetColumnWidths(-1, kItemColumns[debit ? 1 : 0]);
    list->SetMultiSelect(true);
    list->DeleteCommand = IDC_DELETE;
    while (list->GetItemCount() > 0) list->DeleteRow(0);
  }
  // Offers the accounts by the job that fits the order's kind. An account that may send collective
  // transfers need not be allowed to collect debits.
  settings::FillAccountCombo(GetDlgItem(IDC_ACCOUNT_COMBO), true,
                             debit ? banking::kJobCollectiveDebit : banking::kJobCollectiveTransfer);
  banking::CZahlung item;
  while (Order->NextItem(item)) SetItemRow(item, -1);
  UpdateTotalsLine();
  if (ReadOnly) {
    if (QWidget* name = GetDlgItem(IDC_NAME_EDIT)) name->setEnabled(false);
    for (int id : {IDC_SAMMEL_EDIT_ADD, IDC_EDIT, IDC_DELETE}) {
      if (QWidget* button = GetDlgItem(id)) button->hide();
    }
  }
  // Registered for read-only orders as well, where the buttons are hidden but a double click still
  // arrives. This is why OnEditItem checks ReadOnly itself.
  HandleNotify(IDC_LIST, lists::NM_DBLCLK, [this](wnd::NmHdr&) { OnEditItem(); });
  // Must come after the combo box is filled, since the order's account can be selected only among
  // entries that are there.
  UpdateData(false);
  if (OffersNoAccount(GetDlgItem(IDC_ACCOUNT_COMBO))) TellNoAccountEnabled(kind_, true);
  return true;
}

// A negative row appends, any other is overwritten in place. Names and purposes are escaped
// because list cells interpret markup and these texts can come from an imported file. The
// payment's Dnr has to be set beforehand, since it becomes the row's link to the item.
void CSammelEditDlg::SetItemRow(banking::CZahlung& payment, int row) {
  lists::CNewListCtrl2* list = GetListCtrl(IDC_LIST);
  if (!list) return;
  const std::string holder = ui::MarkupOutsideText(payment.GetAccountRef().GetInhaber());
  if (row < 0) {
    row = list->InsertRow(holder, -1);
  } else {
    list->SetCellText(row, 0, holder);
  }
  list->SetCellText(row, 1, ui::MarkupOutsideText(payment.GetPurpose1()));
  list->SetCellText(row, 2, store::FormatAmount(payment.GetAmount()));
  list->SetItemData(row, payment.GetDnr());
}

// Takes count and sum from the order and not from the rows, so the order must already be changed
// when this is called. Footer column 2 lies under the amounts.
void CSammelEditDlg::UpdateTotalsLine() {
  lists::CNewListCtrl2* list = GetListCtrl(IDC_LIST);
  if (!list || !list->Footer || !Order) return;
  std::string count;
  // "Überweisung(en)" reads for one as for many.
  const uint32_t id = kind_ == banking::PaymentKind::kDirectDebit
                          ? text::ForCount(Order->GetCount(), IDS_EINE_LASTSCHRIFT, IDS_LASTSCHRIFTEN)
                          : IDS_ANZAHL_UEBERWEISUNGEN;
  FormatLangString(&count, id, Order->GetCount());
  list->Footer->SetColumnText(0, count, false);
  list->Footer->SetColumnText(2, store::FormatAmount(Order->GetTotal()), true);
}

void CSammelEditDlg::OnOK() {
  // The selected account is known only after this exchange. Name and account go into the order
  // only if the account number is above 0; otherwise the order keeps both and the dialog stays
  // open.
  if (!UpdateData(true) || !Order) return;
  if (own_account_ > 0) {
    Order->SetName(name_);
    Order->SetAccountId(own_account_);
    EndDialog(wnd::IDOK);
    return;
  }
  // The items stay in the dialog until the user leaves it.
  if (OffersNoAccount(GetDlgItem(IDC_ACCOUNT_COMBO))) {
    // Asking the user to choose would be no help when the list holds no account, so that case gets
    // the explanation already given at the opening.
    TellNoAccountEnabled(kind_, true);
  } else {
    ShowMessage(kind_ == banking::PaymentKind::kDirectDebit ? IDS_EIGENES_KONTO_WAEHLEN_LASTSCHRIFT : IDS_EIGENES_KONTO_WAEHLEN_BITTE, wnd::MB_OK);
  }
  GotoDlgCtrl(GetDlgItem(IDC_ACCOUNT_COMBO));
}

bool CSammelEditDlg::OnCommand(uint32_t id, int code) {
  if (code == wnd::BN_CLICKED) {
    switch (id) {
      case IDC_SAMMEL_EDIT_ADD: OnAdd(); return true;
      case IDC_EDIT: OnEditItem(); return true;
      case IDC_DELETE: OnDelete(); return true;
      default: break;
    }
  }
  return CNewDialog::OnCommand(id, code);
}

void CSammelEditDlg::OnAdd() {
  if (ReadOnly || !Order) return;
  // Brings own_account_ up to date with the combo box, because the payment dialog below is given
  // the account chosen at this moment.
  UpdateData(true);
  banking::CZahlung payment;
  payment.SetKind(kind_);
  payment.SetExtern(own_account_);
  if (EditDialog(payment, widget(), true) == EditResult::kCancelled) return;
  // The account was lent to the payment only for its dialog. It is taken off before the item is
  // added, since the order holds the account for all its items.
  payment.SetExtern(0);
  if (!Order->AddItem(payment)) return;
  // AddItem keeps a copy at the next position.
  payment.SetDnr(Order->GetItemPositions() - 1);
  SetItemRow(payment, -1);
  UpdateTotalsLine();
}

void CSammelEditDlg::OnEditItem() {
  if (ReadOnly || !Order) return;
  UpdateData(true);
  lists::CNewListCtrl2* list = GetListCtrl(IDC_LIST);
  const int row = FirstSelectedRow(list);
  if (row < 0) return;
  // Row and position differ once something was deleted: after the first of three items is gone,
  // row 0 stands for position 1.
  const int32_t position = list->GetItemData(row);
  banking::CZahlung payment;
  if (!Order->ReadItem(position, payment)) return;
  payment.SetExtern(own_account_);
  if (EditDialog(payment, widget(), true) == EditResult::kCancelled) return;
  // The row and the totals are refreshed only after the order has taken the change, so the list
  // does not show a value the order lacks.
  if (!Order->WriteItem(position, payment)) return;
  SetItemRow(payment, row);
  UpdateTotalsLine();
}

// Asks first, then marks the selected items as unused instead of removing them. The remaining
// items keep their positions, so the numbers stored in the other rows stay valid.
void CSammelEditDlg::OnDelete() {
  if (ReadOnly || !Order) return;
  UpdateData(true);
  lists::CNewListCtrl2* list = GetListCtrl(IDC_LIST);
  if (!list || list->GetSelectedCount() == 0) return;
  std::string question;
  FormatLangString(&question, kind_ == banking::PaymentKind::kDirectDebit ? IDS_WOLLEN_SIE_WIRKLICH_LASTSCHRIFTEN : IDS_WOLLEN_SIE_WIRKLICH, list->GetSelectedCount());
  if (ShowMessageText(question, wnd::MB_OKCANCEL) != wnd::IDOK) return;
  // The index moves on only when the row stays. With rows 0 and 1 selected, deleting row 0 moves
  // the second one up to 0, where the next pass finds it. A row whose item cannot be read or
  // written is kept and passed over.
  for (int row = 0; row < list->GetItemCount();) {
    if (list->IsRowSelected(row)) {
      const int32_t position = list->GetItemData(row);
      banking::CZahlung payment;
      if (Order->ReadItem(position, payment)) {
        payment.SetBelegt(0);
        if (Order->WriteItem(position, payment)) {
          list->DeleteRow(row);
          continue;
        }
      }
    }
    ++row;
  }
  UpdateTotalsLine();
}

CSammelDetailsDlg::CSammelDetailsDlg(QWidget* parent) : CNewDialog(IDD_SAMMEL_DETAILS, parent) {}

void CSammelDetailsDlg::DoDataExchange(wnd::DataExchange& dx) {
  wnd::DDX_Text(dx, IDC_SAMMEL_DETAILS_TAN_EDIT, Tan);
  wnd::DDX_LimitText(dx, IDC_SAMMEL_DETAILS_TAN_EDIT, 6);
}

// Serves two purposes: confirming an open order with a TAN and, when ReadOnly is set, showing an
// executed one. Both lists are filled here once, and ShowTab later only switches between them.
bool CSammelDetailsDlg::OnInitDialog() {
  CNewDialog::OnInitDialog();
  if (!Order) return true;
  banking::CSammelZahlung& order = *Order;
  const bool debit = order.GetKind() == banking::PaymentKind::kDirectDebit;
  if (auto* tabs = GetControl<controls::CMyTabCtrl>(IDC_TABS)) tabs->SetTabColor(0, wnd::RGB(190, 195, 205));
  if (lists::CNewListCtrl2* items = GetListCtrl(IDC_ITEMS)) {
    items->SetColumns(kDetailsItemColumns);
    banking::CZahlung item;
    while (order.NextItem(item)) {
      const int row = items->InsertRow(ui::MarkupOutsideText(item.GetAccountRef().GetInhaber()), -1);
      items->SetCellText(row, 1, store::FormatAmount(item.GetAmount()));
      items->SetCellText(row, 2, text::LangText(item.IsExecuted() ? IDS_AUSGEFUEHRT : IDS_OFFEN));
      items->SetItemData(row, item.GetDnr());
    }
    items->AutoSizeColumns(-1);
    HandleNotify(IDC_ITEMS, lists::NM_DBLCLK, [this](wnd::NmHdr&) { OnItemDetails(); });
  }
  const std::string date = order.GetDate().Format();
  const std::string time = order.GetTime().Format();
  if (lists::CNewListCtrl2* overview = GetListCtrl(IDC_LIST)) {
    overview->SetColumns(kDetailsColumns);
    // The texts go into the cells as they are, so that headings can use the group markup. Names
    // and other free text therefore have to be escaped by the caller.
    auto add = [overview](const std::string& description, const std::string& value) {
      const int row = overview->InsertRow(description, -1);
      overview->SetCellText(row, 1, value);
    };
    add("<group>" + text::LangText(debit ? IDS_TITLE_SAMMELLASTSCHRIFT : IDS_TITLE_SAMMELUEBERWEISUNG), "");
    add("Name:", ui::MarkupOutsideText(order.GetName()));
    add("Anzahl:", platform::FormatPrintf("%d Posten", order.GetCount()));
    add("Gesamt:", store::FormatAmount(order.GetTotal()));
    if (ReadOnly) {
      add("Ausgef\xFChrt:", platform::FormatPrintf("%s  %s", date, time));
      add("TAN:", ui::MarkupOutsideText(order.GetTan()));
    }
    add("", "");
    add("<group>Eigenes Konto", "");
    banking::CBankKonto own;
    // An order can have no account yet, or one that is no longer found; the section then consists
    // of its heading alone.
    if (order.GetAccountId() > 0 && own.FindByNummer(order.GetAccountId())) {
      add("Konto:", ui::MarkupOutsideText(own.GetName()));
      add("Kto:", own.GetAccountNumber());
      add("Blz:", own.GetBankCode());
      add("Bank:", ui::MarkupOutsideText(own.GetBankName()));
    }
    overview->AutoSizeColumns(-1);
  }
  // An executed order needs no TAN and leaves nothing to decide, so the input disappears and a
  // single button to close remains.
  if (ReadOnly) {
    for (int id : {IDC_SAMMEL_DETAILS_TAN_LABEL, IDC_SAMMEL_DETAILS_TAN_EDIT}) {
      if (QWidget* w = GetDlgItem(id)) w->hide();
    }
    if (QWidget* text = GetDlgItem(IDC_VIEW))
      wnd::SetWindowText(text, platform::FormatPrintf("Der Sammelauftrag wurde am %s um %s mit der TAN %s ausgef\xFChrt.",
                                                      date, time, ui::MarkupOutsideText(order.GetTan())));
    if (QWidget* ok = GetDlgItem(wnd::IDOK)) wnd::SetWindowText(ok, text::LangText(IDS_CLOSE_TEXT));
    if (QWidget* cancel = GetDlgItem(wnd::IDCANCEL)) cancel->hide();
  }
  return true;
}

// Tab 0 shows the overview, tab 1 the items together with the button for their details. A negative
// index means that no tab is selected and changes nothing.
void CSammelDetailsDlg::ShowTab(int tab) {
  if (tab < 0) return;
  if (QWidget* overview = GetDlgItem(IDC_LIST)) overview->setVisible(tab == 0);
  if (QWidget* items = GetDlgItem(IDC_ITEMS)) items->setVisible(tab == 1);
  if (QWidget* details = GetDlgItem(IDC_SAMMEL_DETAILS_DETAILS)) details->setVisible(tab == 1);
}

bool CSammelDetailsDlg::OnCommand(uint32_t id, int code) {
  if (code == wnd::BN_CLICKED) {
    if (id == uint32_t(IDC_TABS)) {
      if (auto* tabs = GetControl<controls::CMyTabCtrl>(IDC_TABS)) ShowTab(tabs->GetCurSel());
      return true;
    }
    if (id == uint32_t(IDC_SAMMEL_DETAILS_DETAILS)) {
      OnItemDetails();
      return true;
    }
    if (id == uint32_t(IDC_PRINT)) {
      OnPrint();
      return true;
    }
  }
  return CNewDialog::OnCommand(id, code);
}

// Fills the item with the order's account, date and time, which the details of a single payment
// show. Only the local copy is changed; it is not written back.
void CSammelDetailsDlg::OnItemDetails() {
  lists::CNewListCtrl2* items = GetListCtrl(IDC_ITEMS);
  const int row = FirstSelectedRow(items);
  if (row < 0 || !Order) return;
  banking::CZahlung item;
  if (!Order->ReadItem(items->GetItemData(row), item)) return;
  item.SetExtern(Order->GetAccountId());
  item.SetDate(Order->GetDate());
  item.SetTime(Order->GetTime());
  ShowDetails(item, widget());
}

void CSammelDetailsDlg::OnPrint() {
  auto* tabs = GetControl<controls::CMyTabCtrl>(IDC_TABS);
  // Prints the list of the selected tab. If the tab control is missing, the overview is taken.
  lists::CNewListCtrl2* list = GetListCtrl(tabs && tabs->GetCurSel() == 1 ? IDC_ITEMS : IDC_LIST);
  if (!list || !Order) return;
  lists::CListPrintInfo info;
  info.title = text::LangText(Order->GetKind() == banking::PaymentKind::kDirectDebit ? IDS_TITLE_SAMMELLASTSCHRIFT : IDS_TITLE_SAMMELUEBERWEISUNG);
  list->PrintList(info);
}

void CSammelDetailsDlg::OnOK() {
  if (!UpdateData(true)) return;
  // A TAN must have exactly 6 characters; with 5 the message appears and the focus goes back to
  // the field. A read-only dialog has no input and closes without this check.
  if (ReadOnly || Tan.size() == 6) {
    EndDialog(wnd::IDOK);
    return;
  }
  ShowMessage(IDS_TAN_WRONG_TEXT, wnd::MB_OK);
  GotoDlgCtrl(GetDlgItem(IDC_SAMMEL_DETAILS_TAN_EDIT));
}

// True means OK. After a cancel the order keeps its old name and account, but item changes made in
// the dialog are already in the object, so a caller who wants the stored state has to load it
// again.
bool EditDialog(banking::CSammelZahlung& order, QWidget* parent, bool read_only) {
  CSammelEditDlg dlg(parent);
  dlg.Order = &order;
  dlg.ReadOnly = read_only;
  return dlg.DoModal() == wnd::IDOK;
}

// The TAN is put into the order only after OK, so a cancelled confirmation leaves the order
// untouched.
bool ConfirmDialog(banking::CSammelZahlung& order, QWidget* parent) {
  CSammelDetailsDlg dlg(parent);
  dlg.Order = &order;
  if (dlg.DoModal() != wnd::IDOK) return false;
  order.SetTan(dlg.Tan);
  return true;
}

bool ShowDetails(banking::CSammelZahlung& order, QWidget* parent) {
  CSammelDetailsDlg dlg(parent);
  dlg.Order = &order;
  dlg.ReadOnly = true;
  return dlg.DoModal() == wnd::IDOK;
}

}  // namespace payments
