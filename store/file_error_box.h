// The file-error box: the message (of plain text) that names the cause of a failed
// file access and the file, shown by the record-file engine and by backup and
// restore. Texts are Windows-1252.
#ifndef PENNARO_STORE_FILE_ERROR_BOX_H_
#define PENNARO_STORE_FILE_ERROR_BOX_H_

#include <string>

#include "platform/posix_file.h"

namespace store {

// The text of a cause code ("Zugriff verweigert" for 5); an unknown code gives
// " Diskerror : <code> ".
std::string FileCauseText(int cause);

// "Der folgende Fehler ist aufgetreten:", the cause text and the path on three lines.
std::string FileExceptionText(const std::string& path, const platform::FileError& error);

// Shows FileExceptionText with the exclamation icon and OK.
void FileExceptionBox(const std::string& path, const platform::FileError& error);

// The one-line wording of an exception in itself, "<cause text>: <path>", for
// messages that show the error text alone (a failed erase, the backup log).
std::string FileErrorText(const platform::FileError& error);

}  // namespace store

#endif  // PENNARO_STORE_FILE_ERROR_BOX_H_
