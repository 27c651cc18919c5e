// The calls that decide what of a folder lasts across a power cut: a file's
// sync, a folder's sync and a rename. Nothing else shows whether and in which
// order they ran, so a test may have each one that succeeds told to it.
// Thread-safe; the recorder runs on the thread of the call.
#ifndef PENNARO_PLATFORM_LASTING_CALLS_H_
#define PENNARO_PLATFORM_LASTING_CALLS_H_

#include <string>

namespace platform {

enum class LastingCall {
  kSyncFile,    // path: the file (PosixFile::Sync)
  kSyncFolder,  // path: the folder as given (SyncFolder)
  kRename,      // path: from, to: to (RenameFile)
};

using LastingCallRecorder = void (*)(LastingCall call, const std::string& path, const std::string& to);

// Null, the default, tells no one.
void SetLastingCallRecorder(LastingCallRecorder recorder);

// For the calls themselves, after they succeeded.
void RecordLastingCall(LastingCall call, const std::string& path, const std::string& to = std::string());

}  // namespace platform

#endif  // PENNARO_PLATFORM_LASTING_CALLS_H_
