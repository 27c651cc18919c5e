#include "boxes/file_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>

#include <cmath>
#include <iterator>

#include "wnd/qt_text.h"

namespace {

boxes::FileDialogRunner& TestRunner() {
  static boxes::FileDialogRunner runner;
  return runner;
}

QString FromPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
std::string ToPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// A file's size as German Windows shows it: in units of 1,024 ("KB", not
// the SI "kB" of Qt's own formats) with two decimals after a comma ("3,62 KB",
// "1,18 MB"), below 1 KB in bytes ("512 Bytes"). A size that would round up
// to 1.024,00 of a unit is written in the next one.
QString GermanFileSize(qint64 bytes) {
  const QLocale german(QLocale::German, QLocale::Germany);
  if (bytes < 1024) return german.toString(bytes) + (bytes == 1 ? QStringLiteral(" Byte") : QStringLiteral(" Bytes"));
  static constexpr const char* kUnits[] = {"KB", "MB", "GB", "TB"};
  double value = double(bytes) / 1024;
  size_t unit = 0;
  while (unit + 1 < std::size(kUnits) && std::round(value * 100) >= 1024 * 100) {
    value /= 1024;
    ++unit;
  }
  return german.toString(value, 'f', 2) + QLatin1Char(' ') + QLatin1String(kUnits[unit]);
}

// A file's type by its extension, as German Windows names a type no program
// has claimed: "BKP-Datei", "CSV-Datei"; "Datei" for a name without one.
QString GermanFileType(const QFileInfo& file) {
  const QString suffix = file.suffix();
  return suffix.isEmpty() ? QStringLiteral("Datei") : suffix.toUpper() + QStringLiteral("-Datei");
}

// The file system model writes its sizes and dates in the system locale,
// which knows nothing of the program's German, and names a file's type by
// the desktop's types, which know no backup file ("unbekannt"); the dialog
// shows them as a German desktop does. Folders keep the model's texts.
class GermanColumns : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  QVariant data(const QModelIndex& index, int role) const override {
    auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files) return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    if (index.column() == boxes::kFileDialogDateColumn) {
      return QLocale().toString(files->lastModified(source), boxes::kFileDialogDateFormat);
    }
    const QFileInfo info = files->fileInfo(source);
    if (!info.isFile()) return QIdentityProxyModel::data(index, role);
    if (index.column() == boxes::kFileDialogSizeColumn) return GermanFileSize(info.size());
    if (index.column() == boxes::kFileDialogTypeColumn) return GermanFileType(info);
    return QIdentityProxyModel::data(index, role);
  }
};

// The size, type and date columns always as wide as their texts, so that
// "Verzeichnis" and a date are never cut; the name takes the rest.
void FitColumns(QFileDialog& dialog) {
  auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (!details) return;
  QHeaderView* header = details->header();
  header->setStretchLastSection(false);
  header->setSectionResizeMode(0, QHeaderView::Stretch);
  for (int column = 1; column < header->count(); ++column) {
    header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  }
}

bool RunQtDialog(const boxes::FileDialogRequest& request, std::string* path) {
  QFileDialog dialog(QApplication::activeWindow());
  // Qt's own dialog, which speaks the program's German (start/main.cpp loads
  // Qt's translations), not a desktop's.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setProxyModel(new GermanColumns(&dialog));
  FitColumns(dialog);
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setDirectory(request.folder.empty() ? QDir::currentPath() : FromPath(request.folder));
  if (!request.filters.isEmpty()) dialog.setNameFilters(request.filters);
  if (!request.default_extension.empty()) dialog.setDefaultSuffix(FromPath(request.default_extension));
  if (!request.file_name.empty()) dialog.selectFile(FromPath(request.file_name));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  *path = ToPath(dialog.selectedFiles().front());
  return true;
}

// Puts the current directory back when the dialog is over.
class CurrentDirectoryKeeper {
 public:
  CurrentDirectoryKeeper() : saved_(QDir::currentPath()) {}
  ~CurrentDirectoryKeeper() { QDir::setCurrent(saved_); }
  CurrentDirectoryKeeper(const CurrentDirectoryKeeper&) = delete;
  CurrentDirectoryKeeper& operator=(const CurrentDirectoryKeeper&) = delete;

 private:
  QString saved_;
};

bool Run(boxes::FileDialogRequest request, const std::string& initial_folder, std::string* file_name,
         std::string* path) {
  CurrentDirectoryKeeper keeper;
  if (!initial_folder.empty()) QDir::setCurrent(FromPath(initial_folder));
  std::string chosen;
  const bool ok = TestRunner() ? TestRunner()(request, &chosen) : RunQtDialog(request, &chosen);
  if (!ok || chosen.empty()) return false;
  *path = ToPath(QFileInfo(FromPath(chosen)).absoluteFilePath());
  *file_name = ToPath(QFileInfo(FromPath(chosen)).fileName());
  return true;
}

}  // namespace

namespace boxes {

void SetFileDialogRunnerForTest(FileDialogRunner runner) { TestRunner() = std::move(runner); }

QStringList FileDialogFilters(const std::string& filter) {
  QStringList out;
  const QStringList parts = wnd::ToQString(filter).split('|');
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i].trimmed();
    const QString patterns = parts[i + 1].trimmed();
    if (description.isEmpty() && patterns.isEmpty()) break;
    if (description.endsWith(')')) {
      const qsizetype open = description.lastIndexOf('(');
      if (open >= 0) description = description.left(open).trimmed();
    }
    QStringList list = patterns.split(';', Qt::SkipEmptyParts);
    for (QString& p : list) p = p.trimmed();
    out << description + " (" + list.join(' ') + ")";
  }
  return out;
}

}  // namespace boxes

bool FileOpenDialog(const std::string& filter, const std::string& initial_folder, std::string* file_name,
                    std::string* path) {
  boxes::FileDialogRequest request;
  request.folder = initial_folder;
  request.file_name = *file_name;
  request.filters = boxes::FileDialogFilters(filter);
  return Run(std::move(request), initial_folder, file_name, path);
}

bool FileSaveDialog(const std::string& filter, const std::string& initial_folder, const std::string& default_extension,
                    std::string* file_name, std::string* path) {
  boxes::FileDialogRequest request;
  request.save = true;
  request.file_name = *file_name;
  request.filters = boxes::FileDialogFilters(filter);
  request.default_extension = default_extension;
  return Run(std::move(request), initial_folder, file_name, path);
}
