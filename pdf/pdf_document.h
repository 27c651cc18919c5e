// CPdfDocument writes a complete PDF 1.4 file into memory from pages of
// page-description operators: coloured lines, outlined and filled rectangles,
// texts on one or more lines in Helvetica (font 0) or Helvetica-Bold (font 1),
// and pictures from files. Page contents and decoded pictures go out
// ASCII85-encoded, JPEG files unchanged; nothing is compressed.
//
// Coordinates are PDF points with the origin at the page's top-left corner and
// y growing downwards; the writer turns y into H - y (H the page height).
// Colours are COLORREF values (red in the low byte). Texts are Windows-1252
// bytes, written unchanged under /WinAnsiEncoding with "(", ")" and "\"
// escaped. Every operator line ends in CR LF; numbers never follow the locale.
//
// Build fails (false) when a picture cannot be loaded: the failure reporter, if
// any, receives "Die Grafikdatei:\n<path>\nkonnte nicht geladen werden", and
// the output holds an unfinished file. SaveToFile replaces the target
// atomically, so a failed save leaves no partial file. Not thread-safe.
#ifndef PENNARO_PDF_PDF_DOCUMENT_H_
#define PENNARO_PDF_PDF_DOCUMENT_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/pdf_image.h"
#include "pdf/pdf_stream.h"
#include "platform/win_constants.h"
#include "platform/win_types.h"

namespace pdf {

using platform::win::COLORREF;
using platform::win::Rect;

// "%.2f" of a colour component c (0 to 255) as the writer rounds it:
// v = (c * 1000 / 256 + 5) / 10, written as v / 100 with two decimals.
std::string ColorComponent(int c);

class CPdfDocument {
 public:
  CPdfDocument() { Init(595, 842); }

  // Empties the output, the pages and the picture files; font 0 at 10 points,
  // fill colour 0; keeps the page size. The page being built is not touched.
  void Init(int page_width, int page_height);
  // Appends the page being built to the pages; an empty page is dropped.
  void EndPage();

  void SetFont(int font_number, int size) { font_number_ = font_number; font_size_ = size; }
  void SetClipTexts(bool clip) { clip_texts_ = clip; }
  void SetFillColor(COLORREF color);
  void SetStrokeColor(COLORREF color);
  void Line(int x1, int y1, int x2, int y2);
  void FrameRect(const Rect& r);
  void FillRect(const Rect& r, COLORREF color);
  // The picture's number (from 1) for DrawImage.
  int AddImage(const std::string& path);
  void DrawImage(int x, int y, int width, int height, int image_number);
  // Windows DrawText flags DT_SINGLELINE, DT_VCENTER, DT_CENTER, DT_RIGHT,
  // DT_WORDBREAK and DT_CALCRECT (which measures and sets the right edge
  // only). Returns the height used: the font size for one line, else the
  // number of lines times the line height.
  int DrawText(std::string_view text, Rect* rect, uint32_t format);
  // font size * (sum of the regular widths) / 1000, for both fonts.
  int TextWidth(std::string_view text) const;
  // Lines of text no wider than width_limit points when breaking is on.
  int WrapLines(std::string_view text, int width_limit, std::vector<std::string>* lines, bool breaking) const;

  bool Build();
  bool SaveToFile(const std::string& path) const;
  static Rect MmToPoints(int left, int top, int right, int bottom);

  // Seams: how pictures other than JPEG files are decoded, and where the
  // failure message of Build goes (the layout engine shows it in a box).
  void SetImageDecoder(PdfImageDecoder decoder) { decoder_ = std::move(decoder); }
  void SetFailureReporter(std::function<void(const std::string&)> report) { report_ = std::move(report); }

  const std::string& PageContent() const { return content_; }
  const std::vector<std::string>& Pages() const { return pages_; }
  std::string_view Output() const { return output_.View(); }

 private:
  int FlipY(int y) const { return page_height_ - y; }
  void TextLine(std::string_view text, const Rect& r, uint32_t format);
  bool LoadImage(size_t index, PdfImage* image) const;

  std::string content_;
  std::vector<std::string> pages_;
  std::vector<std::string> image_files_;
  COLORREF fill_color_ = 0;
  int font_number_ = 0;
  int font_size_ = 10;
  int page_width_ = 595;
  int page_height_ = 842;
  bool clip_texts_ = false;
  CPdfStream output_;
  PdfImageDecoder decoder_;
  std::function<void(const std::string&)> report_;
};

}  // namespace pdf

#endif  // PENNARO_PDF_PDF_DOCUMENT_H_
