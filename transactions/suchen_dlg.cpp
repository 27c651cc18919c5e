/*
 * Asks for the terms of a transaction search and keeps them for the next one. The constructor
 * loads the stored terms and derives the ticks from them, DoDataExchange moves members to and from
 * the controls, and OnOK checks, stores and closes. RunSearchDialog copies the terms out after OK.
 */
#include "transactions/suchen_dlg.h"

#include "controls/check_box.h"
#include "boxes/message_box.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/strings.h"
#include "store/amount.h"
#include "ui/dialog_ddx.h"

namespace transactions {

namespace {

constexpr unsigned kWarning = 0x30;

}  // namespace

CSuchenDlg::CSuchenDlg(QWidget* parent) : dialog::CNewDialog(IDD_SUCHEN, parent) {
  SearchAmount = settings_.GetSearchAmount();
  UseAmount = SearchAmount != 0 ? 1 : 0;
  SearchText = settings_.GetSearchText();
  UseText = SearchText.empty() ? 0 : 1;
  // With nothing stored the text search is ticked, so one edit is open for typing.
  if (!UseText && !UseAmount) UseText = 1;
}

bool CSuchenDlg::OnInitDialog() {
  settings_.TellReadFailure();
  const bool result = dialog::CNewDialog::OnInitDialog();
  UpdateControls();
  return result;
}

void CSuchenDlg::DoDataExchange(wnd::DataExchange& dx) {
  wnd::DDX_Text(dx, IDC_TEXT_EDIT, SearchText);
  controls::DDX_NewCheck(dx, IDC_SUCHE_NACH_BUCHUNGEN, UseText);
  ui::DDX_Amount(dx, IDC_AMOUNT_EDIT, SearchAmount, store::CurrencyText());
  controls::DDX_NewCheck(dx, IDC_USE_AMOUNT, UseAmount);
}

void CSuchenDlg::UpdateControls() {
  if (QWidget* w = GetDlgItem(IDC_TEXT_EDIT)) w->setEnabled(UseText != 0);
  if (QWidget* w = GetDlgItem(IDC_AMOUNT_EDIT)) w->setEnabled(UseAmount != 0);
}

bool CSuchenDlg::OnCommand(uint32_t id, int code) {
  if ((id == IDC_SUCHE_NACH_BUCHUNGEN || id == IDC_USE_AMOUNT) && code == wnd::BN_CLICKED) {
    // The ticks must be in UseText and UseAmount before UpdateControls reads them.
    UpdateData(true);
    UpdateControls();
    return true;
  }
  // Leaving the amount shows it in its normalised form.
  if (id == IDC_AMOUNT_EDIT && code == wnd::EN_KILLFOCUS) {
    // The amount is written back only if it could be read, so faulty input stays as typed.
    if (UpdateData(true)) UpdateData(false);
    return true;
  }
  return dialog::CNewDialog::OnCommand(id, code);
}

void CSuchenDlg::OnOK() {
  if (!UpdateData(true)) return;
  // A ticked but empty term does not count, yet it does not block the other: text "Strom" with a
  // ticked amount of 0 passes.
  if (!(UseText && !SearchText.empty()) && !(UseAmount && SearchAmount != 0)) {
    ShowMessage(IDS_NO_TERM_TEXT, kWarning);
    return;
  }
  if (!UseText) SearchText.clear();
  if (!UseAmount) SearchAmount = 0;
  settings_.WriteSearchText(SearchText);
  settings_.WriteSearchAmount(SearchAmount);
  EndDialog(wnd::IDOK);
}

bool RunSearchDialog(QWidget* parent, std::string* text, int32_t* amount) {
  CSuchenDlg dlg(parent);
  // On cancel the caller's variables keep their values.
  if (dlg.DoModal() != wnd::IDOK) return false;
  *text = dlg.SearchText;
  *amount = dlg.SearchAmount;
  return true;
}

}  // namespace transactions
