/*
 * Sets two process-wide kernel attributes, core size limit and dumpability, reporting refusal as
 * false.
 */
#include "platform/core_dump.h"

#include <sys/prctl.h>
#include <sys/resource.h>

namespace platform {

bool DisableCoreDumps() {
  struct rlimit none {};
  return ::setrlimit(RLIMIT_CORE, &none) == 0;
}

bool DisableDebuggerAttach() { return ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0; }

}  // namespace platform
