/*
 * Turns a markup string into a list of draw operations and then draws them. LayoutHtmlText pulls
 * tokens one at a time, keeps the current font, colour, line box and x as its state, and emits an
 * operation per word or rule; PaintHtmlText replays these in order without measuring again.
 * HtmlTextHitTestLink works on the link rectangle and line height that the layout returned.
 */
#include "ui/html_text_layout.h"

#include <array>


namespace ui {

namespace {

// Indexed by HtmlTextTokenKind, so both orders must stay equal. The empty entry 0 stands for
// kHtWord and the lookup skips it.
constexpr std::array<const char*, 11> kTags = {
    "", "<b>", "</b>", "<u>", "</u>", "<link>", "</link>", "<big>", "</big>", "<br>", "<line>",
};

bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if ((x >= 'A' && x <= 'Z' ? x + 32 : x) != (y >= 'A' && y <= 'Z' ? y + 32 : y)) return false;
  }
  return true;
}

}  // namespace

bool HtmlTextNextToken(std::string& token, std::string_view& remaining, int& kind) {
  kind = kHtWord;
  token.clear();
  if (remaining.empty()) return false;
  // A line feed in a text (a string-table text such as "Umsätze\nKein Konto
  // gewählt") breaks the line as "<br>" does.
  if (remaining[0] == '\n') {
    token = "\n";
    kind = kHtBreak;
    remaining.remove_prefix(1);
    return true;
  }
  // A word takes one trailing blank with it, so "a  b" gives "a ", " " and "b", and no space is
  // lost.
  size_t i = 0;
  while (i < remaining.size() && remaining[i] != '<' && remaining[i] != ' ' && remaining[i] != '\n') ++i;
  token.assign(remaining.substr(0, i));
  if (i < remaining.size() && remaining[i] == ' ') {
    token.push_back(' ');
    ++i;
  }
  if (!token.empty()) {
    remaining.remove_prefix(i);
    return true;
  }
  const size_t close = remaining.find('>');
  if (close == std::string_view::npos) {
    token = "(error: missing endtag)";
    remaining = {};
    return true;
  }
  token.assign(remaining.substr(0, close + 1));
  remaining.remove_prefix(close + 1);
  for (size_t k = 1; k < kTags.size(); ++k) {
    if (SameNoCase(token, kTags[k])) {
      kind = int(k);
      return true;
    }
  }
  token = "(error: unknown token \"" + token + "\")";
  return true;
}

