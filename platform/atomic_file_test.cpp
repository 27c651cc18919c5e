#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include <filesystem>
#include <string>

#include "tests/support/file_size_limit.h"
#include "tests/support/testdata.h"

namespace platform {
namespace {

TEST(AtomicFile, ReplacesAndKeepsPermissions) {
  testsupport::ScratchDir dir;
  const std::string path = (dir.path() / "a.ini").string();
  ASSERT_TRUE(WriteFileAtomic(path, "old"));
  // Modes other than the 0600 of a new file, so that only a kept mode passes.
  for (const mode_t mode : {mode_t{0640}, mode_t{0604}, mode_t{0700}}) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(0, ::chmod(path.c_str(), mode));
    ASSERT_TRUE(WriteFileAtomic(path, std::string("new\0bytes", 9)));
    std::string text;
    ASSERT_TRUE(ReadWholeFile(path, &text));
    EXPECT_EQ(std::string("new\0bytes", 9), text);
    struct stat st {};
    ASSERT_EQ(0, ::stat(path.c_str(), &st));
    EXPECT_EQ(mode, st.st_mode & 0777);
  }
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

// The user knows the file, not the temporary one: a failure, whether the
// temporary file cannot be made or its write fails, names the target.
TEST(AtomicFile, AFailedWriteNamesTheTarget) {
  testsupport::ScratchDir dir;
  const std::string in_missing_folder = (dir.path() / "missing" / "a.ini").string();
  FileError error;
  EXPECT_FALSE(WriteFileAtomic(in_missing_folder, "x", &error));
  EXPECT_EQ(in_missing_folder, error.path);
  EXPECT_EQ(kFileNotFound, error.cause);

  const std::string path = (dir.path() / "a.ini").string();
  ASSERT_TRUE(WriteFileAtomic(path, "old"));
  {
    testsupport::FileSizeLimit limit(10);
    ASSERT_TRUE(limit.IsSet());
    EXPECT_FALSE(WriteFileAtomic(path, std::string(100, 'x'), &error));
  }
  EXPECT_EQ(path, error.path);
  EXPECT_EQ(kFileDiskFull, error.cause);
  std::string text;
  ASSERT_TRUE(ReadWholeFile(path, &text));
  EXPECT_EQ("old", text);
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

TEST(AtomicFile, NewFilesArePrivateWhateverTheUmask) {
  testsupport::ScratchDir dir;
  const mode_t old_mask = ::umask(0);
  const std::string path = (dir.path() / "neu.ini").string();
  const bool written = WriteFileAtomic(path, "x");
  PosixFile record;
  const bool created = record.Open((dir.path() / "neu.dat").string(), PosixFile::Mode::kReadWriteCreate, nullptr);
  ::umask(old_mask);
  ASSERT_TRUE(written);
  ASSERT_TRUE(created);
  for (const char* name : {"neu.ini", "neu.dat"}) {
    struct stat st {};
    ASSERT_EQ(0, ::stat((dir.path() / name).c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 0777) << name;
  }
}

// A link placed where a writer might put its temporary file, or a writer's
// own temporary name taken meanwhile, never leads the bytes elsewhere.
TEST(AtomicFile, LinksAtTemporaryNamesAreNeverFollowed) {
  testsupport::ScratchDir dir;
  const std::filesystem::path victim = dir.path() / "opfer.txt";
  ASSERT_TRUE(WriteFileAtomic(victim.string(), "unberuehrt"));
  const std::string path = (dir.path() / "sz000001.dat").string();
  for (const std::string& name : {path + ".tmp", path + ".tmp" + std::to_string(::getpid()),
                                  (dir.path() / ".sz000001.dat.tmp").string()}) {
    std::filesystem::create_symlink(victim, name);
  }
  ASSERT_TRUE(WriteFileAtomic(path, "inhalt"));
  std::string text;
  ASSERT_TRUE(ReadWholeFile(victim.string(), &text));
  EXPECT_EQ("unberuehrt", text);
  ASSERT_TRUE(ReadWholeFile(path, &text));
  EXPECT_EQ("inhalt", text);

  // Creating a new file refuses a link at its very name.
  PosixFile file;
  FileError error;
  EXPECT_FALSE(file.Open(path + ".tmp", PosixFile::Mode::kCreateNew, &error));
  ASSERT_TRUE(ReadWholeFile(victim.string(), &text));
  EXPECT_EQ("unberuehrt", text);
}

TEST(AtomicFile, PiecewiseReplacementAppearsOnlyOnCommit) {
  testsupport::ScratchDir dir;
  const std::string path = (dir.path() / "teile.bin").string();
  ASSERT_TRUE(WriteFileAtomic(path, "alt"));
  std::string text;
  {
    AtomicFile out;
    FileError error;
    ASSERT_TRUE(out.Begin(path, &error));
    ASSERT_TRUE(out.file().WriteAt(3, "def", 3, &error));
    ASSERT_TRUE(out.file().WriteAt(0, "abc", 3, &error));
    ASSERT_TRUE(out.Finish(&error));
    ASSERT_TRUE(ReadWholeFile(path, &text));
    EXPECT_EQ("alt", text);
    EXPECT_EQ(2, std::distance(std::filesystem::directory_iterator(dir.path()), {}));
    ASSERT_TRUE(out.Commit(&error));
  }
  ASSERT_TRUE(ReadWholeFile(path, &text));
  EXPECT_EQ("abcdef", text);
  {
    AtomicFile dropped;
    ASSERT_TRUE(dropped.Begin(path, nullptr));
    ASSERT_TRUE(dropped.file().WriteAt(0, "x", 1, nullptr));
  }
  ASSERT_TRUE(ReadWholeFile(path, &text));
  EXPECT_EQ("abcdef", text);
  EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(dir.path()), {}));
}

TEST(AtomicFile, TemporaryNamesHaveTheShapeOfAReplacement) {
  // The writer's own temporary name, as a replacement begins it.
  testsupport::ScratchDir dir;
  {
    AtomicFile out;
    ASSERT_TRUE(out.Begin((dir.path() / "global.ini").string(), nullptr));
    const std::string own = std::filesystem::path(out.temp_path()).filename().string();
    EXPECT_TRUE(IsAtomicTempName(own)) << own;
  }
  struct Case {
    const char* name;
    bool temporary;
  };
  constexpr Case kCases[] = {
      {".global.ini.Ab3dEf7hIj9K.tmp", true},
      {".a.ZZZZZZZZZZZZ.tmp", true},
      {".global.ini.Ab3dEf7hIj9.tmp", false},     // eleven characters
      {".global.ini.Ab3dEf7hIj9-.tmp", false},    // not a letter or digit
      {"global.ini.Ab3dEf7hIj9K.tmp", false},     // no leading dot
      {"..Ab3dEf7hIj9K.tmp", false},              // no target name
      {".global.ini.Ab3dEf7hIj9K.tmp.1", false},  // not at the end
      {".Kontoauszug2024.tmp", false},            // a user's hidden file: no dot before the twelve
      {".global.iniXAb3dEf7hIj9K.tmp", false},
      {"notiz.tmp", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.temporary, IsAtomicTempName(c.name));
  }
}

// The short naming fits any target the folder takes: a name of 255
// characters cannot get 18 more, and a target's name in the temporary name
// would make it too long. A name for a folder the caller makes has the same
// short shape.
TEST(AtomicFile, ShortTemporaryNamesReplaceAFileWhoseNameFillsTheLimit) {
  testsupport::ScratchDir dir;
  const std::string path = (dir.path() / (std::string(251, 'n') + ".dat")).string();
  {
    AtomicFile beside;
    FileError error;
    EXPECT_FALSE(beside.Begin(path, &error));
  }
  AtomicFile out;
  FileError error;
  ASSERT_TRUE(out.Begin(path, &error, TempNaming::kShort));
  const std::string own = std::filesystem::path(out.temp_path()).filename().string();
  EXPECT_EQ(25u, own.size()) << own;
  EXPECT_EQ(0u, own.find(".pennaro."));
  EXPECT_TRUE(IsAtomicTempName(own)) << own;
  ASSERT_TRUE(out.file().WriteAt(0, "voll", 4, &error));
  ASSERT_TRUE(out.Commit(&error));
  std::string text;
  ASSERT_TRUE(ReadWholeFile(path, &text));
  EXPECT_EQ("voll", text);
  EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(dir.path()), {}));

