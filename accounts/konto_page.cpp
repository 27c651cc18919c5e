/*
 * Edits the master data of an account in members that DoDataExchange moves to and from the
 * controls. OnInitDialog prepares both lists and the version index, leaving the bank-code field
 * may fill in the institute's data, and OnSheetOK turns the chosen index back into Version. Until
 * then Version keeps its old value, even after a lookup.
 */
#include "accounts/konto_page.h"

#include <QComboBox>

#include "accounts/konto_list_ctrl.h"
#include "accounts/neues_konto_dlg.h"
#include "hbci/institut_info.h"
#include "wnd/qt_text.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/strings.h"
#include "text/lang_string.h"

namespace accounts {

namespace {

}  // namespace

CKontoPage::CKontoPage() : CBgPropertyPage(IDD_KONTO_PAGE) {}

void CKontoPage::DoDataExchange(wnd::DataExchange& dx) {
  const struct {
    int id;
    std::string* value;
    int limit;
  } texts[] = {{IDC_KONTO_PAGE_NAME, &Name, 39},        {IDC_KONTO_PAGE_BANK_CODE, &BankCode, 8},     {IDC_BANK_NAME, &BankName, 39},
               {IDC_ACCOUNT_NUMBER, &AccountNumber, 10}, {IDC_KONTO_PAGE_HOLDER, &Holder, 27}, {IDC_KONTO_PAGE_USER_ID, &UserId, 30},
               {IDC_CUSTOMER_ID, &CustomerId, 30},       {IDC_SERVER, &ServerAddress, 499}, {IDC_KONTO_PAGE_PIN, &Pin, 6}};
  for (const auto& t : texts) {
    wnd::DDX_Text(dx, t.id, *t.value);
    wnd::DDX_LimitText(dx, t.id, t.limit);
  }
  // List entry 0 is "no symbol", so the index runs one ahead of Symbol: -1 is entry 0 and 7 is
  // entry 8.
  int index = Symbol + 1;
  wnd::DDX_CBIndex(dx, IDC_SYMBOL, index);
  if (dx.save()) Symbol = index - 1;
  wnd::DDX_CBIndex(dx, IDC_VERSION, VersionChoice);
}

bool CKontoPage::OnInitDialog() {
  // Counts the loaded code as already looked up, so leaving the untouched field does not replace a
  // stored server or bank name.
  PreviousBankCode = BankCode;
  if (auto* symbols = qobject_cast<QComboBox*>(GetDlgItem(IDC_SYMBOL))) {
    symbols->clear();
    symbols->addItem(wnd::ToQString(text::LangText(IDS_NO_SYMBOL_TEXT)));
    for (int i = 0; i < kSymbolCount; ++i) symbols->addItem(wnd::ToQString(text::LangText(IDS_FIRST_SYMBOL_TEXT + i)));
  }
  FillVersionList(GetDlgItem(IDC_VERSION));
  VersionChoice = VersionChoiceOf(Version);
  return CBgPropertyPage::OnInitDialog();
}

void CKontoPage::OnSheetOK() { Version = VersionOfChoice(VersionChoice); }

bool CKontoPage::OnCommand(uint32_t id, int code) {
  if (code == wnd::EN_KILLFOCUS && id == IDC_KONTO_PAGE_BANK_CODE) {
    OnKillFocusBankCode();
    return true;
  }
  return CBgPropertyPage::OnCommand(id, code);
}

void CKontoPage::OnKillFocusBankCode() {
  // Fetches every field first; the later UpdateData(false) would otherwise overwrite what the user
  // has typed elsewhere.
  if (!UpdateData(true)) return;
  if (BankCode.size() != 8 || BankCode == PreviousBankCode) return;
  // Remembered before the search, so an unknown code is not searched again each time the field is
  // left.
  PreviousBankCode = BankCode;
  CInstitutInfo info;
  if (!FindInstitute(BankCode, info)) return;
  // Cut to the limits DoDataExchange sets for these fields, 499 and 39.
  ServerAddress = info.pin_tan_url.substr(0, 499);
  BankName = info.name.substr(0, 39);
  VersionChoice = VersionChoiceOf(info.hbci_version);
  UpdateData(false);
  if (QWidget* next = GetDlgItem(IDC_ACCOUNT_NUMBER)) next->setFocus();
}

}  // namespace accounts
