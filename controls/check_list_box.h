// CCheckListBox is a template's plain "ListBox" as a list of checkable items:
// each item shows a check box before its text and carries an item data word
// (list_boxes.h). A click on the box, or Space on the current item, flips its
// check, as the list widget does it; a change of a check posts nothing, the
// owner reads the checks when it needs them (GetCheck).
//
// Use: a member of the dialog or page, Attach(GetDlgItem(id)) in OnInitDialog,
// then AddString. Texts are Windows-1252. Indexes out of range read as
// unchecked and change nothing. GUI thread only.
#ifndef PENNARO_CONTROLS_CHECK_LIST_BOX_H_
#define PENNARO_CONTROLS_CHECK_LIST_BOX_H_

#include <string_view>

#include "wnd/window.h"

class QListWidget;

namespace controls {

class CCheckListBox : public wnd::Window {
 public:
  // Adds an item (in sorted place when the box sorts); its index, or -1 when
  // the object is not attached to a list widget.
  int AddString(std::string_view text, bool checked = false);
  void SetCheck(int index, bool on);
  bool GetCheck(int index) const;
  int GetCount() const;
  void ResetContent();

 protected:
  // Items the template's list already holds become checkable.
  void OnAttached() override;

 private:
  QListWidget* list() const;
};

}  // namespace controls

#endif  // PENNARO_CONTROLS_CHECK_LIST_BOX_H_
