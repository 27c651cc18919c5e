// The program's compiled-in resources, found by number as on Windows:
// bitmaps ":/bitmaps/<id>.png", cursors ":/cursors/<id>.png" (hot spot in the
// file name's companion text ":/cursors/<id>.txt" as "x y", else the centre),
// and dialog templates from every ":/dialogs/*.rc" file, parsed on first use.
// Tests and later code may add templates from text. A resource that is missing
// gives a null image or null template; nothing throws. GUI thread only.
#ifndef PENNARO_PLATFORM_QT_RESOURCES_H_
#define PENNARO_PLATFORM_QT_RESOURCES_H_

#include <QCursor>
#include <QImage>

#include <string>
#include <string_view>

#include "platform/qt/resource_script.h"

namespace wnd {

QImage LoadBitmapResource(int id);
// A null optional-like result: false when there is no such cursor.
bool LoadCursorResource(int id, QCursor* out);

const DialogTemplate* FindDialogTemplate(int id);
// Adds (or replaces) templates from resource-script text; false on bad text.
bool RegisterDialogTemplates(std::string_view script, std::string* error = nullptr);

}  // namespace wnd

#endif  // PENNARO_PLATFORM_QT_RESOURCES_H_
