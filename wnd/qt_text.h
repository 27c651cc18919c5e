// Where Windows-1252 text meets Qt: the program keeps std::string of 1252 bytes,
// Qt wants QString. Every byte round-trips (see platform/cp1252.h).
#ifndef PENNARO_WND_QT_TEXT_H_
#define PENNARO_WND_QT_TEXT_H_

#include <QString>

#include <string>
#include <string_view>

namespace wnd {

QString ToQString(std::string_view cp1252);
// The same into *out, reusing its storage (for painting text after text).
void ToQString(std::string_view cp1252, QString* out);

// Characters the code page lacks become '?'.
std::string FromQString(const QString& text);

}  // namespace wnd

#endif  // PENNARO_WND_QT_TEXT_H_
