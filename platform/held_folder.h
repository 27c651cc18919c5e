// The folder that this process holds for its data (FolderLock::GuardWrites),
// and the check every write below it makes. Files are opened by their paths,
// so a folder renamed or deleted while the program runs would otherwise let
// its writes land in whatever folder takes the name next, which another
// program may hold by then. A write below the guarded path therefore first
// compares what the path leads to now with the descriptor the lock holds.
//
// Thread-safe: the guard is set at start-up on the GUI thread, and the online
// worker's writes check it too.
#ifndef PENNARO_PLATFORM_HELD_FOLDER_H_
#define PENNARO_PLATFORM_HELD_FOLDER_H_

#include <string>

#include "platform/posix_file.h"

namespace platform {

// Makes folder, open as fd, the guarded folder (fd < 0 ends the guard). The
// descriptor stays the caller's.
void SetHeldFolder(const std::string& folder, int fd);

// True for a path outside the guarded folder, or inside it while the folder's
// path still leads to the folder held. Otherwise false with *error naming the
// path: the cause of the failed look at the folder's path (kFileNotFound
// when nothing is there any more), or kFileSharingViolation when another
// folder stands there.
bool HeldFolderAllowsWrite(const std::string& path, FileError* error);

}  // namespace platform

#endif  // PENNARO_PLATFORM_HELD_FOLDER_H_
