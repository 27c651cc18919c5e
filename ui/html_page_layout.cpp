/*
 * Turns markup text into drawing operations and clickable regions in a single pass, without
 * drawing anything itself. HtmlNextToken cuts the next tag or word off the text, HtmlClassifyTag
 * identifies the tag, and LayoutHtmlPage moves a pen (px, py) along while appending to ops and
 * regions. Tags change the state that later words use, such as font, colour, line height, tab
 * stops and the open button. Regions fill from index 0 without gaps, which HtmlHitTest relies on
 * when it stops at the first empty one.
 */
#include "ui/html_page_layout.h"

#include <algorithm>

#include "store/number_text.h"

namespace ui {

namespace {

// A tag's position here is its HtmlTag value, so both lists must keep the same order. The entries
// ending in x match literally and yield the number 0.
constexpr std::array<const char*, 18> kTags = {
    "<br>", "<strong>", "</strong>", "<red>", "</red>", "<hr>", "<yellowline>", "<tabx>", "<imgx>",
    "<bmpx>", "<h1>", "</h1>", "<rtabx>", "<smallhr>", "<newlinex>", "<hbmp>", "<button>", "</button>",
};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }

bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

bool StartsNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && SameNoCase(s.substr(0, prefix.size()), prefix);
}

// atoi with the number clamped, so "<newline99999999999>" cannot overflow.
int ClampedAtoi(std::string_view s) {
  return static_cast<int>(store::ParseLeadingInt(s, -kMaxTagNumber, kMaxTagNumber, store::Overflow::kClamp));
}

// The link a word makes by its prefix, compared without case.
HtmlRegion::Kind LinkKindOf(std::string_view word) {
  if ((word.size() >= 7 && StartsNoCase(word, "http://")) || (word.size() >= 5 && StartsNoCase(word, "www.")))
    return HtmlRegion::Kind::kWebLink;
  if (word.size() >= 8 && StartsNoCase(word, "mailto:")) return HtmlRegion::Kind::kMailLink;
  return HtmlRegion::Kind::kNone;
}

// How many leading characters of word (at least one, fewer than all) a
// line's room takes: where the widest prefix that fits ends, or just after
// the last "/" or "\" in it, so that a path breaks between its parts.
size_t BreakPoint(std::string_view word, int room, const TextMeasurer& measurer, const wnd::LogFont& font) {
  // Binary search. low starts at 1 so that a call takes something even when nothing fits, and word
  // must hold at least two characters. Rounding mid up lets low = mid make progress. With 120
  // characters and room for 49, mid goes 60, 30, 45, 52, 48, 50, 49.
  size_t low = 1, high = word.size() - 1;
  while (low < high) {
    const size_t mid = (low + high + 1) / 2;
    if (measurer.Measure(word.substr(0, mid), font).cx <= room) low = mid;
    else high = mid - 1;
  }
  const size_t separator = word.substr(0, low).find_last_of("/\\");
  // A separator at index 0 does not count, since it would leave a lone slash on its line.
  return separator != std::string_view::npos && separator > 0 ? separator + 1 : low;
}

constexpr wnd::COLORREF kRed = wnd::RGB(224, 0, 0);
constexpr wnd::COLORREF kLinkBlue = wnd::RGB(0, 0, 255);
constexpr wnd::COLORREF kHighlight = wnd::RGB(255, 255, 192);

}  // namespace

std::string HtmlNextToken(std::string_view& remaining) {
  if (remaining.empty()) return {};
  if (remaining[0] == '<') {
    const size_t close = remaining.find('>');
    if (close == std::string_view::npos) {
      remaining = {};
      return "[Syntax Error]";
    }
    std::string tag(remaining.substr(0, close + 1));
    remaining.remove_prefix(close + 1);
    return tag;
  }
  // Blanks alone form a token too: the first loop stops at once and the second takes them, so a
  // non-empty text shrinks on every call.
  size_t i = 0;
  while (i < remaining.size() && remaining[i] != ' ' && remaining[i] != '<') ++i;
  while (i < remaining.size() && remaining[i] == ' ') ++i;
  std::string word(remaining.substr(0, i));
  remaining.remove_prefix(i);
  return word;
}

