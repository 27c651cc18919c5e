/*
 * Keeps the ordered list of drawing items and the table of loaded pictures, and does the text
 * measuring, line breaking and scaling that page layout rests on. Each added item copies the
 * colour, font name or line width set at that moment, so a setter affects only items added later.
 * Page breaks are ordinary entries of the same list, and page counts and page starts are found by
 * walking it. The measuring functions all rest on TextUnits and need no document. FitToRect sets
 * the scale and target that ToDevice and ScaleSize then apply, so it has to run first.
 */
#include "controls/print_doc.h"

#include <QImageReader>

#include <algorithm>
#include <atomic>
#include <filesystem>

#include "pdf/helvetica.h"
#include "store/store_ui.h"

namespace controls {
namespace {

constexpr double kTenthsPerPoint = 3.5278;  // 254 / 72

// Ids are never reused within one run, across documents too.
std::atomic<int> g_next_image_id{1};

std::string WithoutCarriageReturns(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c != '\r') out += c;
  }
  return out;
}

// QImage-based decoding for the PDF writer: palette pictures keep their
// indices, all others become RGB bytes.
bool DecodeForPdf(const std::string& bytes, pdf::PdfImage* out) {
  QImage image;
  if (!image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), int(bytes.size()))) return false;
  out->width = image.width();
  out->height = image.height();
  if (image.format() == QImage::Format_Indexed8 && !image.colorTable().isEmpty()) {
    out->kind = pdf::PdfImage::Kind::kIndexed;
    // The mask drops the alpha byte and leaves 0xRRGGBB.
    for (QRgb c : image.colorTable()) out->palette.push_back(uint32_t(c) & 0xFFFFFFu);
    // Copied row by row because QImage pads its scan lines to multiples of four bytes: a row 5
    // pixels wide takes 8 bytes, of which only 5 are picture data.
    for (int y = 0; y < image.height(); ++y) {
      out->data.append(reinterpret_cast<const char*>(image.constScanLine(y)), size_t(image.width()));
    }
    return true;
  }
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  out->kind = pdf::PdfImage::Kind::kRgb;
  for (int y = 0; y < rgb.height(); ++y) {
    out->data.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), size_t(rgb.width()) * 3);
  }
  return true;
}

// A static inside the function exists from the first call on, so a chooser can be set even while
// other globals are still being initialised. Until then it is an empty function.
CPrintDoc::FileChooser& DefaultFileChooser() {
  static CPrintDoc::FileChooser chooser;
  return chooser;
}

}  // namespace

void CPrintDoc::SetDefaultFileChooser(FileChooser chooser) { DefaultFileChooser() = std::move(chooser); }

CPrintDoc::CPrintDoc() : chooser_(DefaultFileChooser()) {
  pdf_.SetImageDecoder(DecodeForPdf);
  SetFailureReporter(nullptr);
}

CPrintDoc::~CPrintDoc() = default;

void CPrintDoc::SetFailureReporter(std::function<void(const std::string&)> report) {
  if (!report) report = [](const std::string& text) { store::StoreMessageBox(text, 0); };
  pdf_.SetFailureReporter(std::move(report));
}

// The returned pointer stays valid while the list grows, since the vector moves only the owning
// pointers, not the items. Reset ends its life.
CPrintItem* CPrintDoc::Add(int kind, const Rect& r, COLORREF color) {
  auto item = std::make_unique<CPrintItem>();
  item->kind = kind;
  item->rect = r;
  item->color = color;
  item->line_width = line_width_;
  items_.push_back(std::move(item));
  return items_.back().get();
}

CPrintItem* CPrintDoc::AddLine(int left, int top, int right, int bottom) {
  return Add(CPrintItem::kLine, Rect{left, top, right, bottom}, line_color_);
}

CPrintItem* CPrintDoc::AddFrame(int left, int top, int right, int bottom) {
  return Add(CPrintItem::kFrame, Rect{left, top, right, bottom}, line_color_);
}

CPrintItem* CPrintDoc::AddFilledRect(int left, int top, int right, int bottom, COLORREF color) {
  return Add(CPrintItem::kFilledRect, Rect{left, top, right, bottom}, color);
}

CPrintItem* CPrintDoc::AddFramedRect(int left, int top, int right, int bottom, COLORREF color) {
  return Add(CPrintItem::kFramedRect, Rect{left, top, right, bottom}, color);
}

CPrintItem* CPrintDoc::AddText(std::string_view text, const Rect& rect, uint32_t format, int size, int bold,
                               int angle) {
  if (text.empty()) return nullptr;
  CPrintItem* item = Add(CPrintItem::kText, rect, text_color_);
  item->text = WithoutCarriageReturns(text);
  item->font_name = font_name_;
  item->font_size = size;
  item->bold = bold;
  item->angle = angle;
  item->text_format = format;
  return item;
}

