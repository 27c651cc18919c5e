// CUeberweisungDlg is the main view of the payment orders of one kind:
// transfers (view type 3) or direct debits (view type 4), on three tabs: open,
// executed (within the view's period) and templates. It creates, changes,
// copies and deletes payments in "zahlung.dat" and executes them: one payment
// through the online-job dialog's payment job, several selected ones as a new
// collective order. A payment the bank did not take stays stored as an open
// payment, and the user is told so. Rows carry the record position; every
// command reads the record again before it changes it. GUI thread only.
#ifndef PENNARO_PAYMENTS_UEBERWEISUNG_DLG_H_
#define PENNARO_PAYMENTS_UEBERWEISUNG_DLG_H_

#include <cstdint>
#include <string>
#include <vector>

#include "banking/zahlung.h"
#include "frame/main_child_dlg.h"
#include "payments/payment_tab.h"
#include "store/datum.h"

namespace lists {
class CNewListCtrl2;
}

namespace payments {

class CUeberweisungDlg : public frame::CMainChildDlg {
 public:
  explicit CUeberweisungDlg(banking::PaymentKind kind = banking::PaymentKind::kTransfer);

  bool OnInitDialog() override;
  bool OnCommand(uint32_t id, int code) override;
  bool OnUpdateCommand(wnd::CmdUI& ui) override;
  bool GetMenuText(int command_id, std::string& text) override;

  void SelectTab(PaymentTab tab);
  banking::PaymentKind kind() const { return kind_; }
  PaymentTab current_tab() const { return tab_; }
  store::CDatum period_start;
  store::CDatum period_end;

 private:
  lists::CNewListCtrl2* List() const;
  void UpdateTitle();
  void SetupColumns();
  void FillList();
  int SetRow(banking::CZahlung& payment, int row);
  void UpdateSum();
  bool BelongsToTab(const banking::CZahlung& payment) const;
  bool ExecutePayment(banking::CZahlung& payment);
  void ExecuteAsCollective();

  void OnNewPayment(bool as_template);
  void OnEdit();
  void OnDelete();
  void OnUseTemplate();
  void OnExecuteNow();
  void OnChoosePeriod();
  void Post(int command);

  banking::PaymentKind kind_;
  PaymentTab tab_ = PaymentTab::kNone;
  std::vector<int> shown_;  // the columns of the tab, in order
  int amount_column_ = 0;
};

}  // namespace payments

#endif  // PENNARO_PAYMENTS_UEBERWEISUNG_DLG_H_
