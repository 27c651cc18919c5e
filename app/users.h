// The decisions around the login: the user selection at start-up with the
// login dialog behind an interface, the login check, the rights rule, the main
// administrator and the last user remembered in "global.ini".
//
// Until a user has logged in (SelectUserAtStartup returned true) nothing is
// written to any user's settings: the writers refuse and report false, so a
// start-up that ends at the login leaves every file as it was.
// User-interface thread only.
#ifndef PENNARO_APP_USERS_H_
#define PENNARO_APP_USERS_H_

#include <cstdint>
#include <string>

#include "app/current_user.h"

namespace app {

class CUser;

// The path of "global.ini" in the data folder.
std::string GlobalIniPath();
// "user" of "global.ini" (default 1).
int32_t GetLastUser();
// Writes "user"; false (nothing written) before a login, or when the write
// fails.
bool WriteLastUser(int32_t user);

// The login dialog. Run shows it with the preselected user and returns true
// after OK with the user who logged in, false after Cancel. The dialog checks
// the password with CheckLogin.
class ILoginDialog {
 public:
  virtual ~ILoginDialog() = default;
  virtual bool Run(int32_t preselected_user, int32_t* chosen_user) = 0;
};

enum class LoginResult { kNoUser, kWrongPassword, kOk };

// The login dialog's check: the user record with that number and the typed
// password (case does not matter).
LoginResult CheckLogin(int32_t user, const std::string& typed);

// The user selection at start-up; true when a user is current and start-up may
// go on, false when the program must end: the data folder's files fail
// CheckDataFolderFiles (checked before any is read), user 1's folder cannot be
// made, "user.dat" cannot be walked to its end (kFileSharingViolation), or
// the folder of the user who logs in cannot be made, fails CheckUserFolder or
// cannot be held (HoldUserFolder; the path and the cause then in
// *folder_error, when given; its cause stays kFileNone otherwise), or the
// login was cancelled. A "user.dat" without a used record (none, or free
// slots only, as a first save cut short leaves) logs in user 1 without a
// dialog, as an empty data folder does. Walking "user.dat" here also hashes
// any password still kept in the clear.
bool SelectUserAtStartup(ILoginDialog& dialog, platform::FileError* folder_error = nullptr);

// The rights rule: allowed when the current user's number is at most 1 or the
// user's record carries the administrator flag.
bool HasAdminRights();

// Makes sure the main administrator exists: when no user record has number 1,
// appends "Administrator" with administrator rights as number 1 (CUserBase).
// False when it was missing and could not be written, or when "user.dat"
// could not be read to tell.
bool EnsureMainAdministrator();

// Walks "user.dat" once so that every password kept in the clear is hashed and
// written back; the number of records walked, -1 when the file failed.
int32_t MigrateLegacyPasswords();

}  // namespace app

#endif  // PENNARO_APP_USERS_H_
