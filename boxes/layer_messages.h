// The window layer's side of store_ui.h: LayerMessages shows the store's and
// the online client's messages in the program's message box (message_box.h),
// their plain text escaped so that nothing of it becomes markup, and sends
// their progress to the status bar's progress (ui/status_ctrl.h).
//
// Start-up calls InstallLayerMessages once the application object exists and
// MainWindowReady once the main window is up, which shows the messages kept
// since before main (record-size warnings) and lets later ones through at
// once. UninstallLayerMessages puts the default back and keeps messages again.
// Install and uninstall run on the GUI thread while no worker runs; the
// messages and progress may come from any thread (the online worker while the
// GUI thread runs the job dialog's modal loop); a worker's box waits for the
// GUI thread, so the GUI thread must never wait for that worker meanwhile.
#ifndef PENNARO_BOXES_LAYER_MESSAGES_H_
#define PENNARO_BOXES_LAYER_MESSAGES_H_

#include <cstdint>
#include <string>

#include "store/store_ui.h"

namespace boxes {

class LayerMessages : public store::StoreUi {
 public:
  int MessageBox(const std::string& text, unsigned type) override;
  bool ProgressBegin(int32_t total, bool smooth) override;
  void ProgressSetPos(int32_t position) override;
  void ProgressEnd() override;
};

// The box the online client shows for a message template that names a
// variable it does not have: a warning with an OK button.
constexpr unsigned kMissingVariableType = store::kMbOk | store::kMbIconExclamation;

// Installs the layer as the store's message box and progress and as the
// client's missing-variable report. Installing twice changes nothing.
void InstallLayerMessages();
void UninstallLayerMessages();
bool LayerMessagesInstalled();

// Shows the kept messages, oldest first.
void MainWindowReady();

}  // namespace boxes

#endif  // PENNARO_BOXES_LAYER_MESSAGES_H_