CPrintItem* CPrintDoc::AddImage(int image_id, int left, int top, int right, int bottom, uint32_t raster_op) {
  CPrintItem* item = Add(CPrintItem::kImage, Rect{left, top, right, bottom}, 0);
  item->image_id = image_id;
  item->raster_op = raster_op;
  return item;
}

CPrintItem* CPrintDoc::AddPageBreak() { return Add(CPrintItem::kPageBreak, Rect{}, 0); }

int CPrintDoc::LoadImage(const std::string& path) {
  std::error_code ec;
  // The error_code overload does not throw; a path that cannot be examined counts as missing. 0 is
  // free to mean that because ids start at 1.
  if (path.empty() || !std::filesystem::exists(path, ec)) return 0;
  // Paths name the same file only when they are equal: here two names that
  // differ in case are two files.
  for (const auto& entry : images_) {
    if (entry->file_name == path) return entry->id;
  }
  auto entry = std::make_unique<CPrintImage>();
  entry->id = g_next_image_id++;
  entry->file_name = path;
  QImageReader reader(QString::fromLocal8Bit(path.c_str()));
  entry->image = reader.read();
  // The entry is kept even when decoding gave a null image, so asking for the same path again
  // returns the same id without another attempt.
  images_.push_back(std::move(entry));
  return images_.back()->id;
}

const CPrintImage* CPrintDoc::FindImage(int id) const {
  for (const auto& entry : images_) {
    if (entry->id == id) return entry.get();
  }
  return nullptr;
}

// Frees all items and pictures, so pointers from the Add functions and ids from LoadImage are void
// afterwards. The file chooser, the failure reporter and the PDF writer are left as they are.
void CPrintDoc::Reset() {
  items_.clear();
  images_.clear();
  PageFrameColor = 0;
  page_ = Rect{0, 0, 2100, 2970};
  scale_ = 1.0;
  target_ = Rect{};
  text_color_ = 0;
  line_color_ = 0;
  clip_texts_ = false;
  page_ranges_ = false;
  line_width_ = 1;
  printing_ = false;
  font_name_ = "Arial";
}

int CPrintDoc::TextUnits(std::string_view text, bool bold) {
  int units = 0;
  // The cast matters for Windows-1252 characters above 127, which are negative where char is
  // signed.
  for (char c : text) units += pdf::GetHelveticaWidth(static_cast<unsigned char>(c), bold);
  return units;
}

// 6000 units at 10 points give 212 here and 211 in TextWidthExact; both cut off the fraction.
int CPrintDoc::TextWidth(std::string_view text, int size, bool bold) {
  return int(TextUnits(text, bold) * size * 35.4 / 10000);
}

int CPrintDoc::TextWidthExact(std::string_view text, int size, bool bold) {
  return int(TextUnits(text, bold) * size * 35.28 / 10000);
}

// Size plus a fifth in whole points, then converted: 10 points become 12 and 42 tenths of a
// millimetre, 8 points become 9 and 31.
int CPrintDoc::LineHeight(int size) { return int((size + size * 200 / 1000) * kTenthsPerPoint); }

// Sets only the right edge of rect; the height is the return value. An empty text counts as one
// line, and a final newline opens one more.
int CPrintDoc::MeasureText(std::string_view text, Rect* rect, int size, bool bold) {
  const std::string s = WithoutCarriageReturns(text);
  int lines = 0;
  int widest = 0;
  size_t start = 0;
  while (true) {
    const size_t end = s.find('\n', start);
    const std::string_view line = std::string_view(s).substr(start, end == std::string::npos ? std::string::npos : end - start);
    widest = std::max(widest, TextUnits(line, bold));
    ++lines;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  rect->right = rect->left + int(widest / 1000.0 * size * kTenthsPerPoint);
  return lines * LineHeight(size);
}

int CPrintDoc::MeasureWrapped(std::string_view text, const Rect& rect, int size, bool bold) {
  // The rectangle's width in units, as TextWidth converts them back.
  const int limit = size > 0 ? int(rect.Width() * 10000.0 / (size * 35.4)) : 0;
  std::vector<std::pair<std::string, int>> lines;
  return BreakLines(text, limit, &lines, true, bold) * LineHeight(size);
}

// Fills lines greedily. A word ends after a space, '-', ',' or '+' and keeps that character, so a
// word is never split elsewhere, even when it is wider than the limit. Empty text gives no lines,
// and a final newline adds none, unlike in MeasureText.
int CPrintDoc::BreakLines(std::string_view text, int width_limit, std::vector<std::pair<std::string, int>>* lines,
                          bool breaking, bool bold) {
  lines->clear();
  const int space = TextUnits(" ", bold);
  // Two spaces are held back as a margin: if a space has 278 units, a limit of 5000 leaves 4444.
  const int limit = width_limit - 2 * space;
  std::string word;
  std::string line;
  auto store = [&](const std::string& s) { lines->emplace_back(s, TextUnits(s, bold)); };
  auto word_end = [&] {
    // The flag switches off only this test; the one at a newline applies either way.
    if (breaking && TextUnits(word, bold) + TextUnits(line, bold) >= limit) {
      if (!line.empty()) store(line);
      line = word;
    } else {
      line += word;
    }
    word.clear();
  };
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') {
      if (TextUnits(word, bold) + space + TextUnits(line, bold) > limit) {
        if (!line.empty()) store(line);
        store(word);
      } else {
        // Stored even when both parts are empty, so blank lines count towards the height.
        store(line + word);
      }
      word.clear();
      line.clear();
      continue;
    }
    word += c;
    if (c == ' ' || c == '-' || c == ',' || c == '+') word_end();
  }
  if (!word.empty()) word_end();
  if (!line.empty()) store(line);
  return int(lines->size());
}

