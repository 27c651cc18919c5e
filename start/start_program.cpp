#include "start/start_program.h"

#include "accounts/home_dlg.h"
#include "program/pennaro_app.h"

namespace start {

void RegisterProgramParts() {
  // Each view folder installs its factories here.
  accounts::RegisterViews();
}

std::unique_ptr<program::CpennaroApp> StartProgram() {
  RegisterProgramParts();
  auto pennaro = std::make_unique<program::CpennaroApp>();
  if (!pennaro->InitInstance()) return nullptr;
  return pennaro;
}

int RunProgram() {
  std::unique_ptr<program::CpennaroApp> pennaro = StartProgram();
  return pennaro ? pennaro->RunLoop() : 0;
}

}  // namespace start
