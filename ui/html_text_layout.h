// Tokeniser and layout of the small markup label (CHtmlTextCtrl), as pure
// functions over a TextMeasurer. The dialect: words, <b> </b> <u> </u>
// <link> </link> <big> </big> <br> <line>, compared without case; a line feed
// breaks the line as <br> does. A "<" without
// ">" ends the text with "(error: missing endtag)"; an unknown tag shows as
// "(error: unknown token "<tag>")". All lines are one line high (the 10-point
// font's "Abq"); a word wider than the room left starts a new line unless it
// is at least as wide as the whole line. The result lists what to draw and the
// one link rectangle (of the last link run).
#ifndef PENNARO_UI_HTML_TEXT_LAYOUT_H_
#define PENNARO_UI_HTML_TEXT_LAYOUT_H_

#include <string>
#include <string_view>
#include <vector>

#include "wnd/dc.h"
#include "ui/text_measurer.h"

namespace ui {

enum HtmlTextTokenKind {
  kHtWord = 0, kHtBold, kHtBoldEnd, kHtUnderline, kHtUnderlineEnd, kHtLink, kHtLinkEnd,
  kHtBig, kHtBigEnd, kHtBreak, kHtLine,
};

// Cuts the next token from the front of remaining; false when it is empty.
bool HtmlTextNextToken(std::string& token, std::string_view& remaining, int& kind);

struct HtmlTextStyle {
  std::string face = "Ms Sans Serif";
  int dpi = 96;
  wnd::COLORREF text_color = 0;
  wnd::COLORREF link_color = 0;
  wnd::COLORREF line_color = 0;
};

struct HtmlTextOp {
  enum Kind { kWord, kRule } kind = kWord;
  std::string text;
  wnd::LogFont font;
  wnd::COLORREF color = 0;
  wnd::Rect clip;  // the line box the word is cut to; for a rule its box
  int x = 0, y = 0;  // where the word's cell starts; for a rule its left end and row
  int x2 = 0;        // rule's right end (exclusive)
};

struct HtmlTextLayout {
  int height = 0;       // bottom of the last line box minus the rectangle's top
  int line_height = 0;
  wnd::Rect link;       // left/top at <link>, right/bottom at </link>
  std::vector<HtmlTextOp> ops;
};

HtmlTextLayout LayoutHtmlText(std::string_view text, const wnd::Rect& rect, const TextMeasurer& measurer,
                              const HtmlTextStyle& style);
void PaintHtmlText(wnd::Dc& dc, const HtmlTextLayout& layout);

// Whether a client point lies on the link, also on the wrapped parts of a link
// that runs over several lines.
bool HtmlTextHitTestLink(const wnd::Rect& link, int line_height, const wnd::Rect& client, int x, int y);

}  // namespace ui

#endif  // PENNARO_UI_HTML_TEXT_LAYOUT_H_
