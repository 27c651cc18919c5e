// CBgPropertySheet: settings that span several pages, in one modal window
// with a row of owner-drawn tabs (CBgTabCtrl, control id kSheetTabCtrlId), the page in
// front below it, and OK and Cancel (no Apply). The window is laid out from
// the largest page template: tabs and pages 4 dialog units from the edges,
// the buttons right-aligned below. Its background is BackColor; the tab of
// page i (i < 30) takes that page's BackColor and TextColor.
//
// Use: construct, AddPage the pages (the caller owns them), DoModal; it
// returns IDOK or IDCANCEL (-1 without pages). A page is created the first
// time it comes to the front; a click on another tab, Ctrl+Tab, Ctrl+Shift+Tab,
// Ctrl+Page Down/Up or the arrows on the focused row of tabs (where the focus
// stays) first asks the page in front to let go (its exchange);
// OK does the same and then tells every created page OnSheetOK. Enter and
// Escape inside a page press the sheet's OK and Cancel. Tab walks the row of
// tabs, the front page's controls in its script's order, OK and Cancel; a page
// brought to the front takes the focus on its first control that Tab reaches,
// unless the focus stays on the tabs. GUI thread only.
#ifndef PENNARO_DIALOG_PROPERTY_SHEET_H_
#define PENNARO_DIALOG_PROPERTY_SHEET_H_

#include <cstdint>
#include <string>
#include <vector>

#include "dialog/bg_tab_ctrl.h"
#include "dialog/property_page.h"
#include "wnd/dialog.h"

namespace dialog {

// The template number the sheets lay themselves out in.
inline constexpr int kSheetTemplateId = 32700;
inline constexpr int kSheetTabCtrlId = 12320;

class CBgPropertySheet : public wnd::Dialog {
 public:
  CBgPropertySheet(uint32_t caption_id, QWidget* parent = nullptr, int first_page = 0);
  CBgPropertySheet(std::string caption, QWidget* parent = nullptr, int first_page = 0);

  void AddPage(CBgPropertyPage* page);
  int GetPageCount() const { return int(pages_.size()); }
  CBgPropertyPage* GetPage(int i) const;
  int GetActiveIndex() const { return active_; }
  CBgPropertyPage* GetActivePage() const { return GetPage(active_); }
  // Brings page i to the front; false when it is not there or the page in
  // front refuses to leave.
  bool SetActivePage(int i);

  int DoModal();

  bool OnInitDialog() override;
  void OnOK() override;
  void OnPaint(wnd::Dc& dc) override;

  CBgTabCtrl TabCtrl;
  COLORREF BackColor;

 private:
  bool ShowPage(int i);

  std::string caption_;
  int first_page_;
  int active_ = -1;
  wnd::Rect page_rect_;
  std::vector<CBgPropertyPage*> pages_;
};

}  // namespace dialog

#endif  // PENNARO_DIALOG_PROPERTY_SHEET_H_
