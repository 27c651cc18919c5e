// The slots of the colour table: one name for each of its 60 entries, by the
// role the owner-drawn controls give the colour. The numbers are the entries'
// places in the table and the lines of the colour file, and stay as they are.
#ifndef PENNARO_UI_COLOR_SLOT_H_
#define PENNARO_UI_COLOR_SLOT_H_

namespace ui {

enum class ColorSlot : int {
  kViewBack = 0,                // main view background; tab strip background
  kViewText = 1,                // main view text; text of the selected tab
  kViewFrame = 2,               // main view frame and edge line
  kDialogOuter = 3,             // dialog background around the content area
  kDialogBack = 4,              // dialogs, pages, converted controls, charts
  kDialogText = 5,              // text of converted controls and statics
  kDialogFrame = 6,             // dialog content frame and edge line
  kSideBarBack = 7,
  kUnused8 = 8,
  kSideBarFrame = 9,
  kGroupListBack = 10,          // the side bar's group list
  kGroupEntryBack = 11,         // a side-bar group: entry area
  kGroupFrame = 12,
  kGroupSeparator = 13,         // line under a group's title
  kGroupEntryText = 14,
  kGroupHoverText = 15,         // the entry under the mouse
  kGroupTitleBack = 16,
  kGroupTitleText = 17,
  kSheetBack = 18,              // property sheet and its page tab strip
  kPageTabText = 19,
  kButtonFace = 20,             // hover buttons
  kButtonText = 21,
  kButtonDisabledOutline = 22,
  kButtonDisabledFace = 23,
  kButtonDisabledText = 24,     // also the caption of a disabled check box
  kButtonOutline = 25,
  kButtonHoverFrame = 26,       // inner frame under the mouse
  kButtonHoverText = 27,
  kMenuBack = 28,               // text area of pop-up menu items
  kOddRow = 29,                 // every other row of the transaction list
  kMenuText = 30,               // menu items; the text of selected list rows
  kMenuGrayedText = 31,
  kMenuSelectionFrame = 32,
  kSelectionFill = 33,          // the selected menu item and list rows
  kMenuSeparator = 34,
  kToolBarBack = 35,            // the tool-bar band
  kColumnStripBack = 36,        // the column strip under a list
  kColumnStripFrame = 37,
  kColumnStripText = 38,
  kHeadBack = 39,               // "<head>" boxes, headlines, link-list faces
  kHeadText = 40,
  kUnused41 = 41,               // not read; the colour schemes still set it
  kListGroupBack = 42,          // group rows and separators of the markup list
  kListGroupText = 43,
  kLink = 44,                   // links in markup text, lists and buttons
  kLinkHover = 45,              // a link-look button under the mouse
  kLinkListOutline = 46,
  kUnused47 = 47,
  kLinkListHoverFace = 48,
  kLinkListHoverText = 49,
  kHeadWindowBack = 50,         // "<headwnd>" text windows
  kHighlightBack = 51,          // markup-list selection from style level 2; button focus frame
  kHighlightText = 52,
  kViewOuter = 53,              // main view outer background; reads kDialogOuter until set
  kTabOutline = 54,             // tab strip
  kTabSeparator = 55,
  kTabFill = 56,
  kTabText = 57,                // unselected tabs
  kLine = 58,                   // line control and markup lines
  kHeadWindowText = 59,
};

}  // namespace ui

#endif  // PENNARO_UI_COLOR_SLOT_H_
