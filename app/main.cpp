// Program start: until the main window exists the program only answers the
// version switch.
#include <cstdio>

#include "app/version_switch.h"
#include "platform/core_dump.h"

int main(int argc, char** argv) {
  platform::DisableCoreDumps();
  if (app::HasVersionSwitch(argc, argv)) {
    app::RunVersionSwitch(PENNARO_VERSION_FILE, stdout);
    return 0;
  }
  std::puts("Pennaro: the main window is not built yet.");
  return 0;
}
