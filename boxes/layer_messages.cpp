/*
 * Routes the store's messages and progress, and the online client's report of a missing variable,
 * to the program's windows for as long as the layer is installed.
 */
#include "boxes/layer_messages.h"

#include "hbci/hbci_nachricht.h"
#include "boxes/message_box.h"
#include "ui/status_ctrl.h"

namespace boxes {
namespace {

LayerMessages& Instance() {
  static LayerMessages instance;
  return instance;
}

bool g_installed = false;
store::StoreUi* g_previous = nullptr;

}  // namespace

int LayerMessages::MessageBox(const std::string& text, unsigned type) {
  return ShowMessageText(PlainTextAsMarkup(text), type);
}

bool LayerMessages::ProgressBegin(int32_t total, bool smooth) { return ::StatusProgressBegin(total, smooth) == 1; }
void LayerMessages::ProgressSetPos(int32_t position) { ::StatusProgressSetPos(position); }
void LayerMessages::ProgressEnd() { ::StatusProgressEnd(); }

void InstallLayerMessages() {
  // A second run would save the layer itself as the previous interface, and uninstalling would
  // then put the layer back.
  if (g_installed) return;
  g_installed = true;
  g_previous = store::SetStoreUi(&Instance());
  // Goes through the store's message function, so the report takes the same route as the store's
  // own messages.
  hbci::SetMissingVariableHandler([](const std::string& text) { store::StoreMessageBox(text, kMissingVariableType); });
}

void UninstallLayerMessages() {
  if (!g_installed) return;
  g_installed = false;
  hbci::SetMissingVariableHandler(nullptr);
  store::SetStoreUi(g_previous);
  g_previous = nullptr;
  // From here on, messages wait again until the next MainWindowReady.
  store::HoldQueuedMessages();
}

bool LayerMessagesInstalled() { return g_installed; }

void MainWindowReady() { store::ShowQueuedMessages(); }

}  // namespace boxes
