/*
 * Builds a PDF in memory from drawing calls. After Init, each call appends page operators to
 * content_; EndPage moves them to pages_, and Build writes pages, fonts and pictures as numbered
 * objects into output_, which SaveToFile stores. Callers measure y from the top, while PDF
 * measures it from the bottom, so FlipY converts on the way. The current font and fill colour are
 * kept as state between the calls.
 */
#include "pdf/pdf_document.h"

#include <algorithm>
#include <cstdio>

#include "pdf/helvetica.h"
#include "platform/atomic_file.h"

namespace pdf {
namespace {

std::string Num(long v) { return std::to_string(v); }

std::string ColorOperands(COLORREF c) {
  return ColorComponent(platform::win::GetRValue(c)) + " " + ColorComponent(platform::win::GetGValue(c)) + " " +
         ColorComponent(platform::win::GetBValue(c));
}

// Brackets delimit a PDF string and the backslash escapes, so "a(b)" must be written as "a\(b\)".
std::string Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    if (ch == '\\' || ch == '(' || ch == ')') out += '\\';
    out += ch;
  }
  return out;
}

// "%010lu 00000 n\r\n", the 20-byte entry of the cross-reference table.
std::string XrefEntry(size_t offset) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%010lu 00000 n\r\n", static_cast<unsigned long>(offset));
  return buf;
}

std::string Hex2(uint32_t v) {
  char buf[4];
  std::snprintf(buf, sizeof buf, "%02X", unsigned(v & 0xFF));
  return buf;
}

}  // namespace

// Scales 0 to 255 to a number with two decimals in integers alone, so no locale can put a comma
// into the file. 255 gives 996, then 1001 / 10 = 100, written "1.00"; 13 gives 50, then 5, and
// needs the extra zero for "0.05".
std::string ColorComponent(int c) {
  const int v = (c * 1000 / 256 + 5) / 10;
  const int frac = v % 100;
  return Num(v / 100) + "." + (frac < 10 ? "0" : "") + Num(frac);
}

void CPdfDocument::Init(int page_width, int page_height) {
  output_.Clear();
  pages_.clear();
  image_files_.clear();
  font_number_ = 0;
  font_size_ = 10;
  fill_color_ = 0;
  page_width_ = page_width;
  page_height_ = page_height;
}

// Only pages ended here reach Build. A page without any operator is skipped and adds no blank
// sheet.
void CPdfDocument::EndPage() {
  if (content_.empty()) return;
  pages_.push_back(std::move(content_));
  content_.clear();
}

void CPdfDocument::SetFillColor(COLORREF color) {
  content_ += ColorOperands(color) + " rg\r\n";
  // Remembered so that FillRect can bring this colour back after its own.
  fill_color_ = color;
}

void CPdfDocument::SetStrokeColor(COLORREF color) { content_ += ColorOperands(color) + " RG\r\n"; }

void CPdfDocument::Line(int x1, int y1, int x2, int y2) {
  content_ += Num(x1) + " " + Num(std::max(0, FlipY(y1))) + " m\r\n" + Num(x2) + " " +
              Num(std::max(0, FlipY(y2))) + " l\r\nS\r\n";
}

// The operator wants the lower left corner, hence the flipped bottom and not the top.
void CPdfDocument::FrameRect(const Rect& r) {
  content_ += Num(r.left) + " " + Num(FlipY(r.bottom)) + " " + Num(r.Width()) + " " + Num(r.Height()) +
              " re\r\nS\r\n";
}

// Sets the colour for this one rectangle and then restores fill_color_, because text is painted
// with the fill colour too.
void CPdfDocument::FillRect(const Rect& r, COLORREF color) {
  content_ += ColorOperands(color) + " rg\r\n" + Num(r.left) + " " + Num(FlipY(r.bottom)) + " " +
              Num(r.Width()) + " " + Num(r.Height()) + " re\r\nf\r\n" + ColorOperands(fill_color_) + " rg\r\n";
}

// Numbers start at 1 and become the name /Im1 and so on. The file is not read before Build, so it
// must still exist then.
int CPdfDocument::AddImage(const std::string& path) {
  image_files_.push_back(path);
  return int(image_files_.size());
}

