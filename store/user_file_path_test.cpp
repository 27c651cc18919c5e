/*
 * Checks the path built for the current user, first with no hook and then with one that returns
 * g_user.
 */
#include "store/user_file_path.h"

#include <gtest/gtest.h>

#include "store/paths.h"

namespace store {
namespace {

int32_t g_user = 0;
int32_t CurrentUser() { return g_user; }

TEST(UserFilePath, SixDigitFolderOfTheCurrentUser) {
  SetProgramFolder("/prog/");
  SetCurrentUserHook(nullptr);
  EXPECT_EQ("/prog/daten/000000/umsatz.dat", GetUserFilePath("umsatz.dat"));
  SetCurrentUserHook(&CurrentUser);
  struct Case { int32_t user; const char* path; };
  // Seven digits are not cut, and a minus sign uses up one of the six places, so -5 gives -00005.
  constexpr Case kCases[] = {{3, "/prog/daten/000003/umsatz.dat"},
                             {123456, "/prog/daten/123456/umsatz.dat"},
                             {1234567, "/prog/daten/1234567/umsatz.dat"},
                             {-5, "/prog/daten/-00005/umsatz.dat"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.user);
    g_user = c.user;
    EXPECT_EQ(c.path, GetUserFilePath("umsatz.dat"));
  }
  // The hook outlives this test, so the default is put back.
  SetCurrentUserHook(nullptr);
}

}  // namespace
}  // namespace store
