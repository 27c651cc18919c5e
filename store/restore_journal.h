// How a checked restore goes into its folder: all or nothing across a kill or
// a power cut at any point. Before anything in the folder changes, the plan is
// written into a note at the folder's top (kRestoreNoteName), and every step
// after that can be undone or finished from the note and what is present:
//   1. the note, synced, names the work folder (a short temporary name at the
//      top, platform::IsAtomicTempName, which no backup saves), the folders
//      the restore makes, every restored file's place with whether something
//      was there, and the program's files the backup lacks (leftovers);
//   2. the work folder is made and every restored file is written into it
//      ("n" and its number) and synced;
//   3. the leftovers move into the work folder ("r" and their number);
//   4. the folders are made;
//   5. file by file, what is in its place moves into the work folder ("a" and
//      its number; its folder is synced before the next rename), and the
//      restored file takes the place;
//   6. once all of it is synced, the note is marked done; then the work
//      folder and the note are removed.
// Undoing goes by what is present: each "a" and "r" back to its place, a
// restored file that took the place of nothing removed, the folders made
// removed, then the work folder and the note; every folder it changed is
// synced before the note goes. A failed step undoes at once; at the next
// start RecoverRestore undoes a note not marked done and finishes one marked
// done. Undoing and finishing can themselves be cut short and run again. A note the start cannot follow changes nothing of the data
// (RecoverRestore). The note's text: store/restore_note.h.
//
// Every change goes through the held folder's check. One restore at a time in
// a folder: the program's hold of its data folder sees to that.
#ifndef PENNARO_STORE_RESTORE_JOURNAL_H_
#define PENNARO_STORE_RESTORE_JOURNAL_H_

#include <string>
#include <vector>

#include "platform/posix_file.h"

namespace store {

struct RestorePlan {
  struct File {
    std::string target;    // below the folder; each target once
    bool existed = false;  // something was at the target (it is replaced)
  };
  std::vector<std::string> folders;    // made by the restore, outer ones first
  std::vector<File> files;
  std::vector<std::string> leftovers;  // files and folders that go
};

// Called after every step that changes the disk; tests end the process there.
using RestoreStepHook = void (*)();

class RestoreJournal {
 public:
  // folder ends with "/"; hook may be null.
  RestoreJournal(std::string folder, RestoreStepHook hook);
  // Undoes what was begun and neither put in place nor undone.
  ~RestoreJournal();
  RestoreJournal(const RestoreJournal&) = delete;
  RestoreJournal& operator=(const RestoreJournal&) = delete;

  // Step 1 and the work folder. False, with nothing left changed, when the
  // note or the work folder cannot be made (a note there already included).
  bool Begin(const RestorePlan& plan, platform::FileError* error);
  // Where restored file i is written in step 2, as a new file; Staged() once
  // it is synced and closed.
  std::string StagedPath(size_t i) const;
  void Staged();
  // Steps 3 to 5 and the mark of step 6. False with the failure in *error;
  // then call Undo.
  bool PutInPlace(platform::FileError* error);
  // The rest of step 6, after PutInPlace. False when something could not be
  // removed: the note stays, and the next start finishes it.
  bool Finish(platform::FileError* error);
  // Undoes everything since Begin. False when something could not be put
  // back: the note stays, and the next start tries again.
  bool Undo(platform::FileError* error);

 private:
  void Step() const;

  std::string folder_;
  RestoreStepHook hook_;
  RestorePlan plan_;
  std::string work_;  // full path
  bool open_ = false;  // begun, and neither done nor undone
};

enum class RestoreRecovery {
  kNone,       // no restore was cut short
  kUndone,     // one was, and the folder is as it was before it
  kCompleted,  // one was after all its files were in place, and it is finished
  kKeptAside,  // one was, and its note could not be followed (RestoreNoteKept)
  kFailed,     // something could not be undone or finished (*error)
};

// How much of a note kept aside could be read (store/restore_note.h,
// ReadRestoreNoteLines): none of its plan, a part, or every line to its end.
enum class RestoreNoteReading { kNothing, kPart, kWhole };

// Where the note that could not be followed lies now, with the work folders
// found beside it: under names of their own at the folder's top, or where
// they were when they could not be moved; the note's own work folder first.
// And what the note's lines that could be read tell of the folder, each path
// below it once, in name order: what was at its place before the restore and
// is not now (missing), and what is at its place now and was not before, or
// holds other bytes than the earlier state's copy kept aside (not_earlier).
struct RestoreNoteKept {
  std::string note;
  std::vector<std::string> work_folders;
  RestoreNoteReading reading = RestoreNoteReading::kNothing;
  std::vector<std::string> missing;
  std::vector<std::string> not_earlier;
};

// Run at start, with the folder held and before anything reads it: undoes or
// finishes a restore that was cut short. folder may end with "/". A note
// marked done, its mark cut short included, is finished; any other undone.
//
// A note the start cannot follow changes nothing of the data: one that cannot
// be read or is not whole (cut, emptied, changed), that leads through
// anything but real folders below the folder, that names a work folder that
// is not a real folder at its top, or that the folder contradicts: another
// folder at a temporary name at the top, an entry of its work folder that no
// line of it explains, under its mark a restored file missing or still
// waiting, and without its mark anything that is at no step of its way aside
// and back: a leftover or a replaced file both at its place and aside or at
// neither, or aside while the folder it came from is gone, a replaced file
// aside while its place holds it and the restored file waits, a new file at
// its place while the restored one waits or the work folder is gone.
// Such a note is kept aside (store/restore_keep_aside.h): its own work folder
// sorted into "vorher/" and "sicherung/" by what can be read of it, then
// renamed to "pennaro-wiederherstellung-N" and the other work folders
// (anything but a file at a temporary name at the top) to "-N-2", "-N-3",
// ..., the note last to "pennaro-wiederherstellung-N.txt" (N the first number
// free for all of them), names no restore and no start takes for a restore
// under way and a backup saves; kKeptAside, *kept telling where and what the
// note tells of the data. A note whose work folder is gone while a work
// folder kept aside lacks its note beside it is kept aside under that number.
RestoreRecovery RecoverRestore(const std::string& folder, platform::FileError* error,
                               RestoreStepHook hook = nullptr, RestoreNoteKept* kept = nullptr);

}  // namespace store

#endif  // PENNARO_STORE_RESTORE_JOURNAL_H_
