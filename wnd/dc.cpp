/*
 * Keeps the selected pen, brush, font, colours, position and clip in state_ and turns them into
 * QPainter settings when something is drawn. Selecting touches state_ alone; the clip is the
 * exception, pushed to the painter by ApplyClip on each change and after RestoreDC. Shape methods
 * set the painter's pen and brush just before drawing, so nothing may rely on what an earlier call
 * left there. Text runs from the cached font and metrics through BreakLines to DrawText, which
 * trims, measures or paints the lines. Sizes are reduced by one in many places because a Qt
 * outline covers one pixel more than its width.
 */
#include "wnd/dc.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPrinter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "wnd/qt_text.h"

namespace wnd {

// COLORREF carries no alpha, so the result is opaque; FromQColor likewise drops any alpha.
QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
COLORREF FromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

namespace {

// QRect takes a width, so the exclusive right edge carries over: left 2 and right 12 give width
// 10, pixels 2 to 11.
QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

// Drops the "&" marks: "&&" is one "&", "&x" is x (underlined when drawn).
QString StripPrefix(const QString& s) {
  QString out;
  for (qsizetype i = 0; i < s.size(); ++i) {
    // Skipping the mark and appending what follows handles both forms: "a&&b" gives "a&b" and
    // "&File" gives "File". A mark at the very end has nothing to introduce and is dropped.
    if (s[i] == '&' && i + 1 < s.size()) ++i;
    else if (s[i] == '&') continue;
    out.append(s[i]);
  }
  return out;
}

}  // namespace

Dc::Dc(QPaintDevice* device) : own_painter_(std::make_unique<QPainter>(device)) {
  painter_ = own_painter_.get();
  // Render hints need an active painter; the Dc stays usable as an object and its drawing methods
  // return early.
  if (!painter_->isActive()) return;  // a printer that could not start
  painter_->setRenderHint(QPainter::Antialiasing, false);
  painter_->setRenderHint(QPainter::TextAntialiasing, true);
}

// The caller keeps ownership of the painter, which must outlive this Dc because the destructor
// still writes to it. Pen and font are copied here, before any drawing can change them.
Dc::Dc(QPainter* painter) : painter_(painter), borrowed_pen_(painter->pen()), borrowed_font_(painter->font()) {
  painter_->setRenderHint(QPainter::Antialiasing, false);
}

// An owned painter is ended here, so the device must still exist at this point. A borrowed one
// stays active and gets its pen and font back; the font is set only if it differs.
Dc::~Dc() {
  if (own_painter_ && own_painter_->isActive()) own_painter_->end();
  if (!own_painter_ && painter_ && painter_->isActive()) {
    painter_->setPen(borrowed_pen_);
    if (!(painter_->font() == borrowed_font_)) painter_->setFont(borrowed_font_);
  }
}

int Dc::LogPixelsY() const {
  return painter_ && painter_->device() ? painter_->device()->logicalDpiY() : 96;
}

int Dc::GetDeviceCaps(int index) const {
  QPaintDevice* device = painter_ ? painter_->device() : nullptr;
  if (!device) return 0;
  // A printer is asked through its page layout, because only that knows the margins. Both
  // rectangles are taken at the printer's resolution, so their differences are device pixels too.
  if (auto* printer = dynamic_cast<QPrinter*>(device)) {
    const QRect paint = printer->pageLayout().paintRectPixels(printer->resolution());
    const QRect paper = printer->pageLayout().fullRectPixels(printer->resolution());
    switch (index) {
      case HORZRES: return paint.width();
      case VERTRES: return paint.height();
      case LOGPIXELSX:
      case LOGPIXELSY: return printer->resolution();
      case PHYSICALWIDTH: return paper.width();
      case PHYSICALHEIGHT: return paper.height();
      case PHYSICALOFFSETX: return paint.left() - paper.left();
      case PHYSICALOFFSETY: return paint.top() - paper.top();
    }
    return 0;
  }
  // Paper and printable area are the same here, so the two physical offsets fall through to 0.
  switch (index) {
    case HORZRES:
    case PHYSICALWIDTH: return device->width();
    case VERTRES:
    case PHYSICALHEIGHT: return device->height();
    case LOGPIXELSX: return device->logicalDpiX();
    case LOGPIXELSY: return device->logicalDpiY();
  }
  return 0;
}

// The previous pen is returned by value, so a caller can select it again when done. The painter
// learns of the new one at the next ApplyPen.
Pen Dc::SelectPen(const Pen& pen) {
  Pen old = state_.pen;
  state_.pen = pen;
  return old;
}
Brush Dc::SelectBrush(const Brush& brush) {
  Brush old = state_.brush;
  state_.brush = brush;
  return old;
}
LogFont Dc::SelectFont(const LogFont& font) {
  LogFont old = state_.font;
  state_.font = font;
  return old;
}
COLORREF Dc::SetTextColor(COLORREF c) { return std::exchange(state_.text_color, c); }
COLORREF Dc::SetBkColor(COLORREF c) { return std::exchange(state_.bk_color, c); }
int Dc::SetBkMode(int mode) { return std::exchange(state_.bk_mode, mode); }
int Dc::SetROP2(int mode) { return std::exchange(state_.rop2, mode); }

// Levels count from 1: level n is stored at index n - 1, and the returned size is the level just
// saved.
int Dc::SaveDC() {
  saved_.push_back(state_);
  return int(saved_.size());
}

bool Dc::RestoreDC(int level) {
  if (saved_.empty()) return false;
  // Any negative level means the newest one. With three levels saved, RestoreDC(2) takes index 1
  // and drops levels 2 and 3. Level 0 would wrap to a huge index and is refused below.
  size_t index = level < 0 ? saved_.size() - 1 : size_t(level - 1);
  if (level == 0 || index >= saved_.size()) return false;
  state_ = saved_[index];
  saved_.resize(index);
  // Pen, font and colours are read again when drawing, but the painter holds its own clip and must
  // be told about the restored one.
  ApplyClip();
  return true;
}

QRect Dc::DeviceRect() const {
  if (!painter_ || !painter_->device()) return {};
  return QRect(0, 0, painter_->device()->width(), painter_->device()->height());
}

// The painter expects a clip in its current coordinates. After a translation by 10 to the right, a
// stored device clip from x 10 to 30 comes back as 0 to 20.
QRegion Dc::LogicalClip() const {
  return painter_ ? painter_->transform().inverted().map(state_.clip) : state_.clip;
}

void Dc::ApplyClip() {
  if (!IsActive()) return;
  if (state_.has_clip) {
    // Qt 6.4 keeps ignoring a new clip region after setClipping(false) unless
    // clipping is switched on again first.
    painter_->setClipping(true);
    // The region is mapped through the transform in force now, so a translation made since the
    // clip was given does not move it on the device.
    painter_->setClipRegion(LogicalClip());
  } else {
    painter_->setClipping(false);
  }
}

void Dc::ExcludeClipRect(const Rect& r) {
  // With no clip yet there is nothing to subtract from, so the whole device stands in as the
  // starting region.
  if (!state_.has_clip) state_.clip = QRegion(DeviceRect());
  state_.has_clip = true;
  // Mapped to device coordinates at once: a later change of the transform must not affect a
  // rectangle already given.
  state_.clip -= painter_ ? painter_->transform().map(QRegion(ToQRect(r))) : QRegion(ToQRect(r));
  ApplyClip();
}

void Dc::IntersectClipRect(const Rect& r) {
  // Starting from the device rectangle also limits the first clip to the device's own pixels.
  if (!state_.has_clip) state_.clip = QRegion(DeviceRect());
  state_.has_clip = true;
  state_.clip &= painter_ ? painter_->transform().map(QRegion(ToQRect(r))) : QRegion(ToQRect(r));
  ApplyClip();
}

void Dc::ApplyPen() {
  if (state_.pen.style == PS_NULL) {
    painter_->setPen(Qt::NoPen);
    return;
  }
  QPen p(ToQColor(state_.pen.color));
  // Qt treats width 0 as a cosmetic pen, so the width is held at 1 or more. Styles other than dot
  // and dash are drawn solid.
  p.setWidth(std::max(1, state_.pen.width));
  p.setStyle(state_.pen.style == PS_DOT ? Qt::DotLine : state_.pen.style == PS_DASH ? Qt::DashLine
                                                                                     : Qt::SolidLine);
  // Flat caps keep a wide line from growing past its end points, and mitred joins keep rectangle
  // corners square.
  p.setCapStyle(Qt::FlatCap);
  p.setJoinStyle(Qt::MiterJoin);
  painter_->setPen(p);
}

void Dc::FillSolidRect(const Rect& r, COLORREF c) {
  if (!IsActive() || r.IsEmpty()) return;
  painter_->fillRect(ToQRect(r), ToQColor(c));
}

void Dc::FillRect(const Rect& r, const Brush& b) {
  // A null brush paints nothing, whatever its colour field says.
  if (!b.null) FillSolidRect(r, b.color);
}

// The outlined shapes: the pen draws on the outermost pixels inside the
// rectangle; without a pen the fill stops one pixel short at right and bottom.
void Dc::Rectangle(const Rect& r) {
  if (!IsActive() || r.IsEmpty()) return;
  const bool pen = state_.pen.style != PS_NULL;
  const int w = r.Width(), h = r.Height();
  if (!state_.brush.null) {
    // With a pen the fill covers the full rectangle and the outline is then painted over its edge,
    // so the fill must come first.
    if (pen) painter_->fillRect(QRect(r.left, r.top, w, h), ToQColor(state_.brush.color));
    else painter_->fillRect(QRect(r.left, r.top, w - 1, h - 1), ToQColor(state_.brush.color));
  }
  if (pen) {
    ApplyPen();
    painter_->setBrush(Qt::NoBrush);
    // For left 2 and right 12 the drawn width is 9, and the thin outline lands on columns 2 and
    // 11. A wider pen is centred on its path, so the path is moved by half a pixel to run through
    // the middle of the edge pixels.
    if (state_.pen.width <= 1) painter_->drawRect(QRect(r.left, r.top, w - 1, h - 1));
    else painter_->drawRect(QRectF(r.left + 0.5, r.top + 0.5, w - 1, h - 1));
  }
}

void Dc::RoundRect(const Rect& r, int ellipse_width, int ellipse_height) {
  if (!IsActive() || r.IsEmpty()) return;
  const bool pen = state_.pen.style != PS_NULL;
  QPainterPath path;
  // The ellipse sizes are full corner diameters while Qt takes radii, hence the halves: 8 becomes
  // 4.0.
  path.addRoundedRect(QRectF(r.left, r.top, r.Width() - 1, r.Height() - 1), ellipse_width / 2.0,
                      ellipse_height / 2.0);
  painter_->setBrush(state_.brush.null ? QBrush(Qt::NoBrush) : QBrush(ToQColor(state_.brush.color)));
  if (pen) ApplyPen();
  else painter_->setPen(Qt::NoPen);
  painter_->drawPath(path);
  // The fill brush is not left behind on the painter, where it would fill the next outline drawn
  // with it.
  painter_->setBrush(Qt::NoBrush);
}

void Dc::Ellipse(const Rect& r) {
  if (!IsActive() || r.IsEmpty()) return;
  painter_->setBrush(state_.brush.null ? QBrush(Qt::NoBrush) : QBrush(ToQColor(state_.brush.color)));
  if (state_.pen.style != PS_NULL) ApplyPen();
  else painter_->setPen(Qt::NoPen);
  // As in Rectangle, one less in each direction keeps the outline inside the exclusive right and
  // bottom edges.
  painter_->drawEllipse(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1));
  painter_->setBrush(Qt::NoBrush);
}

