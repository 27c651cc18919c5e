// Folders and whole-file operations that backup and restore need: listing a
// folder, telling files, folders and links apart without following links,
// making and removing a folder (writes below a held folder guarded as
// platform/held_folder.h says), making a fresh temporary file,
// and the free space of a file system. Failures fill a FileError (cause code
// from errno, as PosixFile does); nothing throws. Thread-safe.
#ifndef PENNARO_PLATFORM_FOLDER_H_
#define PENNARO_PLATFORM_FOLDER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "platform/posix_file.h"

namespace platform {

enum class PathKind { kMissing, kFile, kFolder, kOther };  // kOther: links, devices, pipes

// What lies at the path, links not followed. Errors other than "missing" give kOther.
PathKind GetPathKind(const std::string& path, uint64_t* size = nullptr);

struct FolderEntry {
  std::string name;
  PathKind kind = PathKind::kOther;
  uint64_t size = 0;
};

// The entries of a folder except "." and "..", sorted by name bytes.
bool ListFolder(const std::string& folder, std::vector<FolderEntry>* entries, FileError* error);

// Whether a folder is at the path, a link to one included.
bool IsFolder(const std::string& path);

// True when both paths name the same existing file (links followed).
bool SameFile(const std::string& a, const std::string& b);

// Whether this process may make, change and remove files in the folder: its
// permissions for this user (none bind root) and a file system mounted
// read-only both count. False with the cause when it may not.
bool CanWriteInto(const std::string& folder, FileError* error);

// Whether this process may both read and write the file at the path, by its
// permissions for this user (none bind root) and the file system's mount.
// False with the cause when it may not.
bool CanReadAndWrite(const std::string& path, FileError* error);

// Makes one folder, private to its owner (0700); its parent must exist.
bool MakeFolder(const std::string& path, FileError* error);
// Removes an empty folder; false with the cause (a folder that is not empty
// included).
bool RemoveFolder(const std::string& path, FileError* error);

// Makes the changes of the folder's entries (files made, renamed, removed in
// it) durable, as a file's sync does for its bytes.
bool SyncFolder(const std::string& folder, FileError* error);

// Removes what lies at path and, when it is a folder, everything below it;
// a link is removed itself, never followed. Stops at the first thing that
// cannot be removed (*error names it).
bool RemoveTree(const std::string& path, FileError* error);

// Creates a new, empty file that did not exist before, named prefix followed by
// six random characters, and returns its path.
bool MakeTempFile(const std::string& prefix, std::string* path, FileError* error);

// Free bytes for an unprivileged user on the file system that holds the path
// (or its nearest existing parent), and its total size.
bool FreeDiskBytes(const std::string& path, uint64_t* free_bytes, uint64_t* total_bytes);

}  // namespace platform

#endif  // PENNARO_PLATFORM_FOLDER_H_
