// The box that tells of a restore's note the start kept aside
// (store::RestoreRecovery::kKeptAside, IDS_RESTORE_NOTE_KEPT): what the note
// tells of the data folder, the files missing there (IDS_RESTORE_KEPT_MISSING)
// and those that are not the earlier state's (IDS_RESTORE_KEPT_NOT_EARLIER),
// kKeptNamesShown of each and the rest counted (IDS_RESTORE_KEPT_MORE), or
// that the note tells nothing (IDS_RESTORE_KEPT_UNREADABLE), not more than a
// part (IDS_RESTORE_KEPT_IN_PART) or of no such file
// (IDS_RESTORE_KEPT_NOTHING_TOLD); then restoring again as the simple way, and
// where the work folders (IDS_RESTORE_NO_WORK_FOLDER when none) and the note
// lie now. Paths enter the markup escaped. Pure; any thread.
#ifndef PENNARO_PROGRAM_KEPT_NOTE_TEXT_H_
#define PENNARO_PROGRAM_KEPT_NOTE_TEXT_H_

#include <cstddef>
#include <string>

#include "store/restore_journal.h"

namespace program {

inline constexpr size_t kKeptNamesShown = 10;

std::string KeptNoteText(const store::RestoreNoteKept& kept);

}  // namespace program

#endif  // PENNARO_PROGRAM_KEPT_NOTE_TEXT_H_
