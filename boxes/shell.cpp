#include "boxes/shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "boxes/message_box.h"
#include "wnd/qt_text.h"
#include "res/ids/strings.h"
#include "store/paths.h"
#include "text/lang_string.h"
#include "ui/mail_link.h"
#include "ui/markup_escape.h"
#include "wnd/win.h"

namespace {

// How a file that did not open is told.
enum class Failure { kNotOpened, kSavedNotShown };

// A missing file is not handed on: the desktop's opener starts a viewer in
// the background and would report success for it. A file that is there but
// that the desktop cannot show is told as `present_told` says.
bool OpenOrSay(const std::string& path, Failure present_told = Failure::kNotOpened) {
  const QUrl url = boxes::LocalFileUrl(path);
  if (url.isEmpty()) return false;
  const QFileInfo file(url.toLocalFile());
  if (file.isFile() && ui::OpenUrl(url)) return true;
  std::string text;
  if (file.isFile() && present_told == Failure::kSavedNotShown) {
    FormatLangString(&text, IDS_SAVED_NOT_SHOWN_TEXT,
                     ui::MarkupOutsideText(wnd::FromQString(QDir::toNativeSeparators(file.absoluteFilePath()))));
    ShowMessageText(text, wnd::MB_OK | wnd::MB_ICONINFORMATION);
    return false;
  }
  FormatLangString(&text, IDS_NOT_OPENED_TEXT, ui::MarkupOutsideText(wnd::FromQString(file.fileName())),
                   ui::MarkupOutsideText(wnd::FromQString(QDir::toNativeSeparators(file.absolutePath()))));
  ShowMessageText(text, wnd::MB_OK | wnd::MB_ICONEXCLAMATION);
  return false;
}

}  // namespace

namespace boxes {

QUrl LocalFileUrl(const std::string& path) {
  if (path.empty()) return {};
  return QUrl::fromLocalFile(QDir::current().absoluteFilePath(QFile::decodeName(QByteArray::fromStdString(path))));
}

}  // namespace boxes

int OpenDocument(const std::string& path) {
  OpenOrSay(path, Failure::kSavedNotShown);
  return 1;
}

bool OpenWithNotepad(const std::string& path) { return OpenOrSay(path); }

bool OpenManual() { return OpenOrSay(store::GetManualPath()); }
