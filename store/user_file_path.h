// The per-user folder of the record files: the data folder's sub-folder named
// after the logged-in user's number with six digits. The user management fills
// the hook that gives the current user's number; until it does, the number is 0.
// The hook is set once at start-up, before other threads run.
#ifndef PENNARO_STORE_USER_FILE_PATH_H_
#define PENNARO_STORE_USER_FILE_PATH_H_

#include <cstdint>
#include <string>

namespace store {

using CurrentUserHook = int32_t (*)();

// nullptr puts back the default (user 0).
void SetCurrentUserHook(CurrentUserHook hook);

// GetDataFilePath of "<user, 6 digits>/<name>", e.g. "daten/000003/umsatz.dat"
// below the program folder. No failure.
std::string GetUserFilePath(const std::string& name);

}  // namespace store

#endif  // PENNARO_STORE_USER_FILE_PATH_H_
