/*
 * Chooses the face of the markup controls by UI style level.
 */
#include "ui/text_measurer.h"

#include "store/paths.h"

namespace ui {

const char* MarkupFaceName() { return store::UiStyleLevel(0) < 2 ? "Ms Sans Serif" : "Ms Shell Dlg"; }

}  // namespace ui