// The position is part of state_, so SaveDC and RestoreDC carry it along.
void Dc::MoveTo(int x, int y) { state_.pos = {x, y}; }

void Dc::LineTo(int x, int y) {
  const Point from = state_.pos;
  // The position moves even when nothing can be drawn, so a run of LineTo calls stays in step
  // under a null pen or an inactive painter.
  state_.pos = {x, y};
  if (!IsActive() || state_.pen.style == PS_NULL || (from.x == x && from.y == y)) return;
  // Only thin solid lines get exact end pixel handling; dashed, dotted and wide ones are stroked
  // by Qt.
  if (state_.pen.style == PS_SOLID && state_.pen.width <= 1) {
    ThinLine(from, {x, y});
    return;
  }
  ApplyPen();
  painter_->drawLine(from.x, from.y, x, y);
}

// Qt's rasteriser leaves out the first pixel of a thin line drawn up or left;
// GDI always draws the start and leaves out the end. Straight lines become one
// rectangle; slanted ones stay lines, so a printer gets one stroke, drawn from
// the end so that the end is the pixel Qt leaves out, and the start is set.
void Dc::ThinLine(Point from, Point to) {
  const QColor colour = ToQColor(state_.pen.color);
  if (from.y == to.y || from.x == to.x) {
    // Each step is -1, 0 or 1, and last is the pixel just before the end. From x 2 to 8 the filled
    // columns are 2 to 7; from 8 to 2 they are 3 to 8. The two-point QRect includes both corners,
    // so min and max are enough to order them.
    const int step_x = (to.x > from.x) - (to.x < from.x), step_y = (to.y > from.y) - (to.y < from.y);
    const int last_x = to.x - step_x, last_y = to.y - step_y;
    painter_->fillRect(QRect(QPoint(std::min(from.x, last_x), std::min(from.y, last_y)),
                             QPoint(std::max(from.x, last_x), std::max(from.y, last_y))),
                       colour);
    return;
  }
  // Qt draws the pixels from the lower end along the longer axis and leaves
  // out the upper one: a line drawn backwards needs its end clipped away.
  const bool backwards = std::abs(to.x - from.x) >= std::abs(to.y - from.y) ? to.x < from.x : to.y < from.y;
  if (backwards) {
    painter_->save();
    // setClipRegion replaces the current clip, so the new region starts from the Dc's own clip, or
    // the whole device if there is none, and then loses the single end pixel.
    const QRegion area = state_.has_clip ? LogicalClip() : QRegion(painter_->transform().inverted().mapRect(DeviceRect()));
    painter_->setClipRegion(area - QRegion(to.x, to.y, 1, 1));
  }
  painter_->setPen(QPen(colour, 1, Qt::SolidLine, Qt::FlatCap));
  painter_->drawLine(from.x, from.y, to.x, to.y);
  // Filled separately so the start is present whichever way the line runs.
  painter_->fillRect(QRect(from.x, from.y, 1, 1), colour);
  if (backwards) painter_->restore();
}

