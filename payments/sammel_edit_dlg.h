// The dialogs of one collective order. CSammelEditDlg (template IDD_SAMMEL_EDIT) edits the
// order's name, own account and items (each through the payment editor); its
// read-only form lets the user change only the own account. The items change
// in memory at once, the name and own account only on OK; nothing is written
// to a file here. When no own account may make the order, the editor says so
// as it opens and again on OK, and keeps the items until the user leaves it.
// CSammelDetailsDlg (template IDD_SAMMEL_DETAILS) shows the order on an
// overview tab and an items tab and asks for the TAN, or in its read-only
// form shows an executed order. GUI thread only.
#ifndef PENNARO_PAYMENTS_SAMMEL_EDIT_DLG_H_
#define PENNARO_PAYMENTS_SAMMEL_EDIT_DLG_H_

#include <string>

#include "banking/sammel_zahlung.h"
#include "dialog/new_dialog.h"

namespace payments {

class CSammelEditDlg : public dialog::CNewDialog {
 public:
  explicit CSammelEditDlg(QWidget* parent = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(wnd::DataExchange& dx) override;
  void OnOK() override;
  bool OnCommand(uint32_t id, int code) override;

  banking::CSammelZahlung* Order = nullptr;
  bool ReadOnly = false;

 private:
  void SetItemRow(banking::CZahlung& payment, int row);
  void UpdateTotalsLine();
  void OnAdd();
  void OnEditItem();
  void OnDelete();

  banking::PaymentKind kind_ = banking::PaymentKind::kTransfer;
  int32_t own_account_ = 0;
  std::string name_;
};

class CSammelDetailsDlg : public dialog::CNewDialog {
 public:
  explicit CSammelDetailsDlg(QWidget* parent = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(wnd::DataExchange& dx) override;
  void OnOK() override;
  bool OnCommand(uint32_t id, int code) override;

  banking::CSammelZahlung* Order = nullptr;
  bool ReadOnly = false;
  std::string Tan;

 private:
  void ShowTab(int tab);
  void OnItemDetails();
  void OnPrint();
};

// The editor on the order; true after OK (name and own account taken).
bool EditDialog(banking::CSammelZahlung& order, QWidget* parent, bool read_only);
// The details with the TAN entry; true after OK with the TAN stored.
bool ConfirmDialog(banking::CSammelZahlung& order, QWidget* parent);
// The read-only details; true when it ended with OK.
bool ShowDetails(banking::CSammelZahlung& order, QWidget* parent);

}  // namespace payments

#endif  // PENNARO_PAYMENTS_SAMMEL_EDIT_DLG_H_
