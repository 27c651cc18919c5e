#include "app/data_folder.h"

#include "platform/atomic_file.h"
#include "platform/folder.h"

namespace app {

DataFolderHold::Result DataFolderHold::Open(const std::string& folder_in, platform::FileError* error) {
  std::string folder = folder_in;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (platform::GetPathKind(folder) == platform::PathKind::kMissing && !platform::MakeFolder(folder, error))
    return Result::kFailed;
  if (!file_.Open(folder + "/" + kDataFolderLockName, platform::PosixFile::Mode::kReadWriteCreate, error))
    return Result::kFailed;
  // One byte is enough: every holder locks the same one.
  platform::FileError lock_error;
  if (!file_.TryLock(0, 1, &lock_error)) {
    file_.Close();
    if (lock_error.cause == platform::kFileLockViolation) return Result::kInUse;
    if (error) *error = lock_error;
    return Result::kFailed;
  }
  platform::RemoveStaleTempFiles(folder);
  return Result::kHeld;
}

}  // namespace app
