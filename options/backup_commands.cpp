#include "options/backup_commands.h"

#include <cstdint>
#include <string>

#include "app/current_user.h"
#include "app/users.h"
#include "boxes/file_dialogs.h"
#include "boxes/message_box.h"
#include "platform/folder.h"
#include "program/registry_profile.h"
#include "res/ids/strings.h"
#include "store/daten_sicherung.h"
#include "store/datum.h"
#include "store/file_error_box.h"
#include "store/paths.h"
#include "store/number_text.h"
#include "ui/markup_escape.h"
#include "text/lang_string.h"
#include "wnd/win.h"

namespace options {

namespace {

// The folder the last backup went to, kept with the window settings: the
// restore's file dialog opens there.
constexpr char kBackupSection[] = "Datensicherung";
constexpr char kBackupFolderKey[] = "Ordner";

void RememberBackupFolder(const std::string& backup_path) {
  const size_t slash = backup_path.rfind('/');
  if (slash == std::string::npos) return;
  // With its "/", so a blank at the end of the folder's name is kept.
  platform::FileError error;
  if (!program::WriteProfileString(kBackupSection, kBackupFolderKey, backup_path.substr(0, slash + 1), &error)) {
    store::FileExceptionBox(error.path, error);
  }
}

// Empty (the dialog's own start) when none is kept or it is gone.
std::string LastBackupFolder() {
  const std::string folder = program::GetProfileString(kBackupSection, kBackupFolderKey, "");
  return !folder.empty() && platform::IsFolder(folder) ? folder : std::string();
}

int ShowFormatted(uint32_t id, const std::string& value, unsigned style) {
  std::string text;
  FormatLangString(&text, id, ui::MarkupOutsideText(value).c_str());
  return ShowMessageText(text, style);
}

}  // namespace

int32_t BackupDataFormat() {
  return int32_t(store::ParseLeadingInt(text::LangText(IDS_DATA_FORMAT_STRING), 0, INT32_MAX, store::Overflow::kZero));
}

bool BackupData(QWidget*) {
  std::string file_name = "banking.bkp";
  std::string path;
  if (!FileSaveDialog("Backup-Datei|*.bkp||", "", "bkp", &file_name, &path)) return false;
  store::CDatenSicherung backup;
  if (!backup.Backup(store::GetDataFilePath(""), path, BackupDataFormat(), nullptr, false)) {
    // The refusal named the file by its name or size; free space and write
    // protection have nothing to do with it.
    if (!backup.failure_told()) ShowMessage(IDS_FEHLER_BEIM_SICHERN_BEI, wnd::MB_ICONHAND);
    return false;
  }
  RememberBackupFolder(path);
  ShowFormatted(IDS_DATEN_ERFOLGREICH_GESICHERT, path, wnd::MB_ICONINFORMATION);
  return true;
}

bool RestoreData(QWidget*) {
  if (!app::HasAdminRights()) {
    ShowMessage(IDS_KEINE_ADMINISTRATORRECHTE, wnd::MB_ICONHAND);
    return false;
  }
  std::string file_name = "*.bkp";
  std::string path;
  if (!FileOpenDialog("Sicherungen (*.bkp)|*.bkp||", LastBackupFolder(), &file_name, &path)) return false;
  store::CDatenSicherung restore;
  int32_t data_format = 0;
  store::CDatum date;
  using Record = store::CDatenSicherung::BackupRecord;
  Record record = Record::kNone;
  // A cut backup, or one whose head is damaged, is refused here, before the
  // question, by its own box.
  if (!restore.ReadInfo(path, &data_format, &date, &record)) {
    if (!restore.failure_told()) ShowMessage(IDS_KEINE_DATENSICHERUNGS_DATEI, wnd::MB_ICONHAND);
    return false;
  }
  if (data_format != BackupDataFormat()) {
    ShowMessage(IDS_SICHERUNG_FALSCH_DIES_IST, wnd::MB_ICONHAND);
    return false;
  }
  // A backup without the record removes nothing it lacks, and one without the
  // check cannot be checked whole: the question says so.
  const uint32_t question = record == Record::kChecked     ? IDS_DATEN_WIEDERHERSTELLEN_ACHTUNG
                            : record == Record::kUnchecked ? IDS_RESTORE_ASK_UNCHECKED
                                                           : IDS_RESTORE_ASK_WITHOUT_RECORD;
  if (ShowFormatted(question, date.Format(), wnd::MB_OKCANCEL | wnd::MB_ICONQUESTION | wnd::MB_DEFBUTTON2) != wnd::IDOK) return false;
  if (!restore.Restore(path, store::GetDataFilePath(""), nullptr, nullptr)) {
    // A refusal that said nothing was restored is the only box.
    if (!restore.failure_told()) ShowMessage(IDS_FEHLER_BEIM_WIEDERHERSTELLEN, wnd::MB_ICONHAND);
    return false;
  }
  // The data folder is now the backup's: the session's settings (its active
  // account, its user) are no longer true of it, and the end of the program
  // must not write them over the restored ones.
  app::SetLoginComplete(false);
  if (restore.written_damaged().empty()) {
    ShowMessage(IDS_DATEN_WIEDERHERGESTELLT_DIE, wnd::MB_ICONINFORMATION);
    return true;
  }
  // The user let damaged files be written: the result names each of them.
  std::string names;
  for (const std::string& name : restore.written_damaged()) {
    names += (names.empty() ? "" : "<br>") + ui::MarkupOutsideText(name);
  }
  std::string text;
  FormatLangString(&text, IDS_RESTORED_WITH_DAMAGED, names.c_str());
  ShowMessageText(text, wnd::MB_ICONEXCLAMATION);
  return true;
}

}  // namespace options
