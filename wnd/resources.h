// The program's compiled-in resources, found by number as on Windows:
// bitmaps ":/bitmaps/<id>.png", cursors ":/cursors/<id>.png" (hot spot in the
// file name's companion text ":/cursors/<id>.txt" as "x y", else the centre),
// dialog templates from every ":/dialogs/*.rc" file, and menus, tool bars and
// accelerator tables from every ":/dialogs/*.rc" and ":/menus/*.rc" file, each
// kind parsed on first use. Tests and later code may add resources from text. A resource that is missing
// gives a null image or null template; nothing throws. GUI thread only.
#ifndef PENNARO_WND_RESOURCES_H_
#define PENNARO_WND_RESOURCES_H_

#include <QCursor>
#include <QImage>

#include <string>
#include <string_view>

#include "wnd/resource_menus.h"
#include "wnd/resource_script.h"

namespace wnd {

QImage LoadBitmapResource(int id);
// A null optional-like result: false when there is no such cursor.
bool LoadCursorResource(int id, QCursor* out);

const DialogTemplate* FindDialogTemplate(int id);
// Adds (or replaces) templates from resource-script text; false on bad text.
bool RegisterDialogTemplates(std::string_view script, std::string* error = nullptr);

const MenuResource* FindMenuResource(int id);
const ToolBarResource* FindToolBarResource(int id);
const AcceleratorTable* FindAcceleratorTable(int id);
// Adds (or replaces by id) the menus, tool bars and accelerator tables of
// resource-script text; false on bad text, and then nothing is added.
bool RegisterMenuResources(std::string_view script, std::string* error = nullptr);

}  // namespace wnd

#endif  // PENNARO_WND_RESOURCES_H_
