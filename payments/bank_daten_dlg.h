// The payee book and its entry editor. CBankDatenDlg (template IDD_BANK_DATEN) lists the
// payees of "empfaenger.dat" sorted by name, adds, changes and deletes them,
// and hands the chosen one to the caller as a bank connection; opened for
// maintenance it has only a "Schließen" button and a double click edits.
// CBankDatenEditDlg (template IDD_BANK_DATEN_EDIT) edits one payee and keeps its bank name
// true to the bank code as banking::BankNameLookup says when the bank-code field is left.
// A record that cannot be read leaves the dialogs as they are; file errors are
// the record store's to report. GUI thread only.
#ifndef PENNARO_PAYMENTS_BANK_DATEN_DLG_H_
#define PENNARO_PAYMENTS_BANK_DATEN_DLG_H_

#include <string>

#include "banking/bank_daten.h"
#include "banking/bank_name_lookup.h"
#include "banking/bank_verbindung.h"
#include "dialog/new_dialog.h"

namespace payments {

class CBankDatenDlg : public dialog::CNewDialog {
 public:
  explicit CBankDatenDlg(QWidget* parent = nullptr);

  bool OnInitDialog() override;
  void OnOK() override;
  bool OnCommand(uint32_t id, int code) override;

  // The payee taken over after IDOK.
  banking::CBankVerbindung Chosen;
  // Set by the caller to open the book for maintenance only.
  bool Maintenance = false;

 private:
  void FillList();
  int AddRow(banking::CBankDaten& payee, int row);
  void UpdateButtons();
  void OnNew();
  void OnEditEntry();
  void OnDelete();
};

class CBankDatenEditDlg : public dialog::CNewDialog {
 public:
  explicit CBankDatenEditDlg(QWidget* parent = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(wnd::DataExchange& dx) override;
  void OnOK() override;
  bool OnCommand(uint32_t id, int code) override;

  std::string Holder;
  std::string BankCode;
  std::string BankName;
  std::string Account;

 private:
  void OnKillFocusBankCode();
  banking::BankNameLookup lookup_;
};

// Edits the payee in its editor; on OK the four fields are copied back (the
// caller writes the record) and the result is true.
bool EditDialog(banking::CBankDaten& payee, QWidget* parent);

// The payee book opened for maintenance (the options view's command).
void ShowPayeeBook(QWidget* parent);

}  // namespace payments

#endif  // PENNARO_PAYMENTS_BANK_DATEN_DLG_H_