void Dc::Polyline(std::span<const Point> points) {
  if (points.empty()) return;
  // Drawing goes through LineTo, which moves the position; the old one is put back at the end.
  // With a thin solid pen each inner point is left out by one segment and drawn as the start of
  // the next, so only the last point stays open.
  const Point keep = state_.pos;
  MoveTo(points[0].x, points[0].y);
  for (size_t i = 1; i < points.size(); ++i) LineTo(points[i].x, points[i].y);
  state_.pos = keep;
}

void Dc::Polygon(std::span<const Point> points) {
  if (!IsActive() || points.size() < 2) return;
  QPolygon poly;
  for (const Point& p : points) poly << QPoint(p.x, p.y);
  painter_->setBrush(state_.brush.null ? QBrush(Qt::NoBrush) : QBrush(ToQColor(state_.brush.color)));
  if (state_.pen.style != PS_NULL) ApplyPen();
  else painter_->setPen(Qt::NoPen);
  // The polygon is closed by Qt without repeating the first point. Under the odd-even rule, areas
  // covered twice by a self-crossing outline stay unfilled.
  painter_->drawPolygon(poly, Qt::OddEvenFill);
  painter_->setBrush(Qt::NoBrush);
}

namespace {

// Angle in Qt's sixteenths of a degree, counter-clockwise from 3 o'clock. A
// GDI radial point only gives a direction from the centre, while Qt's angle
// is the ellipse's parametric angle: on a flat ellipse the two differ, so the
// direction is scaled onto the unit circle first.
int RadialAngle(const Rect& r, Point p) {
  // The lower bound of 1 gives a radius of at least 0.5, so a rectangle one pixel wide or high
  // does not divide by zero.
  const double rx = std::max(r.Width() - 1, 1) / 2.0, ry = std::max(r.Height() - 1, 1) / 2.0;
  const double cx = r.left + rx, cy = r.top + ry;
  // The y term is negated because y grows downwards. In a 21 by 11 rectangle at the origin the
  // centre is (10,5) and the radii are 10 and 5; the point (20,0) scales to (1,1), which is 45
  // degrees or 720 sixteenths. Unscaled it would be about 26.6 degrees.
  double deg = std::atan2(-(p.y - cy) / ry, (p.x - cx) / rx) * 180.0 / std::numbers::pi;
  if (deg < 0) deg += 360.0;
  return int(std::lround(deg * 16));
}

int SpanAngle(int start, int end) {
  int span = end - start;
  // An end before the start goes on past 3 o'clock: 5400 to 720 gives -4680, plus 5760 is 1080.
  // Equal angles become a full turn.
  if (span <= 0) span += 360 * 16;
  return span;
}

}  // namespace

