// The translating text loader: the current user-interface language, the
// date-format code, the translation table and CLangString, through which every
// text loaded from the string table by number passes.
//
// Language 0 shows the German texts of the string table unchanged; languages 1
// to 5 (Nederlands, English, Francais, Espanol, Italiano) translate through the
// table once one has been loaded. This program never leaves language 0, so every
// text reads exactly as res/strings gives it.
//
// Threads: the language and the date-format code may be read from any thread
// (the online worker formats dates). The translation table is filled on the
// user-interface thread before any worker runs. Nothing throws; a missing
// string is reported by a false result and leaves the target unchanged.
#ifndef PENNARO_TEXT_LANG_STRING_H_
#define PENNARO_TEXT_LANG_STRING_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printf_format.h"

// The current language: n in 0..5 becomes the current language; any other n
// (pass -1 to read) changes nothing. Returns the current language.
int CurrentLanguage(int n);

// The date-format code that CDatum formats and parses by: 0 "dd.mm.yyyy",
// 1 "dd-mm-yyyy", 2 "dd/mm/yyyy", 3 "mm/dd/yyyy", 4 "mm-dd-yyyy". Initially 0.
int GetDateFormatCode();
void SetDateFormatCode(int code);

// The translation table: column 0 holds the German texts, column n their
// translation into language n, row by row.
class CTranslation {
 public:
  static constexpr int kLanguages = 6;

  // The entry of language 1..5 in the first row whose German text equals text
  // without regard to case, when that entry is not empty; otherwise text itself.
  std::string Translate(std::string_view text, int language) const;

  // Empties the six columns.
  void Clear();
  // Appends the rows of a translation file's text: lines "item=" followed by
  // the German text and its five translations separated by "#" (the key read
  // without case; missing parts empty; "\n" and "\t" written as two
  // characters stand for a line break and a tab). A line with an empty German
  // text, any other key or an empty value is skipped. A translation whose
  // printf conversions differ from the German text's in number or kind is
  // left empty, so the German text is used instead: formatting it with the
  // German text's arguments would go wrong. Returns the number of rows added.
  int AddFileText(std::string_view text);

  bool Loaded = false;
  std::array<std::vector<std::string>, kLanguages> Columns;
  std::array<bool, kLanguages> Available = {true, true, true, false, false, false};
};

// The process's one table.
CTranslation& GetTranslation();

namespace text {

// True while texts are translated: the language is not 0 and a table is loaded.
bool IsTranslating();

}  // namespace text

// A text of the string table; an ordinary string otherwise.
class CLangString : public std::string {
 public:
  using std::string::string;
  CLangString() = default;
  CLangString(const std::string& text) : std::string(text) {}  // NOLINT: a string like any other
  CLangString(std::string&& text) : std::string(std::move(text)) {}  // NOLINT

  // Loads string `id`, translated while translating. False when there is no
  // such string; the text is then left as it was.
  bool LoadString(uint32_t id);
};

namespace text {

// The text of string `id` (translated while translating), or an empty text
// when there is none.
std::string LangText(uint32_t id);

// Of the two texts of a count, the one that names a single thing for a count
// of 1 and the other for every other count ("1 neuer Umsatz", "2 neue Umsätze").
constexpr uint32_t ForCount(int64_t count, uint32_t one, uint32_t other) { return count == 1 ? one : other; }

}  // namespace text

// Formats string `id` with printf-style placeholders (see
// platform/printf_format.h) into *out. When there is no such string, *out is
// left unchanged and the result is false.
template <typename... Args>
bool FormatLangString(std::string* out, uint32_t id, const Args&... args) {
  CLangString format;
  if (!format.LoadString(id)) return false;
  *out = platform::FormatPrintf(format, args...);
  return true;
}

#endif  // PENNARO_TEXT_LANG_STRING_H_
