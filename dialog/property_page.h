// CBgPropertyPage is the base of every page of a property sheet: a CNewDialog
// made from its template as a child of the sheet, filled with BackColor, its
// controls always converted (whatever LibraryOption says), without content
// area or list-control id. Its tab shows the caption string when one is
// given, else the template's caption.
//
// The sheet creates a page when it is first shown. Leaving it (another tab,
// OK) moves its values out with the exchange; when that fails the page stays
// in front with the focus on the field to mend. GUI thread only.
#ifndef PENNARO_DIALOG_PROPERTY_PAGE_H_
#define PENNARO_DIALOG_PROPERTY_PAGE_H_

#include <cstdint>
#include <string>

#include "dialog/new_dialog.h"

namespace dialog {

class CBgPropertySheet;

class CBgPropertyPage : public CNewDialog {
 public:
  explicit CBgPropertyPage(int template_id = 0, uint32_t caption_id = 0);

  bool OnInitDialog() override;
  // Enter and Escape in a page press the sheet's OK and Cancel.
  void OnOK() override;
  void OnCancel() override;

  // The page is leaving the front; false keeps it there.
  virtual bool OnKillActive() { return UpdateData(true); }
  // The page has come to the front.
  virtual void OnSetActive() {}
  // The sheet ends with OK (after OnKillActive of the page in front).
  virtual void OnSheetOK() {}

  // The tab text: the caption string, else the template's caption.
  std::string GetTabText() const;
  CBgPropertySheet* GetSheet() const { return sheet_; }

 private:
  friend class CBgPropertySheet;
  uint32_t caption_id_;
  CBgPropertySheet* sheet_ = nullptr;
};

}  // namespace dialog

#endif  // PENNARO_DIALOG_PROPERTY_PAGE_H_
