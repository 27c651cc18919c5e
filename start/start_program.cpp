#include "start/start_program.h"

#include "options/anmelden_dlg.h"
#include "options/register_options.h"
#include "accounts/home_dlg.h"
#include "payments/register_views.h"
#include "program/pennaro_app.h"
#include "transactions/register_views.h"
#include "reports/register.h"

namespace start {

void RegisterProgramParts() {
  // Each view folder installs its factories here.
  options::RegisterOptions();
  transactions::RegisterViews();
  reports::RegisterViews();
  accounts::RegisterViews();
  payments::RegisterViews();
}

int RunProgram() {
  RegisterProgramParts();
  program::CpennaroApp pennaro(options::LoginDialog());
  return pennaro.Run();
}

}  // namespace start
