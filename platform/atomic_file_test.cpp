#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/support/testdata.h"

namespace platform {
namespace {

TEST(AtomicFile, ReplacesAndKeepsPermissions) {
  testsupport::ScratchDir dir;
  const std::string path = (dir.path() / "a.ini").string();
  ASSERT_TRUE(WriteFileAtomic(path, "old"));
  ASSERT_EQ(0, ::chmod(path.c_str(), 0600));
  ASSERT_TRUE(WriteFileAtomic(path, std::string("new\0bytes", 9)));
  std::string text;
  ASSERT_TRUE(ReadWholeFile(path, &text));
  EXPECT_EQ(std::string("new\0bytes", 9), text);
  struct stat st {};
  ASSERT_EQ(0, ::stat(path.c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 0777);
  // No temporary file is left behind.
  EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(dir.path()), {}));
}

TEST(AtomicFile, FailureLeavesNothingAndTheOldFileStays) {
  testsupport::ScratchDir dir;
  EXPECT_FALSE(WriteFileAtomic((dir.path() / "missing" / "a.ini").string(), "x"));
  const std::string folder = (dir.path() / "sub").string();
  std::filesystem::create_directory(folder);
  EXPECT_FALSE(WriteFileAtomic(folder, "x"));  // a folder is never replaced by a file
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(dir.path()), {}));
}

TEST(AtomicFile, ReadRefusesFoldersMissingAndOversizedFiles) {
  testsupport::ScratchDir dir;
  std::string text = "stale";
  EXPECT_FALSE(ReadWholeFile((dir.path() / "none").string(), &text));
  EXPECT_TRUE(text.empty());
  EXPECT_FALSE(ReadWholeFile(dir.path().string(), &text));
  const std::string path = (dir.path() / "big").string();
  ASSERT_TRUE(WriteFileAtomic(path, std::string(100, 'x')));
  EXPECT_FALSE(ReadWholeFile(path, &text, 99));
  EXPECT_TRUE(ReadWholeFile(path, &text, 100));
  EXPECT_EQ(100u, text.size());
}

}  // namespace
}  // namespace platform
