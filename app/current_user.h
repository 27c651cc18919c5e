// The number of the logged-in user, which every per-user file path follows
// (it feeds the store's per-user path hook), whether a login has completed in
// this run, and the users' data folders. The current user is set at start-up
// and stays for the run. Until a login has completed nothing may be written to
// any user's settings; the settings writers ask IsLoginComplete. A restore of
// the data folder ends the login again, so the program's end writes nothing
// of the session over the restored data.
// User-interface thread only.
#ifndef PENNARO_APP_CURRENT_USER_H_
#define PENNARO_APP_CURRENT_USER_H_

#include <cstdint>
#include <string>

#include "platform/posix_file.h"

namespace app {

// Sets the current user when n >= 0; returns the number in force (-1 until
// start-up sets it).
int32_t CurrentUser(int32_t n);

// Whether a user has logged in during this run.
bool IsLoginComplete();
// For the start-up, and for tests and tools that act as a logged-in user.
void SetLoginComplete(bool done);

// The data folder of a user: the data folder + "%06ld" of the number.
std::string GetUserFolder(int32_t user);
// Creates the user's folder (0700) when no file or folder of that name exists;
// an existing folder of this user loses the rights of group and others. False
// when the folder cannot be made, with the path and the cause in *error (when
// given); a link at the name that leads nowhere counts as a bad path.
bool EnsureUserFolder(int32_t user, platform::FileError* error = nullptr);

// Holds the current user's folder (platform::FolderHold): from now on every
// write below its path fails, with the file-error box of the write, while
// the path leads to another folder than the one it led to here, as a folder
// renamed and replaced while the program runs does. The login takes it; the
// next hold, ReleaseUserFolder or the end of the process drops it. False
// with the path and the cause when the folder cannot be opened.
bool HoldUserFolder(platform::FileError* error);
void ReleaseUserFolder();

}  // namespace app

#endif  // PENNARO_APP_CURRENT_USER_H_
