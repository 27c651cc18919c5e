// CHbciDlg is the online-job dialog (IDD_HBCI, "Onlinebanking"): every
// online operation runs inside it. The caller makes the dialog on its own stack
// with its window as parent and calls one operation, which runs the dialog
// modally and returns true when the job succeeded. The dialog shows an
// animation, a status line and "Abbrechen"; the job runs on one std::thread per
// operation that the dialog starts once it is up.
//
// Threads: the worker alone uses the account records, "umsatz.dat" and the
// online client while it runs; the GUI thread runs the dialog's modal loop
// (idle updates of the views are paused meanwhile) and never waits for the
// worker. The worker sets the status line through PostToGuiThread and runs its
// dialogs (PIN, messages, bank errors) through RunOnGuiThread. The flags are
// atomics. Cancel (the button, Escape, the close box) sets the cancel flag and
// disables the button: the update's job stops at its next safe point, which
// comes within a fraction of a second wherever it is (waiting for the bank,
// parsing, importing between two records; the account keeps what the bank
// assigned and its old balance and from-date, so the next update completes
// it) and no further account is fetched; the synchronisation runs to its end.
// The dialog ends only on the worker's finish message and joins the worker
// then, so the dialog object always outlives its worker. When its window is
// destroyed from outside, the destructor joins the worker instead; a question
// the worker is waiting on then returns as cancelled (GuiCallStop), so the
// join cannot hang. One object may run several operations one after the
// other.
//
// Only Synchronize and UpdateAll do online work; SendPayment, ChangePin,
// ActivateTanList and Execute end at once as failed (the client offers no
// business transaction for them) after the dialog showed. Each operation's
// argument is the caller's and is not touched while the dialog runs.
#ifndef PENNARO_ONLINE_HBCI_DLG_H_
#define PENNARO_ONLINE_HBCI_DLG_H_

#include <QPointer>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "banking/bank_konto.h"
#include "driver/online_prompts.h"
#include "banking/pin_aenderung.h"
#include "banking/sammel_zahlung.h"
#include "banking/zahlung.h"
#include "dialog/new_dialog.h"
#include "wnd/idle.h"

namespace controls {
class CMyAnimateCtrl;
}

namespace online {

// The request of the TAN-list activation; only its account is read here.
struct CTanListRequest {
  int32_t account = 0;  // Nummer of the own account
};

class CHbciDlg : public dialog::CNewDialog {
 public:
  static constexpr uint32_t kJobFinishedMessage = wnd::WM_USER + 25;
  static constexpr uint32_t kStartJobMessage = wnd::WM_USER + 26;

  explicit CHbciDlg(QWidget* parent = nullptr);
  ~CHbciDlg() override;

  // Synchronises the account (changed in place) and lists the accounts the
  // bank reports for its user in BankAccounts.
  bool Synchronize(banking::CBankKonto& account);
  // Fetches balance and statements of every account record in use (only the
  // filter's account when one is set); true also when accounts failed or the
  // user cancelled.
  bool UpdateAll();
  bool SendPayment(banking::CZahlung& payment);
  bool ChangePin(banking::CPinAenderung& request);
  bool ActivateTanList(CTanListRequest& request);
  bool Execute(banking::CSammelZahlung& order);
  // The Nummer of the only account UpdateAll handles; -1 (the default) all.
  void SetAccountFilter(int32_t nummer) { account_filter_ = nummer; }
  int32_t GetAccountFilter() const { return account_filter_; }

  // The account numbers the bank reported, filled by Synchronize.
  std::vector<std::string> BankAccounts;
  // Where the worker's prompts go; null: the program's dialogs.
  driver::COnlinePrompts* Prompts = nullptr;

  // Called by every worker as its last step: stores the result and posts the
  // finish message.
  void Finish(int32_t result);

  bool OnInitDialog() override;
  // No OK button: Return (or any IDOK) must not end the dialog under its worker.
  void OnOK() override {}
  void OnCancel() override;

  bool IsRunning() const { return running_ != 0; }
  bool IsCancelled() const { return cancel_ != 0; }

 private:
  using Worker = void (CHbciDlg::*)();

  bool Run(Worker worker);
  void OnStartJob();
  void OnJobFinished();
  // The status line, from the worker.
  void SetStatus(const std::string& text);
  driver::COnlinePrompts& WorkerPrompts();

  void SyncWorker();
  void UpdateWorker();
  void SendPaymentWorker();
  void ChangePinWorker();
  void TanListWorker();
  void ExecuteWorker();

  std::atomic<int32_t> account_filter_{-1};
  std::atomic<int32_t> running_{0};
  std::atomic<int32_t> cancel_{0};
  std::atomic<int32_t> result_{0};
  Worker worker_ = nullptr;
  std::unique_ptr<controls::CMyAnimateCtrl> animation_;
  banking::CBankKonto* account_ = nullptr;
  banking::CZahlung* payment_ = nullptr;
  banking::CPinAenderung* pin_change_ = nullptr;
  CTanListRequest* tan_list_request_ = nullptr;
  banking::CSammelZahlung* order_ = nullptr;
  std::thread thread_;
  // Requested by the destructor only: ends the worker's waits on the GUI thread.
  std::stop_source stop_;
  // Set on the GUI thread before the worker starts; the worker only copies it.
  QPointer<QWidget> status_line_;
  std::optional<wnd::ScopedIdlePause> idle_pause_;
};

}  // namespace online

#endif  // PENNARO_ONLINE_HBCI_DLG_H_
