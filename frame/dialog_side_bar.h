// The program's side bar for the frame: a CNewDialogBar of the size of dialog
// template IDD_SIDEBAR (109 x 160 dialog units), its groups loaded from a menu
// resource. Its entries send their commands to the main window.
#ifndef PENNARO_FRAME_DIALOG_SIDE_BAR_H_
#define PENNARO_FRAME_DIALOG_SIDE_BAR_H_

#include "frame/new_frame.h"

namespace frame {

// A side bar whose widget is a child of parent; an empty widget when the bar
// could not be made.
SideBar MakeDialogSideBar(QWidget* parent, int template_id);

}  // namespace frame

#endif  // PENNARO_FRAME_DIALOG_SIDE_BAR_H_
