// The data folder the program opens at start-up, held by one running program
// at a time: two programs on one folder would overwrite each other's records.
// The hold is a lock on the folder itself (platform::FolderLock), which no
// deleted or replaced file inside it can drop, together with an
// open-file-description lock on the empty file "pennaro.lck" in the folder,
// the hold earlier builds of the program know. The kernel drops both when the
// process ends, however it ends, so a crashed program never leaves a stale
// hold behind. The lock file is never written (an empty file is in no
// backup), and a link, FIFO or device at its name is refused, not followed.
// While held, the program writes below the folder's path only as long as that
// path leads to the folder it holds (FolderLock::GuardWrites): renamed or
// deleted while the program runs, the folder may have been replaced by one
// another program holds, and every save then fails with the file-error box.
//
// Once held, a restore that a killed program left cut short is undone or
// finished, or its note kept aside when it cannot be followed
// (store::RecoverRestore), and the folder and the users' folders in
// it (named by six digits) are cleared of the temporary files of
// replacements that a killed program left: those that lie beside their
// target file and are older than the hold (platform::RemoveStaleTempFiles).
// No save can be under way then.
//
// One object per process, kept for the program's life; GUI thread.
#ifndef PENNARO_APP_DATA_FOLDER_H_
#define PENNARO_APP_DATA_FOLDER_H_

#include <string>

#include "platform/folder_lock.h"
#include "platform/posix_file.h"
#include "store/restore_journal.h"

namespace app {

class DataFolderHold {
 public:
  enum class Result {
    kHeld,    // this process holds the folder
    kInUse,   // another process holds it; nothing was changed
    kFailed,  // the folder or the lock file could not be made, opened or locked, the
              // folder is not writable, or a restore cut short could not be
              // undone or finished (*error says why; its note stays)
  };

  // Makes the folder (0700) when missing, takes the hold, recovers a restore
  // cut short and then removes the stale temporary files. A start refused
  // before the hold changes nothing in the folder. Called once.
  Result Open(const std::string& folder, platform::FileError* error);
  bool IsHeld() const { return folder_lock_.IsHeld() && file_.IsOpen(); }
  // What Open found of a restore cut short (kNone when nothing), and where
  // it kept a note it could not follow (kKeptAside).
  store::RestoreRecovery restore_recovery() const { return recovery_; }
  const store::RestoreNoteKept& kept_note() const { return kept_note_; }

 private:
  platform::FolderLock folder_lock_;
  platform::PosixFile file_;
  store::RestoreRecovery recovery_ = store::RestoreRecovery::kNone;
  store::RestoreNoteKept kept_note_;
};

}  // namespace app

#endif  // PENNARO_APP_DATA_FOLDER_H_
