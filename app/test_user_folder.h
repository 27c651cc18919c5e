// For tests: user 1 logged in on a scratch program folder (see
// banking/test_user_folder.h), with the login state put back afterwards.
// Header only.
#ifndef PENNARO_APP_TEST_USER_FOLDER_H_
#define PENNARO_APP_TEST_USER_FOLDER_H_

#include "app/current_user.h"
#include "banking/test_user_folder.h"

namespace app {

class TestUserFolder : public banking::TestUserFolder {
 public:
  TestUserFolder() { LogIn(); }
  explicit TestUserFolder(const std::filesystem::path& base) : banking::TestUserFolder(base) { LogIn(); }
  ~TestUserFolder() { SetLoginComplete(false); }

 private:
  static void LogIn() {
    CurrentUser(1);
    SetLoginComplete(true);
  }
};

}  // namespace app

#endif  // PENNARO_APP_TEST_USER_FOLDER_H_
