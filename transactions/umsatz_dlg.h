// CUmsatzDlg is main view 1, the account statement: the transactions of the
// current own account within the view's period, or the search results over
// all accounts, in the transaction list, with a header line (account and a
// link to the period, or the search terms and a link to a new search), a
// footer with the status text and the balance of the account the rows are of
// (none when they are of several accounts), and the commands on
// transactions: details and group/note editing, deleting, the period dialog
// and its arrows, the online update of the account, the rule commands,
// printing and the three exports.
//
// The mode and search come from the main frame (program::TransactionListMode),
// the period outlives the view (umsatz_period.h). Every command reads the
// transactions of the selected rows back by their slot; one that cannot be
// read is skipped. GUI thread only.
#ifndef PENNARO_TRANSACTIONS_UMSATZ_DLG_H_
#define PENNARO_TRANSACTIONS_UMSATZ_DLG_H_

#include <cstdint>
#include <vector>

#include "frame/main_child_dlg.h"
#include "transactions/umsatz_list_ctrl.h"
#include "transactions/umsatz_view_logic.h"

namespace lists {
class CColumnWnd;
}

namespace transactions {

class CUmsatzDlg : public frame::CMainChildDlg {
 public:
  CUmsatzDlg();
  ~CUmsatzDlg() override;

  bool OnInitDialog() override;
  bool OnCommand(uint32_t id, int code) override;
  bool OnUpdateCommand(wnd::CmdUI& ui) override;
  bool OnNotify(int id, wnd::NmHdr& hdr, intptr_t* result) override;
  intptr_t WindowProc(uint32_t msg, uintptr_t wparam, intptr_t lparam) override;
  void OnSize(int cx, int cy) override;
  void OnPaint(wnd::Dc& dc) override;
  // Under a colour scheme the account label stands on the header band, in
  // the band's colours.
  bool OnDrawItem(int id, wnd::DrawItemStruct& dis) override;

  CUmsatzListCtrl& list() { return list_; }
  CUmsatzViewLogic& logic() { return logic_; }

  // The steps the commands are made of.
  void SetupColumns();
  // The rows anew from the records; the transactions selected stay selected.
  void FillList();
  void UpdateHeader();
  void Reload();
  void StepPeriod(int delta);
  void DeleteSelected(bool ask = true);
  void ShowDetails();
  void ExportList(uint32_t command);

 private:
  std::vector<int32_t> SelectedSlots() const;
  void RenewRow(const app::CUmsatz& t);
  void LayoutFooter();
  void ApplyColourScheme();
  void ChooseAccount();
  void ChoosePeriod();
  void UpdateOnline();
  void EditRules();
  void RuleFromBooking();
  void Print();
  void RefreshAfterChange();

  CUmsatzListCtrl list_;
  CUmsatzViewLogic logic_;
  lists::CColumnWnd* footer_ = nullptr;
  int lines_per_row_ = 2;
};

}  // namespace transactions

#endif  // PENNARO_TRANSACTIONS_UMSATZ_DLG_H_
