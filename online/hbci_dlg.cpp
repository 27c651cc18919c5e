#include "online/hbci_dlg.h"

#include <system_error>

#include "driver/client_settings.h"
#include "driver/online_driver.h"
#include "controls/animate_ctrl.h"
#include "dialog/convert_controls.h"
#include "online/job_prompts.h"
#include "wnd/gui_thread.h"
#include "res/ids/bitmaps.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/strings.h"
#include "text/lang_string.h"

namespace online {

CHbciDlg::CHbciDlg(QWidget* parent) : CNewDialog(IDD_HBCI, parent) {
  HandleMessage(kStartJobMessage, [this](uintptr_t, intptr_t) { OnStartJob(); });
  HandleMessage(kJobFinishedMessage, [this](uintptr_t, intptr_t) { OnJobFinished(); });
}

// The dialog ends only on the finish message, which joins the worker; a thread
// still here belongs to a modal loop that was torn down from outside. No loop
// runs here to answer the worker's questions, so they count as cancelled.
CHbciDlg::~CHbciDlg() {
  cancel_ = 1;
  stop_.request_stop();
  if (thread_.joinable()) thread_.join();
}

bool CHbciDlg::Run(Worker worker) {
  worker_ = worker;
  cancel_ = 0;
  result_ = 0;
  const int code = DoModal();
  worker_ = nullptr;
  return code == wnd::IDOK;
}

bool CHbciDlg::Synchronize(banking::CBankKonto& account) {
  account_ = &account;
  return Run(&CHbciDlg::SyncWorker);
}

bool CHbciDlg::UpdateAll() { return Run(&CHbciDlg::UpdateWorker); }

bool CHbciDlg::SendPayment(banking::CZahlung& payment) {
  payment_ = &payment;
  account_filter_ = payment.GetExtern();
  const bool ok = Run(&CHbciDlg::SendPaymentWorker);
  payment_ = nullptr;
  return ok;
}

bool CHbciDlg::ChangePin(banking::CPinAenderung& request) {
  pin_change_ = &request;
  account_filter_ = request.Account;
  const bool ok = Run(&CHbciDlg::ChangePinWorker);
  pin_change_ = nullptr;
  return ok;
}

bool CHbciDlg::ActivateTanList(CTanListRequest& request) {
  tan_list_request_ = &request;
  account_filter_ = request.account;
  const bool ok = Run(&CHbciDlg::TanListWorker);
  tan_list_request_ = nullptr;
  return ok;
}

bool CHbciDlg::Execute(banking::CSammelZahlung& order) {
  order_ = &order;
  account_filter_ = order.GetAccountId();
  const bool ok = Run(&CHbciDlg::ExecuteWorker);
  order_ = nullptr;
  return ok;
}

bool CHbciDlg::OnInitDialog() {
  CNewDialog::OnInitDialog();
  if (worker_ == nullptr) {
    EndDialog(wnd::IDCANCEL);
    return false;
  }
  animation_ = std::make_unique<controls::CMyAnimateCtrl>();
  if (QWidget* target = dialog::OwnerDrawnTarget(GetDlgItem(IDC_ANIMATION)); target && animation_->Attach(target)) {
    animation_->BackColor = BackColor;
    for (int id = IDB_ONLINE_FRAME_1; id <= IDB_ONLINE_FRAME_11; ++id) animation_->AddFrame(id);
    // One frame's size, in the middle of the place the template gives it.
    const wnd::Rect place = wnd::GetWindowRectInParent(target);
    animation_->SizeToFrame();
    const wnd::Size frame = animation_->frame_size();
    const int left = place.left + (place.Width() - frame.cx) / 2;
    const int top = place.top + (place.Height() - frame.cy) / 2;
    wnd::MoveWindow(target, wnd::Rect{left, top, left + frame.cx, top + frame.cy});
    animation_->Start();
  }
  status_line_ = GetDlgItem(IDC_STATUS);
  PostMessage(kStartJobMessage);
  return true;
}

void CHbciDlg::OnStartJob() {
  if (worker_ == nullptr || running_ != 0) return;
  if (thread_.joinable()) thread_.join();
  running_ = 1;
  idle_pause_.emplace();
  try {
    thread_ = std::thread([this, worker = worker_, stop = stop_.get_token()] {
      wnd::GuiCallStop on_stop(stop);
      (this->*worker)();
    });
  } catch (const std::system_error&) {
    running_ = 0;
    idle_pause_.reset();
    EndDialog(wnd::IDCANCEL);
  }
}

void CHbciDlg::OnJobFinished() {
  // The worker posted this as its very last step: the join is immediate.
  if (thread_.joinable()) thread_.join();
  idle_pause_.reset();
  if (animation_) animation_->Stop();
  EndDialog(result_ != 0 ? wnd::IDOK : wnd::IDCANCEL);
}

void CHbciDlg::OnCancel() {
  cancel_ = 1;
  if (QWidget* button = GetDlgItem(wnd::IDCANCEL)) button->setEnabled(false);
}

void CHbciDlg::Finish(int32_t result) {
  result_ = result;
  running_ = 0;
  PostMessage(kJobFinishedMessage);
}

void CHbciDlg::SetStatus(const std::string& text) {
  QPointer<QWidget> label = status_line_;
  wnd::PostToGuiThread([label, text] {
    if (label) wnd::SetWindowText(label, text);
  });
}

driver::COnlinePrompts& CHbciDlg::WorkerPrompts() {
  static CJobPrompts program_prompts;
  return Prompts != nullptr ? *Prompts : program_prompts;
}

void CHbciDlg::SyncWorker() {
  std::string status;
  FormatLangString(&status, IDS_SYNCHRONISIEREN, account_->GetName(), account_->GetAccountNumber());
  SetStatus(status);
  CHbciClient client(driver::GetOnlineClientSettings());
  const int32_t r = driver::GetBankAccounts(*account_, client, BankAccounts, WorkerPrompts());
  Finish(r >= 0 ? 1 : 0);
}

void CHbciDlg::UpdateWorker() {
  CHbciClientSettings settings = driver::GetOnlineClientSettings();
  // The job itself stops on a cancel: on the wire, in the parse and in the
  // import, each at a point where nothing is left half written.
  settings.cancelled = [this] { return cancel_ != 0; };
  CHbciClient client(std::move(settings));
  // One object for every position: a PIN typed for one account serves the
  // further accounts of its access.
  banking::CBankKonto account;
  const int32_t positions = banking::GetBankKontoBase().GetCount();
  const int32_t filter = account_filter_;
  for (int32_t pos = 0; pos < positions && cancel_ == 0; ++pos) {
    if (!account.Read(pos) || !account.IsUsed()) continue;
    if (filter != -1 && account.GetNummer() != filter) continue;
    std::string status;
    FormatLangString(&status, IDS_SALDO_UND_UMSAETZE, account.GetName(), account.GetAccountNumber());
    SetStatus(status);
    if (driver::FetchStatements(account, client, WorkerPrompts()) >= 0) account.Write();
  }
  Finish(1);
}

// The client offers no business transaction for these jobs.
void CHbciDlg::SendPaymentWorker() { Finish(0); }
void CHbciDlg::ChangePinWorker() { Finish(0); }
void CHbciDlg::TanListWorker() { Finish(0); }
void CHbciDlg::ExecuteWorker() { Finish(0); }

}  // namespace online