double Dc::ArcTurn(const Rect& r, Point start, Point end) {
  // From 3 o'clock to 12 o'clock is 1440 of 5760 sixteenths, so 0.25.
  return SpanAngle(RadialAngle(r, start), RadialAngle(r, end)) / (360.0 * 16);
}

void Dc::Arc(const Rect& r, Point start, Point end) {
  if (!IsActive() || state_.pen.style == PS_NULL) return;
  const int a = RadialAngle(r, start);
  ApplyPen();
  // The span passed is positive, which Qt draws counter-clockwise.
  painter_->drawArc(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1), a, SpanAngle(a, RadialAngle(r, end)));
}

void Dc::Pie(const Rect& r, Point start, Point end) {
  if (!IsActive()) return;
  const int a = RadialAngle(r, start);
  // Unlike Arc, a pie still has its fill to draw when the pen is null.
  painter_->setBrush(state_.brush.null ? QBrush(Qt::NoBrush) : QBrush(ToQColor(state_.brush.color)));
  if (state_.pen.style != PS_NULL) ApplyPen();
  else painter_->setPen(Qt::NoPen);
  painter_->drawPie(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1), a, SpanAngle(a, RadialAngle(r, end)));
  painter_->setBrush(Qt::NoBrush);
}

void Dc::SetPixel(int x, int y, COLORREF c) {
  if (!IsActive()) return;
  // A one-pixel fill leaves the painter's pen alone.
  painter_->fillRect(QRect(x, y, 1, 1), ToQColor(c));
}

