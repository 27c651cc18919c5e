#include "platform/folder_lock.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/held_folder.h"

namespace platform {

bool FolderLock::TryLock(const std::string& folder, FileError* error) {
  Release();
  const int fd = OpenFolderToHold(folder, error);
  if (fd < 0) return false;
  // A write lock of fcntl needs a descriptor open for writing, which a folder
  // never has; flock locks the open folder as it is.
  int r;
  do {
    r = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (r != 0 && errno == EINTR);
  if (r != 0) {
    // EWOULDBLOCK, another holder, becomes kFileLockViolation.
    SetFileErrorFromErrno(error, folder);
    ::close(fd);
    return false;
  }
  fd_ = fd;
  folder_ = folder;
  return true;
}

void FolderLock::GuardWrites() {
  if (fd_ < 0 || guards_) return;
  AddHeldFolder(folder_, fd_);
  guards_ = true;
}

void FolderLock::Release() {
  if (guards_) DropHeldFolder(fd_);
  guards_ = false;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace platform
