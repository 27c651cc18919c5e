// For the tests of a restore cut short: a step hook (RestoreStepHook) that
// counts the steps and ends the process at the one chosen with SIGKILL, as a
// kill would. Run what it ends in a forked child (tests/support/child_run.h),
// as RestoreKilledAt does for a restore. Header only; one thread.
#ifndef PENNARO_STORE_KILL_AT_STEP_TEST_H_
#define PENNARO_STORE_KILL_AT_STEP_TEST_H_

#include <signal.h>

#include <string>

#include "store/daten_sicherung.h"
#include "tests/support/child_run.h"

namespace store {

inline int g_kill_at_step = 0;  // 0: no step
inline int g_steps_taken = 0;

inline void KillAtStep() {
  if (++g_steps_taken == g_kill_at_step) ::raise(SIGKILL);
}

// Counts the steps from nought again, and KillAtStep ends the process at the
// step given (none for 0).
inline void KillAt(int step) {
  g_steps_taken = 0;
  g_kill_at_step = step;
}

// Restores backup into folder in a forked child that KillAtStep ends at the
// step given; a child that ran to the end exits 0 when the restore succeeded.
inline testsupport::ChildRun RestoreKilledAt(int step, const std::string& backup, const std::string& folder) {
  return testsupport::RunInChild(60, [&] {
    KillAt(step);
    CDatenSicherung s;
    s.SetStepHook(&KillAtStep);
    return s.Restore(backup, folder, nullptr, nullptr) ? 0 : 1;
  });
}

}  // namespace store

#endif  // PENNARO_STORE_KILL_AT_STEP_TEST_H_