int HtmlClassifyTag(std::string_view tag, int* number) {
  *number = 0;
  for (size_t k = 0; k < kTags.size(); ++k) {
    if (SameNoCase(tag, kTags[k])) return int(k);
  }
  if (StartsNoCase(tag, "<tab")) {
    const int n = ClampedAtoi(tag.substr(4));
    if (n > 0) {
      *number = n;
      return kTagTab;
    }
  }
  // Image and bitmap tags accept 0 as a number, so a digit or minus is required first; without
  // that check a bare img tag would read as image 0.
  if (tag.size() > 4 && (std::isdigit(static_cast<unsigned char>(tag[4])) || tag[4] == '-')) {
    if (StartsNoCase(tag, "<img")) {
      *number = ClampedAtoi(tag.substr(4));
      return kTagImg;
    }
    if (StartsNoCase(tag, "<bmp")) {
      *number = ClampedAtoi(tag.substr(4));
      return kTagBmp;
    }
  }
  if (StartsNoCase(tag, "<rtab")) {
    const int n = ClampedAtoi(tag.substr(5));
    if (n > 0) {
      *number = n;
      return kTagRTab;
    }
  }
  if (StartsNoCase(tag, "<newline")) {
    const int n = ClampedAtoi(tag.substr(8));
    if (n > 0) {
      *number = n;
      return kTagNewline;
    }
  }
  return -1;
}