void Dc::FillPath(const QPainterPath& path, const Brush& b) {
  if (!IsActive() || b.null) return;
  painter_->fillPath(path, ToQColor(b.color));
}

void Dc::FillRegion(const QRegion& region, const Brush& b) {
  if (!IsActive() || b.null) return;
  for (const QRect& r : region) painter_->fillRect(r, ToQColor(b.color));
}

const QFont& Dc::CurrentQFont() const {
  // A changed font replaces the whole entry, metrics included, so the two cannot disagree.
  // References handed out earlier end with it: do not hold them across a SelectFont followed by
  // another text call.
  if (!font_cache_ || !(font_cache_->font == state_.font)) {
    font_cache_.emplace(FontCache{state_.font, ToQFont(state_.font), std::nullopt});
  }
  return font_cache_->qfont;
}

const QFontMetrics& Dc::CurrentMetrics() const {
  // Must come before the metrics are looked at: it makes the cache entry, or drops metrics
  // belonging to the previous font.
  const QFont& font = CurrentQFont();
  if (!font_cache_->metrics) font_cache_->metrics.emplace(font, painter_ ? painter_->device() : nullptr);
  return *font_cache_->metrics;
}

Size Dc::GetTextExtent(std::string_view text) const {
  const QFontMetrics& m = CurrentMetrics();
  // The text is measured as one run with no prefix handling, so each "&" counts towards the width.
  return Size{m.horizontalAdvance(ToQString(text)), m.height()};
}

