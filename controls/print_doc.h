// CPrintDoc is a device-independent page description: drawing items (lines,
// frames, filled rectangles, texts, pictures, page breaks) on a portrait A4
// page measured in tenths of a millimetre, (0, 0) to (2100, 2970). The same
// description previews one page into any rectangle of a Dc, prints through
// CPrinter (optionally a page range), prints one page into a Dc its caller
// prepared, or is written as a PDF file through CPdfDocument. Texts are
// measured with the Helvetica metrics, so one layout fits screen, paper and
// PDF alike. Font sizes are points, colours COLORREF values, texts
// Windows-1252.
//
// Items in the preview-only colour RGB(1, 1, 1) are guides: the preview shows
// their lines and outlines light grey, printing leaves them out, the PDF leaves
// out their lines and frames (their filled rectangles come out black).
//
// The document owns its items and picture entries until Reset or destruction.
// Pages count from 0: page n holds the items after the n-th page break up to
// and including the next one. Failures are results: a picture the PDF export
// cannot load is reported through the failure reporter (by default the
// message box) and the export returns false; a PDF that cannot be written
// leaves no partial file. GUI thread only.
#ifndef PENNARO_CONTROLS_PRINT_DOC_H_
#define PENNARO_CONTROLS_PRINT_DOC_H_

#include <QImage>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/pdf_document.h"
#include "wnd/dc.h"
#include "wnd/win.h"

class QWidget;

namespace controls {

using wnd::COLORREF;
using wnd::Rect;

inline constexpr COLORREF kPreviewOnlyColor = wnd::RGB(1, 1, 1);

struct CPrintItem {
  enum Kind { kNone = 0, kLine = 1, kFrame = 2, kFilledRect = 3, kFramedRect = 4, kText = 5, kImage = 6, kPageBreak = 7 };
  int kind = kNone;
  Rect rect;  // a line runs from (left, top) to (right, bottom)
  COLORREF color = 0;
  std::string text;
  std::string font_name = "Arial";
  int font_size = 10;
  int bold = 0;
  int angle = 0;  // degrees, counter-clockwise
  uint32_t text_format = 0;
  int image_id = 0;
  int line_width = 1;  // device pixels, while printing
  uint32_t raster_op = wnd::SRCCOPY;
};

struct CPrintImage {
  int id = 0;          // unique in the run of the program
  int pdf_number = 0;  // set by the PDF export
  std::string file_name;
  QImage image;        // null when the file could not be decoded
};

class CPrintDoc {
 public:
  // Chooses the file for SaveAsPdf: filter, default extension, proposed
  // name; true with *path set, false when the user cancels.
  using FileChooser =
      std::function<bool(const std::string& filter, const std::string& extension, const std::string& proposal,
                         std::string* path)>;

  CPrintDoc();
  ~CPrintDoc();
  CPrintDoc(const CPrintDoc&) = delete;
  CPrintDoc& operator=(const CPrintDoc&) = delete;

  // Building. Each returns the new item (texts: null for an empty text).
  CPrintItem* AddLine(int left, int top, int right, int bottom);
  CPrintItem* AddFrame(int left, int top, int right, int bottom);
  CPrintItem* AddFilledRect(int left, int top, int right, int bottom, COLORREF color);
  CPrintItem* AddFramedRect(int left, int top, int right, int bottom, COLORREF color);
  CPrintItem* AddText(std::string_view text, const Rect& rect, uint32_t format, int size, int bold, int angle);
  CPrintItem* AddImage(int image_id, int left, int top, int right, int bottom, uint32_t raster_op = wnd::SRCCOPY);
  CPrintItem* AddPageBreak();
  void SetTextColor(COLORREF c) { text_color_ = c; }
  void SetLineColor(COLORREF c) { line_color_ = c; }
  void SetLineWidth(int width) { line_width_ = width; }
  void SetFontName(const std::string& face) { font_name_ = face; }
  void SetClipTexts(bool clip) { clip_texts_ = clip; }
  void SetPageRanges(bool on) { page_ranges_ = on; }
  // 0 when the file does not exist; the id of an entry with the same path;
  // otherwise a new entry, decoded from the file (without a picture when it
  // cannot be decoded).
  int LoadImage(const std::string& path);
  void Reset();

