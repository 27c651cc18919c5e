// Opening files with the desktop's programs: a document with its default
// program, a text file (the protocol log) with the desktop's program for text,
// and the manual's first page. Everything goes through QDesktopServices with a
// file URL (ui/mail_link.h ui::OpenUrl, whose test opener also catches these), so
// no path ever reaches a shell command line. When a file cannot be opened (it
// is missing, or the desktop has no program for it) a message box names the
// file and its folder, so the user can open it by hand; a document the
// program has just written is told as saved, with its full path. GUI thread.
#ifndef PENNARO_BOXES_SHELL_H_
#define PENNARO_BOXES_SHELL_H_

#include <QUrl>

#include <string>

namespace boxes {

// Paths are bytes as the file system has them; a relative path is taken from
// the current directory.
QUrl LocalFileUrl(const std::string& path);

}  // namespace boxes

// Shows a file the program has just written (the exports) with the desktop's
// program for it; always 1, whether or not it could (the user learns of a
// failure from the box: a file that is there but cannot be shown is told as
// saved, with the place it lies).
int OpenDocument(const std::string& path);
// The desktop's program for text files; false for an empty path or when the
// desktop cannot open it.
bool OpenWithNotepad(const std::string& path);
// The manual's first page (store::GetManualPath); false when it cannot open.
bool OpenManual();

#endif  // PENNARO_BOXES_SHELL_H_
