#include "settings/basic_settings_hook.h"

#include <utility>

namespace settings {

namespace {

BasicSettingsRunner& Runner() {
  static BasicSettingsRunner runner;
  return runner;
}

}  // namespace

void SetBasicSettingsRunner(BasicSettingsRunner runner) { Runner() = std::move(runner); }

bool HasBasicSettingsRunner() { return static_cast<bool>(Runner()); }

bool RunBasicSettings(QWidget* parent, int start_page, int* selected_slot) {
  if (!Runner()) return false;
  // A copy: the runner may replace itself while the sheet runs.
  BasicSettingsRunner run = Runner();
  return run(parent, start_page, selected_slot);
}

}  // namespace settings
