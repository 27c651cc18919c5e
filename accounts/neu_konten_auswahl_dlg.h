// CNeuKontenAuswahlDlg (dialog IDD_NEU_KONTEN_AUSWAHL, "Neue Konten") offers, after a
// synchronisation, the further accounts the bank reported: one checked row per
// candidate in use, its account number and name. OK marks each candidate in
// use when its row is checked and not in use when it is not; Cancel leaves the
// candidates as they were. The caller owns the candidates and sets the pointer
// before the dialog runs. GUI thread only.
#ifndef PENNARO_ACCOUNTS_NEU_KONTEN_AUSWAHL_DLG_H_
#define PENNARO_ACCOUNTS_NEU_KONTEN_AUSWAHL_DLG_H_

#include <vector>

#include "banking/bank_konto.h"
#include "dialog/new_dialog.h"

namespace accounts {

class CNeuKontenAuswahlDlg : public dialog::CNewDialog {
 public:
  explicit CNeuKontenAuswahlDlg(QWidget* parent = nullptr);

  bool OnInitDialog() override;
  void OnOK() override;

  std::vector<banking::CBankKonto>* Candidates = nullptr;
};

}  // namespace accounts

#endif  // PENNARO_ACCOUNTS_NEU_KONTEN_AUSWAHL_DLG_H_
