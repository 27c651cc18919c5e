// PosixFile owns one operating-system file descriptor and the byte-range locks
// taken through it. Locks are open-file-description locks (F_OFD_SETLK): they
// belong to this handle, so two handles on the same file exclude each other even
// inside one process, and closing another descriptor of the file drops nothing.
// Every lock is exclusive, as the Windows lock of a range is.
//
// Only regular files open: a FIFO, device or folder is refused (cause
// kFileAccessDenied) without blocking on it. A file that opening creates is
// private to its owner (0600): the files hold a household's bank data. An
// open for writing, a rename and a removal below the folder the process holds
// fail while that folder's path leads elsewhere (platform/held_folder.h).
//
// Failures are reported as a FileError: the cause code of the framework's file
// exception (FileCause), the errno it came from and the path. errno is read only
// here. Nothing throws. Not thread-safe: one user of a handle at a time.
#ifndef PENNARO_PLATFORM_POSIX_FILE_H_
#define PENNARO_PLATFORM_POSIX_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// Cause codes of a file exception; their numbers are the framework's and the
// file-error box names them.
enum FileCause : int {
  kFileNone = 0,
  kFileGeneric = 1,
  kFileNotFound = 2,
  kFileBadPath = 3,
  kFileTooManyOpen = 4,
  kFileAccessDenied = 5,
  kFileInvalid = 6,
  kFileRemoveCurrentDir = 7,
  kFileDirectoryFull = 8,
  kFileBadSeek = 9,
  kFileHardIo = 10,
  kFileSharingViolation = 11,
  kFileLockViolation = 12,
  kFileDiskFull = 13,
  kFileEndOfFile = 14,
};

struct FileError {
  int cause = kFileNone;
  int os_error = 0;  // the errno value, 0 when none
  std::string path;
};

// The cause code for an errno value.
int FileCauseFromErrno(int error);

// Fills *error (when given) from the current errno and the path.
void SetFileErrorFromErrno(FileError* error, const std::string& path);

// The size of a file and the times of its last change of contents and of
// status, to the nanosecond: two looks that agree saw no write in between, as
// far as the file system's clock tells.
struct FileLook {
  uint64_t size = 0;
  int64_t modified_ns = 0;
  int64_t changed_ns = 0;
  bool operator==(const FileLook&) const = default;
};

class PosixFile {
 public:
  enum class Mode {
    kReadWrite,        // existing file, read and write
    kReadWriteCreate,  // created when missing, never truncated
    kReadWriteCreateNoLink,  // as kReadWriteCreate; a link at the path is refused, not followed
    kRead,             // existing file, read only
    kWriteTruncate,    // created or emptied, write only
    kCreateNew,        // created, write only; fails when the name exists, a link included
  };

  PosixFile() = default;
  ~PosixFile();
  PosixFile(const PosixFile&) = delete;
  PosixFile& operator=(const PosixFile&) = delete;

  bool Open(const std::string& path, Mode mode, FileError* error);
  // Closes the descriptor (dropping its locks); nothing when closed.
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }

  // Reads up to n bytes at offset; *got receives the count, short only at the
  // end of the file. Interrupted and partial reads are resumed.
  bool ReadAt(uint64_t offset, void* data, size_t n, size_t* got, FileError* error);
  // Writes all n bytes at offset or fails.
  bool WriteAt(uint64_t offset, const void* data, size_t n, FileError* error);
  bool Size(uint64_t* size, FileError* error) const;
  // What the file system keeps of the open file that a write changes.
  bool Look(FileLook* look, FileError* error) const;
  bool SetLength(uint64_t length, FileError* error);
  bool Sync(FileError* error);

  // One attempt at an exclusive lock of [offset, offset + length); false at once
  // when another handle holds an overlapping range (cause kFileLockViolation).
  bool TryLock(uint64_t offset, uint64_t length, FileError* error);
  bool Unlock(uint64_t offset, uint64_t length, FileError* error);

 private:
  void Fail(FileError* error) const;

  int fd_ = -1;
  std::string path_;
};

// Whether a file (or folder) exists at the path, with its size.
bool FileStatus(const std::string& path, uint64_t* size);

bool RemoveFile(const std::string& path, FileError* error);

// Renames a file, replacing an existing target atomically.
bool RenameFile(const std::string& from, const std::string& to, FileError* error);

}  // namespace platform

#endif  // PENNARO_PLATFORM_POSIX_FILE_H_
