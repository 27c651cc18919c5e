#include "start/start_program.h"

#include "payments/register_views.h"
#include "program/pennaro_app.h"

namespace start {

void RegisterProgramParts() {
  // Each view folder installs its factories here.
  payments::RegisterViews();
}

int RunProgram() {
  RegisterProgramParts();
  program::CpennaroApp pennaro;
  return pennaro.Run();
}

}  // namespace start
