// CStatistikDaten holds the options and results of the two statistics views:
// the period and account selection they evaluate, the side (income or
// expenses) of the category sums, whether transfers count, an optional
// category filter, the per-category sums of the period ranked by size, and
// twelve monthly sums of income and of expenses. The account selection and the
// transfers flag live in the user's settings ("StatistikOption",
// "StatistikKonten"), shared by both views.
//
// The calculations walk every used transaction record, deleted ones included.
// Sums are 64-bit: large files pass the 32-bit range of cents. UI thread only.
#ifndef PENNARO_REPORTS_STATISTIK_DATEN_H_
#define PENNARO_REPORTS_STATISTIK_DATEN_H_

#include <array>
#include <cstdint>

#include "app/zeitraum.h"
#include "platform/posix_file.h"
#include "reports/bericht_daten.h"

namespace app {
class CGruppenTabelle;
}

namespace reports {

class CStatistikDaten {
 public:
  CStatistikDaten() { Reset(); }

  // Everything but the period to its starting value.
  void Reset();
  // Reset, then the two keys. 1; 0 when the settings could not be read (the
  // options are then the defaults, and options_unread says why).
  int LoadOptions();
  // False when a key could not be written (the file-error box has named the
  // file), or, writing nothing, when LoadOptions could not read the options.
  bool SaveOptions() const;

  bool IsAccountSelected(int32_t nummer) const;

  // Sums of the period per slot (a category, or its main category while the
  // filter is -1; 300 no category), ranked by descending sum. Always 1.
  int CalcGroupSums();
  // values[i] := the selected accounts' balance at the end of month i + 1 of
  // year. Returns the months shown: today's month in the current year, else 12.
  int CalcMonthBalances(std::array<int64_t, 12>& values, int year) const;
  // Fills monthly_income and monthly_expenses for year; the months as above.
  int CalcMonthIncomeExpense(int year);

  int GetSlotAt(int rank) const { return order[Rank(rank)]; }
  int64_t GetSumAt(int rank) const { return sums[static_cast<size_t>(order[Rank(rank)])]; }
  bool IsUsedAt(int rank) const { return used[static_cast<size_t>(order[Rank(rank)])] != 0; }

  app::CZeitraum period;
  int32_t all_accounts = 1;
  std::array<int32_t, kAccountSlots> accounts{};
  int32_t income_side = 1;
  int32_t include_transfers = 0;
  // -1 all categories (sub-categories under their main category); else one
  // main category with its sub-categories on their own.
  int32_t category_filter = -1;
  std::array<int32_t, kCategoryArray> used{};
  std::array<int64_t, kCategoryArray> sums{};
  std::array<int32_t, kCategoryArray> order{};
  std::array<int64_t, 12> monthly_income{};
  std::array<int64_t, 12> monthly_expenses{};  // payments positive
  // Why the last LoadOptions could not read the settings; cause kFileNone
  // when it read them.
  platform::FileError options_unread;

 private:
  static size_t Rank(int rank) { return static_cast<size_t>(rank < 0 ? 0 : rank > 300 ? 300 : rank); }
};

// How the statistics class one transaction of category g (-1 none).
struct StatClass {
  int main = -1;
  bool transfer = false;
  bool income = false;
  bool expense = false;
};
StatClass ClassifyForStatistics(const app::CGruppenTabelle& groups, int32_t g, int32_t amount);

}  // namespace reports

#endif  // PENNARO_REPORTS_STATISTIK_DATEN_H_
