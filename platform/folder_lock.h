// FolderLock holds an exclusive lock on a folder itself, through a descriptor
// of the folder (flock): no file inside the folder carries it, so deleting or
// replacing any file there cannot drop it. The lock belongs to this object's
// descriptor: a second FolderLock on the same folder is refused, in this
// process as in any other, and the kernel drops the lock when the descriptor
// closes, however the process ends. A link to a folder is followed.
//
// Failures fill a FileError (the cause code of the framework's file exception,
// as PosixFile does). Nothing throws. One user at a time.
#ifndef PENNARO_PLATFORM_FOLDER_LOCK_H_
#define PENNARO_PLATFORM_FOLDER_LOCK_H_

#include <string>

#include "platform/posix_file.h"

namespace platform {

class FolderLock {
 public:
  FolderLock() = default;
  ~FolderLock() { Release(); }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // One attempt, without waiting. False when the path names no folder or
  // cannot be opened, and with cause kFileLockViolation when another holder
  // has the folder.
  bool TryLock(const std::string& folder, FileError* error);
  // Until Release, files below the folder's path are written only while the
  // path still leads to the locked folder (platform/held_folder.h).
  void GuardWrites();
  void Release();
  bool IsHeld() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
  std::string folder_;
  bool guards_ = false;
};

}  // namespace platform

#endif  // PENNARO_PLATFORM_FOLDER_LOCK_H_
