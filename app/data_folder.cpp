#include "app/data_folder.h"

#include <vector>

#include "platform/atomic_file.h"
#include "platform/folder.h"
#include "store/paths.h"
#include "store/program_files.h"

namespace app {
namespace {

void RemoveStaleFiles(const std::string& folder, int64_t changed_before) {
  platform::RemoveStaleTempFiles(folder, changed_before);
  std::vector<platform::FolderEntry> entries;
  if (!platform::ListFolder(folder, &entries, nullptr)) return;
  for (const platform::FolderEntry& entry : entries) {
    if (entry.kind == platform::PathKind::kFolder && store::IsUserFolderName(entry.name))
      platform::RemoveStaleTempFiles(folder + "/" + entry.name, changed_before);
  }
}

}  // namespace

DataFolderHold::Result DataFolderHold::Open(const std::string& folder_in, platform::FileError* error) {
  const int64_t started = platform::FileClockNow();
  std::string folder = folder_in;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (platform::GetPathKind(folder) == platform::PathKind::kMissing && !platform::MakeFolder(folder, error))
    return Result::kFailed;
  platform::FileError lock_error;
  if (!folder_lock_.TryLock(folder, &lock_error)) {
    if (lock_error.cause == platform::kFileLockViolation) return Result::kInUse;
    if (error) *error = lock_error;
    return Result::kFailed;
  }
  // A folder the program cannot write into would fail each save later on.
  if (!platform::CanWriteInto(folder, error)) {
    folder_lock_.Release();
    return Result::kFailed;
  }
  if (!file_.Open(folder + "/" + store::kDataFolderLockName, platform::PosixFile::Mode::kReadWriteCreateNoLink,
                  error)) {
    folder_lock_.Release();
    return Result::kFailed;
  }
  // One byte is enough: every holder locks the same one.
  if (!file_.TryLock(0, 1, &lock_error)) {
    file_.Close();
    folder_lock_.Release();
    if (lock_error.cause == platform::kFileLockViolation) return Result::kInUse;
    if (error) *error = lock_error;
    return Result::kFailed;
  }
  folder_lock_.GuardWrites();
  // Before anything reads the folder: a restore cut short is undone or
  // finished, so that the program never runs on a mix of two states.
  recovery_ = store::RecoverRestore(folder, error, nullptr, &kept_note_);
  if (recovery_ == store::RestoreRecovery::kFailed) {
    file_.Close();
    folder_lock_.Release();
    return Result::kFailed;
  }
  RemoveStaleFiles(folder, started);
  return Result::kHeld;
}

}  // namespace app
