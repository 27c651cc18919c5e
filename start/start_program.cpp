#include "start/start_program.h"

#include "accounts/home_dlg.h"
#include "program/pennaro_app.h"

namespace start {

void RegisterProgramParts() {
  // Each view folder installs its factories here.
  accounts::RegisterViews();
}

int RunProgram() {
  RegisterProgramParts();
  program::CpennaroApp pennaro;
  return pennaro.Run();
}

}  // namespace start