TextMetrics Dc::GetTextMetrics() const {
  const QFontMetrics& m = CurrentMetrics();
  return TextMetrics{m.height(), m.ascent(), m.descent(), m.averageCharWidth()};
}

std::vector<Dc::TextLine> Dc::BreakLines(const QString& text, int width, uint32_t flags) const {
  const QFontMetrics& m = CurrentMetrics();
  const bool prefix = !(flags & DT_NOPREFIX);
  // Widths are taken without the prefix marks, since those are not drawn, while the stored line
  // keeps them for drawing.
  auto measure = [&](const QString& s) { return m.horizontalAdvance(prefix ? StripPrefix(s) : s); };
  std::vector<TextLine> lines;
  // One line as it stands, the common case of cells and captions.
  const bool plain = !(prefix && text.contains('&')) && !text.contains('\r') && !text.contains('\n');
  if (plain && ((flags & DT_SINGLELINE) || !(flags & DT_WORDBREAK))) {
    lines.push_back({text, m.horizontalAdvance(text)});
    return lines;
  }
  QStringList paragraphs;
  if (flags & DT_SINGLELINE) {
    // Line breaks become blanks, so "a\r\nb" is laid out as "a b".
    QString one = text;
    one.remove('\r');
    one.replace('\n', ' ');
    paragraphs << one;
  } else {
    QString t = text;
    t.remove('\r');
    // Empty paragraphs are kept: "a\n\nb" gives three lines, the middle one empty.
    paragraphs = t.split('\n');
  }
  for (const QString& para : paragraphs) {
    if (!(flags & DT_WORDBREAK) || (flags & DT_SINGLELINE)) {
      lines.push_back({para, measure(para)});
      continue;
    }
    // Break at blanks; a word wider than the line stays whole on its own line.
    QString line;
    qsizetype i = 0;
    // Running to i equal to the size takes in the empty word after a final blank, so "ab " keeps
    // its blank.
    while (i <= para.size()) {
      qsizetype j = para.indexOf(' ', i);
      if (j < 0) j = para.size();
      const QString word = para.mid(i, j - i);
      const QString candidate = line.isEmpty() ? word : line + ' ' + word;
      // Lines are filled greedily. With words 20 wide, blanks 5 and a width of 50, two words take
      // 45 and the third, at 70, starts a new line. An empty line accepts any word, however wide.
      if (!line.isEmpty() && measure(candidate) > width) {
        lines.push_back({line, measure(line)});
        line = word;
      } else {
        line = candidate;
      }
      i = j + 1;
    }
    lines.push_back({line, measure(line)});
  }
  return lines;
}

