/*
 * Routes by ui alone: with it set, code is ignored and OnCommand is not asked.
 */
#include "wnd/command.h"

namespace wnd {

namespace {
CommandTarget* g_app = nullptr;
}  // namespace

bool CommandTarget::OnCmdMsg(uint32_t id, int code, CmdUI* ui) {
  if (ui) return OnUpdateCommand(*ui);
  return OnCommand(id, code);
}

// Keeps only the pointer; the caller still owns the target.
void SetAppCommandTarget(CommandTarget* app) { g_app = app; }
CommandTarget* AppCommandTarget() { return g_app; }

}  // namespace wnd
