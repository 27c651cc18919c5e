/*
 * Two modal dialogs work on the stored payee records. The book keeps a record's number as the item
 * data of its row, and each command reads that record anew, stores the change and then touches the
 * row, so a failed read or write leaves the list as it was. Both adding and changing go through
 * EditDialog, which copies the fields into the editor and back after OK; storing is left to the
 * caller. In the editor, the bank name is judged when the code field is left and once more in
 * OnOK.
 */
#include "payments/bank_daten_dlg.h"

#include <vector>

#include "banking/bank_name_lookup.h"
#include "boxes/message_box.h"
#include "lists/new_list_ctrl2.h"
#include "payments/view_support.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/strings.h"
#include "store/list_column.h"
#include "text/lang_string.h"
#include "ui/markup_escape.h"
#include "wnd/win.h"

namespace payments {

namespace {

// Name, bank code and account number of a payee.
constexpr store::ListColumnSpec kColumns[] = {
    {IDS_NAME_TITLE + 0, "a"},
    {IDS_NAME_TITLE + 1, "00000000"},
    {IDS_NAME_TITLE + 2, "0000000000"},
};
// OnOK cuts the holder to this length. Names typed in the editor are limited to 27 characters and
// so pass uncut.
constexpr int kHolderLength = 29;

}  // namespace

CBankDatenDlg::CBankDatenDlg(QWidget* parent) : CNewDialog(IDD_BANK_DATEN, parent) {}

bool CBankDatenDlg::OnInitDialog() {
  CNewDialog::OnInitDialog();
  if (lists::CNewListCtrl2* list = GetListCtrl(IDC_LIST)) {
    list->SetColumns(kColumns);
    list->SetColumnWidths(0, kColumns);
    list->SetMultiSelect(true);
    list->DeleteCommand = IDC_DELETE;
  }
  HandleMessage(lists::WM_LISTSELCHANGED, [this](uintptr_t, intptr_t) { UpdateButtons(); });
  // The command is posted, not run here, so the list has finished with its notification before an
  // editor opens or the book closes.
  HandleNotify(IDC_LIST, lists::NM_DBLCLK, [this](wnd::NmHdr&) {
    PostMessage(wnd::WM_COMMAND, Maintenance ? IDC_EDIT : wnd::IDOK);
  });
  FillList();
  UpdateButtons();
  // The Cancel button serves as the close button, so maintenance needs no handler of its own for
  // leaving.
  if (Maintenance) {
    if (QWidget* ok = GetDlgItem(wnd::IDOK)) ok->hide();
    if (QWidget* cancel = GetDlgItem(wnd::IDCANCEL)) wnd::SetWindowText(cancel, text::LangText(IDS_CLOSE_TEXT));
  }
  return true;
}

// Sorting happens here and nowhere else: a row added or renamed later keeps its place until the
// book is opened again.
void CBankDatenDlg::FillList() {
  lists::CNewListCtrl2* list = GetListCtrl(IDC_LIST);
  if (!list) return;
  while (list->GetItemCount() > 0) list->DeleteRow(0);
  banking::CBankDaten payee;
  while (payee.Iterate()) AddRow(payee, -1);
  list->Sort(0);
}

// A negative row adds a new row at the end, any other is overwritten in place. Returns the row
// used, or -1 without a list. The item data set here is what editing, deleting and OnOK use to
// find the record.
int CBankDatenDlg::AddRow(banking::CBankDaten& payee, int row) {
  lists::CNewListCtrl2* list = GetListCtrl(IDC_LIST);
  if (!list) return -1;
  if (row < 0) {
    row = list->InsertRow(ui::MarkupOutsideText(payee.GetName()), -1);
  } else {
    list->SetCellText(row, 0, ui::MarkupOutsideText(payee.GetName()));
  }
  list->SetCellText(row, 1, payee.GetBlz());
  list->SetCellText(row, 2, payee.GetKonto());
  list->SetItemData(row, payee.GetDnr());
  return row;
}

void CBankDatenDlg::UpdateButtons() {
  lists::CNewListCtrl2* list = GetListCtrl(IDC_LIST);
  const bool selected = list && list->GetSelectedCount() > 0;
  for (int id : {IDC_EDIT, wnd::IDOK, IDC_DELETE}) {
    if (QWidget* button = GetDlgItem(id)) button->setEnabled(selected);
  }
}

bool CBankDatenDlg::OnCommand(uint32_t id, int code) {
  if (code == wnd::BN_CLICKED) {
    switch (id) {
      case IDC_NEW: OnNew(); return true;
      case IDC_EDIT: OnEditEntry(); return true;
      case IDC_DELETE: OnDelete(); return true;
      default: break;
    }
  }
  return CNewDialog::OnCommand(id, code);
}

// The record is appended before its row is made, because AddRow stores the record's number in the
// row.
void CBankDatenDlg::OnNew() {
  banking::CBankDaten payee;
  if (!EditDialog(payee, widget())) return;
  if (!payee.Append()) return;
  AddRow(payee, -1);
  UpdateButtons();
}

// With several rows selected, the first one is edited.
void CBankDatenDlg::OnEditEntry() {
  lists::CNewListCtrl2* list = GetListCtrl(IDC_LIST);
  if (!list) return;
  const int row = FirstSelectedRow(list);
  if (row < 0) return;
  banking::CBankDaten payee;
  if (!payee.Read(list->GetItemData(row))) return;
  if (!EditDialog(payee, widget())) return;
  if (!payee.Write()) return;
  AddRow(payee, row);
}

// One question covers the whole selection, with Cancel as the default button.
void CBankDatenDlg::OnDelete() {
  lists::CNewListCtrl2* list = GetListCtrl(IDC_LIST);
  if (!list || list->GetSelectedCount() == 0) return;
  if (ShowMessage(IDS_BANKDATEN_DELETE_QUESTION, wnd::MB_OKCANCEL | wnd::MB_ICONQUESTION | wnd::MB_DEFBUTTON2) != wnd::IDOK) return;
  // The index moves on only past a row that stays, since a deletion brings the next row to the
  // same index. With A, B and C of four rows selected, index 0 is deleted three times, then D is
  // passed and the loop ends. A record that cannot be read or written keeps its row.
  for (int row = 0; row < list->GetItemCount();) {
    if (!list->IsRowSelected(row)) {
      ++row;
      continue;
    }
    banking::CBankDaten payee;
    if (payee.Read(list->GetItemData(row))) {
      payee.SetBelegt(0);
      if (payee.Write()) {
        list->DeleteRow(row);
        continue;
      }
    }
    ++row;
  }
  UpdateButtons();
}

void CBankDatenDlg::OnOK() {
  if (!UpdateData(true)) return;
  lists::CNewListCtrl2* list = GetListCtrl(IDC_LIST);
  if (!list) return;
  const int row = FirstSelectedRow(list);
  if (row < 0) return;
  banking::CBankDaten payee;
  if (!payee.Read(list->GetItemData(row))) return;
  Chosen.Clear();
  Chosen.SetBank(payee.GetBank().substr(0, banking::kBankNameLength));
  Chosen.SetBlz(payee.GetBlz());
  Chosen.SetKonto(payee.GetKonto());
  Chosen.SetInhaber(payee.GetName().substr(0, kHolderLength));
  EndDialog(wnd::IDOK);
}

CBankDatenEditDlg::CBankDatenEditDlg(QWidget* parent) : CNewDialog(IDD_BANK_DATEN_EDIT, parent) {}

bool CBankDatenEditDlg::OnInitDialog() {
  CNewDialog::OnInitDialog();
  // The lookup gets the code and name the editor starts with, so that Leave can tell a name that
  // came with the old code from one typed since.
  lookup_.Open(BankCode, BankName);
  return true;
}

void CBankDatenEditDlg::DoDataExchange(wnd::DataExchange& dx) {
  wnd::DDX_Text(dx, IDC_BANK_DATEN_EDIT_HOLDER, Holder);
  wnd::DDX_LimitText(dx, IDC_BANK_DATEN_EDIT_HOLDER, 27);
  wnd::DDX_Text(dx, IDC_BANK_DATEN_EDIT_BANK_CODE, BankCode);
  wnd::DDX_LimitText(dx, IDC_BANK_DATEN_EDIT_BANK_CODE, 8);
  wnd::DDX_Text(dx, IDC_BANK_NAME, BankName);
  wnd::DDX_LimitText(dx, IDC_BANK_NAME, banking::kBankNameLength);
  wnd::DDX_Text(dx, IDC_BANK_DATEN_EDIT_ACCOUNT, Account);
  wnd::DDX_LimitText(dx, IDC_BANK_DATEN_EDIT_ACCOUNT, 10);
}

bool CBankDatenEditDlg::OnCommand(uint32_t id, int code) {
  if (id == uint32_t(IDC_BANK_DATEN_EDIT_BANK_CODE) && code == wnd::EN_KILLFOCUS) {
    OnKillFocusBankCode();
    return true;
  }
  return CNewDialog::OnCommand(id, code);
}

// The edits are fetched first so that Leave sees the typed code, and written back only if it
// changed the name. A filled name moves the focus on to the account; a cleared one leaves it where
// the user put it.
void CBankDatenEditDlg::OnKillFocusBankCode() {
  if (!UpdateData(true)) return;
  const banking::BankNameLookup::Change change = lookup_.Leave(BankCode, &BankName);
  if (change == banking::BankNameLookup::Change::kNone) return;
  UpdateData(false);
  if (change == banking::BankNameLookup::Change::kFilled) GotoDlgCtrl(GetDlgItem(IDC_BANK_DATEN_EDIT_ACCOUNT));
}

void CBankDatenEditDlg::OnOK() {
  if (!UpdateData(true)) return;
  // Return closes the dialog without the bank-code field hearing that it was left.
  if (lookup_.Leave(BankCode, &BankName) != banking::BankNameLookup::Change::kNone) UpdateData(false);
  int refusal = 0;
  int focus = 0;
  // The edit takes at most 8 characters, so this refuses shorter codes such as "1234567". The
  // first failing check decides the message and the focus.
  if (BankCode.size() != 8) {
    refusal = IDS_BLZ_FALSCH_BITTE_GEBEN;
    focus = IDC_BANK_DATEN_EDIT_BANK_CODE;
  } else if (Account.empty()) {
    refusal = IDS_KONTONUMMER_FEHLT_BITTE_GEBEN;
    focus = IDC_BANK_DATEN_EDIT_ACCOUNT;
  } else if (Holder.empty()) {
    refusal = IDS_KONTOINHABER_FEHLT_BITTE_GEBEN;
    focus = IDC_BANK_DATEN_EDIT_HOLDER;
  }
  if (refusal != 0) {
    ShowMessage(refusal, wnd::MB_OK);
    GotoDlgCtrl(GetDlgItem(focus));
    return;
  }
  EndDialog(wnd::IDOK);
}

bool EditDialog(banking::CBankDaten& payee, QWidget* parent) {
  CBankDatenEditDlg dlg(parent);
  dlg.Holder = payee.GetName();
  dlg.BankCode = payee.GetBlz();
  dlg.BankName = payee.GetBank();
  dlg.Account = payee.GetKonto();
  if (dlg.DoModal() != wnd::IDOK) return false;
  payee.SetName(dlg.Holder);
  payee.SetBlz(dlg.BankCode);
  payee.SetBank(dlg.BankName);
  payee.SetKonto(dlg.Account);
  return true;
}

void ShowPayeeBook(QWidget* parent) {
  CBankDatenDlg dlg(parent);
  // Must be set before DoModal, because OnInitDialog reads it to arrange the buttons.
  dlg.Maintenance = true;
  dlg.DoModal();
}

}  // namespace payments
