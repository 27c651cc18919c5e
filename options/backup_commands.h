// The options view's backup and restore of the whole data folder (every user's
// folder and the shared files) with CDatenSicherung and the data-format number
// of string IDS_DATA_FORMAT_STRING. The backup asks for the file ("banking.bkp" proposed) and
// tells the user the result (IDS_FEHLER_BEIM_SICHERN_BEI, or
// IDS_DATEN_ERFOLGREICH_GESICHERT with the path); any user may back up. The
// restore is for administrators only (IDS_KEINE_ADMINISTRATORRECHTE), refuses a
// file that is no backup (IDS_KEINE_DATENSICHERUNGS_DATEI) or of another data
// format (IDS_SICHERUNG_FALSCH_DIES_IST), and a cut one or one whose head is
// damaged, before it asks (IDS_DATEN_WIEDERHERSTELLEN_ACHTUNG with the
// backup's date; for a backup of the builds before the check
// IDS_RESTORE_ASK_UNCHECKED, which says it cannot be checked whole, and for
// one that does not record what it holds IDS_RESTORE_ASK_WITHOUT_RECORD,
// which says that too and that the files it lacks stay); after a failure that
// no message told yet IDS_FEHLER_BEIM_WIEDERHERSTELLEN, with the data folder
// as it was, after success IDS_DATEN_WIEDERHERGESTELLT_DIE, or
// IDS_RESTORED_WITH_DAMAGED naming every file written although its checksum
// was wrong (the user's OK at the question), with the data folder holding the
// backup's files and the user's own files beside them, the program's data
// made after the backup gone when it records what it holds
// (CDatenSicherung::Restore), and from then on nothing of the session is
// written into it (its settings writers refuse, as before a login) until the
// program ends. A backup refused by a file's name or size shows only the
// refusal that names the file. The folder of the last backup is kept in the
// registry profile (section "Datensicherung", key "Ordner"), and
// the restore's file dialog opens there while it exists.
// GUI thread only.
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
