/*
 * Runs the dialogs in which a single payment is edited, looked at or confirmed with a TAN. The
 * free functions at the end are the way in: they copy a payment into a dialog or point the dialog
 * at it, run it, and turn its outcome into a small number for the caller. The edit dialog works on
 * its own copy in Fields, so a cancelled edit leaves the payment as it was. The details dialog
 * serves two purposes, switched by ReadOnly: a report on an executed payment, or the request for a
 * TAN. Its flags and its Payment pointer must be set before DoModal.
 */
#include "payments/payment_dialogs.h"

#include "banking/bank_blz.h"
#include "banking/bank_konto.h"
#include "banking/sammel_zahlung.h"
#include "boxes/message_box.h"
#include "controls/new_list_ctrl2.h"
#include "payments/collective_dialogs.h"
#include "payments/payee_dialogs.h"
#include "payments/view_support.h"
#include "platform/printf_format.h"
#include "platform/win_constants.h"
#include "settings/account_combo.h"
#include "store/amount.h"
#include "store/text_helpers.h"
#include "text/lang_string.h"
#include "ui/dialog_ddx.h"
#include "ui/markup_escape.h"

namespace payments {

namespace {

// Used both as the limit of the edit and to cut a name found by bank code, so that a looked-up
// name always fits the field.
constexpr int kBankNameLength = 27;
constexpr int kInvalidCharacters = 271;
constexpr int kTanWrong = 163;
constexpr int kOrderMissing = 262;
constexpr int kTransferJob = 3;

// Accepts null, so callers can pass the result of GetDlgItem without a check of their own.
void ShowControl(QWidget* w, bool show) {
  if (w) w->setVisible(show);
}

}  // namespace

// Only a starting value; EditDialog replaces it with the payment's own kind before the dialog is
// shown.
CUeberweisungEditDlg::CUeberweisungEditDlg(QWidget* parent) : CNewDialog(kTemplate, parent) { Fields.kind = 1; }

bool CUeberweisungEditDlg::OnInitDialog() {
  const bool debit = Fields.kind == 1;
  BackColor = debit ? wnd::RGB(255, 215, 215) : wnd::RGB(254, 219, 137);
  CNewDialog::OnInitDialog();
  // Remembers the code the dialog opened with, so that merely leaving the field does not replace a
  // bank name that is already there.
  last_bank_code_ = Fields.bank_code;
  QWidget* combo = GetDlgItem(kOwnAccountCombo);
  // Asks for the accounts of job 3 for a transfer and of job 4 for a direct debit.
  settings::FillAccountCombo(combo, true, kTransferJob + (debit ? 1 : 0));
  SelectAccount(combo, Fields.own_account);
  // A template has a name but neither an own account nor a way to execute it. Inside a collective
  // order the account stays visible but locked, and the single payment cannot be executed from
  // here.
  if (Fields.is_template) {
    ShowControl(GetDlgItem(kNameEdit), true);
    ShowControl(combo, false);
    ShowControl(GetDlgItem(kExecuteButton), false);
  } else if (Fields.in_collective) {
    if (combo) combo->setEnabled(false);
    ShowControl(GetDlgItem(kExecuteButton), false);
  }
  if (QWidget* heading = GetDlgItem(kHeading))
    wnd::SetWindowText(heading, LangText(Fields.is_template ? 185 : debit ? 2133 : 2132));
  if (QWidget* label = GetDlgItem(kAccountLabel))
    wnd::SetWindowText(label, LangText(Fields.is_template ? 196 : debit ? 2141 : 2140));
  if (QWidget* label = GetDlgItem(kHolderLabel)) wnd::SetWindowText(label, LangText(debit ? 161 : 160));
  UpdateData(false);
  return true;
}

// Runs in both directions: from Fields, Name and BankName to the controls with UpdateData(false),
// and back with UpdateData(true). The limits are counted in characters.
void CUeberweisungEditDlg::DoDataExchange(wnd::DataExchange& dx) {
  wnd::DDX_Text(dx, kNameEdit, Name);
  wnd::DDX_LimitText(dx, kNameEdit, 39);
  wnd::DDX_Text(dx, kHolderEdit, Fields.holder);
  wnd::DDX_LimitText(dx, kHolderEdit, 27);
  wnd::DDX_Text(dx, kAccountEdit, Fields.account);
  wnd::DDX_LimitText(dx, kAccountEdit, 10);
  wnd::DDX_Text(dx, kBankCodeEdit, Fields.bank_code);
  wnd::DDX_LimitText(dx, kBankCodeEdit, 8);
  wnd::DDX_Text(dx, kBankNameEdit, BankName);
  wnd::DDX_LimitText(dx, kBankNameEdit, kBankNameLength);
  ui::DDX_Amount(dx, kAmountEdit, Fields.amount, "EUR");
  wnd::DDX_Text(dx, kPurpose1Edit, Fields.purpose1);
  wnd::DDX_LimitText(dx, kPurpose1Edit, 27);
  wnd::DDX_Text(dx, kPurpose2Edit, Fields.purpose2);
  wnd::DDX_LimitText(dx, kPurpose2Edit, 27);
  // The account is read from the combo box only when saving, and only if no field before it was
  // refused. The other direction is missing on purpose of order: OnInitDialog selects the account
  // once the combo box is filled.
  if (dx.save() && !dx.failed()) Fields.own_account = SelectedAccount(GetDlgItem(kOwnAccountCombo));
}

// The first check runs on a copy, so the user's line is untouched until he agrees. Yes corrects
// the line in place; as it is one of the purpose lines in Fields, UpdateData(false) then shows the
// result. No and Cancel both put the focus into the line and refuse.
bool CUeberweisungEditDlg::CheckCharacters(std::string& line, int control) {
  std::string probe = line;
  if (store::CheckHbciText(probe, false)) return true;
  if (ShowMessage(kInvalidCharacters, wnd::MB_YESNOCANCEL | wnd::MB_ICONQUESTION) == wnd::IDYES) {
    store::CheckHbciText(line, true);
    UpdateData(false);
    return true;
  }
  GotoDlgCtrl(GetDlgItem(control));
  return false;
}

// The controls must be read first, because the checks look at Fields and not at the windows. The
// second purpose line is asked about only when the first one was accepted, so the user meets one
// question at a time.
bool CUeberweisungEditDlg::Validate() {
  if (!UpdateData(true)) return false;
  const Refusal refusal = FirstRefusal(Fields);
  if (refusal.text != 0) {
    ShowMessage(refusal.text, wnd::MB_OK);
    GotoDlgCtrl(GetDlgItem(refusal.focus));
    return false;
  }
  return CheckCharacters(Fields.purpose1, kPurpose1Edit) && CheckCharacters(Fields.purpose2, kPurpose2Edit);
}

void CUeberweisungEditDlg::OnOK() {
  if (Validate()) EndDialog(wnd::IDOK);
}

bool CUeberweisungEditDlg::OnCommand(uint32_t id, int code) {
  if (code == wnd::EN_KILLFOCUS) {
    if (id == uint32_t(kAmountEdit)) OnKillFocusAmount();
    if (id == uint32_t(kBankCodeEdit)) OnKillFocusBankCode();
    // True for the two fields handled here; the loss of focus by another control is reported as
    // not handled and does not reach the base class.
    return id == uint32_t(kAmountEdit) || id == uint32_t(kBankCodeEdit);
  }
  if (code == wnd::BN_CLICKED && id == uint32_t(kExecuteButton)) {
    if (Validate()) {
      // Set only after the checks passed, so a refused form does not leave the flag behind.
      // EditDialog reads it to tell "save and execute" from "save".
      ExecuteNow = true;
      EndDialog(wnd::IDOK);
    }
    return true;
  }
  if (code == wnd::BN_CLICKED && id == uint32_t(kPayeeButton)) {
    OnPickPayee();
    return true;
  }
  return CNewDialog::OnCommand(id, code);
}

void CUeberweisungEditDlg::OnKillFocusAmount() {
  // Shown again in its formatted form; a refused amount stays as typed.
  if (UpdateData(true)) UpdateData(false);
}

void CUeberweisungEditDlg::OnKillFocusBankCode() {
  if (!UpdateData(true)) return;
  // Looks up a complete code if it changed or if the bank name is empty. With 12030000 already
  // looked up, leaving the field again does nothing; after the user clears the name, the same code
  // is looked up once more.
  if (Fields.bank_code.size() < 8 || (Fields.bank_code == last_bank_code_ && !BankName.empty())) return;
  banking::CBankBlz entry;
  if (!banking::FindBankBlz(Fields.bank_code, &entry)) return;
  BankName = entry.GetName().substr(0, kBankNameLength);
  // Remembered only after a hit, so an unknown code is tried again the next time the field is
  // left.
  last_bank_code_ = Fields.bank_code;
  UpdateData(false);
  GotoDlgCtrl(GetDlgItem(kAmountEdit));
}

void CUeberweisungEditDlg::OnPickPayee() {
  // Takes in what was typed so far. Otherwise the UpdateData(false) below would overwrite a new
  // amount or purpose with the old values.
  if (!UpdateData(true)) return;
  CBankDatenDlg book(widget());
  if (book.DoModal() != wnd::IDOK) return;
  BankName = book.Chosen.GetBank();
  Fields.bank_code = book.Chosen.GetBlz();
  Fields.account = book.Chosen.GetKonto();
  Fields.holder = book.Chosen.GetInhaber();
  UpdateData(false);
  GotoDlgCtrl(GetDlgItem(kAmountEdit));
}

CUeberweisungDetailsDlg::CUeberweisungDetailsDlg(QWidget* parent) : CNewDialog(kTemplate, parent) {}

void CUeberweisungDetailsDlg::DoDataExchange(wnd::DataExchange& dx) {
  wnd::DDX_Text(dx, kTanEdit, Tan);
  wnd::DDX_LimitText(dx, kTanEdit, 6);
}

// Without a payment the dialog stays as the template made it. In the read-only form the TAN
// controls and the change button go, the print button appears, and OK becomes the repeat button,
// visible only if OfferRepeat is set.
bool CUeberweisungDetailsDlg::OnInitDialog() {
  CNewDialog::OnInitDialog();
  if (!Payment) return true;
  banking::CZahlung& p = *Payment;
  if (ReadOnly) {
    if (QWidget* heading = GetDlgItem(1078)) wnd::SetWindowText(heading, LangText(164));
    if (QWidget* cancel = GetDlgItem(wnd::IDCANCEL)) wnd::SetWindowText(cancel, LangText(165));
    if (QWidget* ok = GetDlgItem(wnd::IDOK)) {
      wnd::SetWindowText(ok, LangText(166));
      ok->setVisible(OfferRepeat);
    }
    for (int id : {kTanLabel, kTanEdit, kChange}) ShowControl(GetDlgItem(id), false);
    ShowControl(GetDlgItem(kPrint), true);
    const std::string kind = LangText(p.GetTyp() == 1 ? 172 : 171);
    const std::string date = p.GetDate().Format();
    std::string text;
    // A collective total above zero marks a payment that was executed as part of a collective
    // order; only then is there an order to name and to show.
    if (p.IsExecuted() && p.GetCollectiveTotal() > 0) {
      ShowControl(GetDlgItem(kShowOrder), true);
      // The escape \xFC is the letter ü in Windows-1252. It ends there because the h after it is
      // no hex digit.
      text = platform::FormatPrintf("Die %s wurde im Sammelauftrag %d am %s mit der TAN %s erfolgreich ausgef\xFChrt.",
                                    kind, p.GetCollectiveNo(), date, MarkupOutsideText(p.GetTan()));
    } else {
      text = platform::FormatPrintf("Die %s wurde am %s mit der TAN %s erfolgreich ausgef\xFChrt.", kind, date,
                                    MarkupOutsideText(p.GetTan()));
    }
    if (QWidget* view = GetDlgItem(kText)) wnd::SetWindowText(view, text);
  }
  FillDetails();
  return true;
}

// Fills a list of two columns, description and value. The list reads tags such as <group> and <b>,
// so names, purpose lines and the TAN go through MarkupOutsideText to be shown as text.
void CUeberweisungDetailsDlg::FillDetails() {
  controls::CNewListCtrl2* list = GetListCtrl(kList);
  if (!list || !Payment) return;
  banking::CZahlung& p = *Payment;
  const bool debit = p.GetTyp() == 1;
  list->SetColumns(kDetailsColumns);
  auto add = [list](const std::string& description, const std::string& value) {
    const int row = list->InsertRow(description, -1);
    list->SetCellText(row, 1, value);
  };
  const auto& ref = p.GetAccountRef();
  add("<group>" + LangText(debit ? 168 : 167), "");
  add(LangText(debit ? 170 : 169), MarkupOutsideText(ref.GetInhaber()));
  add("Kto:", ref.GetKonto());
  add("Blz:", ref.GetBlz());
  add("Verwendung:", MarkupOutsideText(p.GetPurpose1()));
  // The empty description makes the second purpose line read as a continuation of the first.
  if (!p.GetPurpose2().empty()) add("", MarkupOutsideText(p.GetPurpose2()));
  add("Betrag:", (debit ? "<b><green>" : "<b><red>") + store::FormatAmount(p.GetAmount()));
  if (ReadOnly) {
    add("Ausgef\xFChrt am:", p.GetDate().Format());
    if (p.IsExecuted() && p.GetCollectiveTotal() > 0)
      add("", platform::FormatPrintf("Sammelauftrag Nr.%d (%s)", p.GetCollectiveNo(),
                                     store::FormatAmount(p.GetCollectiveTotal())));
    add("TAN:", MarkupOutsideText(p.GetTan()));
  }
  add("", "");
  add("<group>Eigenes Konto", "");
  banking::CBankKonto own;
  // If the own account is not found, its group heading stays without rows.
  if (p.GetExtern() > 0 && own.FindByNummer(p.GetExtern())) {
    add("Name:", MarkupOutsideText(own.GetName()));
    add("Kto:", own.GetAccountNumber());
    add("Blz:", own.GetBankCode());
    add("Bank:", MarkupOutsideText(own.GetBankName()));
  }
  list->AutoSizeColumns(-1);
}

// The edit takes at most 6 characters, so this refuses a TAN that is too short, for example one of
// 5. The read-only form has no TAN to check.
void CUeberweisungDetailsDlg::OnOK() {
  if (!UpdateData(true)) return;
  if (ReadOnly || Tan.size() == 6) {
    EndDialog(wnd::IDOK);
    return;
  }
  ShowMessage(kTanWrong, wnd::MB_OK);
  GotoDlgCtrl(GetDlgItem(kTanEdit));
}

bool CUeberweisungDetailsDlg::OnCommand(uint32_t id, int code) {
  if (code == wnd::BN_CLICKED) {
    if (id == uint32_t(kChange)) {
      // Closes like Cancel; the flag is what lets ConfirmDialog return 2 (change) instead of 0
      // (cancelled).
      ChangeRequested = true;
      EndDialog(wnd::IDCANCEL);
      return true;
    }
    if (id == uint32_t(kShowOrder)) {
      OnShowOrder();
      return true;
    }
    if (id == uint32_t(kPrint)) {
      OnPrint();
      return true;
    }
  }
  return CNewDialog::OnCommand(id, code);
}

void CUeberweisungDetailsDlg::OnShowOrder() {
  banking::CSammelZahlung order;
  if (!Payment || !order.FindByNummer(Payment->GetCollectiveNummer())) {
    ShowMessage(kOrderMissing, wnd::MB_OK);
    return;
  }
  order.LoadItems();
  ShowDetails(order, nullptr);
}

void CUeberweisungDetailsDlg::OnPrint() {
  controls::CNewListCtrl2* list = GetListCtrl(kList);
  if (!list) return;
  std::string title = wnd::GetWindowText(GetDlgItem(1078));
  // The heading's text may carry display tags that should not appear in the printed title:
  // "<big><b>Text</b></big>" becomes "Text". The inner loop removes repeated tags too.
  for (const char* tag : {"<big>", "<b>", "</big>", "</b>"}) {
    for (size_t at; (at = title.find(tag)) != std::string::npos;) title.erase(at, std::string(tag).size());
  }
  controls::CListPrintInfo info;
  info.title = title;
  info.font_size = 10;
  list->PrintList(info);
}

// Returns 0 when cancelled, 1 for saving, 2 for saving and executing, and 3 when the user wants to
// repeat an executed payment. An executed payment opens read-only and is not changed. The values
// go back into the payment only after OK; storing the record is left to the caller.
int EditDialog(banking::CZahlung& payment, QWidget* parent, bool in_collective) {
  if (payment.IsUsed() && payment.IsExecuted()) {
    CUeberweisungDetailsDlg details(parent);
    details.ReadOnly = true;
    details.OfferRepeat = true;
    details.Payment = &payment;
    return details.DoModal() == wnd::IDOK ? 3 : 0;
  }
  CUeberweisungEditDlg dlg(parent);
  const auto& ref = payment.GetAccountRef();
  dlg.Fields.kind = payment.GetTyp();
  dlg.Fields.is_template = payment.IsTemplate();
  dlg.Fields.own_account = payment.GetExtern();
  dlg.Fields.holder = ref.GetInhaber();
  dlg.Fields.account = ref.GetKonto();
  dlg.Fields.bank_code = ref.GetBlz();
  dlg.BankName = ref.GetBank();
  dlg.Fields.amount = payment.GetAmount();
  dlg.Fields.purpose1 = payment.GetPurpose1();
  dlg.Fields.purpose2 = payment.GetPurpose2();
  dlg.Name = payment.GetName();
  dlg.Fields.in_collective = in_collective;
  dlg.ExecuteNow = false;
  if (dlg.DoModal() != wnd::IDOK) return 0;
  auto& out = payment.GetAccountRef();
  out.SetBlz(dlg.Fields.bank_code);
  out.SetKonto(dlg.Fields.account);
  out.SetInhaber(dlg.Fields.holder);
  out.SetBank(dlg.BankName);
  payment.SetAmount(dlg.Fields.amount);
  payment.SetExtern(dlg.Fields.own_account);
  payment.SetPurpose1(dlg.Fields.purpose1);
  payment.SetPurpose2(dlg.Fields.purpose2);
  payment.SetTemplate(dlg.Fields.is_template);
  payment.SetName(dlg.Name);
  return dlg.ExecuteNow ? 2 : 1;
}

// Shows the report without the repeat button, so there is no result to pass on.
void ShowDetails(banking::CZahlung& payment, QWidget* parent) {
  CUeberweisungDetailsDlg details(parent);
  details.ReadOnly = true;
  details.OfferRepeat = false;
  details.Payment = &payment;
  details.DoModal();
}

// Returns 1 with the TAN put into the payment, 2 if the user wants to change the payment first,
// and 0 if he cancelled. OnOK lets only a TAN of 6 characters through, so the payment never
// receives a shorter one here.
int ConfirmDialog(banking::CZahlung& payment, QWidget* parent) {
  CUeberweisungDetailsDlg details(parent);
  details.Payment = &payment;
  if (details.DoModal() == wnd::IDOK) {
    payment.SetTan(details.Tan);
    return 1;
  }
  return details.ChangeRequested ? 2 : 0;
}

}  // namespace payments
