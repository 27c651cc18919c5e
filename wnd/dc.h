// Dc is the drawing wrapper every owner-drawn control paints with: a device
// context with GDI semantics over a QPainter. Right and bottom edges of every
// rectangle are exclusive; a line leaves out its end point; Rectangle, RoundRect
// and Ellipse outline with the selected pen and fill with the selected brush,
// one pixel smaller when the pen is null; DrawText takes the Windows flag values.
// The same code paints widgets (a Dc over the paint event's painter), QImages in
// tests and QPrinter pages; fonts are sized in device pixels, so a printer page
// gets the size its resolution asks for.
// A Dc belongs to one thread and one paint; it is not copyable. Nothing fails
// loudly: drawing on an inactive painter does nothing.
#ifndef PENNARO_WND_DC_H_
#define PENNARO_WND_DC_H_

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <QFont>
#include <QFontMetrics>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "wnd/fonts.h"
#include "wnd/win.h"

namespace wnd {

inline constexpr int PS_SOLID = 0;
inline constexpr int PS_DASH = 1;
inline constexpr int PS_DOT = 2;
inline constexpr int PS_NULL = 5;

// GetDeviceCaps indices, with the Windows values.
inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;
inline constexpr int PHYSICALWIDTH = 110;
inline constexpr int PHYSICALHEIGHT = 111;
inline constexpr int PHYSICALOFFSETX = 112;
inline constexpr int PHYSICALOFFSETY = 113;

struct Pen {
  int style = PS_SOLID;
  int width = 1;
  COLORREF color = 0;
};

struct Brush {
  bool null = false;
  COLORREF color = 0xFFFFFF;
};

inline Pen SolidPen(COLORREF c, int width = 1) { return Pen{PS_SOLID, width, c}; }
inline Pen NullPen() { return Pen{PS_NULL, 0, 0}; }
inline Brush SolidBrush(COLORREF c) { return Brush{false, c}; }
inline Brush NullBrush() { return Brush{true, 0}; }

struct TextMetrics {
  int height = 0;    // ascent + descent
  int ascent = 0;
  int descent = 0;
  int ave_char_width = 0;
};

QColor ToQColor(COLORREF c);
COLORREF FromQColor(const QColor& c);

class Dc {
 public:
  // Paints on a device with a painter of its own (a QImage, a QPrinter).
  explicit Dc(QPaintDevice* device);
  // Paints through a painter that is already active (a widget's paint event).
  explicit Dc(QPainter* painter);
  ~Dc();
  Dc(const Dc&) = delete;
  Dc& operator=(const Dc&) = delete;

  QPainter* painter() const { return painter_; }
  bool IsActive() const { return painter_ && painter_->isActive(); }
  // Pixels per inch of the device; 96 for screens and images.
  int LogPixelsY() const;
  // A device value by its Windows index. On a QPrinter page the printable
  // area, the paper and the resolution come from its page layout, in device
  // pixels; other devices are all printable at their logical resolution.
  // Unknown indices give 0.
  int GetDeviceCaps(int index) const;

  Pen SelectPen(const Pen& pen);
  Brush SelectBrush(const Brush& brush);
  LogFont SelectFont(const LogFont& font);
  const LogFont& CurrentFont() const { return state_.font; }
  COLORREF SetTextColor(COLORREF c);
  COLORREF SetBkColor(COLORREF c);
  int SetBkMode(int mode);
  int SetROP2(int mode);  // kept for callers; bitmap copies are always source copies

  // Save returns the new level; Restore(-1) goes back one level, Restore(n) to
  // the state before level n was saved. False when there is no such level.
  int SaveDC();
  bool RestoreDC(int level = -1);

  // Clip rectangles are in the painter's coordinates when they are given and
  // stay on the same pixels when the painter is translated later, as a GDI
  // clip stays when the origin moves.
  void ExcludeClipRect(const Rect& r);
  void IntersectClipRect(const Rect& r);

