/*
 * Exercises PosixFile and the path functions on real files in a scratch folder, comparing both
 * results and the FileError contents. Several tests open two or three handles on one file, since
 * what one handle sees or blocks of another is the point of them. Calls that only prepare a case
 * often pass nullptr for the error, which also shows that it is optional.
 */
#include "platform/posix_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/testdata.h"

namespace platform {
namespace {

// GoogleTest builds a fresh fixture for each test, so file names may repeat between tests.
class PosixFileTest : public ::testing::Test {
 protected:
  std::string PathOf(const char* name) const { return (dir_.path() / name).string(); }
  testsupport::ScratchDir dir_;
};

TEST_F(PosixFileTest, ReadsShortAtTheEndAndWritesPastIt) {
  PosixFile f;
  FileError err;
  ASSERT_TRUE(f.Open(PathOf("a.dat"), PosixFile::Mode::kReadWriteCreate, &err));
  // Writing at 4 in an empty file leaves a gap of four zero bytes, and the size becomes 4 + 3 = 7.
  // Reading from 2 then gives two of those zeros and "abc", 5 bytes of the 16 asked for.
  ASSERT_TRUE(f.WriteAt(4, "abc", 3, &err));
  uint64_t size = 0;
  ASSERT_TRUE(f.Size(&size, &err));
  EXPECT_EQ(7u, size);
  char buf[16] = {};
  size_t got = 99;
  ASSERT_TRUE(f.ReadAt(2, buf, sizeof buf, &got, &err));
  EXPECT_EQ(5u, got);
  // The length is given because the expected text starts with zero bytes, at which a plain literal
  // would end.
  EXPECT_EQ(std::string("\0\0abc", 5), std::string(buf, got));
  ASSERT_TRUE(f.SetLength(5, &err));
  ASSERT_TRUE(f.Size(&size, &err));
  EXPECT_EQ(5u, size);
}

// A look at the open file sees a write through another handle by its size
// and by its times; untouched, two looks agree.
TEST_F(PosixFileTest, ALookSeesAWriteThroughAnotherHandle) {
  PosixFile reader;
  PosixFile writer;
  FileError err;
  ASSERT_TRUE(writer.Open(PathOf("a.dat"), PosixFile::Mode::kReadWriteCreate, &err));
  ASSERT_TRUE(writer.WriteAt(0, "abcd", 4, &err));
  ASSERT_TRUE(reader.Open(PathOf("a.dat"), PosixFile::Mode::kRead, &err));
  FileLook first;
  FileLook again;
  ASSERT_TRUE(reader.Look(&first, &err));
  ASSERT_TRUE(reader.Look(&again, &err));
  EXPECT_EQ(first, again);
  EXPECT_EQ(4u, first.size);

  ASSERT_TRUE(writer.WriteAt(0, "wxyz", 4, &err));
  // The rewrite keeps the size at 4, and a coarse clock might stamp both writes alike. Setting the
  // modification time by hand makes the difference certain; UTIME_OMIT leaves the access time as
  // it is.
  const struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};  // a time of its own
  const int fd = ::open(PathOf("a.dat").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(0, ::futimens(fd, times));
  ::close(fd);
  FileLook rewritten;
  ASSERT_TRUE(reader.Look(&rewritten, &err));
  EXPECT_EQ(4u, rewritten.size);
  EXPECT_EQ(int64_t{1000000000} * 1000000000, rewritten.modified_ns);
  EXPECT_NE(first, rewritten);

  ASSERT_TRUE(writer.WriteAt(4, "!", 1, &err));
  FileLook grown;
  ASSERT_TRUE(reader.Look(&grown, &err));
  EXPECT_EQ(5u, grown.size);
}

TEST_F(PosixFileTest, CreateModeKeepsExistingBytes) {
  {
    PosixFile f;
    ASSERT_TRUE(f.Open(PathOf("keep.dat"), PosixFile::Mode::kWriteTruncate, nullptr));
    ASSERT_TRUE(f.WriteAt(0, "xyz", 3, nullptr));
  }
  // The first handle was closed by its destructor at the end of the block, so this opens a
  // finished file of 3 bytes.
  PosixFile f;
  ASSERT_TRUE(f.Open(PathOf("keep.dat"), PosixFile::Mode::kReadWriteCreate, nullptr));
  uint64_t size = 0;
  ASSERT_TRUE(f.Size(&size, nullptr));
  EXPECT_EQ(3u, size);
}

TEST_F(PosixFileTest, OpenFailuresCarryCauseAndPath) {
  PosixFile f;
  FileError err;
  EXPECT_FALSE(f.Open(PathOf("missing.dat"), PosixFile::Mode::kReadWrite, &err));
  EXPECT_EQ(kFileNotFound, err.cause);
  EXPECT_EQ(ENOENT, err.os_error);
  EXPECT_EQ(PathOf("missing.dat"), err.path);
  EXPECT_FALSE(f.IsOpen());

  // Creating makes the file only, not its folders: a missing parent gives ENOENT, the same cause
  // as a missing file.
  EXPECT_FALSE(f.Open(PathOf("no/such/folder.dat"), PosixFile::Mode::kReadWriteCreate, &err));
  EXPECT_EQ(kFileNotFound, err.cause);

  if (::geteuid() != 0) {  // root reads everything
    const std::string locked = PathOf("locked.dat");
    ASSERT_TRUE(f.Open(locked, PosixFile::Mode::kReadWriteCreate, nullptr));
    f.Close();
    ::chmod(locked.c_str(), 0);
    EXPECT_FALSE(f.Open(locked, PosixFile::Mode::kReadWrite, &err));
    EXPECT_EQ(kFileAccessDenied, err.cause);
  }
}

// The lock file's mode: a link at the name is refused, dangling or not, and
// the file a dangling one names is not made.
TEST_F(PosixFileTest, NoLinkModeRefusesLinksAndMakesNothingThroughThem) {
  ASSERT_EQ(0, ::symlink(PathOf("ziel").c_str(), PathOf("dangling").c_str()));
  {
    PosixFile real;
    ASSERT_TRUE(real.Open(PathOf("real"), PosixFile::Mode::kWriteTruncate, nullptr));
  }
  ASSERT_EQ(0, ::symlink(PathOf("real").c_str(), PathOf("to_real").c_str()));
  for (const char* name : {"dangling", "to_real"}) {
    SCOPED_TRACE(name);
    PosixFile f;
    FileError err;
    // O_NOFOLLOW makes open fail with ELOOP, which maps to kFileBadPath. Without it, O_CREAT would
    // follow "dangling" and create "ziel".
    EXPECT_FALSE(f.Open(PathOf(name), PosixFile::Mode::kReadWriteCreateNoLink, &err));
    EXPECT_EQ(kFileBadPath, err.cause);
    EXPECT_EQ(PathOf(name), err.path);
  }
  struct stat st {};
  // lstat must fail, which shows that no entry of any kind has appeared under the target's name.
  EXPECT_NE(0, ::lstat(PathOf("ziel").c_str(), &st));
  PosixFile f;
  EXPECT_TRUE(f.Open(PathOf("real"), PosixFile::Mode::kReadWriteCreateNoLink, nullptr));
  EXPECT_TRUE(f.Open(PathOf("new"), PosixFile::Mode::kReadWriteCreateNoLink, nullptr));
}

TEST_F(PosixFileTest, ErrnoMapsToTheFrameworkCauses) {
  struct Case { int error; int cause; };
  // One errno from each group of the mapping, and ENOEXEC for those it does not list.
  constexpr Case kCases[] = {{0, kFileNone},          {ENOENT, kFileNotFound},  {ENAMETOOLONG, kFileBadPath},
                             {EMFILE, kFileTooManyOpen}, {EACCES, kFileAccessDenied}, {EBADF, kFileInvalid},
                             {ESPIPE, kFileBadSeek},  {EIO, kFileHardIo},       {EBUSY, kFileSharingViolation},
                             {EAGAIN, kFileLockViolation}, {ENOSPC, kFileDiskFull}, {ENOEXEC, kFileGeneric}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(c.cause, FileCauseFromErrno(c.error));
  }
}

TEST_F(PosixFileTest, LocksBelongToTheHandle) {
  const std::string path = PathOf("lock.dat");
  PosixFile a, b, c;
  ASSERT_TRUE(a.Open(path, PosixFile::Mode::kReadWriteCreate, nullptr));
  ASSERT_TRUE(b.Open(path, PosixFile::Mode::kReadWrite, nullptr));
  ASSERT_TRUE(c.Open(path, PosixFile::Mode::kReadWrite, nullptr));
  FileError err;
  // Locks bytes 100 to 149. The range 120 to 129 lies inside and is refused, while 150 is the
  // first byte outside and can be locked by the other handle.
  ASSERT_TRUE(a.TryLock(100, 50, &err));
  EXPECT_FALSE(b.TryLock(120, 10, &err));  // overlaps, other handle of this process
  EXPECT_EQ(kFileLockViolation, err.cause);
  EXPECT_TRUE(b.TryLock(150, 10, &err));   // adjacent, no overlap
  EXPECT_TRUE(b.TryLock(uint64_t{1} << 40, 1, &err));  // far beyond the end of the file
  // Closing a third descriptor of the same file drops none of the locks.
  c.Close();
  // Still refused after c was closed; with classic POSIX record locks, closing any descriptor of
  // the file would have dropped the process's locks.
  EXPECT_FALSE(b.TryLock(100, 1, &err));
  ASSERT_TRUE(a.Unlock(100, 50, &err));
  EXPECT_TRUE(b.TryLock(100, 1, &err));
  // Closing the handle releases its locks.
  b.Close();
  // Bytes 100 to 159 cover both b's lock at 100 and its lock from 150 to 159, so this succeeds
  // only if closing b released them.
  EXPECT_TRUE(a.TryLock(100, 60, &err));
}

TEST_F(PosixFileTest, StatusAndRemove) {
  uint64_t size = 1;
  EXPECT_FALSE(FileStatus(PathOf("gone.dat"), &size));
  FileError err;
  EXPECT_FALSE(RemoveFile(PathOf("gone.dat"), &err));
  EXPECT_EQ(kFileNotFound, err.cause);
  PosixFile f;
  // The handle is reused after the failed calls to make the file; its 5 bytes then give the size
  // that FileStatus must report.
  ASSERT_TRUE(f.Open(PathOf("gone.dat"), PosixFile::Mode::kWriteTruncate, nullptr));
  ASSERT_TRUE(f.WriteAt(0, "12345", 5, nullptr));
  f.Close();
  EXPECT_TRUE(FileStatus(PathOf("gone.dat"), &size));
  EXPECT_EQ(5u, size);
  EXPECT_TRUE(RemoveFile(PathOf("gone.dat"), &err));
  EXPECT_FALSE(FileStatus(PathOf("gone.dat"), nullptr));
}

}  // namespace
}  // namespace platform
