#include "platform/folder_lock.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/support/testdata.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Whether a new process gets the folder; the child reports by its exit code.
bool AnotherProcessGets(const std::string& folder) {
  const pid_t child = ::fork();
  if (child == 0) {
    FolderLock lock;
    ::_exit(lock.TryLock(folder, nullptr) ? 0 : 1);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
    ADD_FAILURE() << "the child did not end normally";
    return false;
  }
  return WEXITSTATUS(status) == 0;
}

// The lock is on the folder, not on a file in it: nothing done to its files
// frees it; only its holder does, by releasing it or by ending.
TEST(FolderLock, OneHolderAtATimeWhateverHappensToTheFiles) {
  testsupport::ScratchDir dir;
  const fs::path folder = dir.path() / "daten";
  fs::create_directories(folder);
  std::ofstream(folder / "a.lck") << "";

  FolderLock first;
  ASSERT_TRUE(first.TryLock(folder.string(), nullptr));
  EXPECT_TRUE(first.IsHeld());
  FolderLock second;
  FileError error;
  EXPECT_FALSE(second.TryLock(folder.string(), &error));  // another holder in this process
  EXPECT_EQ(kFileLockViolation, error.cause);
  EXPECT_EQ(folder.string(), error.path);
  EXPECT_FALSE(second.IsHeld());
  EXPECT_FALSE(AnotherProcessGets(folder.string()));

  fs::remove(folder / "a.lck");
  std::ofstream(folder / "b.lck") << "";
  EXPECT_FALSE(AnotherProcessGets(folder.string()));
  // Through a link to the folder it is the same folder.
  fs::create_directory_symlink(folder, dir.path() / "link");
  EXPECT_FALSE(AnotherProcessGets((dir.path() / "link").string()));

  first.Release();
  EXPECT_FALSE(first.IsHeld());
  EXPECT_TRUE(AnotherProcessGets(folder.string()));
  EXPECT_TRUE(second.TryLock(folder.string(), nullptr));
}

TEST(FolderLock, WhatIsNoFolderIsRefused) {
  testsupport::ScratchDir dir;
  std::ofstream(dir.path() / "datei") << "x";
  struct Case {
    const char* name;
    int cause;
  };
  constexpr Case kCases[] = {{"fehlt", kFileNotFound}, {"datei", kFileBadPath}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    FolderLock lock;
    FileError error;
    EXPECT_FALSE(lock.TryLock((dir.path() / c.name).string(), &error));
    EXPECT_EQ(c.cause, error.cause);
    EXPECT_EQ((dir.path() / c.name).string(), error.path);
    EXPECT_FALSE(lock.IsHeld());
  }
}

}  // namespace
}  // namespace platform
