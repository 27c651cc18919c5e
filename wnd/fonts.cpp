/*
 * Converts point sizes to signed pixel heights and LogFonts to QFonts; ToQFont reads the sign
 * back, negative as the em itself, positive as a cell to fit.
 */
#include "wnd/fonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

#include <cmath>

namespace wnd {

int PointsToHeight(int points, int dpi) {
  // 8 pt at 96 dpi gives 10.67, which rounds to 11 and returns -11.
  return -int(std::lround(double(points) * dpi / 72.0));
}

LogFont PointFont(const std::string& face, int points, int dpi) {
  LogFont f;
  f.face = face;
  f.height = PointsToHeight(points, dpi);
  return f;
}

QString MapFaceName(const std::string& face) {
  const QString q = QString::fromLatin1(face.data(), qsizetype(face.size())).toLower();
  if (q == "ms sans serif" || q == "ms shell dlg" || q == "ms shell dlg 2" || q == "arial" ||
      q == "microsoft sans serif" || q == "tahoma" || q.isEmpty())
    return QStringLiteral("Liberation Sans");
  // Other faces keep their own spelling; the lower-case copy serves just for the comparison.
  return QString::fromLatin1(face.data(), qsizetype(face.size()));
}

QFont ToQFont(const LogFont& font) {
  QFont q(MapFaceName(font.face));
  q.setFamilies({MapFaceName(font.face), QStringLiteral("DejaVu Sans")});
  q.setStyleStrategy(QFont::PreferDefault);
  q.setHintingPreference(QFont::PreferFullHinting);
  int px = font.height < 0 ? -font.height : font.height;
  // A zero height names no size and becomes 11 pixels.
  if (px == 0) px = 11;
  q.setPixelSize(px);
  if (font.height > 0) {
    // A cell height includes the internal leading: shrink the em until the
    // font's line (ascent + descent) fits the cell.
    QFontMetrics m(q);
    // One proportional step: a 16-pixel cell whose line measures 19 gives 16 * 16 / 19 = 13.47, so
    // 13 pixels. The floor of 1 keeps the size valid for Qt.
    if (m.height() > px) q.setPixelSize(std::max(1, int(std::lround(double(px) * px / m.height()))));
  }
  q.setWeight(font.weight >= 600 ? QFont::Bold : QFont::Normal);
  q.setItalic(font.italic);
  q.setUnderline(font.underline);
  q.setKerning(false);
  return q;
}

bool HaveLayerFonts() {
  const QStringList families = QFontDatabase::families();
  return families.contains(QStringLiteral("Liberation Sans")) &&
         families.contains(QStringLiteral("DejaVu Sans"));
}

}  // namespace wnd
