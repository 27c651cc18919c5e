#include "start/start_program.h"

#include "program/pennaro_app.h"
#include "transactions/register_views.h"

namespace start {

void RegisterProgramParts() {
  // Each view folder installs its factories here.
  transactions::RegisterViews();
}

int RunProgram() {
  RegisterProgramParts();
  program::CpennaroApp pennaro;
  return pennaro.Run();
}

}  // namespace start
