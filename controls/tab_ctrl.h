// CMyTabCtrl is the owner-drawn tab strip of the views: its captions come from
// one text with "|" between them (empty pieces skipped, at most kMaxTabs
// used), the tabs stand along the bottom edge and the selected one opens
// towards the content below. A left press on another tab selects it; every
// click (mouse, or the space key as on any button) reaches the parent as
// WM_COMMAND with BN_CLICKED and the control id, and the parent reads
// GetCurSel. The keyboard works as on a Windows tab control: while the strip
// has the focus (a template gives it WS_TABSTOP), Left and Up select the tab
// before, Right and Down the one after, without going round; anywhere in the
// strip's dialog Ctrl+Tab and Ctrl+PageDown select the next tab and
// Ctrl+Shift+Tab and Ctrl+PageUp the one before, going round. A selection by
// key reaches the parent as a click does. Return is the dialog's (the strip
// is no button to press). The focus is a dotted frame in the selected tab.
// The tab rectangles are laid out at the start of a paint, after every
// caption and size change; until then HitTest finds no tab. Colours come
// from the colour table at construction.
// GUI thread only. Nothing fails: indices outside the tabs change nothing.
#ifndef PENNARO_CONTROLS_TAB_CTRL_H_
#define PENNARO_CONTROLS_TAB_CTRL_H_

#include <QCursor>
#include <QImage>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "wnd/dc.h"
#include "wnd/window.h"

namespace controls {

using wnd::COLORREF;

inline constexpr int kMaxTabs = 20;

struct TabLayout {
  int count = 0;
  std::array<std::string, kMaxTabs> captions;
  std::array<wnd::Rect, kMaxTabs> rects;
};

// The size of a caption in the font the tabs are measured in.
using TabMeasureFn = std::function<wnd::Size(std::string_view)>;

// Lays the captions of text out: each tab is its caption's width + 20 wide,
// from the caption's height + 8 above the client bottom down to bottom - 1;
// the first starts 16 pixels right of the client's left edge and each further
// one where the previous ends.
TabLayout LayOutTabs(std::string_view text, const wnd::Rect& client, const TabMeasureFn& measure);

// The first tab containing (x, y), or -1.
int HitTestTabs(const TabLayout& layout, int x, int y);

// The page key of a key press (Ctrl+Tab, Ctrl+PageDown: +1; Ctrl+Shift+Tab,
// which arrives as Backtab, and Ctrl+PageUp: -1), else 0.
int PageKeyStep(int qt_key, Qt::KeyboardModifiers modifiers);
// The tab a step leads to among count tabs from selected, going round; a
// selection outside the tabs steps to the first or the last tab.
int StepTab(int selected, int step, int count);

class CMyTabCtrl : public wnd::Window {
 public:
  CMyTabCtrl();

  // An empty text changes nothing; otherwise the captions change and an
  // existing window repaints at once.
  void SetCaptionsText(std::string_view text);
  void SetCaptions(uint32_t string_id);
  // Repaints at once when the selection changes.
  void SetCurSel(int index);
  int GetCurSel() const { return selected_; }
  // Colour 0 means none; an index outside 0..19 is ignored.
  void SetTabColor(int index, COLORREF color);
  // -1 while the layout is pending or there are no tabs.
  int HitTest(int x, int y) const;
  // The number of tabs the captions give, laid out or not.
  int GetItemCount() const;
  // Selects the tab as a key does: a change reaches the parent as a click.
  void SelectByKey(int index);

  bool LayoutPending() const { return layout_pending_; }
  const TabLayout& layout() const { return layout_; }

  // Paints the whole strip into client, laying the tabs out first if needed;
  // with focused, the focus frame in the selected tab.
  void Paint(wnd::Dc& dc, const wnd::Rect& client, bool focused = false);
  // Paints into an image the size of the strip, as the window paints.
  void Render(QImage* image);

  void DrawItem(wnd::DrawItemStruct& dis) override;
  intptr_t WindowProc(uint32_t msg, uintptr_t wparam, intptr_t lparam) override;
  void OnSize(int cx, int cy) override;
  void OnLButtonDown(uint32_t flags, wnd::Point pt) override;
  void OnMouseMove(uint32_t flags, wnd::Point pt) override;
  void OnKeyDown(uint32_t vk, uint32_t repeat, uint32_t flags) override;

  COLORREF GradientEndColor = 0;  // 0: no gradient
  COLORREF TabColor;              // fill of tabs without a colour of their own
  COLORREF TextColor;             // captions of unselected tabs
  COLORREF BkColor;
  COLORREF SelTextColor;
  COLORREF SeparatorColor;
  COLORREF OutlineColor;

 protected:
  void OnAttached() override;

 private:
  std::string CaptionsText() const;
  void RedrawNow();

  QCursor hand_;
  bool layout_pending_ = true;
  int selected_ = 0;
  std::string text_;  // the captions while there is no window
  TabLayout layout_;
  std::array<COLORREF, kMaxTabs> tab_colors_{};
};

}  // namespace controls

#endif  // PENNARO_CONTROLS_TAB_CTRL_H_
