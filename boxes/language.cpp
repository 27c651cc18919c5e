/*
 * Keeps the interface language and the date format in step between the profile, the global
 * settings and the translation table. Loading reads the profile, refills the table when the
 * language is not 0 and then sets both globals; saving writes the globals back. The language
 * dialog joins the two: its choice goes into the globals, from there to the profile, and is then
 * loaded again like at a start. Without a stored date format, the system locale's short date
 * pattern supplies the code.
 */
#include "boxes/language.h"

#include <QLocale>

#include <charconv>

#include "boxes/file_error_boxes.h"
#include "boxes/my_sprache_dlg.h"
#include "platform/atomic_file.h"
#include "platform/posix_file.h"
#include "store/paths.h"
#include "text/lang_string.h"

namespace {

constexpr const char* kLanguageKey = "Language";
constexpr const char* kDateFormatKey = "DateFormat";
// Translation files are small; anything larger is no translation file.
constexpr size_t kMaxTranslationFile = size_t(16) << 20;

int ReadInt(const boxes::AppProfile& profile, const char* key, int fallback) {
  std::string text;
  if (!profile.file || !profile.file->Read(profile.section, key, &text)) return fallback;
  int value = fallback;
  // Parsing stops at the first character that is no digit, so "3x" reads as 3; text without a
  // leading number, or a number too large for int, gives the fallback.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  (void)end;
  return ec == std::errc() ? value : fallback;
}

void WriteInt(const boxes::AppProfile& profile, const char* key, int value) {
  if (profile.file) profile.file->Write(profile.section, key, std::to_string(value));
}

// The path that opens: path itself, else below the program folder.
bool OpenablePath(const std::string& path, std::string* found, int* os_error) {
  platform::PosixFile file;
  platform::FileError error;
  if (file.Open(path, platform::PosixFile::Mode::kRead, &error)) {
    *found = path;
    return true;
  }
  *os_error = error.os_error;
  // The error of the first attempt is already stored, because the second Open reuses the same
  // error object and the message is to report on the path as the caller gave it.
  std::string folder = store::GetProgramFolder();
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  if (file.Open(folder + path, platform::PosixFile::Mode::kRead, &error)) {
    *found = folder + path;
    return true;
  }
  return false;
}

}  // namespace

namespace boxes {

bool LoadTranslation(const std::string& path) {
  CTranslation& table = GetTranslation();
  // Emptied before the file is looked for, so a failed load can't leave the texts of an earlier
  // file in use.
  table.Clear();
  std::string found;
  int os_error = 0;
  std::string bytes;
  if (!OpenablePath(path, &found, &os_error) || !platform::ReadWholeFile(found, &bytes, kMaxTranslationFile)) {
    ShowFileError(path, os_error);
    return false;
  }
  table.AddFileText(bytes);
  table.Loaded = true;
  return true;
}

}  // namespace boxes

void SaveLanguageSettings(const boxes::AppProfile& profile) {
  WriteInt(profile, kLanguageKey, CurrentLanguage(-1));
  WriteInt(profile, kDateFormatKey, GetDateFormatCode());
}

bool LoadLanguageSettings(const boxes::AppProfile& profile, const std::string& path) {
  // Both old values are taken before anything is set; the return value compares against them.
  const int old_language = CurrentLanguage(-1);
  const int old_format = GetDateFormatCode();
  int language = ReadInt(profile, kLanguageKey, 0);
  if (language < 0 || language >= CTranslation::kLanguages) language = 0;
  CTranslation& table = GetTranslation();
  // Done for language 0 as well, which loads no file and would otherwise keep the previous table.
  table.Clear();
  table.Loaded = false;
  // The fallback is not written to the profile: the stored language stays and is tried again at
  // the next load.
  if (language != 0 && !boxes::LoadTranslation(path)) language = 0;
  CurrentLanguage(language);
  int format = ReadInt(profile, kDateFormatKey, -1);
  if (format < 0) {
    format = 0;
    LocaleSettings locale;
    if (DetectLocaleSettings(&locale)) format = locale.date_format;
    // Once written, the code is read from the profile and later changes of the locale have no
    // effect on it.
    WriteInt(profile, kDateFormatKey, format);
  }
  SetDateFormatCode(format);
  return language != old_language || format != old_format;
}

namespace boxes {

bool DateFormatCodeOfPattern(std::string_view pattern, int* code) {
  if (pattern.size() < 3) return false;
  // A slash wins over a hyphen, and a pattern with neither counts as dotted.
  const char separator = pattern.find('/') != std::string_view::npos   ? '/'
                         : pattern.find('-') != std::string_view::npos ? '-'
                                                                      : '.';
  const bool month_first = pattern[0] == 'm' || pattern[0] == 'M';
  // No code stands for month first with dots, so "MM.dd.yy" gets 0 like "dd.MM.yy", while
  // "MM-dd-yyyy" gives 4.
  if (month_first) *code = separator == '-' ? 4 : separator == '/' ? 3 : 0;
  else *code = separator == '-' ? 1 : separator == '/' ? 2 : 0;
  return true;
}

}  // namespace boxes

bool DetectLocaleSettings(LocaleSettings* settings) {
  settings->date_format = 0;
  const QLocale locale = QLocale::system();
  if (!boxes::DateFormatCodeOfPattern(locale.dateFormat(QLocale::ShortFormat).toStdString(), &settings->date_format))
    return false;
  const QString name = locale.name();
  // The locale name joins language and territory with an underscore: "de_DE" gives "de".
  const QString language = name.section('_', 0, 0);
  if (language.isEmpty()) return false;
  settings->language = language.toStdString();
  return true;
}

bool ChooseLanguage(const boxes::AppProfile& profile, const std::string& path, QWidget* parent) {
  CMySpracheDlg dlg(parent);
  dlg.Available = GetTranslation().Available;
  dlg.Language = CurrentLanguage(-1);
  dlg.DateFormat = GetDateFormatCode();
  if (dlg.DoModal() != wnd::IDOK) return false;
  CurrentLanguage(dlg.Language);
  SetDateFormatCode(dlg.DateFormat);
  // Saving has to come before loading, since the load takes its values from the profile and not
  // from the dialog.
  SaveLanguageSettings(profile);
  LoadLanguageSettings(profile, path);
  return true;
}