int Dc::DrawText(std::string_view text8, Rect* rect, uint32_t flags) {
  // An inactive painter passes this test, so measuring still works; painting is refused further
  // down.
  if (!rect || !painter_) return 0;
  ToQString(text8, &text_buffer_);
  const QFontMetrics& m = CurrentMetrics();
  const int line_height = m.height();
  std::vector<TextLine> lines = BreakLines(text_buffer_, rect->Width(), flags);
  const bool prefix = !(flags & DT_NOPREFIX);
  // As a multi-line edit shows it: no line cut off at the bottom; with an
  // ellipsis asked for, the last whole line says that more follows.
  if ((flags & DT_EDITCONTROL) && !(flags & (DT_SINGLELINE | DT_CALCRECT)) && line_height > 0) {
    // A height of 50 with lines of 16 leaves 3 whole lines. A negative height counts as 0, which
    // removes all lines.
    const size_t whole = size_t(std::max(rect->Height(), 0) / line_height);
    if (lines.size() > whole) {
      if ((flags & DT_END_ELLIPSIS) && whole > 0) {
        TextLine& last = lines[whole - 1];
        const QString plain = prefix ? StripPrefix(last.text) : last.text;
        QString cut = plain + QChar(0x2026);
        if (m.horizontalAdvance(cut) > rect->Width()) {
          // The next line is joined on because this one alone might fit the width and come back
          // without an ellipsis.
          cut = m.elidedText(plain + ' ' + (prefix ? StripPrefix(lines[whole].text) : lines[whole].text),
                             Qt::ElideRight, rect->Width());
        }
        // Measured before the marks are doubled, as the doubled ones are drawn as single
        // characters.
        last.width = m.horizontalAdvance(cut);
        // The text now has its marks stripped but will go through prefix handling again when
        // drawn, so "R&D" must become "R&&D".
        last.text = prefix ? cut.replace("&", "&&") : cut;
      }
      lines.resize(whole);
    }
  }
  if ((flags & DT_END_ELLIPSIS) && !(flags & DT_CALCRECT)) {
    for (TextLine& line : lines) {
      if (line.width <= rect->Width()) continue;
      const QString plain = prefix ? StripPrefix(line.text) : line.text;
      line.text = m.elidedText(plain, Qt::ElideRight, rect->Width());
      if (prefix) line.text.replace("&", "&&");
      line.width = m.horizontalAdvance(m.elidedText(plain, Qt::ElideRight, rect->Width()));
    }
  }
  const int total = line_height * int(lines.size());
  if (flags & DT_CALCRECT) {
    int widest = 0;
    for (const TextLine& line : lines) widest = std::max(widest, line.width);
    // Left and top stay as given; the size is that of the untrimmed lines, as DT_CALCRECT skips
    // both trimming steps.
    rect->right = rect->left + widest;
    rect->bottom = rect->top + total;
    return total;
  }
  if (!IsActive()) return total;
  int y = rect->top;
  const bool single = flags & DT_SINGLELINE;
  // A rectangle 20 high with a line of 14 starts the text 3 below the top. Multi-line text always
  // starts at the top.
  if (single && (flags & DT_VCENTER)) y = rect->top + (rect->Height() - line_height) / 2;
  else if (single && (flags & DT_BOTTOM)) y = rect->bottom - line_height;
  // Font and pen stay set for the next call; the painter is saved only to
  // clip, and clipping is needed only where a line leaves the rectangle.
  if (!(painter_->font() == CurrentQFont())) painter_->setFont(CurrentQFont());
  painter_->setPen(ToQColor(state_.text_color));
  auto line_x = [&](const TextLine& line) {
    // A line wider than the rectangle gets a negative offset: 120 in 100 starts 10 to the left and
    // overhangs equally on both sides.
    if (flags & DT_CENTER) return rect->left + (rect->Width() - line.width) / 2;
    if (flags & DT_RIGHT) return rect->right - line.width;
    return rect->left;
  };
  bool clip = false;
  if (!(flags & DT_NOCLIP)) {
    const QRect bounds = ToQRect(*rect);
    for (size_t i = 0; i < lines.size() && !clip; ++i) {
      clip = !bounds.contains(QRect(line_x(lines[i]), y + int(i) * line_height, std::max(lines[i].width, 1), line_height));
    }
  }
  if (clip) {
    painter_->save();
    QRegion region(ToQRect(*rect));
    // The rectangle's clip would otherwise replace the Dc's own and let text into excluded areas.
    if (state_.has_clip) region &= LogicalClip();
    painter_->setClipRegion(region);
  }
  for (const TextLine& line : lines) {
    const int x = line_x(line);
    const QRect box(x, y, std::max(line.width, 1), line_height);
    if (state_.bk_mode == OPAQUE) painter_->fillRect(box, ToQColor(state_.bk_color));
    // Alignment is already in x, so Qt draws from the left. The box is one line height wider than
    // the measured text, which leaves room for glyphs reaching past their advance.
    painter_->drawText(QRect(x, y, line.width + line_height, line_height),
                       Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine |
                           (prefix ? Qt::TextShowMnemonic : 0),
                       line.text);
    y += line_height;
  }
  if (clip) {
    painter_->restore();
    ApplyClip();
  }
  const bool offset = single && (flags & (DT_VCENTER | DT_BOTTOM));
  // y now stands below the last line: in the example of 20 and 14 the result is 3 + 14 = 17.
  return offset ? y - rect->top : total;
}

