// Creates the Qt widget for one control of a dialog template, by its window
// class and style: push buttons, check boxes, radio buttons and group boxes
// from "Button" (owner-drawn buttons become the layer's OwnerDrawWidget for the
// control conversion to take over); labels, frames and pictures from "Static";
// line and multi-line edits; combo and list boxes; the common controls.
// Every widget carries id, class name, styles and text, lies at the template's
// pixel geometry, and tells its parent of clicks and changes as WM_COMMAND
// (BN_CLICKED, EN_CHANGE, EN_KILLFOCUS when the focus moves from a line edit
// to another control, CBN_SELCHANGE, LBN_SELCHANGE); an up-down control
// asks it with UDN_DELTAPOS (up_down.h). GUI thread only.
#ifndef PENNARO_WND_TEMPLATE_CONTROLS_H_
#define PENNARO_WND_TEMPLATE_CONTROLS_H_

#include <string>

#include "wnd/list_boxes.h"
#include "wnd/resource_script.h"
#include "wnd/up_down.h"

class QWidget;

namespace wnd {

QWidget* CreateTemplateControl(const ControlTemplate& c, QWidget* parent);

// Creates every control of the template in template order (the first is the
// top of the Z order), sizes parent's client area and sets caption and font.
// The radio buttons of each WS_GROUP run (a control with WS_GROUP starts the
// next run) form one exclusive group; group boxes and frames let clicks
// through to what lies below; check boxes and radio buttons without the
// automatic style do not change their state when clicked. A control of an
// unknown class (made an owner-drawn widget) and a tab stop on a hidden
// control are reported on stderr, once per template and control.
void BuildFromTemplate(const DialogTemplate& t, QWidget* parent);
bool IsKnownControlClass(const std::string& class_name);

}  // namespace wnd

#endif  // PENNARO_WND_TEMPLATE_CONTROLS_H_
