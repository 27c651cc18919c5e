/*
 * Hands the program and settings code two callbacks through which they open this folder's dialogs;
 * the factory makes a new COptionDlg on each call.
 */
#include "options/register_options.h"

#include "options/grundeinstellungen.h"
#include "options/option_dlg.h"
#include "program/main_frame.h"
#include "settings/basic_settings_hook.h"

namespace options {

void RegisterOptions() {
  program::SetViewFactory(program::view::kOptions, [](int32_t) -> frame::CMainChildDlg* { return new COptionDlg(); });
  settings::SetBasicSettingsRunner(EditGrundeinstellungen);
}

}  // namespace options
