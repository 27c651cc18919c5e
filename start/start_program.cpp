#include "start/start_program.h"

#include "program/pennaro_app.h"
#include "reports/register.h"

namespace start {

void RegisterProgramParts() {
  // Each view folder installs its factories here.
  reports::RegisterViews();
}

int RunProgram() {
  RegisterProgramParts();
  program::CpennaroApp pennaro;
  return pennaro.Run();
}

}  // namespace start
