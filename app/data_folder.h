// The data folder the program opens at start-up, held by one running program
// at a time: two programs on one folder would overwrite each other's records.
// The hold is an open-file-description lock (platform::PosixFile) on the empty
// file "pennaro.lck" in the folder; the kernel drops it when the process ends,
// however it ends, so a crashed program never leaves a stale hold behind. The
// file itself stays and is never written (an empty file is in no backup).
//
// Once held, the folder is cleared of the temporary files of replacements
// that a killed program left (platform::RemoveStaleTempFiles), in the folder
// and in the users' folders below it: no save can be under way then.
//
// One object per process, kept for the program's life; GUI thread.
#ifndef PENNARO_APP_DATA_FOLDER_H_
#define PENNARO_APP_DATA_FOLDER_H_

#include <string>

#include "platform/posix_file.h"

namespace app {

inline constexpr char kDataFolderLockName[] = "pennaro.lck";

class DataFolderHold {
 public:
  enum class Result {
    kHeld,    // this process holds the folder
    kInUse,   // another process holds it; nothing was changed
    kFailed,  // the folder or the lock file could not be made or opened (*error says why)
  };

  // Makes the folder (0700) when missing, takes the hold and then removes the
  // stale temporary files. Called once.
  Result Open(const std::string& folder, platform::FileError* error);
  bool IsHeld() const { return file_.IsOpen(); }

 private:
  platform::PosixFile file_;
};

}  // namespace app

#endif  // PENNARO_APP_DATA_FOLDER_H_
