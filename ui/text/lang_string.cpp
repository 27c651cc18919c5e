/*
 * Loads resource strings and puts them into the chosen language. The source text itself is the
 * key: it is sought in column 0 of the table, and the same row of the language's column holds the
 * result. A text without a translation comes back unchanged.
 */
#include "ui/text/lang_string.h"

#include <atomic>

#include "platform/text_case.h"
#include "ui/text/string_table.h"

namespace {

std::atomic<int> g_language{0};
std::atomic<int> g_date_format{0};

}  // namespace

int CurrentLanguage(int n) {
  // A value out of range changes nothing, so CurrentLanguage(-1) simply reads the setting.
  if (n >= 0 && n < CTranslation::kLanguages) g_language.store(n);
  return g_language.load();
}

int GetDateFormatCode() { return g_date_format.load(); }

void SetDateFormatCode(int code) { g_date_format.store(code); }

std::string CTranslation::Translate(std::string_view text, int language) const {
  if (language < 1 || language >= kLanguages) return std::string(text);
  const std::vector<std::string>& german = Columns[0];
  const std::vector<std::string>& target = Columns[static_cast<size_t>(language)];
  for (size_t row = 0; row < german.size(); ++row) {
    if (!platform::EqualsNoCase(german[row], text)) continue;
    if (row < target.size() && !target[row].empty()) return target[row];
    // The first matching row decides, even when its translation is empty or absent.
    break;
  }
  return std::string(text);
}

CTranslation& GetTranslation() {
  static CTranslation table;
  return table;
}

bool IsTranslating() { return CurrentLanguage(-1) != 0 && GetTranslation().Loaded; }

bool CLangString::LoadString(uint32_t id) {
  std::string_view text;
  // An unknown id leaves the previous content in place, so LangText returns an empty string for
  // it.
  if (!FindResourceString(id, &text)) return false;
  if (IsTranslating()) {
    assign(GetTranslation().Translate(text, CurrentLanguage(-1)));
  } else {
    assign(text);
  }
  return true;
}

std::string LangText(uint32_t id) {
  CLangString text;
  text.LoadString(id);
  return text;
}
