/*
 * Turns bookings into the numbers behind the statistics: sums per category, month-end balances,
 * and income and expenses per month. The selected accounts, the transfer option and the category
 * filter are members that must be set first; each calculation then scans the bookings afresh. The
 * category sums and the monthly figures send each booking through the same classification, while
 * the balances ignore categories and work backwards from the current account balances.
 */
#include "reports/statistik_daten.h"

#include <algorithm>
#include <numeric>

#include "app/gruppen_tabelle.h"
#include "app/umsatz.h"
#include "app/user_global_daten.h"
#include "banking/bank_konto.h"
#include "platform/printf_format.h"
#include "store/global_daten.h"
#include "store/split_string.h"

namespace reports {
namespace {

store::CDatum Today() {
  store::CDatum d;
  d.SetToday();
  return d;
}

// The current year stops at the current month: in August 2024 the result is 8 for 2024 and 12 for
// 2023.
int MonthsShown(int year) {
  const store::CDatum today = Today();
  return year == today.GetYear() ? today.GetMonth() : 12;
}

}  // namespace

// Without a category, or for a transfer, the sign picks the side, and zero counts as income.
// Otherwise the category's type decides, so a refund of +100 in an expense category stays an
// expense and lowers its sum.
StatClass ClassifyForStatistics(const app::CGruppenTabelle& groups, int32_t g, int32_t amount) {
  StatClass c;
  if (g < 0) {
    c.main = g;
    c.income = amount >= 0;
    c.expense = amount < 0;
    return c;
  }
  const int32_t parent = groups.GetParent(g);
  c.main = parent < 0 ? g : parent;
  const app::GroupType type = groups.GetType(g);
  c.transfer = type == app::GroupType::kTransfer;
  c.income = c.transfer ? amount >= 0 : type == app::GroupType::kIncome;
  c.expense = c.transfer ? amount < 0 : type == app::GroupType::kExpense;
  return c;
}

// Leaves period and options_unread as they are.
void CStatistikDaten::Reset() {
  all_accounts = 1;
  accounts.fill(0);
  income_side = 1;
  include_transfers = 0;
  category_filter = -1;
  used.fill(0);
  sums.fill(0);
  std::iota(order.begin(), order.end(), 0);
  monthly_income.fill(0);
  monthly_expenses.fill(0);
}

int CStatistikDaten::LoadOptions() {
  Reset();
  options_unread = platform::FileError();
  app::CUserGlobalDaten settings;
  store::CSplitString split(settings.GetString("StatistikOption", ""), ",");
  int taken = 0;
  // Empty pieces are skipped without using up a place: the first non-empty piece sets
  // all_accounts, the second include_transfers. Missing ones keep the defaults from Reset.
  for (int i = 0; i < split.GetCount() && taken < 2; ++i) {
    const std::string piece = split.GetAt(i);
    if (piece.empty()) continue;
    const int32_t on = store::CGlobalDaten::ParseInt(piece) > 0 ? 1 : 0;
    (taken++ == 0 ? all_accounts : include_transfers) = on;
  }
  if (!all_accounts) ParseAccountSlots(settings.GetString("StatistikKonten", ""), accounts);
  return settings.ReadFailed(&options_unread) ? 0 : 1;
}

bool CStatistikDaten::SaveOptions() const {
  // After a failed read the members may hold mere defaults, and saving would overwrite the stored
  // options with them.
  if (options_unread.cause != platform::kFileNone) return false;
  app::CUserGlobalDaten settings;
  bool ok = settings.WriteString("StatistikOption", platform::FormatPrintf("%d,%d", all_accounts, include_transfers));
  // The write stands before "&& ok" so that it is tried even when the first one failed.
  ok = settings.WriteString("StatistikKonten", FormatAccountSlots(all_accounts, accounts)) && ok;
  return ok;
}

bool CStatistikDaten::IsAccountSelected(int32_t nummer) const {
  return all_accounts || std::find(accounts.begin(), accounts.end(), nummer) != accounts.end();
}

int CStatistikDaten::CalcGroupSums() {
  used.fill(0);
  sums.fill(0);
  std::iota(order.begin(), order.end(), 0);
  const app::CGruppenTabelle groups;
  app::CUmsatz t;
  while (t.Iterate(nullptr, false)) {
    if (!period.Contains(t.GetDate()) || !IsAccountSelected(t.GetNummer())) continue;
    const int32_t g = t.GetGroup();
    const StatClass c = ClassifyForStatistics(groups, g, t.GetAmount());
    if (c.transfer && !include_transfers) continue;
    if (category_filter != -1 && category_filter != c.main) continue;
    if (c.income != (income_side != 0)) continue;
    // Without a filter a sub-category counts towards its main category; with one it keeps its own
    // slot. With 1 below 0, a booking on 1 goes to slot 0 unfiltered and to slot 1 under filter 0.
    int slot = g < 0 ? kNoCategory : g;
    if (category_filter == -1 && c.main >= 0) slot = c.main;
    const size_t s = static_cast<size_t>(std::min(slot, kNoCategory));
    used[s] = 1;
    // Expenses become positive sums. Widening before the minus avoids overflow for the smallest
    // 32-bit amount.
    sums[s] += c.income ? t.GetAmount() : -int64_t{t.GetAmount()};
  }
  // This exchange decides the order of equal sums; keep it as it is.
  for (size_t i = 0; i + 1 < order.size(); ++i) {
    for (size_t k = i + 1; k < order.size(); ++k) {
      // Equal sums are not swapped with each other, but a larger one can carry an entry past its
      // equal: A=5, B=5, C=9 ends as C, B, A, where a stable sort would give C, A, B.
      if (sums[static_cast<size_t>(order[i])] < sums[static_cast<size_t>(order[k])]) std::swap(order[i], order[k]);
    }
  }
  return 1;
}

int CStatistikDaten::CalcMonthBalances(std::array<int64_t, 12>& values, int year) const {
  values.fill(0);
  // Indexed by month 1-12.
  std::array<int64_t, 13> month_total{};
  const int months = MonthsShown(year);
  int64_t balance = 0;
  banking::CBankKonto account;
  while (account.Iterate(nullptr, false)) {
    if (IsAccountSelected(account.GetNummer())) balance += account.GetBalance();
  }
  app::CUmsatz t;
  while (t.Iterate(nullptr, false)) {
    if (!IsAccountSelected(t.GetNummer())) continue;
    const store::CDatum d = t.GetDate();
    if (d.GetYear() == year && d.GetMonth() >= 1 && d.GetMonth() <= 12) {
      month_total[static_cast<size_t>(d.GetMonth())] += t.GetAmount();
    } else if (d.GetYear() > year) {
      // Takes out later years, so the balance is wound back to the end of the requested year.
      balance -= t.GetAmount();
    }
  }
  // Each month gets its closing balance before its own bookings are taken off. With 100000 now and
  // 20000 booked in March, March and later show 100000, February and January 80000.
  for (int i = months - 1; i >= 0; --i) {
    values[static_cast<size_t>(i)] = balance;
    balance -= month_total[static_cast<size_t>(i + 1)];
  }
  return months;
}

// Fills both sides in one pass, regardless of income_side and period. Expenses are stored as
// positive values.
int CStatistikDaten::CalcMonthIncomeExpense(int year) {
  monthly_income.fill(0);
  monthly_expenses.fill(0);
  const int months = MonthsShown(year);
  const app::CGruppenTabelle groups;
  app::CUmsatz t;
  while (t.Iterate(nullptr, false)) {
    if (!IsAccountSelected(t.GetNummer()) || t.GetDate().GetYear() != year) continue;
    const int m = t.GetDate().GetMonth() - 1;
    if (m < 0 || m > 11) continue;
    const StatClass c = ClassifyForStatistics(groups, t.GetGroup(), t.GetAmount());
    if (c.transfer && !include_transfers) continue;
    if (category_filter != -1 && category_filter != c.main) continue;
    if (c.income) {
      monthly_income[static_cast<size_t>(m)] += t.GetAmount();
    } else if (c.expense) {
      monthly_expenses[static_cast<size_t>(m)] -= t.GetAmount();
    }
  }
  return months;
}

}  // namespace reports
