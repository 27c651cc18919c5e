// The folders that this process holds for its data, and the check every write
// below them makes. Files are opened by their paths, so a folder renamed or
// deleted while the program runs would otherwise let its writes land in
// whatever folder takes the name next, which another program may hold by
// then. A held folder keeps its descriptor, and a write below its path first
// compares what the path leads to now with that descriptor. The data folder
// is held through its lock (FolderLock::GuardWrites), the logged-in user's
// folder below it through a FolderHold; a write below both is checked against
// both.
//
// Thread-safe: the holds are taken at start-up on the GUI thread, and the
// online worker's writes check them too.
#ifndef PENNARO_PLATFORM_HELD_FOLDER_H_
#define PENNARO_PLATFORM_HELD_FOLDER_H_

#include <string>

#include "platform/posix_file.h"

namespace platform {

// Guards writes below folder, open as fd, until DropHeldFolder(fd). The
// descriptor stays the caller's.
void AddHeldFolder(const std::string& folder, int fd);
void DropHeldFolder(int fd);

// True for a path below no held folder, or below held folders whose paths
// all still lead to the folders held. Otherwise false with *error naming the
// path: the cause of the failed look at the folder's path (kFileNotFound
// when nothing is there any more), or kFileSharingViolation when another
// folder stands there.
bool HeldFolderAllowsWrite(const std::string& path, FileError* error);

// Opens the folder at the path (a link to one followed) for holding: its
// descriptor, or -1 with the cause.
int OpenFolderToHold(const std::string& folder, FileError* error);

// A folder held for writes without a lock: the folder at the path (a link to
// one followed) is opened, and writes below the path are guarded until
// Release. One user at a time.
class FolderHold {
 public:
  FolderHold() = default;
  ~FolderHold() { Release(); }
  FolderHold(const FolderHold&) = delete;
  FolderHold& operator=(const FolderHold&) = delete;

  // Releases any earlier hold first. False with the cause when the path names
  // no folder or it cannot be opened.
  bool Hold(const std::string& folder, FileError* error);
  void Release();
  bool IsHeld() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace platform

#endif  // PENNARO_PLATFORM_HELD_FOLDER_H_
