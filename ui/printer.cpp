/*
 * Runs a print job from choosing the target to ending the document, and does the margin and text
 * grid arithmetic that goes with it. StartJob sets up a QPrinter, either for the PDF target or
 * through the dialog, and opens a device context on it; NewPage then measures the text cells that
 * DrawGridLine and PrintCell place their output by. An existing dc_ is the mark of a running job.
 * However a job ends, Release tears it down and decides whether its PDF file stays. PDF target,
 * page range and last printer name are process-wide statics without a lock.
 */
#include "ui/printer.h"

#include <QApplication>
#include <QFile>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

#include "wnd/qt_text.h"
#include "text/lang_string.h"

namespace {

// The optional tells "environment not read yet" from "read or set to an empty path". Once it holds
// a value, even an empty one, the environment is not consulted again.
std::optional<std::string>& PdfTarget() {
  static std::optional<std::string> target;
  if (!target) {
    const char* env = std::getenv("PENNARO_PRINT_PDF");
    target = env ? env : "";
  }
  return target;
}

// The PDF target's stand-in for the range a user would choose.
std::pair<int, int>& PdfPageRange() {
  static std::pair<int, int> range{0, 0};
  return range;
}

// The printer the user chose last, offered again by the next dialog.
std::string& LastPrinterName() {
  static std::string name;
  return name;
}

}  // namespace

namespace ui {

PrinterCaps ReadPrinterCaps(const wnd::Dc& dc) {
  return PrinterCaps{dc.GetDeviceCaps(wnd::HORZRES),         dc.GetDeviceCaps(wnd::VERTRES),
                     dc.GetDeviceCaps(wnd::LOGPIXELSX),      dc.GetDeviceCaps(wnd::LOGPIXELSY),
                     dc.GetDeviceCaps(wnd::PHYSICALOFFSETX), dc.GetDeviceCaps(wnd::PHYSICALOFFSETY),
                     dc.GetDeviceCaps(wnd::PHYSICALWIDTH),   dc.GetDeviceCaps(wnd::PHYSICALHEIGHT)};
}

wnd::Rect PrintableRect(const PrinterCaps& c, int left_mm, int top_mm, int right_mm, int bottom_mm) {
  // The device reports only the left and top border, so the right and bottom ones are what the
  // paper leaves over: 4960 - 94 - 4772 = 94 pixels.
  const int right_border = c.physical_width - c.offset_x - c.horz_res;
  const int bottom_border = c.physical_height - c.offset_y - c.vert_res;
  // Multiplying before dividing keeps the precision: 10 mm at 600 dpi is 6000 / 25 = 240, less a
  // border of 94 gives 146. A margin narrower than the border would turn negative and stops at 0.
  const int left = std::max(0, left_mm * c.dpi_x / 25 - c.offset_x);
  const int top = std::max(0, top_mm * c.dpi_y / 25 - c.offset_y);
  const int right = std::max(0, right_mm * c.dpi_x / 25 - right_border);
  const int bottom = std::max(0, bottom_mm * c.dpi_y / 25 - bottom_border);
  return wnd::Rect{left, top, c.horz_res - right, c.vert_res - bottom};
}

wnd::Rect PrintableMarginsExact(const PrinterCaps& c, int left_mm, int top_mm, int right_mm, int bottom_mm) {
  // 254 tenths of a millimetre make an inch, so 10 mm at 600 dpi is 60000 / 254 = 236. Unlike
  // PrintableRect, the right and bottom margins are reduced by the left and top offsets.
  auto margin = [](int mm, int dpi, int offset) { return std::max(0, mm * dpi * 10 / 254 - offset); };
  return wnd::Rect{margin(left_mm, c.dpi_x, c.offset_x), margin(top_mm, c.dpi_y, c.offset_y),
                   margin(right_mm, c.dpi_x, c.offset_x), margin(bottom_mm, c.dpi_y, c.offset_y)};
}

}  // namespace ui

CPrinter::CPrinter() = default;

CPrinter::~CPrinter() {
  // A context still open here means that EndPrint did not run, so the unfinished job is discarded
  // and its PDF file removed.
  if (dc_) Release(true);
}

void CPrinter::SetPdfOutput(const std::string& path) { PdfTarget() = path; }
void CPrinter::SetPdfPageRange(int from, int to) { PdfPageRange() = {from, to}; }
std::string CPrinter::PdfOutput() { return *PdfTarget(); }

bool CPrinter::BeginPrintById(uint32_t string_id, int mode) { return BeginPrint(text::LangText(string_id), mode); }

bool CPrinter::BeginPrint(const std::string& name, int mode) {
  // Reusing the object during a job abandons that job first; StartJob would otherwise replace the
  // printer under a live context.
  if (dc_) Release(true);
  doc_name_ = name;
  page_index_ = -1;
  return StartJob(name, mode);
}

