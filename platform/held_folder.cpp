/*
 * Keeps one process-wide list of folder prefixes and open descriptors, with a mutex around each
 * access. FolderHold opens a folder, registers it here, and later unregisters and closes it.
 * HeldFolderAllowsWrite takes the path about to be written and stops at the first matching entry
 * that fails.
 */
#include "platform/held_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <vector>

namespace platform {
namespace {

struct Held {
  std::string prefix;  // the folder's path and "/"
  int fd = -1;
};

struct Guard {
  std::mutex mutex;
  std::vector<Held> folders;
};

// Never destroyed: holds of static objects are dropped after it would be.
Guard& TheGuard() {
  static Guard* const guard = new Guard;
  return *guard;
}

std::string WithoutTrailingSlashes(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace

void AddHeldFolder(const std::string& folder, int fd) {
  if (fd < 0) return;
  Guard& g = TheGuard();
  std::lock_guard<std::mutex> lock(g.mutex);
  g.folders.push_back({WithoutTrailingSlashes(folder) + "/", fd});
}

void DropHeldFolder(int fd) {
  Guard& g = TheGuard();
  std::lock_guard<std::mutex> lock(g.mutex);
  std::erase_if(g.folders, [fd](const Held& h) { return h.fd == fd; });
}

bool HeldFolderAllowsWrite(const std::string& path, FileError* error) {
  Guard& g = TheGuard();
  std::lock_guard<std::mutex> lock(g.mutex);
  for (const Held& h : g.folders) {
    // The match is on text alone, and the closing slash keeps siblings out: a hold on /d/user has
    // the prefix /d/user/, which /d/user2/x does not start with.
    if (path.compare(0, h.prefix.size(), h.prefix) != 0) continue;
    struct stat held {};
    struct stat now {};
    const std::string folder = h.prefix.substr(0, h.prefix.size() - 1);
    if (::stat(folder.c_str(), &now) != 0) {
      SetFileErrorFromErrno(error, path);
      return false;
    }
    // The open descriptor keeps the held inode from being reused, so equal device and inode
    // numbers mean the same folder.
    if (::fstat(h.fd, &held) != 0 || held.st_dev != now.st_dev || held.st_ino != now.st_ino) {
      if (error) *error = {kFileSharingViolation, 0, path};
      return false;
    }
  }
  return true;
}

int OpenFolderToHold(const std::string& folder, FileError* error) {
  int fd;
  do {
    fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) SetFileErrorFromErrno(error, folder);
  return fd;
}

bool FolderHold::Hold(const std::string& folder, FileError* error) {
  // A failed open therefore leaves nothing held, not the earlier folder.
  Release();
  const int fd = OpenFolderToHold(folder, error);
  if (fd < 0) return false;
  fd_ = fd;
  AddHeldFolder(folder, fd_);
  return true;
}

void FolderHold::Release() {
  if (fd_ < 0) return;
  // Unregister before closing, or a concurrent check could call fstat on a closed or reused
  // descriptor.
  DropHeldFolder(fd_);
  ::close(fd_);
  fd_ = -1;
}

}  // namespace platform
