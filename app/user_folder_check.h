// The start-up's check of the files the program keeps: those of the data
// folder ("user.dat" and "global.ini") and those of the logged-in user's
// folder (the user's record files, the item files of the collective orders,
// "data.ini" and "gruppen.txt"). A folder the program may not write into,
// anything but a file at the name of one of those files (a folder, a FIFO, a
// link), or a file there that this process may not both read and write would
// let the program run on with data it cannot read or save; the start ends
// instead, as for a data folder it cannot have. No file is made.
// User-interface thread.
#ifndef PENNARO_APP_USER_FOLDER_CHECK_H_
#define PENNARO_APP_USER_FOLDER_CHECK_H_

#include "platform/posix_file.h"

namespace app {

// True when "user.dat" and "global.ini" (replaced whole, so not read-only
// either) are each missing or a regular file this process may read and write.
// Otherwise false with the path and kFileAccessDenied in *error.
bool CheckDataFolderFiles(platform::FileError* error);

// True when the current user's folder is a folder this process may write into
// and each of the user's files in it is missing or a regular file this
// process may read and write (the item files named by the orders of
// "sammel.dat", "data.ini" and "gruppen.txt", replaced whole, not read-only
// either). Otherwise false with the path and the cause in *error:
// kFileBadPath for a user folder that is no folder, the cause of the refusal
// for one that cannot be written into, kFileAccessDenied for anything else at
// a file's name and for a file that may not be read or written. Called after
// the current user is set.
bool CheckUserFolder(platform::FileError* error);

}  // namespace app

#endif  // PENNARO_APP_USER_FOLDER_CHECK_H_
