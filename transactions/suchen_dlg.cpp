#include "transactions/suchen_dlg.h"

#include "controls/check_box.h"
#include "app/user_global_daten.h"
#include "boxes/message_box.h"
#include "store/amount.h"
#include "ui/dialog_ddx.h"

namespace transactions {

namespace {

constexpr int kNoTermText = 145;
constexpr unsigned kWarning = 0x30;

}  // namespace

CSuchenDlg::CSuchenDlg(QWidget* parent) : dialog::CNewDialog(kTemplate, parent) {
  app::CUserGlobalDaten settings;
  SearchAmount = settings.GetSearchAmount();
  UseAmount = SearchAmount != 0 ? 1 : 0;
  SearchText = settings.GetSearchText();
  UseText = SearchText.empty() ? 0 : 1;
  if (!UseText && !UseAmount) UseText = 1;
}

bool CSuchenDlg::OnInitDialog() {
  const bool result = dialog::CNewDialog::OnInitDialog();
  UpdateControls();
  return result;
}

void CSuchenDlg::DoDataExchange(wnd::DataExchange& dx) {
  wnd::DDX_Text(dx, kTextEdit, SearchText);
  controls::DDX_NewCheck(dx, kUseText, UseText);
  ui::DDX_Amount(dx, kAmountEdit, SearchAmount, store::CurrencyText());
  controls::DDX_NewCheck(dx, kUseAmount, UseAmount);
}

void CSuchenDlg::UpdateControls() {
  if (QWidget* w = GetDlgItem(kTextEdit)) w->setEnabled(UseText != 0);
  if (QWidget* w = GetDlgItem(kAmountEdit)) w->setEnabled(UseAmount != 0);
}

bool CSuchenDlg::OnCommand(uint32_t id, int code) {
  if ((id == kUseText || id == kUseAmount) && code == wnd::BN_CLICKED) {
    UpdateData(true);
    UpdateControls();
    return true;
  }
  // Leaving the amount shows it in its normalised form.
  if (id == kAmountEdit && code == wnd::EN_KILLFOCUS) {
    if (UpdateData(true)) UpdateData(false);
    return true;
  }
  return dialog::CNewDialog::OnCommand(id, code);
}

void CSuchenDlg::OnOK() {
  if (!UpdateData(true)) return;
  if (!(UseText && !SearchText.empty()) && !(UseAmount && SearchAmount != 0)) {
    ShowMessage(kNoTermText, kWarning);
    return;
  }
  if (!UseText) SearchText.clear();
  if (!UseAmount) SearchAmount = 0;
  app::CUserGlobalDaten settings;
  settings.WriteSearchText(SearchText);
  settings.WriteSearchAmount(SearchAmount);
  EndDialog(wnd::IDOK);
}

bool RunSearchDialog(QWidget* parent, std::string* text, int32_t* amount) {
  CSuchenDlg dlg(parent);
  if (dlg.DoModal() != wnd::IDOK) return false;
  *text = dlg.SearchText;
  *amount = dlg.SearchAmount;
  return true;
}

}  // namespace transactions
