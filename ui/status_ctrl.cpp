/*
 * Shows the progress of a long operation as a small bar in the status bar. Begin claims the busy
 * flag and builds the bar, each new position is reduced to a step of five percent, and End gives
 * the flag back and deletes the bar. The free functions reach the control through one global
 * pointer, set by registration and cleared when that control goes away.
 */
#include "ui/status_ctrl.h"

#include <QProgressBar>

#include "wnd/gui_thread.h"

namespace {

std::atomic<CStatusCtrl*> g_ctrl{nullptr};
std::atomic<bool> g_busy{false};

}  // namespace

CStatusCtrl::~CStatusCtrl() {
  CStatusCtrl* self = this;
  // Clears the pointer only if it still names this control, so one registered later stays. The
  // copy in self is needed because a failed exchange overwrites it.
  g_ctrl.compare_exchange_strong(self, nullptr);
}

bool CStatusCtrl::CreateInPane(QWidget* status_bar) {
  if (!CreateChild(status_bar, wnd::Rect{0, 0, 100, 12}, kControlId,
                   wnd::WS_CHILD | wnd::WS_VISIBLE | wnd::BS_OWNERDRAW))
    return false;
  // The control paints nothing itself: the pane's background must show, not
  // whatever the backing store held.
  widget()->setAttribute(Qt::WA_OpaquePaintEvent, false);
  return true;
}

int CStatusCtrl::BeginProgress(int32_t total, bool smooth) {
  if (!HasWindow()) return 0;
  total_ = total;
  last_step_ = 0;
  delete bar_;
  auto* bar = new QProgressBar(widget());
  wnd::SetDlgCtrlID(bar, kProgressId);
  wnd::SetWindowClassName(bar, "msctls_progress32");
  wnd::SetStyle(bar, wnd::WS_CHILD | wnd::WS_VISIBLE | (smooth ? 1u : 0u));
  bar->setTextVisible(false);
  wnd::Rect r = GetClientRect();
  // The 100 x 12 control leaves the bar the rectangle 20, 1, 98, 11.
  r.left += 20;
  r.right -= 2;
  r.top += 1;
  r.bottom -= 1;
  wnd::MoveWindow(bar, r);
  bar->setRange(0, kSteps);
  bar->setValue(0);
  bar->show();
  bar_ = bar;
  return 1;
}

int32_t CStatusCtrl::StepOf(int64_t position, int64_t total) {
  if (total <= 0) return 0;
  // Multiplying first keeps the precision: 999 of 1000 gives 99 percent, then step 19.
  return int32_t(position * 100 / total / 5);
}

void CStatusCtrl::SetProgress(int32_t position) {
  const int32_t total = total_;
  if (total <= 0) return;
  const int32_t step = StepOf(position, total);
  // Compares and stores in one operation. With a total of 1000, positions 50 to 99 are all step 1,
  // and only the first goes on to the bar.
  if (last_step_.exchange(step) == step) return;
  // The QPointer turns null when the bar is deleted, so an update still queued after EndProgress
  // does nothing.
  QPointer<QProgressBar> bar = bar_;
  auto apply = [bar, step] {
    if (bar) bar->setValue(std::clamp(step, 0, kSteps));
  };
  if (wnd::IsGuiThread()) apply();
  else wnd::PostToGuiThread(apply);
}

void CStatusCtrl::EndProgress() {
  if (!HasWindow()) return;
  delete bar_;
}

void CStatusCtrl::OnDestroy() {
  delete bar_;
  CStatusCtrl* self = this;
  g_ctrl.compare_exchange_strong(self, nullptr);
}

CNewStatusBar::CNewStatusBar(QWidget* parent) : QStatusBar(parent) {}

CNewStatusBar::~CNewStatusBar() {
  CStatusCtrl* self = &ctrl_;
  g_ctrl.compare_exchange_strong(self, nullptr);
  ctrl_.Detach();
}

int CNewStatusBar::CreateStatusCtrl() {
  if (!ctrl_.CreateInPane(this)) return 0;
  ctrl_.widget()->setFixedSize(100, 12);
  addPermanentWidget(ctrl_.widget());
  ui::RegisterStatusCtrl(&ctrl_);
  return 1;
}

namespace ui {

void RegisterStatusCtrl(CStatusCtrl* ctrl) { g_ctrl = ctrl; }

}  // namespace ui

int StatusProgressBegin(int32_t total, bool smooth) {
  CStatusCtrl* ctrl = g_ctrl;
  // The exchange tests and claims the flag at once, so of two threads starting together only one
  // gets past.
  if (!ctrl || g_busy.exchange(true)) return 0;
  const int started = int(wnd::RunOnGuiThread([&]() -> int64_t {
    // Read again on the GUI thread, since the control may have gone while the call waited its
    // turn.
    CStatusCtrl* now = g_ctrl;
    return now ? now->BeginProgress(total, smooth) : 0;
  }));
  // A start that failed must not hold the progress for good.
  if (!started) g_busy = false;
  return started;
}

void StatusProgressSetPos(int32_t position) {
  if (CStatusCtrl* ctrl = g_ctrl) ctrl->SetProgress(position);
}

void StatusProgressEnd() {
  if (!g_ctrl || !g_busy.exchange(false)) return;
  wnd::RunOnGuiThread([]() -> int64_t {
    if (CStatusCtrl* now = g_ctrl) now->EndProgress();
    return 0;
  });
}
