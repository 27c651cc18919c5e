// CBgTabCtrl is the owner-drawn tab row of a property sheet: one tab per page
// along the top, each in the colours of its page (TextColors and BackColors,
// index i for the tab of page i; tabs past index 29 take entry 0). The band
// behind the tabs, as high as a tab plus 2 pixels, is StripColor; the
// selected tab reaches 2 pixels further down so that it merges with its page
// below. Pages of one colour would give tabs that all look alike, so the
// selected tab also carries a bar of MarkColor along its top and a bold
// caption, and the others are framed in OutlineColor; both colours follow
// the colour scheme. A left press on a tab, or the Left and Right arrows
// while the row has the focus, report the tab through OnSelect; the sheet
// decides whether the selection changes (SetCurSel). With the focus the
// selected tab's caption is dotted. GUI thread only.
#ifndef PENNARO_DIALOG_BG_TAB_CTRL_H_
#define PENNARO_DIALOG_BG_TAB_CTRL_H_

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "wnd/dc.h"
#include "wnd/window.h"

namespace dialog {

using wnd::COLORREF;

inline constexpr int kTabColorCount = 30;
// Rows of the mark along the selected tab's top; the focus dots stand below.
inline constexpr int kSelectedTabMark = 2;

// The colour entry of tab i.
constexpr int TabColorIndex(int i) { return i >= 0 && i < kTabColorCount ? i : 0; }

// Tab rectangles of captions, left to right from x = 0 with 2 pixels between
// them: each is the caption's width + 12 wide and height - 2 high from the
// top; the selected one is height high.
std::vector<wnd::Rect> LayOutSheetTabs(const std::vector<int>& caption_widths, int height, int selected);

class CBgTabCtrl : public wnd::Window {
 public:
  CBgTabCtrl();

  void SetTabs(std::vector<std::string> captions);
  int GetItemCount() const { return int(captions_.size()); }
  const std::string& GetItemText(int i) const { return captions_[size_t(i)]; }
  void SetItemText(int i, std::string_view text);
  void SetCurSel(int i);
  int GetCurSel() const { return selected_; }
  // The tab's rectangle as drawn, in the control's client coordinates; empty
  // for an index without a tab.
  wnd::Rect GetItemRect(int i) const;
  int HitTest(wnd::Point pt) const;

  // Band, area below it, then every tab; with focused the dots.
  void Paint(wnd::Dc& dc, bool focused = false);
  // One tab: its rectangle filled with its BackColors entry (framed in
  // OutlineColor unless selected; the selected one with the mark along its
  // top), its text (at most 199 characters) centred on one line in its
  // TextColors entry, bold when selected.
  void DrawTab(wnd::Dc& dc, int i, const wnd::Rect& rect, bool selected);

  void DrawItem(wnd::DrawItemStruct& dis) override;
  void OnLButtonDown(uint32_t flags, wnd::Point pt) override;
  void OnKeyDown(uint32_t vk, uint32_t repeat, uint32_t flags) override;

  std::array<COLORREF, kTabColorCount> TextColors;
  std::array<COLORREF, kTabColorCount> BackColors;
  COLORREF StripColor;
  COLORREF OutlineColor;
  COLORREF MarkColor;
  wnd::LogFont Font;  // of the captions; the selected one's is its bold copy
  std::function<void(int)> OnSelect;

 private:
  std::vector<wnd::Rect> Layout() const;
  wnd::LogFont BoldFont() const;

  std::vector<std::string> captions_;
  int selected_ = 0;
};

}  // namespace dialog

#endif  // PENNARO_DIALOG_BG_TAB_CTRL_H_