void Dc::TextOut(int x, int y, std::string_view text8) {
  if (!IsActive()) return;
  const QString text = ToQString(text8);
  const QFont font = CurrentQFont();
  QFontMetrics m(font, painter_->device());
  // Font, pen and transform all change below, and the restore undoes them together.
  painter_->save();
  painter_->setFont(font);
  painter_->translate(x, y);
  // The translation comes first so the text turns about (x, y). Escapement is in tenths of a
  // degree counter-clockwise and Qt turns clockwise, so 900 becomes rotate(-90).
  if (state_.font.escapement != 0) painter_->rotate(-state_.font.escapement / 10.0);
  if (state_.bk_mode == OPAQUE)
    painter_->fillRect(QRect(0, 0, m.horizontalAdvance(text), m.height()), ToQColor(state_.bk_color));
  painter_->setPen(ToQColor(state_.text_color));
  // Qt places text by its baseline; adding the ascent makes (x, y) the top-left corner.
  painter_->drawText(0, m.ascent(), text);
  painter_->restore();
}

void Dc::DrawImage(const QImage& image, int x, int y) {
  if (!IsActive() || image.isNull()) return;
  painter_->drawImage(QPoint(x, y), image);
}

void Dc::StretchImage(const QImage& image, const Rect& dest) {
  if (!IsActive() || image.isNull() || dest.IsEmpty()) return;
  painter_->drawImage(ToQRect(dest), image);
}

void Dc::DrawFocusRect(const Rect& r) {
  if (!IsActive() || r.IsEmpty()) return;
  painter_->save();
  const bool invert = painter_->paintEngine() && painter_->paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
  // XOR with white flips every colour bit, so the same dots drawn twice restore the original
  // pixels.
  if (invert) painter_->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  const QColor dot = invert ? QColor(Qt::white) : QColor(Qt::black);
  // The pattern is anchored to the rectangle's corner, so the top-left pixel is marked wherever
  // the rectangle lies.
  const int parity = (r.left + r.top) & 1;
  auto mark = [&](int x, int y) {
    if (((x + y) & 1) == parity) painter_->fillRect(QRect(x, y, 1, 1), dot);
  };
  for (int x = r.left; x < r.right; ++x) {
    mark(x, r.top);
    // In a rectangle one pixel high both edges are the same row, and marking it twice would cancel
    // the dots.
    if (r.bottom - 1 > r.top) mark(x, r.bottom - 1);
  }
  // The corner pixels belong to the rows above, so the columns leave them out for the same reason.
  for (int y = r.top + 1; y < r.bottom - 1; ++y) {
    mark(r.left, y);
    if (r.right - 1 > r.left) mark(r.right - 1, y);
  }
  painter_->restore();
}

void Dc::DrawImageDisabled(const QImage& image, int x, int y, COLORREF highlight, COLORREF shadow) {
  if (!IsActive() || image.isNull()) return;
  const QImage src = image.convertToFormat(QImage::Format_ARGB32);
  const QRgb background = src.pixel(0, 0);
  auto shape = [&](COLORREF c) {
    QImage out(src.size(), QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    const QRgb ink = ToQColor(c).rgb();
    for (int row = 0; row < src.height(); ++row) {
      for (int col = 0; col < src.width(); ++col) {
        const QRgb p = src.pixel(col, row);
        // Pixels skipped here stay transparent in the copy, so what lies under the image shows
        // through.
        if (p != background && qAlpha(p) > 0) out.setPixel(col, row, ink);
      }
    }
    return out;
  };
  // The order matters: where the two shapes overlap, the shadow must cover the highlight.
  painter_->drawImage(QPoint(x + 1, y + 1), shape(highlight));
  painter_->drawImage(QPoint(x, y), shape(shadow));
}

}  // namespace wnd
