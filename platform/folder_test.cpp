#include "platform/folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "tests/support/testdata.h"

namespace platform {
namespace {

// The folders hold a household's data: owner only, whatever the umask allows.
TEST(Folder, MadeFoldersArePrivateWhateverTheUmask) {
  testsupport::ScratchDir dir;
  for (const mode_t mask : {mode_t{0}, mode_t{022}, mode_t{077}}) {
    SCOPED_TRACE(mask);
    const mode_t old = ::umask(mask);
    const std::string path = (dir.path() / ("ordner" + std::to_string(mask))).string();
    FileError error;
    const bool made = MakeFolder(path, &error);
    ::umask(old);
    ASSERT_TRUE(made);
    struct stat st {};
    ASSERT_EQ(0, ::stat(path.c_str(), &st));
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(0700u, st.st_mode & 07777);
  }
  // An existing folder or a missing parent fail with the path.
  FileError error;
  EXPECT_FALSE(MakeFolder((dir.path() / "ordner0").string(), &error));
  EXPECT_EQ((dir.path() / "ordner0").string(), error.path);
  EXPECT_FALSE(MakeFolder((dir.path() / "fehlt" / "ordner").string(), &error));
  EXPECT_EQ(kFileNotFound, error.cause);
}

// A tree goes with everything in it; a link in it goes itself, and what it
// leads to stays.
TEST(Folder, RemoveTreeRemovesTheTreeAndNoLinksTarget) {
  namespace fs = std::filesystem;
  testsupport::ScratchDir dir;
  const fs::path outside = dir.path() / "draussen";
  fs::create_directories(outside / "innen");
  std::ofstream(outside / "innen" / "bleibt.txt") << "bleibt";
  const fs::path tree = dir.path() / "baum";
  fs::create_directories(tree / "a" / "b");
  std::ofstream(tree / "a" / "b" / "datei.txt") << "weg";
  std::ofstream(tree / "oben.txt") << "weg";
  fs::create_directory_symlink(outside, tree / "a" / "ordner_link");
  fs::create_symlink(outside / "innen" / "bleibt.txt", tree / "datei_link");
  FileError error;
  ASSERT_TRUE(RemoveTree(tree.string(), &error));
  EXPECT_FALSE(fs::exists(fs::symlink_status(tree)));
  EXPECT_TRUE(fs::exists(outside / "innen" / "bleibt.txt"));

  EXPECT_FALSE(RemoveTree(tree.string(), &error));
  EXPECT_EQ(kFileNotFound, error.cause);
  EXPECT_FALSE(RemoveFolder(outside.string(), &error));  // not empty
  EXPECT_TRUE(fs::exists(outside / "innen" / "bleibt.txt"));
}

}  // namespace
}  // namespace platform
