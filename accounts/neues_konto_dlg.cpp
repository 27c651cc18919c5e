#include "accounts/neues_konto_dlg.h"

#include <QApplication>
#include <QComboBox>

#include "accounts/new_account_check.h"
#include "boxes/message_box.h"
#include "hbci/institut_info.h"
#include "wnd/qt_text.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/strings.h"
#include "ui/color_table.h"

namespace accounts {

namespace {

constexpr size_t kServerWidth = 499;

// Runs fn and puts the focus back where it was: refilling the controls must
// not undo the user's move to the next field.
template <typename F>
void KeepingFocus(F fn) {
  QWidget* focus = QApplication::focusWidget();
  fn();
  if (focus) focus->setFocus();
}

}  // namespace

void FillVersionList(QWidget* w) {
  auto* combo = qobject_cast<QComboBox*>(w);
  if (!combo) return;
  combo->clear();
  combo->addItem(QStringLiteral("HBCI 2.2 PIN/TAN"));
  combo->addItem(QStringLiteral("FinTS 3.0 PIN/TAN"));
}

CNeuesKontoDlg::CNeuesKontoDlg(QWidget* parent) : CNewDialog(IDD_NEUES_KONTO, parent) {}

void CNeuesKontoDlg::DoDataExchange(wnd::DataExchange& dx) {
  wnd::DDX_Text(dx, IDC_NEUES_KONTO_BANK_CODE, BankCode);
  wnd::DDX_LimitText(dx, IDC_NEUES_KONTO_BANK_CODE, 8);
  wnd::DDX_Text(dx, IDC_SERVER, ServerAddress);
  wnd::DDX_Text(dx, IDC_ACCOUNT_NUMBER, AccountNumber);
  wnd::DDX_LimitText(dx, IDC_ACCOUNT_NUMBER, 10);
  wnd::DDX_Text(dx, IDC_NEUES_KONTO_USER_ID, UserId);
  wnd::DDX_LimitText(dx, IDC_NEUES_KONTO_USER_ID, 30);
  wnd::DDX_Text(dx, IDC_CUSTOMER_ID, CustomerId);
  wnd::DDX_LimitText(dx, IDC_CUSTOMER_ID, 30);
  wnd::DDX_Text(dx, IDC_NEUES_KONTO_PIN, Pin);
  wnd::DDX_LimitText(dx, IDC_NEUES_KONTO_PIN, 6);
  wnd::DDX_CBIndex(dx, IDC_VERSION, VersionChoice);
}

bool CNeuesKontoDlg::OnInitDialog() {
  FillVersionList(GetDlgItem(IDC_VERSION));
  VersionChoice = VersionChoiceOf(Version);
  CNewDialog::OnInitDialog();
  // Colour 18 is a pale fill colour in every scheme (that of the property
  // sheets): it goes around the content, the heading keeps the text colour.
  OuterColor = GetColor(ui::ColorSlot::kSheetBack);
  return true;
}

void CNeuesKontoDlg::OnOK() {
  // Return ends the dialog without the bank-code field hearing that it was left.
  if (!LookUpBankCode()) return;
  const MissingField missing = FirstMissingField({BankCode, ServerAddress, AccountNumber, UserId});
  if (missing.text != 0) {
    ShowMessage(missing.text, wnd::MB_OK);
    GotoDlgCtrl(GetDlgItem(missing.focus));
    return;
  }
  Version = VersionOfChoice(VersionChoice);
  EndDialog(wnd::IDOK);
}

bool CNeuesKontoDlg::OnCommand(uint32_t id, int code) {
  if (code == wnd::EN_KILLFOCUS && id == IDC_NEUES_KONTO_BANK_CODE) {
    OnKillFocusBankCode();
    return true;
  }
  if (code == wnd::EN_KILLFOCUS && id == IDC_ACCOUNT_NUMBER) {
    OnKillFocusAccountNumber();
    return true;
  }
  return CNewDialog::OnCommand(id, code);
}

void CNeuesKontoDlg::OnKillFocusBankCode() { LookUpBankCode(); }

bool CNeuesKontoDlg::LookUpBankCode() {
  if (!UpdateData(true)) return false;
  if (BankCode == PreviousBankCode) return true;
  PreviousBankCode = BankCode;
  CInstitutInfo info;
  if (BankCode.size() < 8 || !FindInstitute(BankCode, info)) {
    ShowMessage(IDS_BANK_NICHT_GEFUNDEN_BITTE, wnd::MB_OK);
    return false;
  }
  ServerAddress = info.pin_tan_url.substr(0, kServerWidth);
  VersionChoice = VersionChoiceOf(info.hbci_version);
  KeepingFocus([this] { UpdateData(false); });
  return true;
}

void CNeuesKontoDlg::OnKillFocusAccountNumber() {
  if (!UpdateData(true) || !UserId.empty()) return;
  UserId = AccountNumber;
  KeepingFocus([this] { UpdateData(false); });
}

}  // namespace accounts
