// Tokeniser and layout of the markup view (CNewHtmlCtrl), as pure functions
// over a TextMeasurer. Words carry their trailing blanks; "http://", "www." and
// "mailto:" words become links (at most 10 link regions); <button> ...
// </button> records a button region (at most 20 regions in all). A "<" without
// ">" ends the text with "[Syntax Error]"; unknown tags and numbered tags out of
// range are ignored. Numbers in tags are clamped (kMaxTagNumber), so no text
// can push the page beyond what a page bitmap holds.
#ifndef PENNARO_UI_HTML_PAGE_LAYOUT_H_
#define PENNARO_UI_HTML_PAGE_LAYOUT_H_

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "wnd/dc.h"
#include "ui/text_measurer.h"

namespace ui {

enum HtmlTag {
  kTagBr = 0, kTagStrong, kTagStrongEnd, kTagRed, kTagRedEnd, kTagHr, kTagYellowLine, kTagTab, kTagImg,
  kTagBmp, kTagH1, kTagH1End, kTagRTab, kTagSmallHr, kTagNewline, kTagHBmp, kTagButton, kTagButtonEnd,
};

inline constexpr int kMaxTagNumber = 4000;
inline constexpr int kHtmlRegions = 20;
inline constexpr int kHtmlLinkRegions = 10;

std::string HtmlNextToken(std::string_view& remaining);
// The tag's index and number, or -1 for a tag the view ignores.
int HtmlClassifyTag(std::string_view tag, int* number);

struct HtmlRegion {
  enum class Kind { kNone, kWebLink, kMailLink, kButton };
  wnd::Rect rect;
  std::string text;
  Kind kind = Kind::kNone;
};

struct HtmlPageOp {
  enum Kind { kFill, kRule, kWord, kImage, kBitmap, kHeadingBitmap } kind = kWord;
  wnd::Rect rect;       // fill area; word box; rule from left to right at top
  std::string text;
  wnd::LogFont font;
  wnd::COLORREF color = 0;
  bool right_aligned = false;
  int index = 0;        // image index or bitmap id
};

struct HtmlPageOptions {
  std::string face = "Ms Sans Serif";
  int dpi = 96;
  int points = 8;
  int image_size = 16;
};

struct HtmlPageLayout {
  int bottom = 0;            // py + current line height at the end
  int base_line_height = 0;
  std::array<HtmlRegion, kHtmlRegions> regions;
  std::vector<HtmlPageOp> ops;
};

// rect is the whole area (margins included). Bitmap sizes for <bmpx> and the
// heading bitmap do not move the pen, so the layout needs none of them.
HtmlPageLayout LayoutHtmlPage(std::string_view text, const wnd::Rect& rect, const TextMeasurer& measurer,
                              const HtmlPageOptions& options);

// The region hit at a page point: regions 0 to 9, stopping at the first empty
// one; -1 for none.
int HtmlHitTest(const HtmlPageLayout& layout, int x, int page_y);

}  // namespace ui

#endif  // PENNARO_UI_HTML_PAGE_LAYOUT_H_