// Unlike BreakLines, this breaks only at spaces and newlines, takes the space out of the word and
// puts one back when joining, and reports widths in tenths of a millimetre.
int CPrintDoc::WrapText(std::string_view text, std::vector<std::pair<std::string, int>>* lines, int width, int size,
                        bool bold) {
  lines->clear();
  std::string word;
  std::string line;
  auto store = [&](const std::string& s) { lines->emplace_back(s, TextWidth(s, size, bold)); };
  auto too_wide = [&] {
    // The width of an "A" is a reserve; the sum does not include the space that append puts
    // between line and word.
    return width < TextWidth(word, size, bold) + TextWidth("A", size, bold) + TextWidth(line, size, bold);
  };
  auto append = [&] {
    if (!line.empty()) line += ' ';
    line += word;
  };
  for (char c : text) {
    if (c == ' ') {
      if (too_wide()) {
        store(line);
        line = word;
      } else {
        append();
      }
      word.clear();
    } else if (c == '\n') {
      if (too_wide()) {
        store(line);
        store(word);
      } else {
        append();
        store(line);
      }
      word.clear();
      line.clear();
    } else if (c != '\r') {
      word += c;
    }
  }
  if (too_wide()) {
    store(line);
    line = word;
  } else {
    append();
  }
  if (!line.empty()) store(line);
  return int(lines->size());
}

wnd::Size CPrintDoc::GetCharCell(int size, bool bold) {
  int w = TextWidth("ABCDE", size, bold) / 5;
  int h = LineHeight(size);
  // Keeps the cell at 5 by 5 or more, so tiny sizes never give zero: the line height at 1 point
  // would be 3.
  if (w <= 4) w = 5;
  if (h <= 4) h = 5;
  return wnd::Size{w, h};
}

// The smaller ratio wins, so the whole page fits, and the spare room is split evenly on the other
// axis. A rectangle 420 wide and 700 high gives scale 0.2, a page height of 594 and a top offset
// of 53. The page keeps its proportions.
void CPrintDoc::FitToRect(const Rect& r) {
  const double sx = double(r.Width()) / page_.Width();
  const double sy = double(r.Height()) / page_.Height();
  scale_ = std::min(sx, sy);
  if (sy > sx) {
    const int h = int(page_.Height() * scale_);
    const int top = r.top + (r.Height() - h) / 2;
    target_ = Rect{r.left, top, r.right, top + h};
  } else if (sy < sx) {
    const int w = int(page_.Width() * scale_);
    const int left = r.left + (r.Width() - w) / 2;
    target_ = Rect{left, r.top, left + w, r.bottom};
  } else {
    target_ = r;
  }
}

Rect CPrintDoc::ToDevice(int left, int top, int right, int bottom) const {
  return Rect{int(left * scale_) + target_.left, int(top * scale_) + target_.top, int(right * scale_ + target_.left),
              int(bottom * scale_ + target_.top)};
}

// For lengths, hence without the target's offset.
wnd::Size CPrintDoc::ScaleSize(int width, int height) const {
  return wnd::Size{int(width * scale_), int(height * scale_)};
}

// A document without items still has one page, and a break at the very end opens an empty last
// page.
int CPrintDoc::GetPageCount() const {
  int breaks = 0;
  for (const auto& item : items_) breaks += item->kind == CPrintItem::kPageBreak;
  return breaks + 1;
}

// For line, break, text, page 1 starts at index 2. A page past the last, or an empty last page,
// gives the item count, so compare the result with the list's size before using it as an index.
int CPrintDoc::FirstItemOfPage(int page) const {
  if (page <= 0) return 0;
  int breaks = 0;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i]->kind == CPrintItem::kPageBreak && ++breaks == page) return int(i) + 1;
  }
  return int(items_.size());
}

}  // namespace controls
