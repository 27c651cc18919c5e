// CBerichtDaten is one report definition: which transactions a report
// evaluates (period, own accounts, categories, income / expenses / transfers)
// and how the report view shows them. Thirteen definitions exist, numbered by
// report type 0-12: 0-2 are the predefined "Umsatzbericht", "Einnahmen" and
// "Ausgaben", 3-12 the user's own reports. A definition lives under five keys
// of the user's settings ("BerichtOption%d", "BerichtKonten%d",
// "BerichtGruppenTyp%d", "BerichtGruppen%d", "BerichtName%d"); loading never
// applies the stored period kind, so a definition keeps the period it has.
//
// A plain value owning its period and its own copy of the user's category
// table (read at construction). UI thread only, as the settings are.
#ifndef PENNARO_REPORTS_BERICHT_DATEN_H_
#define PENNARO_REPORTS_BERICHT_DATEN_H_

#include <array>
#include <cstdint>
#include <string>

#include "app/gruppen_tabelle.h"
#include "app/zeitraum.h"

namespace app {
class CUmsatz;
class CUserGlobalDaten;
}  // namespace app

namespace reports {

inline constexpr int kReportTypes = 13;
inline constexpr int kFirstOwnReport = 3;
inline constexpr int kAccountSlots = 30;
// Per-category arrays: 0-299 the categories, 300 no category.
inline constexpr int kCategoryArray = 301;
inline constexpr int kNoCategory = 300;

// How a definition sets its period, by the number "BerichtOption%d" stores for
// it. A key may hold any other number; it is kept as read and written back, and
// leaves the period alone.
enum class PeriodKind : int32_t {
  kLastDays = 0,      // the last period_days days up to today (open end)
  kCurrentMonth = 1,  // the current month up to today
};

class CBerichtDaten {
 public:
  // Reads the user's category table, then SetDefaults.
  CBerichtDaten();

  // The defaults of a fresh definition (income, expenses, VAT, list accounts,
  // current month, all accounts and categories); then SetPeriod.
  void SetDefaults();
  // The period of period_kind, from today.
  void SetPeriod();
  // Whether the transaction passes the filter: period, accounts, category mode
  // and flags, then income / expenses / transfers by the category's type
  // (transactions without category by their sign).
  bool Matches(const app::CUmsatz& t) const;

  std::string name;
  int32_t income = 1;
  int32_t expenses = 1;
  int32_t transfers = 0;
  int32_t vat = 1;
  int32_t list_accounts = 1;
  int32_t predefined = 0;
  PeriodKind period_kind = PeriodKind::kCurrentMonth;
  int32_t period_days = 30;
  app::CZeitraum period;
  int32_t all_accounts = 1;
  std::array<int32_t, kAccountSlots> accounts{};
  // 0 all categories, 1 only those with the VAT flag, 2 those of the flags.
  int32_t category_mode = 0;
  std::array<int32_t, kCategoryArray> category_flags{};
  // 0 category summary, 1 main categories only, 2 single transactions.
  int32_t display_mode = 0;
  app::CGruppenTabelle groups;
};

// How a transaction books: as income, expense or transfer. One with a
// category (slots 0-299) books as the category's type; one without, or with a
// number no category has, by its sign (income from zero up, expense below), and so does
// a transfer when transfers_by_sign is set.
app::GroupType BookingKind(const app::CGruppenTabelle& groups, int32_t group, int32_t amount,
                           bool transfers_by_sign = false);

// Fills the definition from the keys of the type (0-12): the type's defaults
// for income, expenses, transfers, VAT, list accounts and display mode, then
// whatever the keys hold. 1; 0 when the settings could not be read (the
// definition then holds the defaults; settings.ReadFailed says why).
int LoadBerichtDaten(app::CUserGlobalDaten& settings, int type, CBerichtDaten& def);
// Writes the five keys; false when one could not be written (the settings
// have shown the file-error box) or settings could not be read before.
bool SaveBerichtDaten(app::CUserGlobalDaten& settings, int type, const CBerichtDaten& def);
// The stored name, or the type's default name.
std::string GetBerichtName(app::CUserGlobalDaten& settings, int type);

// The account slots as stored: empty when all accounts, else the 30 numbers.
std::string FormatAccountSlots(int32_t all_accounts, const std::array<int32_t, kAccountSlots>& slots);
// The slots from a stored text: cleared, then filled in order, at most 30.
void ParseAccountSlots(const std::string& text, std::array<int32_t, kAccountSlots>& slots);

}  // namespace reports

#endif  // PENNARO_REPORTS_BERICHT_DATEN_H_
