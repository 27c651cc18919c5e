// CPrintDoc's output: preview, printing and the PDF export.
#include <QPainter>

#include <algorithm>

#include "controls/print_doc.h"
#include "res/ids/strings.h"
#include "text/lang_string.h"
#include "ui/printer.h"

namespace controls {
namespace {

constexpr COLORREF kGuideGrey = wnd::RGB(224, 224, 224);

// Only these three codes get a bitwise mode; other values, SRCCOPY among them, end in ordinary
// source-over painting.
QPainter::CompositionMode CompositionOf(uint32_t raster_op) {
  switch (raster_op) {
    case wnd::SRCPAINT: return QPainter::RasterOp_SourceOrDestination;
    case wnd::SRCAND: return QPainter::RasterOp_SourceAndDestination;
    case wnd::SRCINVERT: return QPainter::RasterOp_SourceXorDestination;
    default: return QPainter::CompositionMode_SourceOver;
  }
}

}  // namespace

// Draws one item through the mapping the last FitToRect set up, so callers fit the page first.
// PaintPreview, Print and PrintPage share it; printing_ decides whether the item's own line width
// counts or one pixel.
void CPrintDoc::RenderItem(wnd::Dc& dc, const CPrintItem& item) {
  const Rect d = ToDevice(item.rect.left, item.rect.top, item.rect.right, item.rect.bottom);
  // The marker colour turns grey in the pen only; the fills and the text below use item.color as
  // it is.
  const COLORREF pen_color = item.color == kPreviewOnlyColor ? kGuideGrey : item.color;
  const wnd::Pen old_pen = dc.SelectPen(wnd::SolidPen(pen_color, printing_ ? std::max(1, item.line_width) : 1));
  switch (item.kind) {
    case CPrintItem::kLine:
      dc.MoveTo(d.left, d.top);
      dc.LineTo(d.right, d.bottom);
      break;
    case CPrintItem::kFrame: {
      // With an empty brush, what earlier items drew inside the frame stays visible.
      const wnd::Brush old = dc.SelectBrush(wnd::NullBrush());
      dc.Rectangle(d);
      dc.SelectBrush(old);
      break;
    }
    case CPrintItem::kFilledRect:
      dc.FillSolidRect(d, item.color);
      break;
    case CPrintItem::kFramedRect: {
      // old_pen still holds the pen from before the switch, so the restore at the end covers this
      // second selection too.
      dc.SelectPen(wnd::SolidPen(0));
      dc.Rectangle(d);
      Rect inner = d;
      // One device unit in on each side, or the fill would cover the black outline.
      inner.Deflate(1, 1);
      dc.FillSolidRect(inner, item.color);
      break;
    }
    case CPrintItem::kText: {
      // Points become tenths of a millimetre by 254 / 72, then device units by scale_: 12 points
      // are 42.3 tenths, at scale 0.5 a height of 21. The negative sign asks for character height
      // instead of cell height.
      wnd::LogFont font;
      font.face = item.font_name;
      // At least a pixel: a height of 0 would mean the device's default size.
      font.height = std::min(-1, -int(item.font_size * 254.0 / 72 * scale_));
      // Escapement counts tenths of a degree, so an angle of 90 becomes 900.
      font.escapement = item.angle * 10;
      font.weight = item.bold ? 700 : 400;
      const wnd::LogFont old_font = dc.SelectFont(font);
      const int old_mode = dc.SetBkMode(wnd::TRANSPARENT);
      const COLORREF old_color = dc.SetTextColor(item.color);
      Rect r = d;
      dc.DrawText(item.text, &r, item.text_format | wnd::DT_NOPREFIX);
      dc.SetTextColor(old_color);
      dc.SetBkMode(old_mode);
      dc.SelectFont(old_font);
      break;
    }
    case CPrintItem::kImage: {
      // Id 0 is what LoadImage returns for a file it can't find, so such an item is skipped
      // without a search.
      const CPrintImage* entry = item.image_id >= 1 ? FindImage(item.image_id) : nullptr;
      if (!entry || entry->image.isNull()) break;
      // The line mode is set for the picture only: left behind it would make
      // later black lines vanish.
      const int old_rop2 = dc.SetROP2(wnd::R2_MASKNOTPEN);
      QPainter* painter = dc.painter();
      const QPainter::CompositionMode old_mode = painter ? painter->compositionMode() : QPainter::CompositionMode_SourceOver;
      // The mode is set on the QPainter itself and put back by hand after the picture, or later
      // items would be combined with the background in the same way.
      if (painter) painter->setCompositionMode(CompositionOf(item.raster_op));
      dc.StretchImage(entry->image, d);
      if (painter) painter->setCompositionMode(old_mode);
      dc.SetROP2(old_rop2);
      break;
    }
    // A page's item range includes the break that ends it, so in PaintPreview and PrintPage breaks
    // arrive here and draw nothing.
    default:
      break;
  }
  dc.SelectPen(old_pen);
}

int CPrintDoc::PaintPreview(wnd::Dc& dc, int left, int top, int right, int bottom, int page) {
  FitToRect(Rect{left, top, right, bottom});
  dc.SaveDC();
  dc.SelectPen(wnd::SolidPen(PageFrameColor));
  dc.SelectBrush(wnd::SolidBrush(wnd::RGB(255, 255, 255)));
  dc.Rectangle(target_);
  // For a page after the last, FirstItemOfPage gives the number of items, so the last page runs to
  // the end of the list.
  const int end = FirstItemOfPage(page + 1);
  for (int i = FirstItemOfPage(page); i < end; ++i) RenderItem(dc, *items_[size_t(i)]);
  // The frame is drawn a second time because items at the sheet's edge may have painted over it.
  // This needs the frame pen, which RenderItem puts back after each item.
  dc.SelectBrush(wnd::NullBrush());
  dc.Rectangle(target_);
  dc.RestoreDC();
  return 1;
}

// A printer's origin is the corner of its printable area, not of the sheet. With an offset of 100
// the sheet's left edge lies at -100, and a point 100 units into the sheet lands on 0. The shift
// has to follow FitToRect, which sets target_.
void CPrintDoc::FitToPhysicalPage(const wnd::Dc& dc) {
  FitToRect(Rect{0, 0, dc.GetDeviceCaps(wnd::PHYSICALWIDTH), dc.GetDeviceCaps(wnd::PHYSICALHEIGHT)});
  target_.Offset(-dc.GetDeviceCaps(wnd::PHYSICALOFFSETX), -dc.GetDeviceCaps(wnd::PHYSICALOFFSETY));
}

bool CPrintDoc::Print(bool landscape, QWidget* /*parent*/) {
  // CPrinter's dialog belongs to the active window, which is the parent the
  // callers pass.
  CPrinter printer;
  const int pages = GetPageCount();
  printer.SetPageRangeLimit(page_ranges_ ? pages : 0);
  // The job is named after the program.
  if (!printer.BeginPrint(text::LangText(IDS_APP_TITLE), landscape ? CPrinter::kLandscape : 0)) return false;
  // Set only after the job has begun, so a cancelled dialog leaves the preview's line widths in
  // force. Each later exit clears it.
  printing_ = true;
  int first = 0;
  int last = pages - 1;
  // The printer counts pages from 1 and the loop from 0: pages 2 to 3 become first 1, last 2. A
  // from-page of 0 keeps the full range.
  if (page_ranges_ && printer.GetFromPage() > 0) {
    first = printer.GetFromPage() - 1;
    last = printer.GetToPage() - 1;
  }
  wnd::Dc& dc = *printer.GetPrintDC();
  FitToPhysicalPage(dc);
  int page = 0;
  bool open = false;
  for (const auto& item : items_) {
    const bool chosen = page >= first && page <= last;
    // A sheet starts with the first item of a chosen page, whatever its kind. With two breaks in a
    // row the second one opens a sheet of its own, so the empty page is printed.
    if (chosen && !open) {
      if (!printer.NewPage()) {
        printing_ = false;
        return false;
      }
      open = true;
    }
    if (item->kind == CPrintItem::kPageBreak) {
      open = false;
      ++page;
    } else if (chosen && item->color != kPreviewOnlyColor) {
      RenderItem(dc, *item);
    }
  }
  printing_ = false;
  return printer.EndPrint();
}

// Draws one page, counted from 0, on a Dc the caller has made ready; starting the job and the
// sheet is left to the caller.
int CPrintDoc::PrintPage(wnd::Dc& dc, int page) {
  printing_ = true;
  FitToPhysicalPage(dc);
  const int end = FirstItemOfPage(page + 1);
  for (int i = FirstItemOfPage(page); i < end; ++i) {
    if (items_[size_t(i)]->color != kPreviewOnlyColor) RenderItem(dc, *items_[size_t(i)]);
  }
  printing_ = false;
  return 1;
}

// The PDF counterpart of RenderItem. Lines and frames in the marker colour are dropped here, while
// filled rectangles are written whatever their colour.
void CPrintDoc::WritePdfItem(const CPrintItem& item) {
  Rect d = ToDevice(item.rect.left, item.rect.top, item.rect.right, item.rect.bottom);
  const bool guide = item.color == kPreviewOnlyColor;
  switch (item.kind) {
    case CPrintItem::kLine:
      if (guide) break;
      pdf_.SetStrokeColor(item.color);
      pdf_.Line(d.left, d.top, d.right, d.bottom);
      break;
    case CPrintItem::kFrame:
      if (guide) break;
      pdf_.SetStrokeColor(item.color);
      pdf_.FrameRect(d);
      break;
    case CPrintItem::kFilledRect:
      pdf_.FillRect(d, item.color);
      break;
    case CPrintItem::kFramedRect: {
      pdf_.SetStrokeColor(0);
      pdf_.FrameRect(d);
      Rect inner = d;
      inner.Deflate(1, 1);
      pdf_.FillRect(inner, item.color);
      break;
    }
    case CPrintItem::kText:
      pdf_.SetFont(item.bold ? 1 : 0, item.font_size);
      pdf_.SetFillColor(item.color);
      pdf_.DrawText(item.text, &d, item.text_format | wnd::DT_NOPREFIX);
      break;
    case CPrintItem::kImage: {
      const CPrintImage* entry = item.image_id >= 1 ? FindImage(item.image_id) : nullptr;
      // pdf_number is valid only after ExportPdf has registered the pictures, which it does before
      // it writes the first item.
      if (entry) pdf_.DrawImage(d.left, d.top, d.Width(), d.Height(), entry->pdf_number);
      break;
    }
    default:
      break;
  }
}

bool CPrintDoc::ExportPdf(bool landscape) {
  // An A4 sheet in points. Fitting to it gives a scale of 595 / 2100, so 100 tenths of a
  // millimetre become 28 points.
  pdf_.Init(595, 842);
  pdf_.SetClipTexts(clip_texts_);
  FitToRect(landscape ? Rect{0, 0, 842, 595} : Rect{0, 0, 595, 842});
  for (const auto& entry : images_) entry->pdf_number = pdf_.AddImage(entry->file_name);
  for (const auto& item : items_) {
    if (item->kind == CPrintItem::kPageBreak) {
      pdf_.EndPage();
    } else {
      WritePdfItem(*item);
    }
  }
  // The last page has no break after it and must be closed here.
  pdf_.EndPage();
  return pdf_.Build();
}

// The document is built before the user is asked, so a failed export brings up no file dialog and
// writes no file.
bool CPrintDoc::SaveAsPdf(const std::string& file_name, bool ask) {
  if (!ExportPdf(false)) return false;
  std::string path = file_name;
  if (ask || file_name.empty()) {
    // A missing chooser counts as a cancelled one. The proposal may be empty here.
    if (!chooser_ || !chooser_(kPdfFilter, "pdf", file_name, &path)) return false;
  }
  return pdf_.SaveToFile(path);
}

}  // namespace controls
