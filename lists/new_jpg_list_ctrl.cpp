/*
 * Draws list rows made of a thumbnail and cells of inline markup, and supplies the plain text of
 * such cells for measuring and export. On painting, PaintPictureRow fills the row, reads and
 * scales the picture and hands each cell to DrawMarkupText, which lets LayOutPictureCell turn the
 * tokens of PictureNextToken into positioned pieces and then draws them. The layout needs no
 * device, as it gets text widths through a callback. Rows refer to pictures by index into
 * pictures_, which only grows, so an index once given out stays valid.
 */
#include "lists/new_jpg_list_ctrl.h"

#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cstdio>

#include "controls/control_bitmap.h"
#include "lists/list_export.h"
#include "lists/list_model.h"
#include "lists/list_styles.h"
#include "lists/list_view.h"
#include "wnd/qt_text.h"
#include "ui/color_table.h"

namespace lists {

Thumbnail FitThumbnail(int width, int height) {
  Thumbnail t{width, height, 0, 0};
  if (width <= 0 || height <= 0) return Thumbnail{};
  const double fx = 32.0 / width, fy = 32.0 / height;
  // The side with the smaller factor decides, and a factor above 1 is not applied, so small
  // pictures keep their size. 64 x 32 has fx 0.5 and fy 1 and becomes 32 x 16, with dy (32 - 16) /
  // 2 = 8.
  if (fy >= fx && fx <= 1) {
    t.width = int(width * fx);
    t.height = int(height * fx);
  } else if (fy < fx && fy < 1) {
    t.width = int(width * fy);
    t.height = int(height * fy);
  }
  t.dx = std::max(0, (32 - t.width) / 2);
  t.dy = std::max(0, (32 - t.height) / 2);
  return t;
}

namespace {

// The index is the PictureTokenKind of the tag, so the order must match the enum.
constexpr const char* kTags[] = {"",      "<b>",    "</b>", "<u>",     "</u>",    "<link>",
                                 "</link>", "<br>", "<red>", "<green>", "<black>", "<gray>"};

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

bool PictureNextToken(std::string* token, std::string_view* remaining, int* kind) {
  *kind = kPicWord;
  token->clear();
  if (remaining->empty()) return false;
  size_t i = 0;
  while (i < remaining->size() && (*remaining)[i] != '<' && (*remaining)[i] != ' ') ++i;
  *token = std::string(remaining->substr(0, i));
  if (i < remaining->size() && (*remaining)[i] == ' ') {
    *token += ' ';
    ++i;
  }
  // The token is empty here only if the text starts with a tag; a leading blank has already become
  // a word of its own.
  if (!token->empty()) {
    remaining->remove_prefix(i);
    return true;
  }
  const size_t close = remaining->find('>');
  // Without a closing bracket the rest of the cell is swallowed and a single error word takes its
  // place.
  if (close == std::string_view::npos) {
    *token = "(error: missing endtag)";
    *remaining = {};
    return true;
  }
  *token = std::string(remaining->substr(0, close + 1));
  remaining->remove_prefix(close + 1);
  for (int k = 1; k < int(std::size(kTags)); ++k) {
    if (EqualNoCase(*token, kTags[k])) {
      *kind = k;
      return true;
    }
  }
  *token = "(error: unknown token \"" + *token + "\")";
  return true;
}

CellLayout LayOutPictureCell(std::string_view text, const wnd::Rect& area, int alignment, int line_height,
                             wnd::COLORREF text_color, wnd::COLORREF link_color, const CellMeasureFn& width_of) {
  CellLayout out;
  wnd::Rect r = area;
  r.left += 4;
  r.right -= 4;
  // Centres a block of two lines, even if the cell has only one: 30 high with lines of 10 starts
  // at 5. Further lines run on downwards.
  const int first_top = r.top + (r.Height() - 2 * line_height) / 2;
  wnd::Rect box{r.left, first_top, r.right, first_top + line_height};
  int pos = r.left;
  bool bold = false, underline = false;
  wnd::COLORREF color = text_color;
  const uint32_t align_flags = alignment == 1 ? wnd::DT_CENTER : alignment == 2 ? wnd::DT_RIGHT : wnd::DT_LEFT;
  std::string pending;
  // Centred and right-aligned lines are collected and drawn in one piece, so that the alignment
  // applies to the line and not to each word. The piece takes the style and colour in force at the
  // flush.
  auto flush = [&] {
    if (alignment == 0 || pending.empty()) return;
    out.ops.push_back(CellTextOp{pending, wnd::Rect{r.left, box.top, box.right, box.bottom},
                                 align_flags | wnd::DT_SINGLELINE | wnd::DT_NOPREFIX, bold, underline, color});
    pending.clear();
  };
  auto new_line = [&] {
    box = wnd::Rect{r.left, box.bottom, r.right, box.bottom + line_height};
    pos = r.left;
  };
  std::string token;
  int kind = 0;
  while (PictureNextToken(&token, &text, &kind)) {
    switch (kind) {
      case kPicWord: {
        const int w = width_of(token, bold, underline);
        // The word's trailing blank counts in w. A word as wide as the cell or wider stays where
        // it is, since a new line would not give it enough room.
        if (w > box.right - pos && w < r.Width()) {
          // Must come before new_line, which moves the box that the collected text belongs to.
          flush();
          new_line();
        }
        if (alignment == 0) {
          out.ops.push_back(CellTextOp{token, wnd::Rect{pos, box.top, box.right, box.bottom},
                                       wnd::DT_SINGLELINE | wnd::DT_NOPREFIX, bold, underline, color});
        } else {
          pending += token;
        }
        pos += w;
        break;
      }
      case kPicBold: bold = true; break;
      case kPicBoldEnd: bold = false; break;
      case kPicUnderline: underline = true; break;
      case kPicUnderlineEnd: underline = false; break;
      case kPicLink:
        underline = true;
        color = link_color;
        out.link.left = pos;
        out.link.top = box.top;
        break;
      case kPicLinkEnd:
        underline = false;
        // Returns to the cell's base colour, not to that of a colour tag before the link.
        color = text_color;
        out.link.right = pos;
        out.link.bottom = box.bottom;
        break;
      case kPicBreak:
        flush();
        new_line();
        break;
      // A COLORREF keeps red in the lowest byte, so 0x0000FF is red.
      case kPicRed: color = 0x0000FF; break;
      case kPicGreen: color = 0x8C00; break;
      case kPicBlack: color = 0; break;
      case kPicGray: color = 0xC0C0C0; break;
    }
  }
  flush();
  out.height = box.bottom - first_top;
  return out;
}

std::string PictureDisplayText(std::string_view text) {
  static constexpr const char* kRemoved[] = {"<b>", "</b>", "<link>", "</link>", "<u>",
                                             "</u>", "<red>", "<green>", "<black>", "<gray>"};
  std::string s(text);
  for (const char* tag : kRemoved) {
    const std::string_view t(tag);
    // The search resumes at the erased spot, which now holds the text that followed the tag.
    for (size_t p = s.find(t); p != std::string::npos; p = s.find(t, p)) s.erase(p, t.size());
  }
  if (const size_t lf = s.find('\n'); lf != std::string::npos) s.resize(lf);
  return s;
}

// ---- CNewJpgListCtrl ----

namespace {
wnd::LogFont CellFont(bool bold, bool underline) {
  wnd::LogFont f = controls::ControlFont("MS Sans Serif", 8, bold);
  f.underline = underline;
  return f;
}
}  // namespace

CNewJpgListCtrl::CNewJpgListCtrl() : LinkColor(GetColor(ui::ColorSlot::kLink)) {}

bool CNewJpgListCtrl::Create(QWidget* parent, const wnd::Rect& r, int id) {
  if (!CNewListCtrl3::Create(parent, r, id)) return false;
  if (view()) view()->SetRowHeight(kPictureRowHeight);
  return true;
}

bool CNewJpgListCtrl::AttachDlgItem(int id, QWidget* parent) {
  if (!CNewListCtrl3::AttachDlgItem(id, parent)) return false;
  if (view()) view()->SetRowHeight(kPictureRowHeight);
  return true;
}

int CNewJpgListCtrl::FindOrAddImage(std::string_view path) {
  // The first spelling of a path is the one kept and later opened.
  for (size_t i = 0; i < pictures_.size(); ++i) {
    if (EqualNoCase(pictures_[i], path)) return int(i);
  }
  pictures_.emplace_back(path);
  return int(pictures_.size() - 1);
}

int CNewJpgListCtrl::InsertRowWithImage(std::string_view text, std::string_view picture_path) {
  const int image = picture_path.empty() ? -1 : FindOrAddImage(picture_path);
  return InsertRow(text, image, -1);
}

void CNewJpgListCtrl::SetRowImage(int row, std::string_view picture_path) {
  SetItemImage(row, picture_path.empty() ? -1 : FindOrAddImage(picture_path));
}

std::string_view CNewJpgListCtrl::ShownText(int row, int column, std::string& scratch) const {
  // The returned view points into scratch and is valid only until the caller changes or destroys
  // that string.
  scratch = PictureDisplayText(model().CellText(row, column));
  return scratch;
}

int CNewJpgListCtrl::GetCellTextWidth(int row, int column) const {
  int w;
  // One bold tag anywhere has the whole text measured in bold, so a partly bold cell tends to come
  // out too wide rather than too narrow.
  if (GetCellText(row, column).find("<b>") == std::string::npos) {
    w = CNewListCtrl3::GetCellTextWidth(row, column);
  } else {
    // The Dc needs a surface to measure on; nothing is drawn on this pixel.
    QImage scratch(1, 1, QImage::Format_RGB32);
    wnd::Dc dc(&scratch);
    dc.SelectFont(CellFont(true, false));
    w = dc.GetTextExtent(GetDisplayText(row, column)).cx;
  }
  return column == 0 ? w + 36 : w;
}

int CNewJpgListCtrl::DrawMarkupText(wnd::Dc& dc, const wnd::Rect& r, std::string_view text, int alignment) {
  const int saved = dc.SaveDC();
  dc.SelectFont(CellFont(false, false));
  // Measured in the regular font and used for all lines, bold ones included. The layout callback
  // below changes the selected font, so each piece has to select its own again before it is drawn.
  LineHeight = dc.GetTextExtent("Abq").cy;
  dc.SetBkMode(wnd::TRANSPARENT);
  const CellLayout layout =
      LayOutPictureCell(text, r, alignment, LineHeight, TextColor, LinkColor, [&dc](std::string_view t, bool b, bool u) {
        dc.SelectFont(CellFont(b, u));
        return dc.GetTextExtent(t).cx;
      });
  for (const CellTextOp& op : layout.ops) {
    dc.SelectFont(CellFont(op.bold, op.underline));
    dc.SetTextColor(op.color);
    wnd::Rect box = op.rect;
    dc.DrawText(op.text, &box, op.flags);
  }
  // Replaced with every cell drawn, so link_rect describes the latest one only.
  link_ = layout.link;
  dc.RestoreDC(saved);
  return layout.height;
}

void CNewJpgListCtrl::PaintPictureRow(wnd::Dc& dc, int row, int top) {
  const int n = model().ColumnCount();
  if (n == 0) return;
  const wnd::Rect row_rect{CellRect(row, 0, top).left, CellRect(row, 0, top).top, CellRect(row, n - 1, top).right,
                           CellRect(row, 0, top).bottom};
  const int client_right = view() ? view()->viewport()->width() : row_rect.right;
  // The fill reaches to the right edge of the view, also past the last column.
  const wnd::Rect fill{row_rect.left, row_rect.top, std::max(row_rect.right, client_right), row_rect.bottom};
  const wnd::COLORREF fill_color = IsRowSelected(row) ? GetColor(ui::ColorSlot::kSelectionFill) : BackColor;

  // The row's fill first, the thumbnail over it: what the screen shows is the
  // same as drawing the picture and filling around it.
  dc.FillSolidRect(fill, fill_color);
  const int image = GetItemImage(row);
  // A row without a picture has image -1 and shows the fill alone.
  if (image >= 0 && size_t(image) < pictures_.size() && !pictures_[size_t(image)].empty()) {
    QImageReader reader(wnd::ToQString(pictures_[size_t(image)]));
    const QImage picture = reader.read();
    if (!picture.isNull()) {
      const Thumbnail t = FitThumbnail(picture.width(), picture.height());
      const wnd::Rect dest{row_rect.left + 4 + t.dx, row_rect.top + 4 + t.dy, row_rect.left + 4 + t.dx + t.width,
                           row_rect.top + 4 + t.dy + t.height};
      dc.StretchImage(picture, dest);
    }
  }
  for (int c = 0; c < n; ++c) {
    wnd::Rect area = ItemRect(row, c, LVIR_LABEL, top);
    // Moves the text clear of the thumbnail, which ends at most 36 from the row's left edge.
    if (c == 0) area.left += 40;
    const int format = GetColumnFormat(c);
    const int alignment = (format & LVCFMT_RIGHT) ? 2 : (format & LVCFMT_CENTER) ? 1 : 0;
    area.Deflate(0, 4);
    DrawMarkupText(dc, area, GetCellText(row, c), alignment);
  }
}

void CNewJpgListCtrl::PaintRows(wnd::Dc& dc, int first, int last, int top) {
  for (int r = first; r <= last; ++r) {
    dc.SaveDC();
    PaintPictureRow(dc, r, top);
    dc.RestoreDC();
  }
}

bool CNewJpgListCtrl::ExportCsv(const std::string& path) const {
  // Quotation marks are taken out of the display text, so that a cell cannot end its quoted field
  // early.
  return WriteExportFile(path, CsvQuotedExportBytes(model(), [this](int row, int column) {
                           std::string cell = GetDisplayText(row, column);
                           std::erase(cell, '"');
                           return cell;
                         }));
}

}  // namespace lists
