#include "accounts/konto_page.h"

#include <QComboBox>

#include "accounts/konto_list_ctrl.h"
#include "accounts/neues_konto_dlg.h"
#include "hbci/institute.h"
#include "platform/qt/qt_text.h"
#include "text/lang_string.h"

namespace accounts {

namespace {

constexpr int kName = 1002;
constexpr int kBankCode = 1000;
constexpr int kBankName = 1001;
constexpr int kAccountNumber = 1003;
constexpr int kHolder = 1004;
constexpr int kUserId = 1005;
constexpr int kCustomerId = 1006;
constexpr int kServer = 1007;
constexpr int kPin = 1008;
constexpr int kSymbol = 1023;
constexpr int kVersion = 1241;
constexpr int kNoSymbolText = 137;
constexpr int kFirstSymbolText = 2246;

}  // namespace

CKontoPage::CKontoPage() : CBgPropertyPage(kTemplate) {}

void CKontoPage::DoDataExchange(wnd::DataExchange& dx) {
  const struct {
    int id;
    std::string* value;
    int limit;
  } texts[] = {{kName, &Name, 39},        {kBankCode, &BankCode, 8},     {kBankName, &BankName, 39},
               {kAccountNumber, &AccountNumber, 10}, {kHolder, &Holder, 27}, {kUserId, &UserId, 30},
               {kCustomerId, &CustomerId, 30},       {kServer, &ServerAddress, 499}, {kPin, &Pin, 6}};
  for (const auto& t : texts) {
    wnd::DDX_Text(dx, t.id, *t.value);
    wnd::DDX_LimitText(dx, t.id, t.limit);
  }
  int index = Symbol + 1;
  wnd::DDX_CBIndex(dx, kSymbol, index);
  if (dx.save()) Symbol = index - 1;
  wnd::DDX_CBIndex(dx, kVersion, VersionChoice);
}

bool CKontoPage::OnInitDialog() {
  PreviousBankCode = BankCode;
  if (auto* symbols = qobject_cast<QComboBox*>(GetDlgItem(kSymbol))) {
    symbols->clear();
    symbols->addItem(wnd::ToQString(LangText(kNoSymbolText)));
    for (int i = 0; i < kSymbolCount; ++i) symbols->addItem(wnd::ToQString(LangText(kFirstSymbolText + i)));
  }
  FillVersionList(GetDlgItem(kVersion));
  VersionChoice = VersionChoiceOf(Version);
  return CBgPropertyPage::OnInitDialog();
}

void CKontoPage::OnSheetOK() { Version = VersionOfChoice(VersionChoice); }

bool CKontoPage::OnCommand(uint32_t id, int code) {
  if (code == wnd::EN_KILLFOCUS && id == kBankCode) {
    OnKillFocusBankCode();
    return true;
  }
  return CBgPropertyPage::OnCommand(id, code);
}

void CKontoPage::OnKillFocusBankCode() {
  if (!UpdateData(true)) return;
  if (BankCode.size() != 8 || BankCode == PreviousBankCode) return;
  PreviousBankCode = BankCode;
  CInstitutInfo info;
  if (!FindInstitute(BankCode, info)) return;
  ServerAddress = info.pin_tan_url.substr(0, 499);
  BankName = info.name.substr(0, 39);
  VersionChoice = VersionChoiceOf(info.hbci_version);
  UpdateData(false);
  if (QWidget* next = GetDlgItem(kAccountNumber)) next->setFocus();
}

}  // namespace accounts