  void FillSolidRect(const Rect& r, COLORREF c);
  void FillRect(const Rect& r, const Brush& b);
  void Rectangle(const Rect& r);
  void RoundRect(const Rect& r, int ellipse_width, int ellipse_height);
  void Ellipse(const Rect& r);
  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  void Polyline(std::span<const Point> points);
  void Polygon(std::span<const Point> points);
  // Counter-clockwise from the radial through start to the radial through end.
  void Arc(const Rect& r, Point start, Point end);
  void Pie(const Rect& r, Point start, Point end);
  // The part of a full turn (above 0, at most 1) that Arc and Pie cover with
  // these radial points; 1 when the two point the same way to the angle's
  // resolution, as GDI takes it.
  static double ArcTurn(const Rect& r, Point start, Point end);
  void SetPixel(int x, int y, COLORREF c);
  // Fill without outline, in the painter's coordinates.
  void FillPath(const QPainterPath& path, const Brush& b);
  void FillRegion(const QRegion& region, const Brush& b);

  // Windows DrawText: returns the height of the text (with DT_VCENTER or
  // DT_BOTTOM the offset from the rectangle's top to the text's bottom); with
  // DT_CALCRECT it only measures and sets the rectangle's right and bottom.
  int DrawText(std::string_view text, Rect* rect, uint32_t flags);
  int DrawText(std::string_view text, Rect rect, uint32_t flags) { return DrawText(text, &rect, flags); }
  void TextOut(int x, int y, std::string_view text);
  Size GetTextExtent(std::string_view text) const;
  TextMetrics GetTextMetrics() const;

  void DrawImage(const QImage& image, int x, int y);
  void StretchImage(const QImage& image, const Rect& dest);

  // The focus rectangle: every other pixel of the rectangle's edge inverted,
  // so a second call with the same rectangle takes it away again. A device
  // that cannot invert (a printer) gets the dots in black.
  void DrawFocusRect(const Rect& r);
  // The disabled look of an image: its shape (every pixel not of the colour
  // of its top-left pixel, and not transparent) embossed, in highlight one
  // pixel down and right, then in shadow at (x, y).
  void DrawImageDisabled(const QImage& image, int x, int y, COLORREF highlight = RGB(255, 255, 255),
                         COLORREF shadow = RGB(160, 160, 160));

 private:
  struct State {
    Pen pen;
    Brush brush;
    LogFont font;
    COLORREF text_color = 0;
    COLORREF bk_color = 0xFFFFFF;
    int bk_mode = OPAQUE;
    int rop2 = 13;
    Point pos;
    bool has_clip = false;
    QRegion clip;
  };

  void ApplyPen();
  void ThinLine(Point from, Point to);
  void ApplyClip();
  // The clip, kept in device coordinates, in the painter's current ones.
  QRegion LogicalClip() const;
  QRect DeviceRect() const;
  // The Qt form of the selected font and its metrics on the device, made
  // again only when another font is selected: a list selects the same font
  // for every cell it paints.
  const QFont& CurrentQFont() const;
  const QFontMetrics& CurrentMetrics() const;
  // One laid-out line of DrawText: its text as drawn (prefixes still in it when
  // prefix processing is on) and its width.
  struct TextLine {
    QString text;
    int width = 0;
  };
  std::vector<TextLine> BreakLines(const QString& text, int width, uint32_t flags) const;

  std::unique_ptr<QPainter> own_painter_;
  QPainter* painter_ = nullptr;
  State state_;
  std::vector<State> saved_;
  struct FontCache {
    LogFont font;
    QFont qfont;
    std::optional<QFontMetrics> metrics;
  };
  mutable std::optional<FontCache> font_cache_;
  // DrawText's conversion of its text, reused from call to call.
  QString text_buffer_;
  // A borrowed painter gets back the pen and font it came with; DrawText
  // leaves its own in place for the next cell instead of saving and
  // restoring the painter each time.
  QPen borrowed_pen_;
  QFont borrowed_font_;
};

}  // namespace wnd

#endif  // PENNARO_WND_DC_H_
