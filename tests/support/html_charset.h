// For tests: reads an HTML file's bytes as a browser does without a server's
// header: the character set named by a <meta charset=...> or by a
// <meta http-equiv ... content="...; charset=..."> within the first 1024
// bytes, and the text decoded with it by Qt's own converters (ICU's tables,
// not the program's). A page that names none reads as UTF-8, which is what
// browsers and mail programs around here assume. Header only.
#ifndef PENNARO_TESTS_SUPPORT_HTML_CHARSET_H_
#define PENNARO_TESTS_SUPPORT_HTML_CHARSET_H_

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringDecoder>

#include <string>

namespace testsupport {

struct HtmlReading {
  std::string charset;  // as declared, lower case; empty when none is
  bool known = false;   // Qt has a decoder for it
  QString text;         // the page decoded with it (UTF-8 when none is declared)
};

inline HtmlReading ReadHtmlAsBrowser(const std::string& bytes) {
  HtmlReading reading;
  const QString head = QString::fromLatin1(QByteArray::fromStdString(bytes.substr(0, 1024)));
  static const QRegularExpression meta(QStringLiteral("<meta\\b[^>]*\\bcharset\\s*=\\s*[\"']?([A-Za-z0-9_:.-]+)"),
                                       QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch match = meta.match(head);
  if (match.hasMatch()) reading.charset = match.captured(1).toLower().toStdString();
  QStringDecoder decoder(reading.charset.empty() ? "utf-8" : reading.charset.c_str());
  reading.known = decoder.isValid();
  if (reading.known) reading.text = decoder.decode(QByteArray::fromStdString(bytes));
  return reading;
}

}  // namespace testsupport

#endif  // PENNARO_TESTS_SUPPORT_HTML_CHARSET_H_
