/*
 * Turns a string number into text in the current language. LoadString looks up the German text
 * and, while IsTranslating holds, passes it through the table's Translate, which falls back to the
 * German text; LangText wraps this for callers that want a plain string. Language and date-format
 * code are atomics shared by the whole process, while the one translation table has no lock.
 * AddFileText fills its columns but does not set Loaded, so the caller must do that before
 * translations show.
 */
#include "text/lang_string.h"

#include <atomic>

#include "platform/printf_format.h"
#include "platform/text_case.h"
#include "text/string_table.h"

namespace {

std::atomic<int> g_language{0};
std::atomic<int> g_date_format{0};

}  // namespace

int CurrentLanguage(int n) {
  // The range test keeps g_language within 0 to 5, so other code may use it as a column index; -1
  // or 6 falls through to the plain read.
  if (n >= 0 && n < CTranslation::kLanguages) g_language.store(n);
  return g_language.load();
}

int GetDateFormatCode() { return g_date_format.load(); }

void SetDateFormatCode(int code) { g_date_format.store(code); }

std::string CTranslation::Translate(std::string_view text, int language) const {
  // Language 0 is the German text itself, and a value outside 1 to 5 has no column to index.
  if (language < 1 || language >= kLanguages) return std::string(text);
  const std::vector<std::string>& german = Columns[0];
  const std::vector<std::string>& target = Columns[static_cast<size_t>(language)];
  for (size_t row = 0; row < german.size(); ++row) {
    if (!platform::EqualsNoCase(german[row], text)) continue;
    // Columns may be shorter than column 0, hence the size test. The first German match decides:
    // if its entry is missing or empty, later duplicates are not tried.
    if (row < target.size() && !target[row].empty()) return target[row];
    break;
  }
  return std::string(text);
}

void CTranslation::Clear() {
  for (std::vector<std::string>& column : Columns) column.clear();
}

namespace {

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// "\n" and "\t" written as two characters become the control characters.
std::string Unescape(std::string_view part) {
  std::string out;
  out.reserve(part.size());
  for (size_t i = 0; i < part.size(); ++i) {
    // A backslash at the end, or before another character, is copied as it stands.
    if (part[i] == '\\' && i + 1 < part.size() && (part[i + 1] == 'n' || part[i + 1] == 't')) {
      out += part[i + 1] == 'n' ? '\n' : '\t';
      ++i;
    } else {
      out += part[i];
    }
  }
  return out;
}

}  // namespace

int CTranslation::AddFileText(std::string_view text) {
  int rows = 0;
  size_t from = 0;
  while (from <= text.size()) {
    size_t end = text.find('\n', from);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(from, end - from);
    from = end + 1;
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos || !platform::EqualsNoCase(TrimBlanks(line.substr(0, equals)), "item"))
      continue;
    std::string value;
    // Dropping carriage returns keeps CR LF files from leaving one at the end of the last part.
    for (char c : line.substr(equals + 1))
      if (c != '\r') value += c;
    if (value.empty()) continue;
    std::array<std::string, kLanguages> parts;
    size_t start = 0;
    for (size_t k = 0; k < parts.size(); ++k) {
      const size_t hash = value.find('#', start);
      // "A#B##D" gives parts 0 "A", 1 "B", 2 empty and 3 "D"; 4 and 5 stay empty. Text after a
      // sixth "#" is ignored.
      parts[k] = Unescape(std::string_view(value).substr(start, hash == std::string::npos ? std::string::npos : hash - start));
      if (hash == std::string::npos) break;
      start = hash + 1;
    }
    if (parts[0].empty()) continue;
    const std::string conversions = platform::PrintfConversions(parts[0]);
    for (size_t k = 1; k < parts.size(); ++k)
      if (platform::PrintfConversions(parts[k]) != conversions) parts[k].clear();
    // Every column gets an entry, even an empty one, because Translate pairs texts by row index.
    for (size_t k = 0; k < parts.size(); ++k) Columns[k].push_back(std::move(parts[k]));
    ++rows;
  }
  return rows;
}

CTranslation& GetTranslation() {
  static CTranslation table;
  return table;
}

namespace text {

bool IsTranslating() { return CurrentLanguage(-1) != 0 && GetTranslation().Loaded; }

}  // namespace text

bool CLangString::LoadString(uint32_t id) {
  std::string_view text;
  if (!text::FindResourceString(id, &text)) return false;
  if (text::IsTranslating()) {
    assign(GetTranslation().Translate(text, CurrentLanguage(-1)));
  } else {
    assign(text);
  }
  return true;
}

namespace text {

std::string LangText(uint32_t id) {
  CLangString text;
  text.LoadString(id);
  return text;
}

}  // namespace text
