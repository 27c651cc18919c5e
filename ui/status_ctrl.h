// The one status-bar progress of the program. CStatusCtrl sits in a pane of the
// main window's status bar and shows a 20-step progress bar while an operation
// runs; the three free functions are how long operations (record walks, backup)
// report, also from the online worker thread: the widget work then runs on the
// GUI thread (Begin waits for it, position changes are queued in order).
// Only one operation holds the progress at a time (the busy flag). A start that
// fails leaves the flag clear, so the next operation can try again. Without a
// registered control every call does nothing and Begin returns 0.
#ifndef PENNARO_UI_STATUS_CTRL_H_
#define PENNARO_UI_STATUS_CTRL_H_

#include <QPointer>
#include <QProgressBar>
#include <QStatusBar>

#include <atomic>
#include <cstdint>

#include "wnd/window.h"

class CStatusCtrl : public wnd::Window {
 public:
  static constexpr int kControlId = 1002;
  static constexpr int kProgressId = 126;
  static constexpr int kSteps = 20;

  ~CStatusCtrl() override;

  // Creates the control (100 x 12, id kControlId) as a child of the status bar.
  bool CreateInPane(QWidget* status_bar);

  // GUI thread.
  int BeginProgress(int32_t total, bool smooth);
  void EndProgress();
  // Any thread: tells the bar only when the step changes.
  void SetProgress(int32_t position);

  // The step of a position: position x 100 / total / 5, in 64 bits.
  static int32_t StepOf(int64_t position, int64_t total);
  QProgressBar* progress_bar() const { return bar_; }
  int32_t last_step() const { return last_step_; }

 protected:
  void OnDestroy() override;

 private:
  QPointer<QProgressBar> bar_;
  std::atomic<int32_t> total_{0};
  std::atomic<int32_t> last_step_{0};
};

// The main window's status bar with the progress pane.
class CNewStatusBar : public QStatusBar {
 public:
  explicit CNewStatusBar(QWidget* parent = nullptr);
  ~CNewStatusBar() override;
  // Creates the control in a permanent pane of 100 pixels and registers it.
  int CreateStatusCtrl();
  CStatusCtrl& status_ctrl() { return ctrl_; }

 private:
  CStatusCtrl ctrl_;
};

namespace ui {

void RegisterStatusCtrl(CStatusCtrl* ctrl);

}  // namespace ui

int StatusProgressBegin(int32_t total, bool smooth);
void StatusProgressSetPos(int32_t position);
void StatusProgressEnd();

#endif  // PENNARO_UI_STATUS_CTRL_H_