bool CPrinter::StartJob(const std::string& name, int mode) {
  // The printer stays local until it is accepted, so a cancelled dialog returns with no job state
  // to undo.
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setPageOrientation(mode == kLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  const std::string pdf = PdfOutput();
  from_page_ = to_page_ = 0;
  if (!pdf.empty()) {
    if (range_limit_ > 0 && PdfPageRange().first > 0) {
      // Capping the start at the limit first keeps the bounds of the clamp in order, which
      // std::clamp requires. With a limit of 5, pages 4 to 9 become 4 to 5, and 3 to 1 becomes 3
      // to 3.
      from_page_ = std::min(PdfPageRange().first, range_limit_);
      to_page_ = std::clamp(PdfPageRange().second, from_page_, range_limit_);
    }
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setResolution(kPdfDpi);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setOutputFileName(QString::fromLocal8Bit(pdf.c_str()));
  } else {
    if (!LastPrinterName().empty()) printer->setPrinterName(QString::fromStdString(LastPrinterName()));
    QPrintDialog dialog(printer.get(), QApplication::activeWindow());
    // No selection, page numbers only when asked for; printing to a file
    // stays, it is how a PDF is made here.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, range_limit_ > 0);
    if (range_limit_ > 0) {
      dialog.setMinMax(1, range_limit_);
      printer->setFromTo(1, range_limit_);
    }
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    if (dialog.exec() != QDialog::Accepted) return false;
    LastPrinterName() = printer->printerName().toStdString();
    if (range_limit_ > 0 && printer->printRange() == QPrinter::PageRange) {
      from_page_ = printer->fromPage();
      to_page_ = printer->toPage();
    }
  }
  printer->setDocName(wnd::ToQString(name));
  // With full page off, the origin is the corner of the printable area, as page_rect_ and
  // PrintableRect assume.
  printer->setFullPage(false);
  printer_ = std::move(printer);
  // Set before the context is opened so that a failed start can remove its file. It is empty for a
  // dialog job, so Release leaves a file chosen in the dialog alone.
  pdf_file_ = pdf;
  dc_ = std::make_unique<wnd::Dc>(printer_.get());
  if (!dc_->IsActive()) {
    Release(true);
    return false;
  }
  page_rect_ = wnd::Rect{0, 0, dc_->GetDeviceCaps(wnd::HORZRES), dc_->GetDeviceCaps(wnd::VERTRES)};
  return true;
}

void CPrinter::Release(bool abandon) {
  if (abandon && printer_) printer_->abort();
  // The context paints on the printer and has to go first; the file is removed only after both are
  // closed.
  dc_.reset();
  printer_.reset();
  if (abandon && !pdf_file_.empty()) QFile::remove(QString::fromLocal8Bit(pdf_file_.c_str()));
  pdf_file_.clear();
}

bool CPrinter::NewPage() {
  if (!dc_) return false;
  // Qt opens the first page with the job; later pages end the open one.
  if (page_index_ >= 0) {
    const wnd::LogFont kept = dc_->CurrentFont();
    if (!printer_->newPage()) {
      Release(true);
      return false;
    }
    dc_->SelectFont(kept);
  }
  ++page_index_;
  // The cell comes from the font selected at this moment, so a font has to be selected before
  // NewPage for the grid to fit it.
  const wnd::Size abq = dc_->GetTextExtent("Abq");
  cell_width_ = abq.cx / 3;
  cell_height_ = abq.cy;
  // A zero cell size gives zero columns or rows instead of a division by zero, and PrintCell then
  // refuses every cell.
  columns_per_page_ = cell_width_ > 0 ? page_rect_.Width() / cell_width_ : 0;
  rows_per_page_ = cell_height_ > 0 ? page_rect_.Height() / cell_height_ : 0;
  return true;
}

bool CPrinter::EndPrint() {
  if (!dc_) return false;
  // The painter is ended here rather than in Release because its result decides whether the file
  // is kept.
  const bool ok = dc_->painter()->end();
  Release(!ok);
  return ok;
}

wnd::Rect CPrinter::GetPrintableRect(const wnd::Dc& dc, int left_mm, int top_mm, int right_mm, int bottom_mm) {
  return ui::PrintableRect(ui::ReadPrinterCaps(dc), left_mm, top_mm, right_mm, bottom_mm);
}

wnd::Rect CPrinter::GetPrintableRectExact(const wnd::Dc& dc, int left_mm, int top_mm, int right_mm, int bottom_mm) {
  return ui::PrintableMarginsExact(ui::ReadPrinterCaps(dc), left_mm, top_mm, right_mm, bottom_mm);
}

bool CPrinter::DrawGridLine(int row, int c1, int c2) {
  if (!dc_) return false;
  // Half a cell is added to reach the middle: row 1 with cells 100 high lies at 150 below the
  // page's top.
  const int y = row * cell_height_ + page_rect_.top + cell_height_ / 2;
  const wnd::Pen old = dc_->SelectPen(wnd::SolidPen(0));
  dc_->MoveTo(page_rect_.left + c1 * cell_width_, y);
  dc_->LineTo(page_rect_.left + c2 * cell_width_, y);
  dc_->SelectPen(old);
  return true;
}

bool CPrinter::PrintCell(int col, int row, std::string_view text, int end_col, uint32_t alignment) {
  if (!dc_ || col < 0 || row < 0 || col >= columns_per_page_ || row >= rows_per_page_) return false;
  wnd::Rect cell{page_rect_.left + col * cell_width_, page_rect_.top + row * cell_height_, page_rect_.right,
                 page_rect_.top + (row + 1) * cell_height_};
  // The cell ends where end_col begins, so that column itself stays free: end_col 30 with cells 50
  // wide ends at 1500.
  if (end_col >= 0) cell.right = std::min(page_rect_.right, page_rect_.left + end_col * cell_width_);
  const int old_mode = dc_->SetBkMode(wnd::TRANSPARENT);
  // DT_NOPREFIX prints an ampersand as it is instead of underlining the next letter.
  dc_->DrawText(text, cell, alignment | wnd::DT_VCENTER | wnd::DT_SINGLELINE | wnd::DT_NOPREFIX);
  dc_->SetBkMode(old_mode);
  return true;
}
