/*
 * Keeps the list and search settings of the logged-in user, each key with its default, on top of
 * the ini access of CGlobalDaten. The number writers pass values on as given, and the readers
 * clamp where a range applies, so a bad number in the file does no harm to the list. The functions
 * at the end make a temporary object for each call, which suffices because values live in the
 * file, not in the object.
 */
#include "app/user_global_daten.h"

#include <algorithm>

#include "app/current_user.h"
#include "res/ids/strings.h"
#include "store/user_file_path.h"
#include "text/lang_string.h"

namespace app {
namespace {

bool ValidColumn(int i) { return i >= 0 && i < kListColumns; }

// Line breaks are dropped, not replaced by a space: "Miete\r\nJuni" becomes "MieteJuni". An ini
// value ends with its line, so a break kept here would turn the rest of the text into a line of
// its own.
std::string SingleLine(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c != '\r' && c != '\n') out.push_back(c);
  }
  return out;
}

}  // namespace

CUserGlobalDaten::CUserGlobalDaten() { SetFile("data.ini", false); }

std::string CUserGlobalDaten::GetIniPath() { return store::GetUserFilePath("data.ini"); }

bool CUserGlobalDaten::WriteString(std::string_view key, std::string_view value) {
  if (!IsLoginComplete()) return false;
  // The qualified call reaches the base version; unqualified it would call this override again
  // without end.
  return CGlobalDaten::WriteString(key, SingleLine(value));
}

int32_t CUserGlobalDaten::GetListColumn(int i) {
  if (!ValidColumn(i)) return 0;
  const store::ListColumnSpec& column = kUmsatzColumns[i];
  return GetInt(column.key, column.shown ? 1 : 0) != 0 ? 1 : 0;
}

bool CUserGlobalDaten::WriteListColumn(int i, int32_t on) {
  // The range test comes first, so the table is not indexed with a bad column.
  return ValidColumn(i) && WriteInt(kUmsatzColumns[i].key, on ? 1 : 0);
}

int32_t CUserGlobalDaten::GetListPeriodMode() { return std::clamp(GetInt("UMSATZANZEIGE", 1), 0, 1); }
bool CUserGlobalDaten::WriteListPeriodMode(int32_t mode) { return WriteInt("UMSATZANZEIGE", mode); }
// The default stands in before the clamp: a stored -5 gives 1, not 30.
int32_t CUserGlobalDaten::GetListDays() { return std::clamp(GetInt("ANZEIGETAGE", 30), 1, 9999); }
bool CUserGlobalDaten::WriteListDays(int32_t days) { return WriteInt("ANZEIGETAGE", days); }
int32_t CUserGlobalDaten::GetListRowLines() { return std::clamp(GetInt("UMSATZZEILEN", 2), 2, 4); }
bool CUserGlobalDaten::WriteListRowLines(int32_t lines) { return WriteInt("UMSATZZEILEN", lines); }
std::string CUserGlobalDaten::GetSearchText() { return GetString("SUCHENTEXT", ""); }
bool CUserGlobalDaten::WriteSearchText(const std::string& text) { return WriteString("SUCHENTEXT", text); }
// Not clamped, as negative amounts are valid.
int32_t CUserGlobalDaten::GetSearchAmount() { return GetInt("SUCHENBETRAG", 0); }
bool CUserGlobalDaten::WriteSearchAmount(int32_t cents) { return WriteInt("SUCHENBETRAG", cents); }

int32_t CUserGlobalDaten::GetListColumnFormat(int i) {
  // The condition covers the whole "and", so a bad column gives 0.
  return ValidColumn(i) && kUmsatzColumns[i].format == store::LVCFMT_RIGHT ? 1 : 0;
}
store::ColumnType CUserGlobalDaten::GetListColumnSortType(int i) {
  return ValidColumn(i) ? kUmsatzColumns[i].type : store::kColText;
}
std::string CUserGlobalDaten::GetListColumnTitle(int i) {
  return ValidColumn(i) ? text::LangText(kUmsatzColumns[i].title) : std::string();
}

int32_t GetActiveAccount() { return CUserGlobalDaten().GetInt("AKTIV", -1); }
bool WriteActiveAccount(int32_t id) { return CUserGlobalDaten().WriteInt("AKTIV", id); }
int32_t GetLastReport() { return CUserGlobalDaten().GetInt("LastBericht", 3); }
bool WriteLastReport(int32_t report) { return CUserGlobalDaten().WriteInt("LastBericht", report); }
int32_t GetSammelNr() { return CUserGlobalDaten().GetInt("SAMMELNR", 1); }
bool SetSammelNr(int32_t n) { return CUserGlobalDaten().WriteInt("SAMMELNR", n); }

}  // namespace app
