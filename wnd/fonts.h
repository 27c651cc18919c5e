// Fonts as the program describes them (the Windows logical-font fields it uses)
// and their Qt form. The Windows faces "MS Sans Serif", "MS Shell Dlg" and
// "Arial" stand in as Liberation Sans, with DejaVu Sans behind it, so measured
// layouts are the same on every machine that has those two families.
// Heights follow the Windows rule: negative = character height in device pixels,
// positive = cell height (characters plus internal leading).
#ifndef PENNARO_WND_FONTS_H_
#define PENNARO_WND_FONTS_H_

#include <QFont>

#include <string>

namespace wnd {

struct LogFont {
  int height = -11;        // -(8 pt x 96 / 72), rounded
  int weight = 400;        // FW_NORMAL; 700 is bold
  bool italic = false;
  bool underline = false;
  int escapement = 0;      // tenths of a degree, counter-clockwise
  std::string face = "MS Sans Serif";

  bool operator==(const LogFont&) const = default;
};

// The Windows rule for a point size on a device of dpi pixels per inch.
int PointsToHeight(int points, int dpi = 96);

// A LogFont of a face at a point size, for a device of dpi pixels per inch.
LogFont PointFont(const std::string& face, int points, int dpi = 96);

// The family that stands in for a Windows face name (compared without case).
QString MapFaceName(const std::string& face);

// A QFont in pixel sizes; the escapement is the caller's to apply.
QFont ToQFont(const LogFont& font);

// True when the families the layer maps to are installed. Without them Qt
// substitutes silently and every measured layout shifts.
bool HaveLayerFonts();

}  // namespace wnd

#endif  // PENNARO_WND_FONTS_H_
