#include "app/current_user.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/folder.h"
#include "platform/held_folder.h"
#include "store/paths.h"
#include "store/user_file_path.h"

namespace app {
namespace {

int32_t g_current_user = -1;
bool g_login_complete = false;
// The logged-in user's folder, held from the login on.
platform::FolderHold g_user_folder;

int32_t CurrentUserForStore() { return g_current_user < 0 ? 0 : g_current_user; }

std::string Number6(int32_t n) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%06ld", static_cast<long>(n));
  return buf;
}

}  // namespace

int32_t CurrentUser(int32_t n) {
  if (n >= 0) {
    g_current_user = n;
    store::SetCurrentUserHook(&CurrentUserForStore);
  }
  return g_current_user;
}

bool IsLoginComplete() { return g_login_complete; }
void SetLoginComplete(bool done) { g_login_complete = done; }

std::string GetUserFolder(int32_t user) { return store::GetDataFilePath(Number6(user)); }

bool EnsureUserFolder(int32_t user, platform::FileError* error) {
  std::string folder = GetUserFolder(user);
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) {
    platform::FileError made;
    if (platform::MakeFolder(folder, &made)) return true;
    // The name is taken, yet stat found nothing behind it: a dangling link.
    if (made.os_error == EEXIST) made = {platform::FileCauseFromErrno(ELOOP), ELOOP, folder};
    if (error) *error = made;
    return false;
  }
  // A folder of older builds may be open to others; it holds bank data and
  // password hashes.
  if (S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0)
    ::chmod(folder.c_str(), st.st_mode & 0700);
  return true;  // a file or folder of that name
}

bool HoldUserFolder(platform::FileError* error) {
  return g_user_folder.Hold(GetUserFolder(g_current_user), error);
}

void ReleaseUserFolder() { g_user_folder.Release(); }

}  // namespace app
