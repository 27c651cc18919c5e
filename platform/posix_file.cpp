/*
 * Wraps descriptor-based file calls so that each returns a bool and describes its failure in an
 * optional FileError. Open settles the descriptor and path that the other PosixFile methods use,
 * and Fail pairs that path with the current errno. The free functions work on paths instead. Calls
 * that write to, rename onto or remove a path ask HeldFolderAllowsWrite first, and successful
 * syncs and renames are reported through RecordLastingCall.
 */
#include "platform/posix_file.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/held_folder.h"
#include "platform/lasting_calls.h"

namespace platform {

int FileCauseFromErrno(int error) {
  switch (error) {
    case 0: return kFileNone;
    case ENOENT: return kFileNotFound;
    case ENOTDIR: case ENAMETOOLONG: case ELOOP: case EINVAL: return kFileBadPath;
    case EMFILE: case ENFILE: return kFileTooManyOpen;
    case EACCES: case EPERM: case EROFS: case EISDIR: return kFileAccessDenied;
    case EBADF: return kFileInvalid;
    case ESPIPE: case EOVERFLOW: return kFileBadSeek;
    case EIO: return kFileHardIo;
    case EBUSY: case ETXTBSY: return kFileSharingViolation;
    case EAGAIN: case EDEADLK: case ENOLCK: return kFileLockViolation;
    case ENOSPC: case EDQUOT: case EFBIG: return kFileDiskFull;
    default: return kFileGeneric;
  }
}

void SetFileErrorFromErrno(FileError* error, const std::string& path) {
  // errno is saved before anything else, as the string copy below may allocate and change it.
  const int e = errno;
  if (!error) return;
  error->os_error = e;
  error->cause = FileCauseFromErrno(e);
  error->path = path;
}

PosixFile::~PosixFile() { Close(); }

void PosixFile::Fail(FileError* error) const { SetFileErrorFromErrno(error, path_); }

// Any file already open is closed first, so after a failed Open the handle is closed rather than
// still on the old file.
bool PosixFile::Open(const std::string& path, Mode mode, FileError* error) {
  Close();
  // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; the check
  // below then refuses it.
  int flags = O_CLOEXEC | O_NONBLOCK;
  switch (mode) {
    case Mode::kReadWrite: flags |= O_RDWR; break;
    case Mode::kReadWriteCreate: flags |= O_RDWR | O_CREAT; break;
    case Mode::kReadWriteCreateNoLink: flags |= O_RDWR | O_CREAT | O_NOFOLLOW; break;
    case Mode::kRead: flags |= O_RDONLY; break;
    case Mode::kWriteTruncate: flags |= O_WRONLY | O_CREAT | O_TRUNC; break;
    case Mode::kCreateNew: flags |= O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW; break;
  }
  // This has to come before open, because O_CREAT and O_TRUNC would already have changed the
  // folder or the file by the time a later check ran.
  if (mode != Mode::kRead && !HeldFolderAllowsWrite(path, error)) return false;
  int fd;
  do {
    fd = ::open(path.c_str(), flags, 0600);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    SetFileErrorFromErrno(error, path);
    return false;
  }
  struct stat st {};
  const int status = ::fcntl(fd, F_GETFL);
  // The type is checked on the open descriptor, not on the path, so it concerns the very file that
  // was opened. O_NONBLOCK was only needed for the open and is taken off again, leaving the other
  // status flags as they are.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
    ::close(fd);
    // No single errno stands for this refusal, so os_error is 0 and only the cause tells of it.
    if (error) *error = {kFileAccessDenied, 0, path};
    return false;
  }
  fd_ = fd;
  path_ = path;
  return true;
}

void PosixFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool PosixFile::ReadAt(uint64_t offset, void* data, size_t n, size_t* got, FileError* error) {
  size_t done = 0;
  auto* p = static_cast<char*>(data);
  while (done < n) {
    // pread takes the offset with the call and leaves the descriptor's position alone. For 16
    // bytes at offset 2 of a 7-byte file, the first call gives 5, the next, at 7, gives 0, and
    // *got becomes 5 with success.
    const ssize_t r = ::pread(fd_, p + done, n - done, static_cast<off_t>(offset + done));
    if (r < 0) {
      if (errno == EINTR) continue;
      Fail(error);
      // Bytes read before the error are already in the buffer, so their count is still handed out.
      if (got) *got = done;
      return false;
    }
    if (r == 0) break;  // end of file
    done += static_cast<size_t>(r);
  }
  if (got) *got = done;
  return true;
}

