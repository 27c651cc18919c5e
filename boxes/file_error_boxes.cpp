/*
 * Turns a failed file access into a German message box. A file exception arrives with its cause
 * number, whose text the store supplies; an errno value first goes through SystemErrorCode, and
 * the resulting code both selects the text and is the number shown. Both routes meet in
 * FileErrorMarkup, which builds the markup.
 */
#include "boxes/file_error_boxes.h"

#include "boxes/message_box.h"
#include "platform/printf_format.h"
#include "store/file_error_box.h"
#include "ui/markup_escape.h"

namespace boxes {

std::string FileErrorMarkup(const std::string& file_name, const std::string& reason, long code) {
  // The reason is escaped like the file name, so the tags in the box come from this format text
  // alone.
  return platform::FormatPrintf(
      "<strong>Dateifehler</strong><br>Beim Zugriff auf die Datei:<br>%s<br>ist ein Fehler aufgetreten.<br><br>%s "
      "(Fehler Nr.%ld)",
      ui::MarkupOutsideText(file_name), ui::MarkupOutsideText(reason), code);
}

std::string SystemErrorText(long code) {
  switch (code) {
    case 0: return "Keine Fehlerinformation";
    case 1: return "Unbekannter Fehler";
    case 2: return "Datei nicht gefunden";
    case 3: return "Ung\xFCltiger Dateiname";
    // The literal is split because a hex escape takes in all hex digits that follow: unsplit, the
    // b and e of the word would join \xFC.
    case 4: return "Maximale Anzahl an offenen Dateien \xFC" "berschritten";
    case 5: return "Zugriff verweigert";
    case 6: return "Ung\xFCltiges Filehandle";
    default: return {};
  }
}

namespace {

// The system's code of a file another program holds open.
constexpr long kSharingViolationCode = 32;

}  // namespace

long SystemErrorCode(int os_error) {
  if (os_error == 0) return 0;
  // The cause codes 2..6 of a file exception are the system's codes of the
  // same errors.
  const int cause = platform::FileCauseFromErrno(os_error);
  // Causes outside this range don't share the system's number, so the sharing violation is mapped
  // on its own and the rest keep their errno, which has no text above 6.
  if (cause >= platform::kFileNotFound && cause <= platform::kFileInvalid) return cause;
  if (cause == platform::kFileSharingViolation) return kSharingViolationCode;
  return os_error;
}

}  // namespace boxes

void ShowFileException(const platform::FileError& error) {
  // An unknown cause leaves the reason empty, but its number is still shown.
  const bool known = error.cause >= platform::kFileNone && error.cause <= platform::kFileEndOfFile;
  ShowMessageText(
      boxes::FileErrorMarkup(error.path, known ? store::FileCauseText(error.cause) : std::string(), error.cause),
      boxes::kFileErrorStyle);
}

void ShowFileError(const std::string& file_name, int os_error) {
  const long code = boxes::SystemErrorCode(os_error);
  ShowMessageText(boxes::FileErrorMarkup(file_name, boxes::SystemErrorText(code), code), boxes::kFileErrorStyle);
}