  const std::string folder = NewShortTempName();
  EXPECT_TRUE(IsAtomicTempName(folder)) << folder;
  EXPECT_EQ(25u, folder.size()) << folder;
  EXPECT_EQ(0u, folder.find(".pennaro."));
  EXPECT_NE(folder, NewShortTempName());
}

// What a killed save leaves is removed: only from the folder given, only where
// its target lies beside it, and only when it is older than the sweep's start.
TEST(AtomicFile, StaleTemporaryFilesAreRemovedAndNothingElse) {
  testsupport::ScratchDir dir;
  namespace fs = std::filesystem;
  const fs::path root = dir.path();
  fs::create_directories(root / "tiefer");
  fs::create_directories(root / ".ordner.Ab3dEf7hIj9K.tmp");  // a folder of that name stays
  auto put = [](const fs::path& path) { ASSERT_TRUE(WriteFileAtomic(path.string(), "x")); };
  // Times of last change a second and an hour away from the start.
  auto age = [](const fs::path& path, int64_t seconds) {
    struct timespec times[2] = {};
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec += seconds;
    times[1] = times[0];
    ASSERT_EQ(0, ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW)) << path;
  };
  for (const char* target : {"global.ini", "a", "bankkont.dat", "Ko", "tiefer/a", "neu.ini", "ziel.txt"})
    put(root / target);
  const char* const stale[] = {".global.ini.Ab3dEf7hIj9K.tmp", ".a.ZZZZZZZZZZZZ.tmp", ".bankkont.dat.0123456789ab.tmp"};
  const char* const kept[] = {".Kontoauszug2024.tmp",           // target "Ko" beside it, but not the shape
                              ".notiz.txt.Ab3dEf7hIj9K.tmp",     // no target beside it
                              "tiefer/.a.ZZZZZZZZZZZZ.tmp",      // in a folder below
                              ".neu.ini.Ab3dEf7hIj9K.tmp"};      // changed after the start
  for (const char* name : stale) put(root / name);
  for (const char* name : kept) put(root / name);
  for (const char* name : stale) age(root / name, -1);
  for (const char* name : kept) age(root / name, -3600);
  // A link of that name is not followed and stays, as does what it leads to.
  fs::create_symlink(root / "ziel.txt", root / ".ziel.txt.Ab3dEf7hIj9K.tmp");
  age(root / ".ziel.txt.Ab3dEf7hIj9K.tmp", -3600);
  const int64_t start = FileClockNow();
  age(root / ".neu.ini.Ab3dEf7hIj9K.tmp", 3600);

  EXPECT_EQ(3, RemoveStaleTempFiles(root.string(), start));
  for (const char* name : stale) EXPECT_FALSE(fs::exists(root / name)) << name;
  for (const char* name : kept) EXPECT_TRUE(fs::exists(root / name)) << name;
  EXPECT_TRUE(fs::is_symlink(root / ".ziel.txt.Ab3dEf7hIj9K.tmp"));
  EXPECT_TRUE(fs::exists(root / "ziel.txt"));
  EXPECT_TRUE(fs::is_directory(root / ".ordner.Ab3dEf7hIj9K.tmp"));
  EXPECT_EQ(0, RemoveStaleTempFiles(root.string(), start));
  EXPECT_EQ(-1, RemoveStaleTempFiles((root / "fehlt").string(), start));
}

// A FIFO or device is refused at once instead of waiting for a writer.
TEST(AtomicFile, ReadRefusesAFifoAndADeviceWithoutBlocking) {
  testsupport::ScratchDir dir;
  const std::string fifo = (dir.path() / "pipe").string();
  ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
  std::string text = "stale";
  EXPECT_FALSE(ReadWholeFile(fifo, &text));
  EXPECT_TRUE(text.empty());
  EXPECT_FALSE(ReadWholeFile("/dev/zero", &text));
  PosixFile file;
  FileError error;
  EXPECT_FALSE(file.Open(fifo, PosixFile::Mode::kRead, &error));
  EXPECT_EQ(kFileAccessDenied, error.cause);
  EXPECT_EQ(fifo, error.path);
  EXPECT_FALSE(file.Open(fifo, PosixFile::Mode::kReadWrite, &error));
}

}  // namespace
}  // namespace platform