bool PosixFile::WriteAt(uint64_t offset, const void* data, size_t n, FileError* error) {
  size_t done = 0;
  const auto* p = static_cast<const char*>(data);
  while (done < n) {
    const ssize_t w = ::pwrite(fd_, p + done, n - done, static_cast<off_t>(offset + done));
    if (w < 0) {
      if (errno == EINTR) continue;
      Fail(error);
      return false;
    }
    done += static_cast<size_t>(w);
  }
  return true;
}

bool PosixFile::Size(uint64_t* size, FileError* error) const {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) {
    Fail(error);
    return false;
  }
  *size = static_cast<uint64_t>(st.st_size);
  return true;
}

bool PosixFile::Look(FileLook* look, FileError* error) const {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) {
    Fail(error);
    return false;
  }
  look->size = static_cast<uint64_t>(st.st_size);
  // The seconds are widened to 64 bits before the multiplication: 1000000000 s becomes 10^18 ns,
  // which int64_t holds.
  look->modified_ns = int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
  look->changed_ns = int64_t{st.st_ctim.tv_sec} * 1000000000 + st.st_ctim.tv_nsec;
  return true;
}

bool PosixFile::SetLength(uint64_t length, FileError* error) {
  int r;
  do {
    r = ::ftruncate(fd_, static_cast<off_t>(length));
  } while (r != 0 && errno == EINTR);
  if (r != 0) {
    Fail(error);
    return false;
  }
  return true;
}

bool PosixFile::Sync(FileError* error) {
  if (::fsync(fd_) != 0) {
    Fail(error);
    return false;
  }
  // Only reached when fsync succeeded, so the recorder hears of no sync that failed.
  RecordLastingCall(LastingCall::kSyncFile, path_);
  return true;
}

namespace {

// Sets or clears a lock without waiting; on failure errno is left for the caller to read.
bool SetLock(int fd, short type, uint64_t offset, uint64_t length) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(offset);
  fl.l_len = static_cast<off_t>(length);
  fl.l_pid = 0;  // required for open-file-description locks
  int r;
  do {
    r = ::fcntl(fd, F_OFD_SETLK, &fl);
  } while (r != 0 && errno == EINTR);
  return r == 0;
}

}  // namespace

bool PosixFile::TryLock(uint64_t offset, uint64_t length, FileError* error) {
  // A zero length would mean "to the end of the file and beyond" here.
  if (length == 0) return true;
  if (SetLock(fd_, F_WRLCK, offset, length)) return true;
  // Fail may change errno, so it is kept for the test below. A conflict may come as EACCES, which
  // the general table maps to kFileAccessDenied; for a lock it means that the range is taken.
  const int e = errno;
  Fail(error);
  if (error && (e == EACCES || e == EAGAIN)) error->cause = kFileLockViolation;
  return false;
}

bool PosixFile::Unlock(uint64_t offset, uint64_t length, FileError* error) {
  if (length == 0) return true;
  if (SetLock(fd_, F_UNLCK, offset, length)) return true;
  Fail(error);
  return false;
}

bool FileStatus(const std::string& path, uint64_t* size) {
  struct stat st {};
  // stat follows links, so a link whose target is missing counts as no file.
  if (::stat(path.c_str(), &st) != 0) return false;
  if (size) *size = static_cast<uint64_t>(st.st_size);
  return true;
}

bool RemoveFile(const std::string& path, FileError* error) {
  if (!HeldFolderAllowsWrite(path, error)) return false;
  if (::unlink(path.c_str()) == 0) return true;
  SetFileErrorFromErrno(error, path);
  return false;
}

bool RenameFile(const std::string& from, const std::string& to, FileError* error) {
  if (!HeldFolderAllowsWrite(to, error)) return false;
  if (::rename(from.c_str(), to.c_str()) == 0) {
    RecordLastingCall(LastingCall::kRename, from, to);
    return true;
  }
  SetFileErrorFromErrno(error, from);
  return false;
}

}  // namespace platform
