// The basic-settings sheet (options/) as the category choice reaches it: the
// options folder lies above this one, so it hands its sheet in at start-up,
// and "Gruppen ändern..." stays disabled while none was handed in.
//
// The runner shows the sheet on start_page; after OK it returns true and puts
// the slot selected on the groups page (-1 for none) into *selected_slot
// when that is given. GUI thread only.
#ifndef PENNARO_SETTINGS_BASIC_SETTINGS_HOOK_H_
#define PENNARO_SETTINGS_BASIC_SETTINGS_HOOK_H_

#include <functional>

class QWidget;

namespace settings {

using BasicSettingsRunner = std::function<bool(QWidget* parent, int start_page, int* selected_slot)>;

// An empty runner takes the sheet away again.
void SetBasicSettingsRunner(BasicSettingsRunner runner);
bool HasBasicSettingsRunner();
// False without a runner.
bool RunBasicSettings(QWidget* parent, int start_page, int* selected_slot);

}  // namespace settings

#endif  // PENNARO_SETTINGS_BASIC_SETTINGS_HOOK_H_
