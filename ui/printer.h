// CPrinter is one print job: it asks the user for a printer with the standard
// print dialog (or, with a PDF target set, writes a PDF file without any
// dialog), starts the job, opens its pages and ends it. The caller draws into
// GetPrintDC() inside GetPageRect() or a rectangle from GetPrintableRect(); the
// device context is in device pixels of the printer, fonts included (select
// PointFont(face, points, dc->LogPixelsY()) so text has its size on paper).
//
// Calling order: construct on the stack; optionally SetHookOption,
// SetFontSize, SetFitToPage; BeginPrint; NewPage before the first page and
// before each further page; draw; EndPrint; destroy. A font selected into the
// context survives NewPage. Page index -1 means no page is open yet.
//
// Nothing shows a message: every operation returns false on failure (dialog
// cancelled, target not writable, page not started) and has then released the
// device context; the caller stops printing. A PDF job that fails leaves no
// file under its name. GUI thread only.
//
// The PDF seam: SetPdfOutput(path) makes every later job of the process write
// that file (A4, 600 dpi, the orientation the caller asks for) instead of
// showing the dialog; an empty path brings the dialog back. Before the first
// call the target is the environment variable PENNARO_PRINT_PDF, read once.
#ifndef PENNARO_UI_PRINTER_H_
#define PENNARO_UI_PRINTER_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "wnd/dc.h"
#include "wnd/win.h"

class QPrinter;

namespace ui {

// The device values the margin arithmetic reads, in device pixels.
struct PrinterCaps {
  int horz_res = 0;         // HORZRES: printable width
  int vert_res = 0;         // VERTRES: printable height
  int dpi_x = 0;            // LOGPIXELSX
  int dpi_y = 0;            // LOGPIXELSY
  int offset_x = 0;         // PHYSICALOFFSETX: unprintable border left
  int offset_y = 0;         // PHYSICALOFFSETY: unprintable border top
  int physical_width = 0;   // PHYSICALWIDTH: the paper
  int physical_height = 0;  // PHYSICALHEIGHT
};

PrinterCaps ReadPrinterCaps(const wnd::Dc& dc);

// The rectangle of the printable area (origin at its top-left corner) that
// keeps margins in millimetres from the paper's edges: mm x dpi / 25, less the
// unprintable border on that side, at least 0.
wnd::Rect PrintableRect(const PrinterCaps& caps, int left_mm, int top_mm, int right_mm, int bottom_mm);
// The four margins (mm x dpi x 10 / 254, less the physical offset, at least
// 0) as left, top, right, bottom values, not as a rectangle.
wnd::Rect PrintableMarginsExact(const PrinterCaps& caps, int left_mm, int top_mm, int right_mm, int bottom_mm);

}  // namespace ui

class CPrinter {
 public:
  static constexpr int kLandscape = 1;  // orientation mode; any other is portrait
  static constexpr int kPdfDpi = 600;

  CPrinter();
  ~CPrinter();
  CPrinter(const CPrinter&) = delete;
  CPrinter& operator=(const CPrinter&) = delete;

  static void SetPdfOutput(const std::string& path);
  static std::string PdfOutput();

  void SetHookOption(int options) { hook_option_ = options; }
  int GetHookOption() const { return hook_option_; }
  void SetFitToPage(int fit) { fit_to_page_ = fit; }
  int GetFitToPage() const { return fit_to_page_; }
  void SetFontSize(int points) { font_size_ = points; }
  int GetFontSize() const { return font_size_; }

  // Null outside BeginPrint ... EndPrint.
  wnd::Dc* GetPrintDC() const { return dc_.get(); }
  // (0, 0, HORZRES, VERTRES) of the job's printer.
  const wnd::Rect& GetPageRect() const { return page_rect_; }
  int GetPageIndex() const { return page_index_; }
  int GetCellWidth() const { return cell_width_; }
  int GetCellHeight() const { return cell_height_; }
  int GetColumnsPerPage() const { return columns_per_page_; }
  int GetRowsPerPage() const { return rows_per_page_; }
  // The job's printer while a job runs, else null.
  QPrinter* GetQPrinter() const { return printer_.get(); }

  // Page numbers in the print dialog: with a last page of 1 or more the
  // dialog offers pages 1 to it; 0 (the default) offers none. After
  // BeginPrint, GetFromPage and GetToPage give the range the user chose
  // (pages from 1), or 0 and 0 for all pages. With the PDF target the range
  // set by SetPdfPageRange stands in for the user's choice.
  void SetPageRangeLimit(int last_page) { range_limit_ = last_page; }
  int GetFromPage() const { return from_page_; }
  int GetToPage() const { return to_page_; }
  static void SetPdfPageRange(int from, int to);

  // name is Windows-1252; mode kLandscape asks for landscape.
  bool BeginPrint(const std::string& name, int mode);
  bool BeginPrintById(uint32_t string_id, int mode);
  bool NewPage();
  bool EndPrint();

  static wnd::Rect GetPrintableRect(const wnd::Dc& dc, int left_mm, int top_mm, int right_mm, int bottom_mm);
  static wnd::Rect GetPrintableRectExact(const wnd::Dc& dc, int left_mm, int top_mm, int right_mm, int bottom_mm);

  // Text grid in the cells measured by the last NewPage, from the page's
  // top-left corner. DrawGridLine draws a black line through the middle of a
  // row from column c1 to c2. PrintCell draws one line of text from column
  // col to end_col (to the page's right edge when end_col is negative, never
  // past it), vertically centred, with the caller's DT_ alignment; false when
  // the cell lies outside the page's grid.
  bool DrawGridLine(int row, int c1, int c2);
  bool PrintCell(int col, int row, std::string_view text, int end_col, uint32_t alignment);

 private:
  bool StartJob(const std::string& name, int mode);
  // Ends the painter; an abandoned job is aborted and its PDF file removed.
  void Release(bool abandon);

  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<wnd::Dc> dc_;
  std::string pdf_file_;
  wnd::Rect page_rect_;
  int page_index_ = -1;
  std::string doc_name_;
  int cell_width_ = 0;
  int cell_height_ = 0;
  int columns_per_page_ = 0;
  int rows_per_page_ = 0;
  int hook_option_ = 0;
  int fit_to_page_ = 1;
  int font_size_ = 10;
  int range_limit_ = 0;
  int from_page_ = 0;
  int to_page_ = 0;
};

#endif  // PENNARO_UI_PRINTER_H_
