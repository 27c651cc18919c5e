/*
 * Turns link texts and mail addresses into checked URLs and has the desktop open them. The two
 * builders return an empty URL for anything they refuse, and OpenUrl answers an empty URL with
 * false, so their callers need no check in between. Web links and mails both end in OpenUrl, where
 * a test's opener can take the desktop's place.
 */
#include "ui/mail_link.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QUrlQuery>

#include "wnd/qt_text.h"

namespace {

std::function<bool(const QUrl&)>& Opener() {
  static std::function<bool(const QUrl&)> opener;
  return opener;
}

QString Trimmed(const std::string& text) { return wnd::ToQString(text).trimmed(); }

}  // namespace

namespace ui {

QUrl WebLinkUrl(const std::string& text) {
  QString s = Trimmed(text);
  // Added before parsing: without a scheme the word would be read as a relative path and fail the
  // scheme test below.
  if (s.startsWith(QStringLiteral("www."), Qt::CaseInsensitive)) s.prepend(QStringLiteral("http://"));
  const QUrl url(s, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || (scheme != "http" && scheme != "https") || url.host().isEmpty()) return {};
  return url;
}

QUrl MailToUrl(const std::string& address, const std::string& subject, const std::string& text) {
  const QString a = Trimmed(address);
  // In a mailto URL "?" starts the fields and "&" separates them, so an address holding one could
  // add fields of its own.
  if (a.isEmpty() || a.contains(QRegularExpression(QStringLiteral("[\\s?&<>\"]")))) return {};
  QUrl url;
  url.setScheme(QStringLiteral("mailto"));
  url.setPath(a);
  QUrlQuery query;
  if (!subject.empty()) query.addQueryItem(QStringLiteral("subject"), wnd::ToQString(subject.substr(0, 255)));
  if (!text.empty()) query.addQueryItem(QStringLiteral("body"), wnd::ToQString(text));
  if (!query.isEmpty()) url.setQuery(query);
  return url.isValid() ? url : QUrl();
}

}  // namespace ui

bool SendMailTo(const std::string& address) { return SendMail(address, {}, {}, {}); }

bool SendMail(const std::string& address, const std::string& subject, const std::string& text,
              const std::string& attachment_path) {
  if (!attachment_path.empty()) return false;
  return ui::OpenUrl(ui::MailToUrl(address, subject, text));
}

namespace ui {

bool OpenWebLink(const std::string& text) { return OpenUrl(WebLinkUrl(text)); }

bool OpenUrl(const QUrl& url) {
  if (!url.isValid() || url.isEmpty()) return false;
  if (Opener()) return Opener()(url);
  return QDesktopServices::openUrl(url);
}

void SetUrlOpenerForTest(std::function<bool(const QUrl&)> opener) { Opener() = std::move(opener); }

}  // namespace ui
