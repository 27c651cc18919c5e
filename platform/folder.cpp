/*
 * Wraps POSIX folder calls for callers that expect a bool and a FileError instead of errno. Making
 * and removing a folder first ask HeldFolderAllowsWrite, so that a folder which took the name of a
 * held one is left alone. RemoveTree builds on the others: GetPathKind decides whether to descend,
 * ListFolder gives the entries, and RemoveFile or RemoveFolder takes each away.
 */
#include "platform/folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/held_folder.h"
#include "platform/lasting_calls.h"

namespace platform {

namespace {

PathKind KindOf(const struct stat& st) {
  if (S_ISREG(st.st_mode)) return PathKind::kFile;
  if (S_ISDIR(st.st_mode)) return PathKind::kFolder;
  return PathKind::kOther;
}

}  // namespace

PathKind GetPathKind(const std::string& path, uint64_t* size) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? PathKind::kMissing : PathKind::kOther;
  if (size != nullptr) *size = static_cast<uint64_t>(st.st_size);
  return KindOf(st);
}

bool ListFolder(const std::string& folder, std::vector<FolderEntry>* entries, FileError* error) {
  entries->clear();
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) {
    SetFileErrorFromErrno(error, folder);
    return false;
  }
  std::string base = folder;
  if (!base.empty() && base.back() != '/') base += '/';
  // readdir returns null both at the end and on an error; only errno tells them apart, so it must
  // be zero before each call.
  errno = 0;
  while (struct dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    FolderEntry entry;
    entry.name = name;
    entry.kind = GetPathKind(base + name, &entry.size);
    entries->push_back(entry);
    // GetPathKind may have set errno, for example when the entry vanished after it was read, and
    // that must not pass for a readdir failure.
    errno = 0;
  }
  const bool ok = errno == 0;
  if (!ok) SetFileErrorFromErrno(error, folder);
  ::closedir(dir);
  std::sort(entries->begin(), entries->end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  return ok;
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa;
  struct stat sb;
  if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
  // An inode number is unique only within its file system, so the device must match too.
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool CanWriteInto(const std::string& folder, FileError* error) {
  // The effective user decides, as it does for the writes themselves.
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0) return true;
  SetFileErrorFromErrno(error, folder);
  return false;
}

bool CanReadAndWrite(const std::string& path, FileError* error) {
  if (::faccessat(AT_FDCWD, path.c_str(), R_OK | W_OK, AT_EACCESS) == 0) return true;
  SetFileErrorFromErrno(error, path);
  return false;
}

bool MakeFolder(const std::string& path, FileError* error) {
  if (!HeldFolderAllowsWrite(path, error)) return false;
  if (::mkdir(path.c_str(), 0700) == 0) return true;
  SetFileErrorFromErrno(error, path);
  return false;
}

bool RemoveFolder(const std::string& path, FileError* error) {
  if (!HeldFolderAllowsWrite(path, error)) return false;
  if (::rmdir(path.c_str()) == 0) return true;
  SetFileErrorFromErrno(error, path);
  return false;
}

bool SyncFolder(const std::string& folder, FileError* error) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    SetFileErrorFromErrno(error, folder);
    return false;
  }
  const bool ok = ::fsync(fd) == 0;
  if (!ok) SetFileErrorFromErrno(error, folder);
  ::close(fd);
  if (ok) RecordLastingCall(LastingCall::kSyncFolder, folder);
  return ok;
}

// Works depth first, because rmdir refuses a folder that still has entries. After a failure,
// whatever was removed earlier stays removed.
bool RemoveTree(const std::string& path, FileError* error) {
  if (GetPathKind(path) != PathKind::kFolder) return RemoveFile(path, error);
  std::vector<FolderEntry> entries;
  if (!ListFolder(path, &entries, error)) return false;
  // path is not empty here: an empty one counts as missing and went to RemoveFile above.
  const std::string prefix = path.back() == '/' ? path : path + "/";
  for (const FolderEntry& entry : entries) {
    if (!RemoveTree(prefix + entry.name, error)) return false;
  }
  return RemoveFolder(path, error);
}

bool MakeTempFile(const std::string& prefix, std::string* path, FileError* error) {
  std::string name = prefix + "XXXXXX";
  // mkstemp writes the chosen characters into name itself and creates the file in the same step,
  // so no other process can take the name in between.
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    SetFileErrorFromErrno(error, prefix);
    return false;
  }
  ::close(fd);
  *path = name;
  return true;
}

bool FreeDiskBytes(const std::string& path, uint64_t* free_bytes, uint64_t* total_bytes) {
  std::string probe = path.empty() ? "." : path;
  for (;;) {
    struct statvfs vfs;
    if (::statvfs(probe.c_str(), &vfs) == 0) {
      *free_bytes = static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
      *total_bytes = static_cast<uint64_t>(vfs.f_blocks) * vfs.f_frsize;
      return true;
    }
    // A missing part of the path is cut off and the rest tried again: with only /a present, /a/b/c
    // is retried as /a/b, then answered for /a.
    if (errno != ENOENT && errno != ENOTDIR) return false;
    // The search starts before the last character so that a closing slash is skipped: a/b/ becomes
    // a.
    const size_t slash = probe.find_last_of('/', probe.size() > 1 ? probe.size() - 2 : 0);
    if (slash == std::string::npos) {
      probe = ".";
    } else if (slash == 0) {
      probe = "/";
    } else {
      probe.resize(slash);
    }
    // Neither can be shortened further, so one last try decides and the loop ends.
    if (probe == "." || probe == "/") {
      if (::statvfs(probe.c_str(), &vfs) != 0) return false;
      *free_bytes = static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
      *total_bytes = static_cast<uint64_t>(vfs.f_blocks) * vfs.f_frsize;
      return true;
    }
  }
}

}  // namespace platform
