// Keeping aside the note of a restore that the start cannot follow
// (RecoverRestore, store/restore_journal.h), so that nothing of the data
// changes and a user sees with a file manager what lies where. Before it
// moves, the note's own work folder is sorted by what can be read of the note
// (store/restore_note.h, ReadRestoreNoteLines): what was at a place before the
// restore ("a" and "r" entries) goes to "vorher/" and each restored file ("n")
// to "sicherung/", under its path below the data folder, the folders on the
// way made; an entry that no line read explains, or whose place there is
// taken or lies behind anything but a folder, keeps its name. Then the work
// folders and, last, the note are renamed to names of their own. Nothing is
// overwritten or removed, and every step is one rename or one folder made, so
// a keep-aside cut short anywhere goes on at the next start: the note still at
// its name, its work folder either sorted in part at its own name (its entries
// then fit the note no longer) or already kept aside without the note.
// Failures are not errors: what cannot be moved stays where it is and is told
// there. The folder held; one thread.
#ifndef PENNARO_STORE_RESTORE_KEEP_ASIDE_H_
#define PENNARO_STORE_RESTORE_KEEP_ASIDE_H_

#include <string>
#include <vector>

#include "platform/folder.h"
#include "store/restore_journal.h"

namespace store {

// Whether every folder part of path (below folder, which ends with "/") is a
// real folder or missing: nothing that follows path leaves the folder.
bool PartsAreFolders(const std::string& folder, const std::string& path);

// The number of a work folder kept aside whose note is not kept beside it (a
// keep-aside cut short between its renames), 0 when there is none; top is
// the folder's listing.
int KeptWithoutNote(const std::string& folder, const std::vector<platform::FolderEntry>& top);

// Keeps the note at the folder's top aside with everything but a file at a
// temporary name there, as RecoverRestore tells: always kKeptAside, with
// *kept (when given) filled.
RestoreRecovery KeepAside(const std::string& folder, const std::vector<platform::FolderEntry>& top,
                          RestoreStepHook hook, RestoreNoteKept* kept);

}  // namespace store

#endif  // PENNARO_STORE_RESTORE_KEEP_ASIDE_H_