// A picture fills a unit square, which the matrix stretches to width by height and moves into
// place; q and Q keep the matrix from affecting what follows. y is the top edge, so the height is
// taken off after flipping.
void CPdfDocument::DrawImage(int x, int y, int width, int height, int image_number) {
  content_ += "q\r\n" + Num(width) + " 0 0 " + Num(height) + " " + Num(x) + " " +
              Num(std::max(0, FlipY(y) - height)) + " cm\r\n/Im" + Num(image_number) + " Do\r\nQ\r\n";
}

int CPdfDocument::TextWidth(std::string_view text) const {
  int units = 0;
  for (char ch : text) units += GetHelveticaWidth(uint8_t(ch), false);
  // Divides once, after summing: two characters of 500 at size 10 give 10 * 1000 / 1000 = 10.
  return font_size_ * units / 1000;
}

// r is in PDF coordinates already; r.top is the baseline.
void CPdfDocument::TextLine(std::string_view text, const Rect& r, uint32_t format) {
  int x = r.left;
  if (format & platform::win::DT_RIGHT) {
    // A text wider than the rectangle starts at its left edge instead of running out on the left.
    x = std::max(r.left, r.right - TextWidth(text));
  } else if (format & platform::win::DT_CENTER) {
    x = std::max(r.left, r.left + (r.Width() - TextWidth(text)) / 2);
  }
  std::string_view shown = text;
  // Drops characters from the end until the text fits, but leaves at least one. A text too wide
  // already starts at r.left, so x stays right for the shortened one.
  if (clip_texts_) {
    while (shown.size() >= 2 && TextWidth(shown) > r.Width()) shown.remove_suffix(1);
  }
  content_ += "BT\r\n/F" + Num(font_number_) + " " + Num(font_size_) + " Tf\r\n" + Num(x) + " " + Num(r.top) +
              " Td\r\n(" + Escape(shown) + ") Tj\r\nET\r\n";
}

// Returns the height of the text. With DT_CALCRECT it draws nothing and just moves rect->right to
// the width needed.
int CPdfDocument::DrawText(std::string_view text, Rect* rect, uint32_t format) {
  const int s = font_size_;
  const int y_low = FlipY(rect->bottom);
  int y_high = FlipY(rect->top);
  if (format & platform::win::DT_SINGLELINE) {
    if (format & platform::win::DT_CALCRECT) {
      rect->right = rect->left + TextWidth(text);
      return s;
    }
    if (format & platform::win::DT_VCENTER) {
      // Half of the free height goes above the text: in a box 30 high with size 10, g is 20 and
      // the top moves down by 10.
      const int g = (y_high - y_low) - s;
      if (g > 1) y_high -= g / 2;
    }
    TextLine(text, Rect{rect->left, y_high - s, rect->right, y_low}, format);
    return s;
  }
  std::vector<std::string> lines;
  WrapLines(text, rect->Width(), &lines, (format & platform::win::DT_WORDBREAK) != 0);
  // A fifth is added between lines, rounded down: size 10 gives 12, size 9 gives 10.
  const int line_height = s + s * 200 / 1000;
  if (format & platform::win::DT_CALCRECT) {
    int widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, TextWidth(line));
    rect->right = rect->left + widest;
  } else {
    size_t drawn = lines.size();
    if (clip_texts_ && !lines.empty() && line_height > 0) {
      // A rectangle 30 high takes two lines of 12. At least one is drawn; clamp needs its lower
      // bound not above the upper, hence the test for empty lines.
      drawn = std::clamp<size_t>(size_t(std::max(0, rect->Height() / line_height)), 1, lines.size());
    }
    for (size_t i = 0; i < drawn; ++i) {
      TextLine(lines[i], Rect{rect->left, y_high - s - int(i) * line_height, rect->right, y_low}, format);
    }
  }
  // Counts all wrapped lines, also those clipped away.
  return int(lines.size()) * line_height;
}

int CPdfDocument::WrapLines(std::string_view text, int width_limit, std::vector<std::string>* lines,
                            bool breaking) const {
  lines->clear();
  std::string word;
  std::string line;
  const int space = TextWidth(" ");
  auto too_wide = [&] { return TextWidth(word) + space + TextWidth(line) > width_limit; };
  auto append = [&] {
    if (!line.empty()) line += ' ';
    line += word;
  };
  // Ends a word and puts it on the current line or a new one. With a limit of 30, a space of 2 and
  // words 12 wide, the second word fits (12 + 2 + 12 = 26) and the third starts a new line.
  auto word_end = [&] {
    if (breaking && too_wide()) {
      lines->push_back(line);
      line = word;
    } else {
      append();
    }
    word.clear();
  };
  for (char ch : text) {
    // Skipped so that "\r\n" counts as one line break.
    if (ch == '\r') continue;
    if (ch == ' ') {
      word_end();
    } else if (ch == '\n') {
      if (breaking && too_wide()) {
        lines->push_back(line);
        lines->push_back(word);
      } else {
        append();
        lines->push_back(line);
      }
      word.clear();
      line.clear();
    } else {
      word += ch;
    }
  }
  // The last word has no blank or line break after it and would be lost without this call.
  word_end();
  if (!line.empty()) lines->push_back(line);
  return int(lines->size());
}