HtmlTextLayout LayoutHtmlText(std::string_view text, const wnd::Rect& rect, const TextMeasurer& measurer,
                              const HtmlTextStyle& style) {
  HtmlTextLayout out;
  wnd::LogFont font = wnd::PointFont(style.face, 8, style.dpi);
  const wnd::LogFont big_font = wnd::PointFont(style.face, 10, style.dpi);
  const int lh = measurer.Measure("Abq", big_font).cy;
  out.line_height = lh;
  wnd::COLORREF color = style.text_color;
  bool big = false;

  const int inset_left = rect.left + 4, inset_right = rect.right - 4;
  const int inset_width = inset_right - inset_left;
  wnd::Rect box{inset_left, rect.top, inset_right, rect.top + lh};
  int x = box.left;
  // Steps down by the height of the current box, which is 4 after a rule and lh otherwise; the new
  // box is lh high again.
  auto new_line = [&] {
    const int h = box.Height();
    box = wnd::Rect{inset_left, box.top + h, inset_right, box.top + h + lh};
    x = inset_left;
  };

  std::string token;
  int kind = 0;
  while (HtmlTextNextToken(token, text, kind)) {
    switch (kind) {
      case kHtWord: {
        const int w = measurer.Measure(token, font).cx;
        // In a 200-pixel rectangle inset_width is 192: a 120-pixel word with 72 left wraps, while
        // a 240-pixel word stays, as a fresh line could not hold it either.
        if (w > inset_right - x && w < inset_width) new_line();
        HtmlTextOp op;
        op.text = token;
        op.font = font;
        op.color = color;
        op.clip = wnd::Rect{x, box.top, box.right, box.bottom};
        op.x = x;
        op.y = big ? box.top : box.top + 2;
        out.ops.push_back(std::move(op));
        x += w;
        break;
      }
      case kHtBold: font.weight = wnd::FW_BOLD; break;
      case kHtBoldEnd: font.weight = wnd::FW_NORMAL; break;
      case kHtUnderline: font.underline = true; break;
      case kHtUnderlineEnd: font.underline = false; break;
      case kHtLink:
        font.underline = true;
        color = style.link_color;
        // If the run wraps, left may end up greater than right, which the hit test takes as the
        // sign of a wrapped link.
        out.link.left = x;
        out.link.top = box.top;
        break;
      case kHtLinkEnd:
        font.underline = false;
        color = style.text_color;
        out.link.right = x;
        out.link.bottom = box.bottom;
        break;
      case kHtBig:
      case kHtBigEnd: {
        big = kind == kHtBig;
        // PointFont builds a fresh font, so weight and underline are copied over to keep them in
        // force across a size change.
        wnd::LogFont f = wnd::PointFont(style.face, big ? 10 : 8, style.dpi);
        f.weight = font.weight;
        f.underline = font.underline;
        font = f;
        break;
      }
      case kHtBreak: new_line(); break;
      case kHtLine: {
        // The rule gets a 4-pixel box over the full width, without the inset; words before the
        // next break land in this box too.
        box = wnd::Rect{rect.left, box.bottom, rect.right, box.bottom + 4};
        HtmlTextOp op;
        op.kind = HtmlTextOp::kRule;
        op.color = style.line_color;
        op.clip = box;
        op.x = box.left;
        op.x2 = box.right;
        op.y = box.top + 2;
        out.ops.push_back(std::move(op));
        x = rect.left;
        break;
      }
    }
  }
  out.height = box.bottom - rect.top;
  return out;
}

void PaintHtmlText(wnd::Dc& dc, const HtmlTextLayout& layout) {
  dc.SaveDC();
  dc.SetBkMode(wnd::TRANSPARENT);
  for (const HtmlTextOp& op : layout.ops) {
    if (op.kind == HtmlTextOp::kRule) {
      dc.SelectPen(wnd::SolidPen(op.color));
      dc.MoveTo(op.x, op.y);
      dc.LineTo(op.x2, op.y);
      continue;
    }
    // Intersecting can only shrink the clip region, so each word gets its own save and restore;
    // otherwise the next word would be cut to the overlap of both boxes.
    dc.SaveDC();
    dc.IntersectClipRect(op.clip);
    dc.SelectFont(op.font);
    dc.SetTextColor(op.color);
    dc.DrawText(op.text, wnd::Rect{op.x, op.y, op.clip.right, op.y + op.clip.Height()},
                wnd::DT_SINGLELINE | wnd::DT_NOPREFIX | wnd::DT_LEFT | wnd::DT_NOCLIP);
    dc.RestoreDC();
  }
  dc.RestoreDC();
}

bool HtmlTextHitTestLink(const wnd::Rect& link, int line_height, const wnd::Rect& client, int x, int y) {
  if (link.Width() == 0) return false;
  if (link.left <= link.right) return link.Contains(x, y);
  if (line_height <= 0) return false;
  // The link wrapped: one strip per line, the first from the link's left, the
  // last ending at its right.
  for (int top = link.top; top + line_height <= link.bottom; top += line_height) {
    // For top 0, bottom 30 and line height 15 the strips start at 0 and 15. A strip that is
    // neither first nor last spans the whole client width.
    const bool first = top == link.top;
    const bool last = top + line_height >= link.bottom;
    const wnd::Rect strip{first ? link.left : client.left, top, last ? link.right : client.right, top + line_height};
    if (strip.Contains(x, y)) return true;
  }
  return false;
}

}  // namespace ui
