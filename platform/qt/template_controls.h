// Creates the Qt widget for one control of a dialog template, by its window
// class and style: push buttons, check boxes, radio buttons and group boxes
// from "Button" (owner-drawn buttons become the layer's OwnerDrawWidget for the
// control conversion to take over); labels, frames and pictures from "Static";
// line and multi-line edits; combo and list boxes; the common controls.
// Every widget carries id, class name, styles and text, lies at the template's
// pixel geometry, and tells its parent of clicks and changes as WM_COMMAND
// (BN_CLICKED, EN_CHANGE, CBN_SELCHANGE, LBN_SELCHANGE); an up-down control
// asks it with UDN_DELTAPOS (up_down.h). GUI thread only.
#ifndef PENNARO_PLATFORM_QT_TEMPLATE_CONTROLS_H_
#define PENNARO_PLATFORM_QT_TEMPLATE_CONTROLS_H_

#include <string>

#include "platform/qt/resource_script.h"
#include "platform/qt/up_down.h"

class QWidget;

namespace wnd {

QWidget* CreateTemplateControl(const ControlTemplate& c, QWidget* parent);

// Creates every control of the template in template order (the first is the
// top of the Z order), sizes parent's client area and sets caption and font.
void BuildFromTemplate(const DialogTemplate& t, QWidget* parent);

// Adds a text to a combo or list box, in sorted place when its style asks;
// returns the index, or -1 when the widget is neither.
int AddString(QWidget* box, const std::string& cp1252);

}  // namespace wnd

#endif  // PENNARO_PLATFORM_QT_TEMPLATE_CONTROLS_H_
