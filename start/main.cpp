// Program start: the version switch is answered before the window system
// starts (no window, no display needed); then the application object runs.
#include <cstdio>

#include "app/version_switch.h"
#include "platform/core_dump.h"

#if PENNARO_WITH_GUI
#include <QApplication>

#include "wnd/german_ui.h"
#include "start/start_program.h"
#endif

int main(int argc, char** argv) {
  platform::DisableCoreDumps();
  platform::DisableDebuggerAttach();
  if (app::HasVersionSwitch(argc, argv)) {
    app::RunVersionSwitch(PENNARO_VERSION_FILE, stdout);
    return 0;
  }
#if PENNARO_WITH_GUI
  QApplication qt(argc, argv);
  // German for Qt's own widgets too; numbers in files and bank messages keep
  // the point whatever the user's locale says.
  wnd::StartGermanUi(&qt);
  return start::RunProgram();
#else
  std::puts("Pennaro: built without windows.");
  return 0;
#endif
}
