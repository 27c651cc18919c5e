/*
 * Gathers requests for an idle run into one zero timer, which then calls the registered handlers.
 * Requests come from the application-wide event filter, from adding a handler and from the end of
 * the last pause. Handlers, pending flag and pause count live in one static state.
 * UpdateDialogControls stands apart: it carries a command target's answers into a dialog's
 * controls.
 */
#include "wnd/idle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <map>

#include "wnd/command.h"
#include "wnd/window.h"

namespace wnd {

namespace {

struct IdleState {
  std::map<int, std::function<void()>> handlers;
  int next = 1;
  bool pending = false;
  int pauses = 0;
  QObject* filter = nullptr;
};

IdleState& State() {
  static IdleState s;
  return s;
}

// Watches the events after which the program's look may have to follow.
class IdleFilter : public QObject {
 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    switch (e->type()) {
      case QEvent::MouseButtonRelease:
      case QEvent::KeyRelease:
      case QEvent::FocusIn:
      case QEvent::WindowActivate:
        ScheduleIdle();
        break;
      default:
        // Types from QEvent::User upward are the application's own posted events.
        if (e->type() >= QEvent::User) ScheduleIdle();
        break;
    }
    // False lets the event go on to its receiver.
    return false;
  }
};

}  // namespace

int AddIdleHandler(std::function<void()> handler) {
  IdleState& s = State();
  if (!s.filter && qApp) {
    s.filter = new IdleFilter();
    s.filter->setParent(qApp);
    qApp->installEventFilter(s.filter);
  }
  // The counter just grows, so an old handle cannot remove a newer handler.
  const int handle = s.next++;
  s.handlers[handle] = std::move(handler);
  ScheduleIdle();
  return handle;
}

void RemoveIdleHandler(int handle) { State().handlers.erase(handle); }

void ScheduleIdle() {
  IdleState& s = State();
  if (s.pending || !qApp || s.handlers.empty()) return;
  s.pending = true;
  // A zero timer fires once the events waiting now have been handled.
  QTimer::singleShot(0, qApp, [] {
    // Cleared before the run, so that a handler calling ScheduleIdle gets another run instead of
    // having its request swallowed.
    State().pending = false;
    RunIdleHandlers();
  });
}

void RunIdleHandlers() {
  if (State().pauses > 0) return;
  // A copy: a handler may add or remove handlers.
  const auto handlers = State().handlers;
  for (const auto& [handle, fn] : handlers) {
    // Skips a handler that an earlier one removed during this run; one added meanwhile waits for
    // the next run.
    if (State().handlers.count(handle)) fn();
  }
}

ScopedIdlePause::ScopedIdlePause() { ++State().pauses; }

ScopedIdlePause::~ScopedIdlePause() {
  // Runs that fell due during the pause did nothing, so one is asked for here; nested pauses wait
  // for the outermost to end.
  if (--State().pauses == 0) ScheduleIdle();
}

void UpdateDialogControls(QWidget* dialog, CommandTarget* target, bool disable_if_no_handler) {
  if (!dialog || !target) return;
  for (QWidget* c = GetFirstChild(dialog); c; c = GetNextSibling(c)) {
    const int id = GetDlgCtrlID(c);
    if (id == 0) continue;
    CmdUI ui(uint32_t(id), c);
    const bool handled = target->OnCmdMsg(uint32_t(id), CN_UPDATE_COMMAND_UI, &ui);
    if (!handled) {
      if (disable_if_no_handler) c->setEnabled(false);
      continue;
    }
    // Untouched properties stay as they are: the handler's answer counts only where it set
    // something.
    if (ui.enable_set()) c->setEnabled(ui.enabled());
    if (ui.check_set()) {
      if (auto* b = qobject_cast<QAbstractButton*>(c); b && b->isCheckable()) b->setChecked(ui.check() != 0);
    }
    if (ui.text_set()) SetWindowText(c, ui.text());
  }
}

}  // namespace wnd
