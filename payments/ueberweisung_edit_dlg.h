// The dialogs of one payment. CUeberweisungEditDlg (template IDD_UEBERWEISUNG_EDIT) enters or
// changes a transfer, direct debit or template and checks it before it ends;
// "Jetzt ausführen" ends it with the wish to send the payment at once. When
// no own account may make the payment, it says so as it opens and again on
// OK, and stays open with what was entered.
// CUeberweisungDetailsDlg (template IDD_UEBERWEISUNG_DETAILS) shows a payment read-only (executed,
// or an item of a collective order) or, in its confirmation form, asks for
// the TAN. The three operations below run them on a payment: the payment
// takes the dialog's values only after OK and is never written here (the
// caller stores it). GUI thread only.
#ifndef PENNARO_PAYMENTS_UEBERWEISUNG_EDIT_DLG_H_
#define PENNARO_PAYMENTS_UEBERWEISUNG_EDIT_DLG_H_

#include <cstdint>
#include <string>

#include "banking/bank_name_lookup.h"
#include "banking/zahlung.h"
#include "dialog/new_dialog.h"
#include "payments/payment_check.h"

namespace payments {

class CUeberweisungEditDlg : public dialog::CNewDialog {
 public:
  explicit CUeberweisungEditDlg(QWidget* parent = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(wnd::DataExchange& dx) override;
  void OnOK() override;
  bool OnCommand(uint32_t id, int code) override;

  // The checks of OK and "Jetzt ausführen"; false leaves the dialog open with
  // the focus in the field to mend.
  bool Validate();

  PaymentFields Fields;
  std::string BankName;
  std::string Name;
  bool ExecuteNow = false;

 private:
  // A payment of its own (no template, no item of an order) and no own
  // account that may make it.
  bool NeedsAccountButHasNone();
  bool CheckCharacters(std::string& line, int control);
  void OnKillFocusAmount();
  void OnKillFocusBankCode();
  void OnPickPayee();
  banking::BankNameLookup lookup_;
};

class CUeberweisungDetailsDlg : public dialog::CNewDialog {
 public:
  explicit CUeberweisungDetailsDlg(QWidget* parent = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(wnd::DataExchange& dx) override;
  void OnOK() override;
  bool OnCommand(uint32_t id, int code) override;

  bool ReadOnly = false;
  bool ChangeRequested = false;
  bool OfferRepeat = true;
  banking::CZahlung* Payment = nullptr;
  std::string Tan;

 private:
  void FillDetails();
  void OnShowOrder();
  void OnPrint();
};

// How EditDialog ended. A stored executed payment shows its details instead
// of the editor; "Nochmal ausführen" there asks to execute it again.
enum class EditResult : int {
  kCancelled = 0,
  kSaved = 1,
  kExecuteNow = 2,  // saved, and to be executed now
  kExecuteAgain = 3,
};
EditResult EditDialog(banking::CZahlung& payment, QWidget* parent, bool in_collective);
// The read-only details without "Nochmal ausführen".
void ShowDetails(banking::CZahlung& payment, QWidget* parent);
// How the confirmation form ended.
enum class ConfirmResult : int {
  kCancelled = 0,
  kConfirmed = 1,   // the TAN is stored in the payment
  kChangeData = 2,  // the user asked to change the data
};
ConfirmResult ConfirmDialog(banking::CZahlung& payment, QWidget* parent);

}  // namespace payments

#endif  // PENNARO_PAYMENTS_UEBERWEISUNG_EDIT_DLG_H_
