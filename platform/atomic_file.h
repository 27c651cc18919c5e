// Whole-file reads and replacements. A replacement is seen by readers either as
// the old or as the new content, never a part: the bytes go to a temporary file
// in the same folder, created exclusively under a random name (a link or file
// placed at a guessed name is never followed or overwritten), flushed to disk
// and renamed over the target, and the folder is synced after the rename. A
// replaced file keeps its permissions, a read-only one is not replaced; a new
// one is private to its owner (0600). On any failure the temporary file is
// removed, the old file stays as it was, and the call returns false.
// Thread-safe; two writers of one target leave one of the two contents.
#ifndef PENNARO_PLATFORM_ATOMIC_FILE_H_
#define PENNARO_PLATFORM_ATOMIC_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/posix_file.h"

namespace platform {

// *error (when given) names the target and the cause of a failure.
bool WriteFileAtomic(const std::string& path, std::string_view bytes, FileError* error = nullptr);

// How a replacement names its temporary file. kBesideTarget: "." + the
// target's name + "." + twelve letters or digits + ".tmp", which tells what a
// killed program was replacing. kShort: ".pennaro." + twelve letters or digits
// + ".tmp", 25 characters whatever the target, so that a target whose name
// fills the folder's limit can be replaced too.
enum class TempNaming { kBesideTarget, kShort };

// Whether a replacement of path would be let through: true when nothing is
// there; false (kFileAccessDenied, the path) for a folder or a read-only file,
// as AtomicFile::Begin refuses them.
bool CanReplace(const std::string& path, FileError* error);

// Gives the new file at replacement the permissions of the file at path, as a
// replacement of path keeps them, for a replacement written elsewhere than
// AtomicFile writes it. True when nothing is at path; false (path and the
// cause in *error) when they cannot be set.
bool KeepModeOf(const std::string& path, const std::string& replacement, FileError* error);

// A replacement written in pieces (positioned writes through file()), then put
// in place by Commit. Finish completes the temporary file without placing it,
// so that several files can all be written before any is renamed. An object
// that is destroyed or abandoned before Commit removes its temporary file.
// One user at a time.
class AtomicFile {
 public:
  AtomicFile() = default;
  ~AtomicFile() { Abandon(); }
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Creates the temporary file beside path, open for writing. Fails (with the
  // target's path in *error) for a target that is a folder or read-only.
  bool Begin(const std::string& path, FileError* error, TempNaming naming = TempNaming::kBesideTarget);
  PosixFile& file() { return file_; }
  const std::string& temp_path() const { return temp_; }
  // Flushes and closes the temporary file.
  bool Finish(FileError* error);
  // Finish when not done yet, rename over the target, sync its folder.
  bool Commit(FileError* error);
  // Removes the temporary file of an uncommitted replacement.
  void Abandon();

 private:
  std::string path_;
  std::string temp_;
  PosixFile file_;
};

// Whether a file name is one a replacement writes to (either naming; the
// short one has "pennaro" for the target's name). Such a file outlives its
// writer only when the process died during a replacement.
bool IsAtomicTempName(std::string_view name);

// A fresh name of TempNaming::kShort's form (IsAtomicTempName holds for it)
// for a file or folder the caller makes itself, when the name must be known
// before the thing is made.
std::string NewShortTempName();

// The file system's clock now, in nanoseconds since 1970: a file changed from
// now on gets a time of last change that is not before it.
int64_t FileClockNow();

// Removes the temporary files of replacements that never finished from one
// folder, not from the folders below it: regular files whose names
// IsAtomicTempName accepts, whose target file lies beside them and which were
// last changed before changed_before (FileClockNow's scale). Links are neither
// followed nor removed; no other file is touched. Call it only while no
// replacement into the folder can be under way. The number removed, or -1
// when the folder could not be listed or a file not removed (the rest goes on).
int RemoveStaleTempFiles(const std::string& folder, int64_t changed_before);

// The whole content of a regular file of at most max_size bytes; false when it
// cannot be opened or read, or is larger (*bytes is then empty; *error, when
// given, names the file and the cause: kFileNotFound with ENOENT for a missing
// file, kFileGeneric for one past max_size). A FIFO or device is refused
// without waiting on it.
bool ReadWholeFile(const std::string& path, std::string* bytes, size_t max_size = size_t(1) << 30,
                   FileError* error = nullptr);

}  // namespace platform

#endif  // PENNARO_PLATFORM_ATOMIC_FILE_H_
