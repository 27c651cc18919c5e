// The file-open and file-save dialogs (QFileDialog). Both put the current
// directory back to what it was before the call, whatever the user did, and
// change file name and path only when the user chose a file. Filters come in
// the framework's form, description and pattern pairs separated by "|" and
// ended by "||" ("Textdateien (*.txt)|*.txt|Alle Dateien (*.*)|*.*||").
// Paths are bytes as the file system has them. The dialog is Qt's own, in
// German: a file's size as "3,62 KB", its type by its extension
// ("BKP-Datei"), its date as "17.12.2026 08:51", and the size, type and date
// columns as wide as their texts. Tests install a runner in place of the
// dialog, so no dialog waits in a test. GUI thread.
#ifndef PENNARO_BOXES_FILE_DIALOGS_H_
#define PENNARO_BOXES_FILE_DIALOGS_H_

#include <QStringList>

#include <functional>
#include <string>

namespace boxes {

struct FileDialogRequest {
  bool save = false;
  // The folder the dialog starts in; empty: the current directory.
  std::string folder;
  std::string file_name;
  // Qt's name filters made from the framework's filter.
  QStringList filters;
  // Save only: appended to a name typed without one; the dialog asks before
  // it overwrites.
  std::string default_extension;
};

// Shows the dialog; true with the full path of the chosen file, false when
// the user cancelled.
using FileDialogRunner = std::function<bool(const FileDialogRequest&, std::string* path)>;
// Null puts the real dialog back.
void SetFileDialogRunnerForTest(FileDialogRunner runner);

// The details view's columns of a file's size, type and modification date,
// and how the date reads.
inline constexpr int kFileDialogSizeColumn = 1;
inline constexpr int kFileDialogTypeColumn = 2;
inline constexpr int kFileDialogDateColumn = 3;
inline constexpr const char* kFileDialogDateFormat = "dd.MM.yyyy HH:mm";

// "Text (*.txt)|*.txt;*.log||" -> {"Text (*.txt *.log)"}: each description
// without a pattern list of its own, followed by the pair's patterns.
QStringList FileDialogFilters(const std::string& filter);

}  // namespace boxes

// The initial folder, when given, becomes the current directory and the
// dialog's starting folder.
bool FileOpenDialog(const std::string& filter, const std::string& initial_folder, std::string* file_name,
                    std::string* path);
// The initial folder only becomes the current directory while the dialog runs.
bool FileSaveDialog(const std::string& filter, const std::string& initial_folder, const std::string& default_extension,
                    std::string* file_name, std::string* path);

#endif  // PENNARO_BOXES_FILE_DIALOGS_H_
