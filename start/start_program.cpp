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

std::unique_ptr<program::CpennaroApp> StartProgram() {
  RegisterProgramParts();
  auto pennaro = std::make_unique<program::CpennaroApp>(options::LoginDialog());
  if (!pennaro->InitInstance()) return nullptr;
  return pennaro;
}

int RunProgram() {
  std::unique_ptr<program::CpennaroApp> pennaro = StartProgram();
  return pennaro ? pennaro->RunLoop() : 0;
}

}  // namespace start
