// For the tests of a restore cut short: a step hook (RestoreStepHook) that
// counts the steps and ends the process at the one chosen with SIGKILL, as a
// kill would. Run what it ends in a forked child (tests/support/child_run.h).
// Header only; one thread.
#ifndef PENNARO_STORE_KILL_AT_STEP_TEST_H_
#define PENNARO_STORE_KILL_AT_STEP_TEST_H_

#include <signal.h>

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

}  // namespace store

#endif  // PENNARO_STORE_KILL_AT_STEP_TEST_H_
