// CHomeDlg is the account overview (view type 2, template IDD_HOME), the view the
// main frame shows after login: one row per own account, grouped by bank,
// with symbol, name, account number and bank, balance date and balance, and
// the sum of all balances below. From its buttons, the "&Konten" menu, tool
// bar IDR_MAINFRAME and the list's context menu (IDR_HOME_CONTEXT) the user creates, changes,
// deletes, synchronises and updates accounts and opens an account's
// transactions (command ID_UMSAETZE to the main window, with the account made
// current). List rows carry the account's Nummer; commands read the record
// again by it. Stored records change only after the user confirmed. GUI
// thread only.
#ifndef PENNARO_ACCOUNTS_HOME_DLG_H_
#define PENNARO_ACCOUNTS_HOME_DLG_H_

#include <cstdint>

#include "accounts/konto_list_ctrl.h"
#include "banking/bank_konto.h"
#include "frame/main_child_dlg.h"

namespace accounts {

class CHomeDlg : public frame::CMainChildDlg {
 public:
  CHomeDlg();

  bool OnInitDialog() override;
  bool OnCommand(uint32_t id, int code) override;
  bool OnUpdateCommand(wnd::CmdUI& ui) override;
  bool OnMeasureItem(int id, wnd::MeasureItemStruct& mis) override;
  void OnSize(int cx, int cy) override;

  // The Nummer of the first selected row, -1 without a selection.
  int32_t GetSelectedAccountId() const;
  // The rows of all accounts in use, grouped by bank; the account that was
  // selected stays selected.
  void FillList();
  // Row -1 appends a row; another row is rebuilt in place. Returns the row.
  int AddAccountRow(const banking::CBankKonto& account, int row);
  void LayoutControls();
  void UpdateSum();
  // After rows were added, rebuilt or removed: the columns fit their texts
  // again (a new "(Synchronisieren)" row is wider than what was there) and
  // the list, buttons and sum line follow the row count.
  void RowsChanged();

  void OnNewAccount();
  void OnEditAccount();
  void OnDeleteAccount();
  void OnUpdateAll();
  void OnChangePin();
  void OnActivateTanList() {}
  void OnSynchronize();
  void OnShowStatements();
  void OnDblClkList();

  CKontoListCtrl List;

 private:
  // The selected account read again from its file; false when there is none.
  bool ReadSelected(banking::CBankKonto* account, int32_t min_id) const;
  void PostToMainWindow(uint32_t command);
};

// Installs the overview as view type 2.
void RegisterViews();

}  // namespace accounts

#endif  // PENNARO_ACCOUNTS_HOME_DLG_H_
