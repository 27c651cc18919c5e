// The German file-error messages in the markup message box (style 0x30: OK
// and the warning triangle): which file, what went wrong and the error number.
// The file name is outside text and is shown escaped. GUI thread, or any
// thread through the message box.
#ifndef PENNARO_BOXES_FILE_ERROR_BOXES_H_
#define PENNARO_BOXES_FILE_ERROR_BOXES_H_

#include <string>

#include "platform/posix_file.h"

namespace boxes {

inline constexpr unsigned kFileErrorStyle = 0x30;

// The box's markup for a file, a reason and an error number.
std::string FileErrorMarkup(const std::string& file_name, const std::string& reason, long code);

// The text of a system error code: 0..6 have one, every other code none.
std::string SystemErrorText(long code);
// The system error code of an errno value: the code whose meaning it has for
// the errors 0..6 name (2 file not found, 5 access denied, ...), 32 for a
// file held by another program, else errno itself.
long SystemErrorCode(int os_error);

}  // namespace boxes

// A file exception: its file, the text of its cause (0..14; none for any
// other cause) and the cause number.
void ShowFileException(const platform::FileError& error);
// A failed access to a file: the system error of os_error and its text.
void ShowFileError(const std::string& file_name, int os_error);

#endif  // PENNARO_BOXES_FILE_ERROR_BOXES_H_