bool CPdfDocument::LoadImage(size_t index, PdfImage* image) const {
  if (LoadPdfImage(image_files_[index], decoder_, image)) return true;
  if (report_) report_("Die Grafikdatei:\n" + image_files_[index] + "\nkonnte nicht geladen werden");
  return false;
}

// File layout, objects numbered with N pages, M pictures, P of them indexed:
//   1 catalog | 2 outlines | 3 page tree | 4 + 2k page k, 5 + 2k its content
//   R = 4 + 2N resources | R + 1 Helvetica | R + 2 Helvetica-Bold
//   I = R + 3 ... I + M - 1 pictures /Im1 ... | C = I + M ... colour tables
// then the cross-reference table (20-byte entries) and the trailer.
bool CPdfDocument::Build() {
  output_.Clear();
  std::vector<size_t> offsets;
  // The cross-reference entries carry no numbers: the k-th offset belongs to object k. Objects
  // must therefore be written in rising order without gaps, and each through this function.
  auto object = [&](int number, std::string_view body) {
    offsets.push_back(output_.GetLength());
    output_.Append(Num(number) + " 0 obj\r\n");
    output_.Append(body);
  };
  const int n = int(pages_.size());
  const int m = int(image_files_.size());
  // With two pages and one picture R is 8, the fonts are 9 and 10, the picture is 11 and a colour
  // table would be 12.
  const int r = 4 + 2 * n;
  const int first_image = r + 3;

  output_.Append("%PDF-1.4\r\n");
  object(1, "<< /Type /Catalog\r\n/Outlines 2 0 R\r\n/Pages 3 0 R\r\n>>\r\nendobj\r\n");
  object(2, "<< /Type /Outlines\r\n/Count 0\r\n>>\r\nendobj\r\n");
  std::string kids;
  for (int k = 0; k < n; ++k) kids += Num(4 + 2 * k) + " 0 R\r\n";
  object(3, "<< /Type /Pages\r\n/Kids [" + kids + "]\r\n/Count " + Num(n) + "\r\n>>\r\nendobj\r\n");
  CPdfStream encoded;
  for (int k = 0; k < n; ++k) {
    object(4 + 2 * k, "<< /Type /Page\r\n/Parent 3 0 R\r\n/MediaBox [0 0 " + Num(page_width_) + " " +
                          Num(page_height_) + "]\r\n/Contents " + Num(5 + 2 * k) + " 0 R\r\n/Resources " + Num(r) +
                          " 0 R\r\n>>\r\nendobj\r\n");
    // Encoded before the object is begun, because its dictionary must state the encoded length.
    encoded.WriteAscii85(pages_[size_t(k)]);
    object(5 + 2 * k, "<< /Length " + Num(long(encoded.GetLength())) + "\r\n/Filter /ASCII85Decode >>\r\nstream\r\n");
    encoded.CopyTo(&output_);
    output_.Append("endstream\r\nendobj\r\n");
  }

  // The resources name the colour tables, so every picture is loaded once here.
  int indexed = 0;
  for (size_t i = 0; i < image_files_.size(); ++i) {
    PdfImage image;
    // Build gives up here with output_ only begun, so a caller may save only after true.
    if (!LoadImage(i, &image)) return false;
    if (image.kind == PdfImage::Kind::kIndexed) ++indexed;
  }
  const int first_table = first_image + m;
  std::string resources = "<< /ProcSet [/PDF /Text /ImageB]\r\n/Font <<\r\n/F0 " + Num(r + 1) + " 0 R\r\n/F1 " +
                          Num(r + 2) + " 0 R\r\n>>\r\n";
  if (m > 0) {
    resources += "/XObject <<\r\n";
    for (int i = 1; i <= m; ++i) resources += "/Im" + Num(i) + " " + Num(first_image + i - 1) + " 0 R\r\n";
    resources += ">>\r\n";
  }
  if (indexed > 0) {
    resources += "/ColorSpace <<\r\n";
    for (int i = 0; i < indexed; ++i) resources += "/Cs" + Num(first_table + i) + " " + Num(first_table + i) + " 0 R\r\n";
    resources += ">>\r\n";
  }
  object(r, resources + ">>\r\nendobj\r\n");
  const char* const kFonts[2] = {"Helvetica", "Helvetica-Bold"};
  for (int f = 0; f < 2; ++f) {
    object(r + 1 + f, "<< /Type /Font\r\n/Subtype /Type1\r\n/Name /F" + Num(f) + "\r\n/BaseFont /" + kFonts[f] +
                          "\r\n/Encoding /WinAnsiEncoding\r\n>>\r\nendobj\r\n");
  }

  std::vector<std::string> tables;
  for (int i = 1; i <= m; ++i) {
    PdfImage image;
    if (!LoadImage(size_t(i - 1), &image)) return false;
    std::string color_space = "/DeviceRGB";
    std::string filter = "/ASCII85Decode";
    switch (image.kind) {
      case PdfImage::Kind::kIndexed: {
        // Tables are numbered in the order the indexed pictures turn up. Their objects are held
        // back in tables until all pictures are written, which keeps the numbers rising.
        color_space = Num(first_table + int(tables.size())) + " 0 R";
        // The format wants the highest index and not the count: 255 for 256 colours.
        std::string table = "[ /Indexed /DeviceRGB " + Num(long(image.palette.size()) - 1) + " <";
        for (size_t e = 0; e < image.palette.size(); ++e) {
          const uint32_t c = image.palette[e];
          // Red is the highest byte of an entry: 0xFF8000 is written as "FF8000".
          table += (e ? " " : "") + Hex2(c >> 16) + Hex2(c >> 8) + Hex2(c);
        }
        tables.push_back(table + ">]");
        encoded.WriteAscii85(image.data);
        break;
      }
      case PdfImage::Kind::kJpeg:
        color_space = image.components == 1 ? "/DeviceGray" : image.components == 4 ? "/DeviceCMYK" : "/DeviceRGB";
        // The JPEG data goes in as it is, since the PDF reader decodes it itself.
        filter = "/DCTDecode";
        encoded.WriteRaw(image.data);
        break;
      case PdfImage::Kind::kRgb:
        encoded.WriteAscii85(image.data);
        break;
    }
    object(first_image + i - 1, "<< /Type /XObject\r\n/Subtype /Image\r\n/Name /Im" + Num(i) + "\r\n/Width " +
                                    Num(image.width) + "\r\n/Height " + Num(image.height) + "\r\n/ColorSpace " +
                                    color_space + "\r\n/BitsPerComponent 8\r\n/Filter " + filter + "\r\n/Length " +
                                    Num(long(encoded.GetLength())) + "\r\n>>\r\nstream\r\n");
    encoded.CopyTo(&output_);
    output_.Append("\r\nendstream\r\nendobj\r\n");
  }
  for (size_t t = 0; t < tables.size(); ++t) object(first_table + int(t), tables[t] + "\r\nendobj\r\n");

  const size_t xref = output_.GetLength();
  // One more than the objects, for the free entry 0: a single page without pictures has 8 objects
  // and a size of 9.
  const int entries = int(offsets.size()) + 1;
  output_.Append("xref\r\n0 " + Num(entries) + "\r\n0000000000 65535 f\r\n");
  for (size_t offset : offsets) output_.Append(XrefEntry(offset));
  output_.Append("trailer\r\n<< /Size " + Num(entries) + "\r\n/Root 1 0 R\r\n>>\r\nstartxref\r\n" +
                 Num(long(xref)) + "\r\n%%EOF\r\n");
  return true;
}

bool CPdfDocument::SaveToFile(const std::string& path) const {
  return platform::WriteFileAtomic(path, output_.View());
}

Rect CPdfDocument::MmToPoints(int left, int top, int right, int bottom) {
  // A millimetre is about 2.834 points, and fractions are cut off: 210 mm gives 595, 297 mm gives
  // 841.
  auto points = [](int mm) { return int(mm * 10 * 0.2834); };
  return Rect{points(left), points(top), points(right), points(bottom)};
}

}  // namespace pdf
