// The options view's backup and restore of the whole data folder (every user's
// folder and the shared files) with CDatenSicherung and the data-format number
// of string IDS_DATA_FORMAT_STRING. The backup asks for the file ("banking.bkp" proposed) and
// tells the user the result (294, or 295 with the path); any user may back up.
// The restore is for administrators only (297), refuses a file that is no
// backup (296) or of another data format (298) before it asks (299 with the
// backup's date); after a failure 300, after success 301. GUI thread only.
#ifndef PENNARO_OPTIONS_BACKUP_COMMANDS_H_
#define PENNARO_OPTIONS_BACKUP_COMMANDS_H_

#include <cstdint>

class QWidget;

namespace options {

// The data-format number of this program's backups (string IDS_DATA_FORMAT_STRING).
int32_t BackupDataFormat();

// True when a backup was written.
bool BackupData(QWidget* parent);

// True when the data were restored: the caller ends the program.
bool RestoreData(QWidget* parent);

}  // namespace options

#endif  // PENNARO_OPTIONS_BACKUP_COMMANDS_H_
