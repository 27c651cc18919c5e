/*
 * Changes Qt menus and windows in place: it gives single items an owner-drawn text, translates
 * whole menus and takes borders off windows. Menu items are found through the command id on their
 * action.
 */
#include "boxes/menu_text.h"

#include <QAction>
#include <QFrame>
#include <QMenu>

#include "wnd/menu_build.h"
#include "wnd/qt_text.h"
#include "wnd/window.h"
#include "text/lang_string.h"
#include "ui/color_table.h"

namespace {

constexpr size_t kMaxItemText = 199;
// Marks an action the menu style draws itself.
constexpr const char* kOwnerDrawProperty = "pennaro_owner_draw";

}  // namespace

namespace boxes {

uint32_t OwnerDrawItemValue(uint32_t command_id) {
  // Icon 5 gives 0x00050000; -1 for no icon gives 0xFFFF0000, as the shift drops the upper half.
  return uint32_t(GetCommandIcon(command_id)) << 16;
}

}  // namespace boxes

bool SetOwnerDrawMenuText(QMenu* menu, uint32_t command_id, const std::string& text) {
  if (!menu || command_id == 0 || text.empty()) return false;
  QAction* action = wnd::FindMenuAction(menu, int(command_id));
  if (!action) return false;
  // Cut before the conversion: in Windows-1252 one byte is one character, so no character is
  // split.
  action->setText(wnd::ToQString(std::string_view(text).substr(0, kMaxItemText)));
  action->setData(boxes::OwnerDrawItemValue(command_id));
  action->setProperty(kOwnerDrawProperty, true);
  return true;
}

bool SetOwnerDrawMenuTextId(QMenu* menu, uint32_t command_id, uint32_t string_id) {
  return SetOwnerDrawMenuText(menu, command_id, text::LangText(string_id));
}

bool TranslateMenu(QMenu* menu) {
  if (!text::IsTranslating() || !menu) return true;
  const int language = CurrentLanguage(-1);
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    QMenu* sub = action->menu();
    // An action with neither a command id nor a sub-menu keeps its text.
    if (!sub && wnd::CommandIdOf(action) == 0) continue;
    const std::string text = wnd::FromQString(action->text());
    if (!text.empty()) action->setText(wnd::ToQString(GetTranslation().Translate(text, language)));
    if (sub) TranslateMenu(sub);
  }
  return true;
}

void RemoveWindowBorder(QWidget* window) {
  if (!window) return;
  // Clears this one bit and keeps the other styles; a QFrame draws its own frame, which has to go
  // separately.
  wnd::SetStyle(window, wnd::GetStyle(window) & ~wnd::WS_BORDER);
  if (auto* frame = qobject_cast<QFrame*>(window)) frame->setFrameShape(QFrame::NoFrame);
  window->update();
}
