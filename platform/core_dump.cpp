#include "platform/core_dump.h"

#include <sys/resource.h>

namespace platform {

bool DisableCoreDumps() {
  struct rlimit none {};
  return ::setrlimit(RLIMIT_CORE, &none) == 0;
}

}  // namespace platform
