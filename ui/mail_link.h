// Opening links of markup text: web addresses in the desktop's browser and mail
// addresses in the mail program's compose window, both through
// QDesktopServices with a QUrl; nothing is handed to a shell. Only http, https
// and mailto addresses are opened; a word starting "www." gets "http://".
// Failures give false and show nothing. GUI thread.
#ifndef PENNARO_UI_MAIL_LINK_H_
#define PENNARO_UI_MAIL_LINK_H_

#include <QUrl>

#include <functional>
#include <string>

// The compose window with the address filled in.
bool SendMailTo(const std::string& address);
// With a subject (its first 255 characters) and a text. Attachments cannot
// travel in a mail address, so a call with one gives false.
bool SendMail(const std::string& address, const std::string& subject, const std::string& text,
              const std::string& attachment_path);

namespace ui {

// A web link of markup text; false for anything but a web address.
bool OpenWebLink(const std::string& text);

// The URL a link or a mail address becomes; empty when it must not be opened.
QUrl WebLinkUrl(const std::string& text);
QUrl MailToUrl(const std::string& address, const std::string& subject, const std::string& text);

// Opens any URL (files too) through the desktop, or the test's opener; false
// for an empty or invalid URL or when the desktop refuses it.
bool OpenUrl(const QUrl& url);

// Tests replace the opener so no browser starts; null restores the desktop's.
void SetUrlOpenerForTest(std::function<bool(const QUrl&)> opener);

}  // namespace ui

#endif  // PENNARO_UI_MAIL_LINK_H_