  // Measuring in tenths of a millimetre (units: thousandths of the size).
  static int TextUnits(std::string_view text, bool bold);
  static int TextWidth(std::string_view text, int size, bool bold);       // with a third of a percent to spare
  static int TextWidthExact(std::string_view text, int size, bool bold);
  static int LineHeight(int size);
  // Widens rect to the longest line; returns lines x line height.
  static int MeasureText(std::string_view text, Rect* rect, int size, bool bold);
  // Breaks at the rectangle's width (converted to units); lines x line height.
  static int MeasureWrapped(std::string_view text, const Rect& rect, int size, bool bold);
  // Lines and their widths in units; width_limit is in units too.
  static int BreakLines(std::string_view text, int width_limit, std::vector<std::pair<std::string, int>>* lines,
                        bool breaking, bool bold);
  // Lines no wider than width (tenths of a millimetre) and their widths.
  static int WrapText(std::string_view text, std::vector<std::pair<std::string, int>>* lines, int width, int size,
                      bool bold);
  static wnd::Size GetCharCell(int size, bool bold);

  // Output.
  int PaintPreview(wnd::Dc& dc, int left, int top, int right, int bottom, int page);
  bool Print(bool landscape, QWidget* parent);
  int PrintPage(wnd::Dc& dc, int page);
  bool ExportPdf(bool landscape);
  bool SaveAsPdf(const std::string& file_name, bool ask);
  static constexpr const char* kPdfFilter = "*.pdf | PDF-Datei ||";

  // Geometry.
  void FitToRect(const Rect& r);
  Rect ToDevice(int left, int top, int right, int bottom) const;
  wnd::Size ScaleSize(int width, int height) const;
  int GetPageCount() const;
  int FirstItemOfPage(int page) const;

  // Seams: the file-save dialog of SaveAsPdf, and where the PDF writer's
  // failure message goes (the message box unless set).
  void SetFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }
  // The chooser every document made afterwards starts with (the program puts
  // its file-save dialog here at start); none: SaveAsPdf that asks fails.
  static void SetDefaultFileChooser(FileChooser chooser);
  void SetFailureReporter(std::function<void(const std::string&)> report);

  const std::vector<std::unique_ptr<CPrintItem>>& Items() const { return items_; }
  const std::vector<std::unique_ptr<CPrintImage>>& Images() const { return images_; }
  double Scale() const { return scale_; }
  const Rect& Target() const { return target_; }
  pdf::CPdfDocument& Pdf() { return pdf_; }

  COLORREF PageFrameColor = 0;

 private:
  CPrintItem* Add(int kind, const Rect& r, COLORREF color);
  const CPrintImage* FindImage(int id) const;
  void RenderItem(wnd::Dc& dc, const CPrintItem& item);
  void WritePdfItem(const CPrintItem& item);
  // Fits to the device's physical page, moved by its unprintable border.
  void FitToPhysicalPage(const wnd::Dc& dc);

  std::vector<std::unique_ptr<CPrintItem>> items_;
  std::vector<std::unique_ptr<CPrintImage>> images_;
  Rect page_{0, 0, 2100, 2970};
  double scale_ = 1.0;
  Rect target_;
  pdf::CPdfDocument pdf_;
  COLORREF text_color_ = 0;
  COLORREF line_color_ = 0;
  bool clip_texts_ = false;
  bool page_ranges_ = false;
  int line_width_ = 1;
  bool printing_ = false;
  std::string font_name_ = "Arial";
  FileChooser chooser_;
};

}  // namespace controls

#endif  // PENNARO_CONTROLS_PRINT_DOC_H_
