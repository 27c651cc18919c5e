// The control conversion: walks a dialog's children in Z order and puts the
// program's control in place of each standard control that ChooseConversion
// (conversion_choice.h) picks a kind for. The new control object takes over
// the child window: id, geometry, Z order, tab order and focus stay. Objects
// are made with AutoDelete and go with their windows. Converted list controls
// and column strips are paired as the walk meets them; the last converted
// list view's id goes to *list_ctrl_id when that is given.
//
// Kinds whose control this program does not have yet, and tagged buttons the
// template did not declare owner-drawn, stay the template's widget with their
// caption unchanged. Returns false when a control could not be made (the rest
// stays standard). GUI thread of the dialog, during its initialisation.
#ifndef PENNARO_DIALOG_CONVERT_CONTROLS_H_
#define PENNARO_DIALOG_CONVERT_CONTROLS_H_

#include <cstdint>

#include "wnd/win.h"

class QWidget;

namespace dialog {

using wnd::COLORREF;

bool ConvertDialogControls(QWidget* dialog, COLORREF back_color, COLORREF text_color, COLORREF head_back_color,
                           COLORREF head_text_color, bool convert_lists, bool is_view, bool picture_lists,
                           int* list_ctrl_id, bool convert_combos);

// The widget an owner-drawn control can take over: w itself when it is the
// layer's owner-drawn widget, else one put in w's place (w is deleted; id,
// geometry, Z and Tab order, state and text stay). Null when w is null.
QWidget* OwnerDrawnTarget(QWidget* w);

// Clears WS_BORDER, WS_EX_STATICEDGE and WS_EX_CLIENTEDGE, adds style and
// ex_style, and redraws the frame: WS_BORDER gives a flat 1-pixel border in
// the text colour, 0 no border.
void SetFlatBorder(QWidget* w, uint32_t style, uint32_t ex_style);

}  // namespace dialog

#endif  // PENNARO_DIALOG_CONVERT_CONTROLS_H_