HtmlPageLayout LayoutHtmlPage(std::string_view text, const wnd::Rect& rect, const TextMeasurer& measurer,
                              const HtmlPageOptions& options) {
  HtmlPageLayout out;
  const wnd::LogFont normal = wnd::PointFont(options.face, options.points, options.dpi);
  wnd::LogFont bold = normal;
  bold.weight = wnd::FW_BOLD;
  wnd::LogFont link = normal;
  link.underline = true;
  const wnd::LogFont heading = wnd::PointFont(options.face, 16, options.dpi);

  const wnd::Rect r{rect.left + 3, rect.top + 2, rect.right - 3, rect.bottom - 2};
  wnd::LogFont font = normal;
  wnd::COLORREF color = 0;
  int px = r.left, py = r.top;
  const int h = measurer.Measure("Abq", normal).cy;
  // A quarter of the font height is added as line spacing: 13 gives 13 + 3 = 16.
  const int base = h + h / 4;
  out.base_line_height = base;
  int line = base;
  int tab_indent = 0, right_tab = 0;
  wnd::Rect button{};
  int region_count = 0;

  auto line_break = [&] {
    px = r.left;
    py += line;
    line = base;
    tab_indent = 0;
    right_tab = 0;
  };

  while (!text.empty()) {
    const std::string token = HtmlNextToken(text);
    if (token.empty()) continue;
    if (token[0] == '<') {
      int n = 0;
      const int tag = HtmlClassifyTag(token, &n);
      switch (tag) {
        case kTagBr: line_break(); break;
        case kTagNewline:
          px = r.left;
          // Counts from the top of the current line, whose own height is left out.
          py += n;
          line = base;
          tab_indent = 0;
          right_tab = 0;
          break;
        case kTagStrong: {
          font = bold;
          const int hb = measurer.Measure("Abq", bold).cy;
          line = std::max(line, hb + hb / 4);
          break;
        }
        case kTagH1:
          font = heading;
          line = std::max(line, measurer.Measure("Abq", heading).cy);
          break;
        case kTagStrongEnd:
        case kTagH1End: font = normal; break;
        case kTagRed: color = kRed; break;
        case kTagRedEnd: color = 0; break;
        case kTagHr:
        case kTagSmallHr: {
          const bool small = tag == kTagSmallHr;
          // A started line is finished first so that the rule does not cross its words.
          if (px > r.left) {
            px = r.left;
            py += line;
            line = base;
            tab_indent = 0;
          }
          HtmlPageOp op;
          op.kind = HtmlPageOp::kRule;
          op.rect = wnd::Rect{px, small ? py + 2 : py + base / 2, r.right, 0};
          out.ops.push_back(op);
          // With a base of 16, the normal rule lies 8 down and takes 16; the small one lies 2 down
          // and takes 5.
          py += small ? 5 : base;
          break;
        }
        case kTagYellowLine: {
          HtmlPageOp op;
          op.kind = HtmlPageOp::kFill;
          // Uses the line height reached so far and must precede the words it lies under, as
          // operations are drawn in order.
          op.rect = wnd::Rect{r.left - 1, py - 1, r.right + 1, py + line + 1};
          op.color = kHighlight;
          out.ops.push_back(op);
          break;
        }
        case kTagTab:
          // The pen does not move back, yet the indent is kept for the lines that following words
          // wrap to.
          if (px < r.left + n) px = r.left + n;
          tab_indent = n;
          break;
        case kTagRTab: right_tab = n; break;
        case kTagImg:
          if (n >= 0) {
            if (px + options.image_size > r.right) {
              px = r.left;
              py += line;
            }
            HtmlPageOp op;
            op.kind = HtmlPageOp::kImage;
            op.rect = wnd::Rect{px, py, px + options.image_size, py + options.image_size};
            op.index = n;
            out.ops.push_back(op);
            px += options.image_size + 4;
          }
          break;
        case kTagBmp:
          if (n >= 0) {
            HtmlPageOp op;
            op.kind = HtmlPageOp::kBitmap;
            op.rect = wnd::Rect{px, py, px, py};
            op.index = n;
            out.ops.push_back(op);
          }
          break;
        case kTagHBmp: {
          HtmlPageOp op;
          op.kind = HtmlPageOp::kHeadingBitmap;
          op.rect = wnd::Rect{px, py, px, py};
          out.ops.push_back(op);
          break;
        }
        // The right edge grows as words move the pen, and the bottom is set at the end tag.
        case kTagButton: button = wnd::Rect{px, py, 0, 0}; break;
        case kTagButtonEnd:
          button.bottom = py + line;
          if (region_count < kHtmlRegions)
            out.regions[size_t(region_count++)] = HtmlRegion{button, {}, HtmlRegion::Kind::kButton};
          break;
        default: break;  // ignored
      }
      continue;
    }
    // A word.
    std::string word = token;
    // Buttons count as well, so a link lands in the first ten regions, the ones HtmlHitTest
    // searches.
    HtmlRegion::Kind kind = region_count < kHtmlLinkRegions ? LinkKindOf(word) : HtmlRegion::Kind::kNone;
    const auto wrap = [&] {
      px = r.left;
      py += line;
      line = base;
      if (tab_indent && px < r.left + tab_indent) px = r.left + tab_indent;
    };
    // A word wider than a whole line (a long path) would be cut at the right
    // edge: it is broken over as many lines as it needs, each part on a line
    // of its own. A link and a right-aligned word stay whole.
    const int line_left = r.left + tab_indent;
    wnd::Size size = measurer.Measure(word, font);
    if (kind == HtmlRegion::Kind::kNone && !right_tab) {
      // Ends because BreakPoint takes at least one character and leaves at least one; a single
      // character too wide for the line is drawn as it is.
      while (word.size() > 1 && size.cx > r.right - line_left) {
        if (px > line_left) wrap();
        const size_t n = BreakPoint(word, r.right - px, measurer, font);
        const wnd::Size part = measurer.Measure(std::string_view(word).substr(0, n), font);
        if (part.cy > line) line = part.cy;
        HtmlPageOp op;
        op.kind = HtmlPageOp::kWord;
        op.text = word.substr(0, n);
        op.font = font;
        op.color = color;
        op.rect = wnd::Rect{px, py, r.right, py + line};
        out.ops.push_back(op);
        px += part.cx;
        if (px > button.right) button.right = px;
        word.erase(0, n);
        wrap();
        size = measurer.Measure(word, font);
      }
    }
    const int w = size.cx, hw = size.cy;
    // At the left edge a new line would give no more room, so the word stays.
    if (px > r.left && px + w > r.right) wrap();
    if (hw > line) line = hw;
    // The size was taken with the prefix, so the link keeps that width: a word of 14 characters at
    // 6 pixels still takes 84 after losing 7 of them.
    if (kind == HtmlRegion::Kind::kMailLink) word.erase(0, 7);
    HtmlPageOp op;
    op.kind = HtmlPageOp::kWord;
    op.text = word;
    const bool is_link = kind != HtmlRegion::Kind::kNone;
    op.font = is_link ? link : font;
    op.color = is_link ? kLinkBlue : color;
    op.rect = wnd::Rect{px, py, r.right, py + line};
    if (right_tab) {
      op.rect.right = r.left + right_tab;
      op.right_aligned = true;
      // Sets the pen so that px += w ends on the tab: with r.left 3, a tab of 100 and a word 36
      // wide it goes to 67, then 103. Clearing right_tab next limits the alignment to one word.
      px = r.left + right_tab - w;
      right_tab = 0;
    }
    out.ops.push_back(op);
    if (is_link) out.regions[size_t(region_count++)] = HtmlRegion{wnd::Rect{px, py, px + w, py + hw}, word, kind};
    px += w;
    if (px > button.right) button.right = px;
  }
  out.bottom = py + line;
  return out;
}

int HtmlHitTest(const HtmlPageLayout& layout, int x, int page_y) {
  for (int i = 0; i < kHtmlLinkRegions; ++i) {
    const HtmlRegion& region = layout.regions[size_t(i)];
    if (region.kind == HtmlRegion::Kind::kNone) break;
    // Where regions overlap, the one recorded first wins.
    if (region.rect.Contains(x, page_y)) return i;
  }
  return -1;
}

}  // namespace ui
