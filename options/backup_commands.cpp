#include "options/backup_commands.h"

#include <cstdint>
#include <string>

#include "app/users.h"
#include "boxes/file_dialogs.h"
#include "boxes/message_box.h"
#include "res/ids/strings.h"
#include "store/daten_sicherung.h"
#include "store/datum.h"
#include "store/paths.h"
#include "store/number_text.h"
#include "ui/markup_escape.h"
#include "text/lang_string.h"
#include "wnd/win.h"

namespace options {

namespace {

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
    ShowMessage(IDS_FEHLER_BEIM_SICHERN_BEI, wnd::MB_ICONHAND);
    return false;
  }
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
  if (!FileOpenDialog("Sicherungen (*.bkp)|*.bkp||", "", &file_name, &path)) return false;
  store::CDatenSicherung restore;
  int32_t data_format = 0;
  store::CDatum date;
  if (!restore.ReadInfo(path, &data_format, &date)) {
    ShowMessage(IDS_KEINE_DATENSICHERUNGS_DATEI, wnd::MB_ICONHAND);
    return false;
  }
  if (data_format != BackupDataFormat()) {
    ShowMessage(IDS_SICHERUNG_FALSCH_DIES_IST, wnd::MB_ICONHAND);
    return false;
  }
  if (ShowFormatted(IDS_DATEN_WIEDERHERSTELLEN_ACHTUNG, date.Format(), wnd::MB_OKCANCEL | wnd::MB_ICONQUESTION | wnd::MB_DEFBUTTON2) != wnd::IDOK) return false;
  if (!restore.Restore(path, store::GetDataFilePath(""), nullptr, nullptr)) {
    ShowMessage(IDS_FEHLER_BEIM_WIEDERHERSTELLEN, wnd::MB_ICONHAND);
    return false;
  }
  ShowMessage(IDS_DATEN_WIEDERHERGESTELLT_DIE, wnd::MB_ICONINFORMATION);
  return true;
}

}  // namespace options
