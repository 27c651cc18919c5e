// CUserGlobalDaten is the current user's settings file "data.ini" (section
// "GLOBAL") in the user's folder, with one accessor per key and its default.
// Each call opens the file by the path of that moment: nothing is cached, a
// value written is seen by the next read anywhere. Values read out of range
// are clamped to what the program can show (row lines 2-4, period mode 0-1,
// days 1-9999, column flags 0/1).
//
// Writes go through the ini store (atomic replacement); they are refused,
// writing nothing and telling nothing, until a user has logged in (users.h).
// A read or write that fails once logged in is told as the ini store tells it
// (store/global_daten.h): a file that cannot be read once, at the first read
// that fails, and no write after a failed read. User-interface thread only.
#ifndef PENNARO_APP_USER_GLOBAL_DATEN_H_
#define PENNARO_APP_USER_GLOBAL_DATEN_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "app/umsatz_column_table.h"
#include "store/global_daten.h"

namespace app {

class CUserGlobalDaten : public store::CGlobalDaten {
 public:
  CUserGlobalDaten();

  std::string GetIniPath() override;
  bool WriteString(std::string_view key, std::string_view value) override;

  // "UmsatzFeld%d": whether column i (0-8) of the transaction list is shown
  // (the key and its default from kUmsatzColumns).
  int32_t GetListColumn(int i);
  bool WriteListColumn(int i, int32_t on);
  // "UMSATZANZEIGE": 0 the current month, 1 the last N days.
  int32_t GetListPeriodMode();
  bool WriteListPeriodMode(int32_t mode);
  // "ANZEIGETAGE": N.
  int32_t GetListDays();
  bool WriteListDays(int32_t days);
  // "UMSATZZEILEN": text lines per row, 2-4.
  int32_t GetListRowLines();
  bool WriteListRowLines(int32_t lines);
  // "SUCHENTEXT" and "SUCHENBETRAG" (cents, 0 none).
  std::string GetSearchText();
  bool WriteSearchText(const std::string& text);
  int32_t GetSearchAmount();
  bool WriteSearchAmount(int32_t cents);

  // Fixed per column in kUmsatzColumns: 1 right-aligned, 0 left; the list's
  // sort type; the title.
  static int32_t GetListColumnFormat(int i);
  static store::ColumnType GetListColumnSortType(int i);
  static std::string GetListColumnTitle(int i);
};

// "AKTIV": the active own account (default -1).
int32_t GetActiveAccount();
bool WriteActiveAccount(int32_t id);
// "LastBericht" (default 3).
int32_t GetLastReport();
bool WriteLastReport(int32_t report);
// "SAMMELNR": the number of the next collective order (default 1).
int32_t GetSammelNr();
bool SetSammelNr(int32_t n);

}  // namespace app

#endif  // PENNARO_APP_USER_GLOBAL_DATEN_H_
