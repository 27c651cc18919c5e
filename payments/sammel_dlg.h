// CSammelDlg is the main view of the collective orders of one kind (view type
// 6; the parameter 0 collective transfers, 1 collective direct debits) on two
// tabs, open and executed orders. It creates and edits open orders, shows
// executed ones, sends an open order through the online-job dialog and
// imports a DTAUS file as a new order. An order is stored only together with
// its item file: when the item file cannot be written the new record is
// removed again and the file error shown. An order whose item file cannot be
// read is not opened, and one whose items cannot be saved keeps its record as
// it was; the file-error box names the item file. The list is read from
// "sammel.dat" on every fill; rows carry the order's Nummer. GUI thread only.
#ifndef PENNARO_PAYMENTS_SAMMEL_DLG_H_
#define PENNARO_PAYMENTS_SAMMEL_DLG_H_

#include <cstdint>
#include <vector>

#include "app/zeitraum.h"
#include "banking/konto_namen_cache.h"
#include "banking/sammel_zahlung.h"
#include "frame/main_child_dlg.h"
#include "payments/payment_tab.h"

namespace lists {
class CNewListCtrl2;
}

namespace payments {

class CSammelDlg : public frame::CMainChildDlg {
 public:
  explicit CSammelDlg(banking::PaymentKind kind = banking::PaymentKind::kTransfer);

  bool OnInitDialog() override;
  bool OnCommand(uint32_t id, int code) override;
  bool OnUpdateCommand(wnd::CmdUI& ui) override;

  // Open or executed orders.
  void SelectTab(PaymentTab tab);
  PaymentTab current_tab() const { return tab_; }
  banking::PaymentKind kind() const { return kind_; }
  app::CZeitraum period;

 private:
  lists::CNewListCtrl2* List() const;
  void FillList();
  int AddOrderRow(banking::CSammelZahlung& order, int row);
  void UpdateHeader();
  void UpdateSum();
  // Appends the order and writes its item file; a failed item file takes the
  // record away again and is reported. True when both are stored.
  bool StoreNewOrder(banking::CSammelZahlung& order);

  void OnNewOrder();
  void OnEditOrder();
  void OnExecuteNow();
  void OnImportDta();
  void OnChoosePeriod();

  std::vector<int> shown_;  // the columns of the tab, in order
  banking::CKontoNamenCache names_;
  banking::PaymentKind kind_;
  PaymentTab tab_ = PaymentTab::kNone;
  int amount_column_ = 3;
};

}  // namespace payments

#endif  // PENNARO_PAYMENTS_SAMMEL_DLG_H_
