#include "platform/held_folder.h"

#include <sys/stat.h>

#include <mutex>

namespace platform {
namespace {

struct Guard {
  std::mutex mutex;
  std::string prefix;  // the folder's path and "/"
  int fd = -1;
};

Guard& TheGuard() {
  static Guard guard;
  return guard;
}

}  // namespace

void SetHeldFolder(const std::string& folder, int fd) {
  Guard& g = TheGuard();
  std::lock_guard<std::mutex> lock(g.mutex);
  g.fd = fd;
  g.prefix = fd < 0 ? std::string() : folder + "/";
}

bool HeldFolderAllowsWrite(const std::string& path, FileError* error) {
  Guard& g = TheGuard();
  std::lock_guard<std::mutex> lock(g.mutex);
  if (g.fd < 0 || path.compare(0, g.prefix.size(), g.prefix) != 0) return true;
  struct stat held {};
  struct stat now {};
  const std::string folder = g.prefix.substr(0, g.prefix.size() - 1);
  if (::stat(folder.c_str(), &now) != 0) {
    SetFileErrorFromErrno(error, path);
    return false;
  }
  if (::fstat(g.fd, &held) == 0 && held.st_dev == now.st_dev && held.st_ino == now.st_ino) return true;
  if (error) *error = {kFileSharingViolation, 0, path};
  return false;
}

}  // namespace platform
