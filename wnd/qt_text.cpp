/*
 * Converts between code page bytes and QString one character unit at a time, so the size stays the
 * same both ways.
 */
#include "wnd/qt_text.h"

#include "platform/cp1252.h"

namespace wnd {

QString ToQString(std::string_view cp1252) {
  QString out;
  out.reserve(qsizetype(cp1252.size()));
  for (unsigned char c : cp1252) out.append(QChar(char16_t(platform::Cp1252ToUnicode(c))));
  return out;
}

void ToQString(std::string_view cp1252, QString* out) {
  out->resize(qsizetype(cp1252.size()));
  QChar* d = out->data();
  for (unsigned char c : cp1252) *d++ = QChar(char16_t(platform::Cp1252ToUnicode(c)));
}

std::string FromQString(const QString& text) {
  std::string out;
  out.reserve(size_t(text.size()));
  for (QChar ch : text) {
    // The lookup is per UTF-16 unit, so a character stored as a surrogate pair comes out as two
    // question marks.
    const int b = platform::UnicodeToCp1252(ch.unicode());
    out.push_back(b < 0 ? '?' : char(b));
  }
  return out;
}

}  // namespace wnd
