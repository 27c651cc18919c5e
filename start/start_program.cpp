/*
 * Installs the factories, starts the application object and runs its loop; a null object tells the
 * caller that the start-up already ended the program.
 */
#include "start/start_program.h"

#include "accounts/home_dlg.h"
#include "options/anmelden_dlg.h"
#include "options/register_options.h"
#include "payments/register_views.h"
#include "program/pennaro_app.h"
#include "reports/register.h"
#include "transactions/register_views.h"

namespace start {

void RegisterProgramParts() {
  // Each view folder installs its factories here.
  options::RegisterOptions();
  transactions::RegisterViews();
  reports::RegisterViews();
  accounts::RegisterViews();
  payments::RegisterViews();
}

std::unique_ptr<program::CpennaroApp> StartProgram(int* exit_code) {
  RegisterProgramParts();
  auto pennaro = std::make_unique<program::CpennaroApp>(options::LoginDialog());
  if (pennaro->InitInstance()) return pennaro;
  // The exit code must be fetched here, because the object is destroyed on return.
  if (exit_code) *exit_code = pennaro->ExitInstance();
  return nullptr;
}

int RunProgram() {
  int exit_code = 0;
  std::unique_ptr<program::CpennaroApp> pennaro = StartProgram(&exit_code);
  // pennaro is a local, so the object outlives its loop and is destroyed afterwards.
  return pennaro ? pennaro->RunLoop() : exit_code;
}

}  // namespace start
