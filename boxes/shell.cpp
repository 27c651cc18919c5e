#include "boxes/shell.h"

#include <QDir>
#include <QFile>

#include "store/paths.h"
#include "ui/mail_link.h"

QUrl LocalFileUrl(const std::string& path) {
  if (path.empty()) return {};
  return QUrl::fromLocalFile(QDir::current().absoluteFilePath(QFile::decodeName(QByteArray::fromStdString(path))));
}

int OpenDocument(const std::string& path) {
  OpenUrl(LocalFileUrl(path));
  return 1;
}

bool OpenWithNotepad(const std::string& path) { return OpenUrl(LocalFileUrl(path)); }

bool OpenManual() { return OpenUrl(LocalFileUrl(store::GetManualPath())); }
