/*
 * Turns the numeric cause of a failed file access into a German message, either as three lines for
 * a message box or as one line. The box variants print the path the caller passes in, whereas the
 * one-line text uses the path stored in the error.
 */
#include "store/file_error_box.h"

#include "store/store_ui.h"

namespace store {

std::string FileCauseText(int cause) {
  // The position in the table is the cause code, so an entry inserted in the middle would shift
  // the meaning of those after it. Literals are split after \xFC where a "b" follows, since "b"
  // would count as another hex digit.
  static const char* const kTexts[] = {
      "Keine Fehlerinformation",
      "Unbekannter Fehler",
      "Datei nicht gefunden",
      "Ung\xFCltiger Dateiname",
      "Maximale Anzahl an offenen Dateien \xFC" "berschritten",
      "Zugriff verweigert",
      "Ung\xFCltiges Filehandle",
      "Aktuelles Arbeitsverzeichnis kann nicht gel\xF6scht werden",
      "Maximale Anzahl an Verzeichniseintr\xE4gen \xFC" "berschritten",
      "Positionszeiger konnte nicht gesetzt werden",
      "Hardwarefehler",
      "mehrere Zugriffe auf den gleichen Bereich",
      "Ein Bereich der bereits gesperrt ist, sollte noch einmal gesperrt werden",
      "Festplatte voll",
      "Zugriff hinter Dateiende",
  };
  // The table covers 0 to 14; 15 gives " Diskerror : 15 ", and negative codes take the same path.
  if (cause >= 0 && cause < static_cast<int>(sizeof kTexts / sizeof kTexts[0])) return kTexts[cause];
  return " Diskerror : " + std::to_string(cause) + " ";
}

std::string FileExceptionText(const std::string& path, const platform::FileError& error) {
  return "Der folgende Fehler ist aufgetreten:\n" + FileCauseText(error.cause) + "\n" + path;
}

void FileExceptionBox(const std::string& path, const platform::FileError& error) {
  StoreMessageBox(FileExceptionText(path, error), kMbOk | kMbIconExclamation);
}

std::string FileErrorText(const platform::FileError& error) {
  return FileCauseText(error.cause) + ": " + error.path;
}

}  // namespace store
