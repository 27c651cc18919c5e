// The user-interface language and the date format, kept in the application's
// profile, and the translation file that fills the translation table of
// text/lang_string.h. This program never leaves language 0; the facilities
// are the library's. GUI thread, while no worker runs.
#ifndef PENNARO_BOXES_LANGUAGE_H_
#define PENNARO_BOXES_LANGUAGE_H_

#include <string>
#include <string_view>

#include "platform/ini_file.h"

class QWidget;

namespace boxes {

// The application's profile: its ini file and the section named after the
// application (which also holds "ColorSet").
struct AppProfile {
  platform::IniFile* file = nullptr;
  std::string section;
};

// Empties the table and reads the translation file at path, or else at the
// program folder followed by path; when neither opens, shows the file-error
// message for path and returns false (the table stays empty, not loaded).
bool LoadTranslation(const std::string& path);

}  // namespace boxes

// Writes the current language as "Language" and the date-format code as
// "DateFormat".
void SaveLanguageSettings(const boxes::AppProfile& profile);
// Reads "Language" (default 0) and, when it is not 0, loads the translation
// file at path, falling back to language 0 when that fails; reads
// "DateFormat" (default -1; below 0 it becomes the locale's code, or 0, and
// is written back). True when the language or the date-format code changed.
bool LoadLanguageSettings(const boxes::AppProfile& profile, const std::string& path);

struct LocaleSettings {
  int date_format = 0;
  std::string language;  // ISO 639
};

namespace boxes {

// The date-format code of a short date pattern ("dd.MM.yyyy" 0, "dd-MM-yy" 1,
// "dd/MM/yyyy" 2, "M/d/yyyy" 3, "MM-dd-yyyy" 4); false for a pattern shorter
// than three characters. A pattern starting with the year counts as day-first.
bool DateFormatCodeOfPattern(std::string_view pattern, int* code);

}  // namespace boxes

// The user's locale: its short date pattern's code and its language.
bool DetectLocaleSettings(LocaleSettings* settings);

// Runs the language dialog with the table's languages; on OK makes the choice
// current, saves and reloads it (path: the translation file) and is true.
bool ChooseLanguage(const boxes::AppProfile& profile, const std::string& path, QWidget* parent);

#endif  // PENNARO_BOXES_LANGUAGE_H_
