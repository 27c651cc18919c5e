#include "app/users.h"

#include <cstdio>

#include "app/user.h"
#include "app/user_folder_check.h"
#include "res/ids/strings.h"
#include "store/global_daten.h"
#include "text/lang_string.h"

namespace app {
namespace {

store::CGlobalDaten GlobalIni() {
  store::CGlobalDaten ini;
  ini.SetFile("global.ini", false);
  return ini;
}

}  // namespace

std::string GlobalIniPath() { return GlobalIni().GetIniPath(); }

int32_t GetLastUser() { return GlobalIni().GetInt("user", 1); }

bool WriteLastUser(int32_t user) {
  if (!IsLoginComplete()) return false;
  return GlobalIni().WriteInt("user", user);
}

LoginResult CheckLogin(int32_t user, const std::string& typed) {
  CUser record;
  if (user < 0 || !record.FindByNummer(user)) return LoginResult::kNoUser;
  return record.CheckPassword(typed) ? LoginResult::kOk : LoginResult::kWrongPassword;
}

int32_t MigrateLegacyPasswords() {
  // The store writes every record that reports NeedsRewrite as it reads it.
  CUser user;
  int32_t count = 0;
  while (user.Iterate(nullptr, false)) ++count;
  return count;
}

bool SelectUserAtStartup(ILoginDialog& dialog, platform::FileError* folder_error) {
  SetLoginComplete(false);
  ReleaseUserFolder();
  if (!CheckDataFolderFiles(folder_error)) return false;
  CurrentUser(1);
  if (!EnsureUserFolder(1, folder_error)) return false;
  // The user who logs in: a folder the program cannot keep the user's data in
  // ends the start as one it cannot make does. Once checked, it is held.
  const auto log_in = [folder_error](int32_t user) {
    CurrentUser(user);
    if (!EnsureUserFolder(user, folder_error) || !CheckUserFolder(folder_error) || !HoldUserFolder(folder_error))
      return false;
    SetLoginComplete(true);
    return true;
  };

  const int32_t last = GetLastUser();
  CUser probe;
  if (last > 1 && probe.FindByNummer(last)) CurrentUser(last);

  // No file, or an empty one: no user, and no file made by looking.
  if (GetUserBase().GetCount() == 0) return log_in(CurrentUser(-1));
  // The users are the records, not the slots: a file whose first save was
  // cut holds a free slot and no user.
  int32_t count = 0;
  bool any_empty = false;
  int32_t last_number = 0;
  CUser user;
  while (user.Iterate(nullptr, false)) {
    ++count;
    if (user.GetPassword().empty()) any_empty = true;
    last_number = user.GetNummer();
  }
  // A walk cut short has not seen every user: no login without a password
  // on its count.
  if (GetUserBase().WalkFailed()) {
    if (folder_error) *folder_error = {platform::kFileSharingViolation, 0, GetUserBase().GetFileName()};
    return false;
  }
  if (count == 0) return log_in(CurrentUser(-1));
  if (count == 1 && any_empty && last_number > 0) return log_in(last_number);

  int32_t chosen = -1;
  if (!dialog.Run(CurrentUser(-1), &chosen)) return false;
  return log_in(chosen);
}

bool HasAdminRights() {
  const int32_t n = CurrentUser(-1);
  if (n <= 1) return true;
  CUser user;
  return user.FindByNummer(n) && user.IsAdmin() != 0;
}

bool EnsureMainAdministrator() {
  CUser admin;
  if (admin.FindByNummer(kMainAdministrator)) return true;
  if (GetUserBase().FindFailed()) return false;  // it may be there
  admin.Clear();
  admin.SetName(text::LangText(IDS_ADMINISTRATOR_NAME));
  admin.SetAdmin(1);
  return admin.Append();
}

}  // namespace app
