/*
 * Lets the user choose which reported accounts to keep. OnInitDialog builds the rows from
 * Candidates, and OnOK writes the check marks back into the same vector, which must therefore keep
 * its order and size while the dialog is open.
 */
#include "accounts/neu_konten_auswahl_dlg.h"

#include "lists/new_list_ctrl2.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/strings.h"
#include "store/list_column.h"
#include "ui/markup_escape.h"

namespace accounts {

namespace {

// A candidate's account number and name.
constexpr store::ListColumnSpec kColumns[] = {{IDS_NUMBER_TITLE}, {IDS_NUMBER_TITLE + 1}};

}  // namespace

CNeuKontenAuswahlDlg::CNeuKontenAuswahlDlg(QWidget* parent) : CNewDialog(IDD_NEU_KONTEN_AUSWAHL, parent) {}

bool CNeuKontenAuswahlDlg::OnInitDialog() {
  CNewDialog::OnInitDialog();
  lists::CNewListCtrl2* list = GetListCtrl(IDC_LIST);
  if (!list || !Candidates) return true;
  list->SetCheckBoxes(true);
  list->SetColumns(kColumns);
  for (size_t i = 0; i < Candidates->size(); ++i) {
    const banking::CBankKonto& candidate = (*Candidates)[i];
    if (!candidate.IsUsed()) continue;
    const int row = list->InsertRow(ui::MarkupOutsideText(candidate.GetAccountNumber()), -1);
    list->SetCellText(row, 1, ui::MarkupOutsideText(candidate.GetName()));
    // Ties the row to its candidate, since skipped entries shift the rows: if candidate 0 is not
    // in use, row 0 carries index 1.
    list->SetItemData(row, int32_t(i));
    list->SetCheck(row, true);
  }
  list->AutoSizeColumns(-1);
  return true;
}

void CNeuKontenAuswahlDlg::OnOK() {
  lists::CNewListCtrl2* list = GetListCtrl(IDC_LIST);
  if (list && Candidates) {
    for (int row = 0; row < list->GetItemCount(); ++row) {
      const int32_t at = list->GetItemData(row);
      // Candidates without a row are not touched and stay not in use.
      if (at >= 0 && size_t(at) < Candidates->size()) (*Candidates)[size_t(at)].SetBelegt(list->GetCheck(row) ? 1 : 0);
    }
  }
  EndDialog(wnd::IDOK);
}

}  // namespace accounts
