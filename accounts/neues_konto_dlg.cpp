#include "accounts/neues_konto_dlg.h"

#include <QApplication>
#include <QComboBox>

#include "boxes/message_box.h"
#include "hbci/institute.h"
#include "platform/qt/qt_text.h"
#include "ui/color_table.h"

namespace accounts {

namespace {

constexpr int kBankCode = 1016;
constexpr int kServer = 1007;
constexpr int kAccountNumber = 1003;
constexpr int kUserId = 1004;
constexpr int kCustomerId = 1006;
constexpr int kPin = 1008;
constexpr int kVersion = 1241;
constexpr int kBankNotFound = 272;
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
  combo->addItem(QStringLiteral("Fin TS 3.0 PIN/TAN"));
}

CNeuesKontoDlg::CNeuesKontoDlg(QWidget* parent) : CNewDialog(kTemplate, parent) {}

void CNeuesKontoDlg::DoDataExchange(wnd::DataExchange& dx) {
  wnd::DDX_Text(dx, kBankCode, BankCode);
  wnd::DDX_LimitText(dx, kBankCode, 8);
  wnd::DDX_Text(dx, kServer, ServerAddress);
  wnd::DDX_Text(dx, kAccountNumber, AccountNumber);
  wnd::DDX_LimitText(dx, kAccountNumber, 10);
  wnd::DDX_Text(dx, kUserId, UserId);
  wnd::DDX_LimitText(dx, kUserId, 30);
  wnd::DDX_Text(dx, kCustomerId, CustomerId);
  wnd::DDX_LimitText(dx, kCustomerId, 30);
  wnd::DDX_Text(dx, kPin, Pin);
  wnd::DDX_LimitText(dx, kPin, 6);
  wnd::DDX_CBIndex(dx, kVersion, VersionChoice);
}

bool CNeuesKontoDlg::OnInitDialog() {
  FillVersionList(GetDlgItem(kVersion));
  VersionChoice = VersionChoiceOf(Version);
  CNewDialog::OnInitDialog();
  // Colour 18 is a pale fill colour in every scheme (that of the property
  // sheets): it goes around the content, the heading keeps the text colour.
  OuterColor = GetColor(ColorSlot::kSheetBack);
  return true;
}

void CNeuesKontoDlg::OnOK() {
  if (!UpdateData(true)) return;
  Version = VersionOfChoice(VersionChoice);
  EndDialog(wnd::IDOK);
}

bool CNeuesKontoDlg::OnCommand(uint32_t id, int code) {
  if (code == wnd::EN_KILLFOCUS && id == kBankCode) {
    OnKillFocusBankCode();
    return true;
  }
  if (code == wnd::EN_KILLFOCUS && id == kAccountNumber) {
    OnKillFocusAccountNumber();
    return true;
  }
  return CNewDialog::OnCommand(id, code);
}

void CNeuesKontoDlg::OnKillFocusBankCode() {
  if (!UpdateData(true) || BankCode == PreviousBankCode) return;
  PreviousBankCode = BankCode;
  CInstitutInfo info;
  if (BankCode.size() < 8 || !FindInstitute(BankCode, info)) {
    ShowMessage(kBankNotFound, wnd::MB_OK);
    return;
  }
  ServerAddress = info.pin_tan_url.substr(0, kServerWidth);
  VersionChoice = VersionChoiceOf(info.hbci_version);
  KeepingFocus([this] { UpdateData(false); });
}

void CNeuesKontoDlg::OnKillFocusAccountNumber() {
  if (!UpdateData(true) || !UserId.empty()) return;
  UserId = AccountNumber;
  KeepingFocus([this] { UpdateData(false); });
}

}  // namespace accounts
