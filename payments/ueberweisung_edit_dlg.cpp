/*
 * Runs the modal dialogs for one transfer or direct debit: one edits the order, the other shows an
 * executed payment or takes the TAN that confirms it. The free functions at the end are the way
 * in; they set the dialog's public members before DoModal, because OnInitDialog already reads
 * them. The edit dialog works on copies in Fields, and the payment changes only after it closes
 * with IDOK. The details dialog reads the caller's payment through a pointer, so that object must
 * live until DoModal returns.
 */
#include "payments/ueberweisung_edit_dlg.h"

#include "banking/bank_konto.h"
#include "banking/sammel_zahlung.h"
#include "boxes/message_box.h"
#include "lists/new_list_ctrl2.h"
#include "payments/bank_daten_dlg.h"
#include "payments/sammel_edit_dlg.h"
#include "payments/view_support.h"
#include "platform/printf_format.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/strings.h"
#include "settings/account_combo.h"
#include "store/amount.h"
#include "store/text_helpers.h"
#include "text/lang_string.h"
#include "ui/dialog_ddx.h"
#include "ui/markup_escape.h"
#include "wnd/win.h"

namespace payments {

namespace {

// A control that was not found is skipped, so callers can pass the result of GetDlgItem without
// testing it.
void ShowControl(QWidget* w, bool show) {
  if (w) w->setVisible(show);
}

}  // namespace

// The kind set here is only a starting value; EditDialog replaces it with the payment's own kind
// before the dialog opens.
CUeberweisungEditDlg::CUeberweisungEditDlg(QWidget* parent) : CNewDialog(IDD_UEBERWEISUNG_EDIT, parent) { Fields.kind = banking::PaymentKind::kDirectDebit; }

bool CUeberweisungEditDlg::OnInitDialog() {
  const bool debit = Fields.kind == banking::PaymentKind::kDirectDebit;
  BackColor = debit ? wnd::RGB(255, 215, 215) : wnd::RGB(254, 219, 137);
  CNewDialog::OnInitDialog();
  // The lookup gets the starting code and name here, before a focus change or Validate can call
  // Leave on it.
  lookup_.Open(Fields.bank_code, BankName);
  QWidget* combo = GetDlgItem(IDC_UEBERWEISEN_VON_KONTO_COMBOBOX);
  // The combo must be filled before SelectAccount can find the entry, and the job type passed in
  // depends on the payment's kind.
  settings::FillAccountCombo(combo, true, debit ? banking::kJobDirectDebit : banking::kJobTransfer);
  SelectAccount(combo, Fields.own_account);
  // For a template the name field is shown and the account combo hidden. The hidden combo keeps
  // its selection, which DoDataExchange still reads on save.
  if (Fields.is_template) {
    ShowControl(GetDlgItem(IDC_NAME_EDIT), true);
    ShowControl(combo, false);
    ShowControl(GetDlgItem(IDC_EXECUTE_BUTTON), false);
  } else if (Fields.in_collective) {
    // Within a collective order the account stays visible but cannot be changed here.
    if (combo) combo->setEnabled(false);
    ShowControl(GetDlgItem(IDC_EXECUTE_BUTTON), false);
  }
  // The template's caption names a transfer; a direct debit, template or not, says so.
  SetWindowText(text::LangText(debit ? IDS_LASTSCHRIFT : IDS_UEBERWEISUNG));
  // The template case is tested first, so a direct-debit template gets the template heading while
  // its window caption still says direct debit.
  if (QWidget* heading = GetDlgItem(IDC_UEBERWEISUNG_EDIT_HEADING))
    wnd::SetWindowText(heading, text::LangText(Fields.is_template ? IDS_VORLAGE : debit ? IDS_HEADING_LASTSCHRIFT : IDS_HEADING_UEBERWEISUNG));
  if (QWidget* label = GetDlgItem(IDC_ACCOUNT_LABEL))
    wnd::SetWindowText(label, text::LangText(Fields.is_template ? IDS_NAME_DER_VORLAGE : debit ? IDS_EINZIEHEN_AUF_KONTO : IDS_UEBERWEISEN_VON_KONTO));
  if (QWidget* label = GetDlgItem(IDC_HOLDER_LABEL)) wnd::SetWindowText(label, text::LangText(debit ? IDS_NAME_DES_ZAHLUNGSPFLICHTIGEN : IDS_NAME_DES_EMPFAENGERS));
  // This fills the edit fields from the members. The combo is not part of that direction, which is
  // why it was selected separately above.
  UpdateData(false);
  // The message is shown on opening, but the dialog stays usable; Validate repeats the test and
  // then refuses to close.
  if (NeedsAccountButHasNone()) TellNoAccountEnabled(Fields.kind, false);
  return true;
}

// Templates and items of a collective order are exempt, as neither lets the user pick an account
// here.
bool CUeberweisungEditDlg::NeedsAccountButHasNone() {
  return !Fields.is_template && !Fields.in_collective && OffersNoAccount(GetDlgItem(IDC_UEBERWEISEN_VON_KONTO_COMBOBOX));
}

// Serves both directions: UpdateData(true) reads the controls into the members, UpdateData(false)
// writes them back.
void CUeberweisungEditDlg::DoDataExchange(wnd::DataExchange& dx) {
  wnd::DDX_Text(dx, IDC_NAME_EDIT, Name);
  wnd::DDX_LimitText(dx, IDC_NAME_EDIT, 39);
  wnd::DDX_Text(dx, IDC_NAME_DES_EMPFAENGERS_EDIT, Fields.holder);
  wnd::DDX_LimitText(dx, IDC_NAME_DES_EMPFAENGERS_EDIT, 27);
  wnd::DDX_Text(dx, IDC_KONTONUMMER_EDIT, Fields.account);
  wnd::DDX_LimitText(dx, IDC_KONTONUMMER_EDIT, 10);
  wnd::DDX_Text(dx, IDC_BANKLEITZAHL_EDIT, Fields.bank_code);
  wnd::DDX_LimitText(dx, IDC_BANKLEITZAHL_EDIT, 8);
  wnd::DDX_Text(dx, IDC_BANK_NAME_EDIT, BankName);
  wnd::DDX_LimitText(dx, IDC_BANK_NAME_EDIT, banking::kBankNameLength);
  ui::DDX_Amount(dx, IDC_BETRAG_EDIT, Fields.amount, "EUR");
  wnd::DDX_Text(dx, IDC_VERWENDUNGSZWECK_EDIT, Fields.purpose1);
  wnd::DDX_LimitText(dx, IDC_VERWENDUNGSZWECK_EDIT, 27);
  wnd::DDX_Text(dx, IDC_UEBERWEISUNG_EDIT_EDIT, Fields.purpose2);
  wnd::DDX_LimitText(dx, IDC_UEBERWEISUNG_EDIT_EDIT, 27);
  // Kept last because failed() reports on the exchanges before it: after a failure the old account
  // number stays. On loading, the combo is left alone.
  if (dx.save() && !dx.failed()) Fields.own_account = SelectedAccount(GetDlgItem(IDC_UEBERWEISEN_VON_KONTO_COMBOBOX));
}

// Tests a copy first, so the line stays untouched until the user agrees. Yes runs the check again
// on the line itself and redraws the fields, so line must be a member that DoDataExchange shows.
// No and Cancel act alike: the focus goes to the control and false keeps the dialog open.
bool CUeberweisungEditDlg::CheckCharacters(std::string& line, int control) {
  std::string probe = line;
  if (store::CheckHbciText(probe, false)) return true;
  if (ShowMessage(IDS_UNGUELTIGE_ZEICHEN_DAS_FELD, wnd::MB_YESNOCANCEL | wnd::MB_ICONQUESTION) == wnd::IDYES) {
    store::CheckHbciText(line, true);
    UpdateData(false);
    return true;
  }
  GotoDlgCtrl(GetDlgItem(control));
  return false;
}

// Shared by OK and the execute button. The order matters: the fields are read first, the bank code
// is settled next, and only then are the rules applied to Fields. The question about characters
// comes last, so it is asked only for an order that is otherwise accepted.
bool CUeberweisungEditDlg::Validate() {
  if (!UpdateData(true)) return false;
  // Return closes the dialog without the bank-code field hearing that it was left.
  if (lookup_.Leave(Fields.bank_code, &BankName) != banking::BankNameLookup::Change::kNone) UpdateData(false);
  if (NeedsAccountButHasNone()) {
    // Asking to choose from an empty list would not help: say why there is none.
    TellNoAccountEnabled(Fields.kind, false);
    return false;
  }
  // A text of 0 means nothing was refused; otherwise the result carries both the message and the
  // control to return to.
  const Refusal refusal = FirstRefusal(Fields);
  if (refusal.text != 0) {
    ShowMessage(refusal.text, wnd::MB_OK);
    GotoDlgCtrl(GetDlgItem(refusal.focus));
    return false;
  }
  // The second purpose line is not examined if the first was rejected, so the user answers for one
  // field at a time.
  return CheckCharacters(Fields.purpose1, IDC_VERWENDUNGSZWECK_EDIT) && CheckCharacters(Fields.purpose2, IDC_UEBERWEISUNG_EDIT_EDIT);
}

void CUeberweisungEditDlg::OnOK() {
  if (Validate()) EndDialog(wnd::IDOK);
}

bool CUeberweisungEditDlg::OnCommand(uint32_t id, int code) {
  if (code == wnd::EN_KILLFOCUS) {
    if (id == uint32_t(IDC_BETRAG_EDIT)) OnKillFocusAmount();
    if (id == uint32_t(IDC_BANKLEITZAHL_EDIT)) OnKillFocusBankCode();
    // Focus loss in any other control returns false here and does not reach the base class.
    return id == uint32_t(IDC_BETRAG_EDIT) || id == uint32_t(IDC_BANKLEITZAHL_EDIT);
  }
  if (code == wnd::BN_CLICKED && id == uint32_t(IDC_EXECUTE_BUTTON)) {
    if (Validate()) {
      // Both buttons end with IDOK; this flag alone lets EditDialog return kExecuteNow instead of
      // kSaved.
      ExecuteNow = true;
      EndDialog(wnd::IDOK);
    }
    return true;
  }
  if (code == wnd::BN_CLICKED && id == uint32_t(IDC_PAYEE_BUTTON)) {
    OnPickPayee();
    return true;
  }
  return CNewDialog::OnCommand(id, code);
}

void CUeberweisungEditDlg::OnKillFocusAmount() {
  // Shown again in its formatted form; a refused amount stays as typed.
  if (UpdateData(true)) UpdateData(false);
}

// The typed code has to be read before Leave can judge it. Leave may also change BankName through
// the pointer, hence the redraw. Only kFilled moves the focus on to the amount; after another
// change it stays where the user put it.
void CUeberweisungEditDlg::OnKillFocusBankCode() {
  if (!UpdateData(true)) return;
  const banking::BankNameLookup::Change change = lookup_.Leave(Fields.bank_code, &BankName);
  if (change == banking::BankNameLookup::Change::kNone) return;
  UpdateData(false);
  if (change == banking::BankNameLookup::Change::kFilled) GotoDlgCtrl(GetDlgItem(IDC_BETRAG_EDIT));
}

void CUeberweisungEditDlg::OnPickPayee() {
  // Reads what was typed so far, since the redraw at the end would otherwise overwrite an amount
  // or purpose not yet in the members.
  if (!UpdateData(true)) return;
  CBankDatenDlg book(widget());
  if (book.DoModal() != wnd::IDOK) return;
  BankName = book.Chosen.GetBank();
  Fields.bank_code = book.Chosen.GetBlz();
  Fields.account = book.Chosen.GetKonto();
  Fields.holder = book.Chosen.GetInhaber();
  // Tells the lookup about a code and name that came from the address book and not from typing.
  lookup_.Adopt(Fields.bank_code, BankName);
  UpdateData(false);
  GotoDlgCtrl(GetDlgItem(IDC_BETRAG_EDIT));
}

CUeberweisungDetailsDlg::CUeberweisungDetailsDlg(QWidget* parent) : CNewDialog(IDD_UEBERWEISUNG_DETAILS, parent) {}

void CUeberweisungDetailsDlg::DoDataExchange(wnd::DataExchange& dx) {
  wnd::DDX_Text(dx, IDC_UEBERWEISUNG_DETAILS_TAN_EDIT, Tan);
  wnd::DDX_LimitText(dx, IDC_UEBERWEISUNG_DETAILS_TAN_EDIT, 6);
}

// One dialog template serves two uses. With ReadOnly set, the TAN controls disappear, Cancel
// becomes a close button and OK, if offered, means execute again; without it, only the list is
// filled.
bool CUeberweisungDetailsDlg::OnInitDialog() {
  CNewDialog::OnInitDialog();
  if (!Payment) return true;
  banking::CZahlung& p = *Payment;
  if (ReadOnly) {
    if (QWidget* heading = GetDlgItem(IDC_UEBERWEISUNG_DETAILS_HEADING)) wnd::SetWindowText(heading, text::LangText(IDS_AUFTRAGDETAILS));
    if (QWidget* cancel = GetDlgItem(wnd::IDCANCEL)) wnd::SetWindowText(cancel, text::LangText(IDS_CLOSE_TEXT));
    if (QWidget* ok = GetDlgItem(wnd::IDOK)) {
      wnd::SetWindowText(ok, text::LangText(IDS_NOCHMAL_AUSFUEHREN));
      ok->setVisible(OfferRepeat);
    }
    for (int id : {IDC_UEBERWEISUNG_DETAILS_TAN_LABEL, IDC_UEBERWEISUNG_DETAILS_TAN_EDIT, IDC_UEBERWEISUNG_DETAILS_CHANGE}) ShowControl(GetDlgItem(id), false);
    ShowControl(GetDlgItem(IDC_PRINT), true);
    const std::string kind = text::LangText(p.GetKind() == banking::PaymentKind::kDirectDebit ? IDS_LASTSCHRIFT : IDS_UEBERWEISUNG);
    const std::string date = p.GetDate().Format();
    std::string text;
    // A positive collective total marks the payment as part of a collective order; only then is
    // the button that opens that order shown.
    if (p.IsExecuted() && p.GetCollectiveTotal() > 0) {
      ShowControl(GetDlgItem(IDC_SHOW_ORDER), true);
      // The escape \xFC ends before the h because h is no hex digit; a following digit or a letter
      // from a to f would be read as part of it.
      text = platform::FormatPrintf("Die %s wurde im Sammelauftrag %d am %s mit der TAN %s erfolgreich ausgef\xFChrt.",
                                    kind, p.GetCollectiveNo(), date, ui::MarkupOutsideText(p.GetTan()));
    } else {
      text = platform::FormatPrintf("Die %s wurde am %s mit der TAN %s erfolgreich ausgef\xFChrt.", kind, date,
                                    ui::MarkupOutsideText(p.GetTan()));
    }
    if (QWidget* view = GetDlgItem(IDC_VIEW)) wnd::SetWindowText(view, text);
  }
  FillDetails();
  return true;
}

// Cells carry markup such as <group> or <b><red>, so names, purposes and the TAN pass through
// MarkupOutsideText to keep their own characters from being read as tags.
void CUeberweisungDetailsDlg::FillDetails() {
  lists::CNewListCtrl2* list = GetListCtrl(IDC_LIST);
  if (!list || !Payment) return;
  banking::CZahlung& p = *Payment;
  const bool debit = p.GetKind() == banking::PaymentKind::kDirectDebit;
  list->SetColumns(kDetailsColumns);
  auto add = [list](const std::string& description, const std::string& value) {
    const int row = list->InsertRow(description, -1);
    list->SetCellText(row, 1, value);
  };
  const auto& ref = p.GetAccountRef();
  add("<group>" + text::LangText(debit ? IDS_LASTSCHRIFTDATEN : IDS_UEBERWEISUNGSDATEN), "");
  add(text::LangText(debit ? IDS_ZAHLUNGSPFL : IDS_EMPFAENGER), ui::MarkupOutsideText(ref.GetInhaber()));
  add("Kto:", ref.GetKonto());
  add("Blz:", ref.GetBlz());
  add("Verwendung:", ui::MarkupOutsideText(p.GetPurpose1()));
  // An empty second purpose line gets no row; otherwise it follows the first with a blank
  // description.
  if (!p.GetPurpose2().empty()) add("", ui::MarkupOutsideText(p.GetPurpose2()));
  // Green marks money collected by direct debit, red money paid out by transfer.
  add("Betrag:", (debit ? "<b><green>" : "<b><red>") + store::FormatAmount(p.GetAmount()));
  if (ReadOnly) {
    add("Ausgef\xFChrt am:", p.GetDate().Format());
    if (p.IsExecuted() && p.GetCollectiveTotal() > 0)
      add("", platform::FormatPrintf("Sammelauftrag Nr.%d (%s)", p.GetCollectiveNo(),
                                     store::FormatAmount(p.GetCollectiveTotal())));
    add("TAN:", ui::MarkupOutsideText(p.GetTan()));
  }
  add("", "");
  add("<group>Eigenes Konto", "");
  banking::CBankKonto own;
  // GetExtern holds the number of the own account, as EditDialog stores it. With 0, or when no
  // account has that number, the group heading stands without rows.
  if (p.GetExtern() > 0 && own.FindByNummer(p.GetExtern())) {
    add("Name:", ui::MarkupOutsideText(own.GetName()));
    add("Kto:", own.GetAccountNumber());
    add("Blz:", own.GetBankCode());
    add("Bank:", ui::MarkupOutsideText(own.GetBankName()));
  }
  list->AutoSizeColumns(-1);
}

void CUeberweisungDetailsDlg::OnOK() {
  if (!UpdateData(true)) return;
  // A read-only view has no TAN to ask for and closes at once. Otherwise five characters bring the
  // message and keep the dialog open, while six close it.
  if (ReadOnly || Tan.size() == 6) {
    EndDialog(wnd::IDOK);
    return;
  }
  ShowMessage(IDS_TAN_WRONG_TEXT, wnd::MB_OK);
  GotoDlgCtrl(GetDlgItem(IDC_UEBERWEISUNG_DETAILS_TAN_EDIT));
}

bool CUeberweisungDetailsDlg::OnCommand(uint32_t id, int code) {
  if (code == wnd::BN_CLICKED) {
    if (id == uint32_t(IDC_UEBERWEISUNG_DETAILS_CHANGE)) {
      // This closes with IDCANCEL like a plain cancel, so the flag is what lets ConfirmDialog
      // return kChangeData.
      ChangeRequested = true;
      EndDialog(wnd::IDCANCEL);
      return true;
    }
    if (id == uint32_t(IDC_SHOW_ORDER)) {
      OnShowOrder();
      return true;
    }
    if (id == uint32_t(IDC_PRINT)) {
      OnPrint();
      return true;
    }
  }
  return CNewDialog::OnCommand(id, code);
}

void CUeberweisungDetailsDlg::OnShowOrder() {
  banking::CSammelZahlung order;
  // A missing payment and an order that cannot be found give the same message.
  if (!Payment || !order.FindByNummer(Payment->GetCollectiveNummer())) {
    ShowMessage(IDS_SAMMELAUFTRAG_NICHT_GEFUNDEN, wnd::MB_OK);
    return;
  }
  order.LoadItems();
  ShowDetails(order, nullptr);
}

void CUeberweisungDetailsDlg::OnPrint() {
  lists::CNewListCtrl2* list = GetListCtrl(IDC_LIST);
  if (!list) return;
  std::string title = wnd::GetWindowText(GetDlgItem(IDC_UEBERWEISUNG_DETAILS_HEADING));
  // The heading may contain markup that does not belong in a printed title:
  // "<big><b>Text</b></big>" becomes "Text". Each pass erases one occurrence, so the inner loop
  // ends once the tag is gone.
  for (const char* tag : {"<big>", "<b>", "</big>", "</b>"}) {
    for (size_t at; (at = title.find(tag)) != std::string::npos;) title.erase(at, std::string(tag).size());
  }
  lists::CListPrintInfo info;
  info.title = title;
  info.font_size = 10;
  list->PrintList(info);
}

// An executed payment is not editable: it opens in the details dialog, where IDOK means execute
// again and the payment's data stays as it was. Any other payment is copied into the edit dialog
// and written back only on IDOK, so cancelling leaves it unchanged.
EditResult EditDialog(banking::CZahlung& payment, QWidget* parent, bool in_collective) {
  if (payment.IsUsed() && payment.IsExecuted()) {
    CUeberweisungDetailsDlg details(parent);
    details.ReadOnly = true;
    details.OfferRepeat = true;
    details.Payment = &payment;
    return details.DoModal() == wnd::IDOK ? EditResult::kExecuteAgain : EditResult::kCancelled;
  }
  CUeberweisungEditDlg dlg(parent);
  const auto& ref = payment.GetAccountRef();
  dlg.Fields.kind = payment.GetKind();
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
  if (dlg.DoModal() != wnd::IDOK) return EditResult::kCancelled;
  // This reference points into the payment, so the setters below change the payment's own account
  // data. The kind is not written back because the dialog does not alter it.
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
  return dlg.ExecuteNow ? EditResult::kExecuteNow : EditResult::kSaved;
}

// The result of DoModal is ignored because no repeat is offered here.
void ShowDetails(banking::CZahlung& payment, QWidget* parent) {
  CUeberweisungDetailsDlg details(parent);
  details.ReadOnly = true;
  details.OfferRepeat = false;
  details.Payment = &payment;
  details.DoModal();
}

// ReadOnly keeps its default here, unlike in the other two callers. The TAN reaches the payment
// only on IDOK; after any other ending ChangeRequested separates a wish to edit the data from a
// plain cancel.
ConfirmResult ConfirmDialog(banking::CZahlung& payment, QWidget* parent) {
  CUeberweisungDetailsDlg details(parent);
  details.Payment = &payment;
  if (details.DoModal() == wnd::IDOK) {
    payment.SetTan(details.Tan);
    return ConfirmResult::kConfirmed;
  }
  return details.ChangeRequested ? ConfirmResult::kChangeData : ConfirmResult::kCancelled;
}

}  // namespace payments
