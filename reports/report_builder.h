// The report computation: the columns of a definition and the rows of its
// report, written into a list's row model (lists/list_model.h) as raw
// markup cells. Display modes 0 and 1 sum the matching transactions of the
// period per category (income, expense, result, optional VAT columns; blocks
// per main category and grand totals); mode 2 lists each matching transaction
// grouped by category in display order, oldest first, with a sum per category.
//
// Names and texts from records (categories, accounts, partners, purposes)
// enter cells only through ui::MarkupOutsideText. Sums are 64-bit; every VAT sum is
// rounded once from the sum of the unrounded values. Transactions of
// categories the display order does not list count in the grand totals only.
// Reads the transaction and account files of the current user; UI thread.
#ifndef PENNARO_REPORTS_REPORT_BUILDER_H_
#define PENNARO_REPORTS_REPORT_BUILDER_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/large_memory.h"
#include "reports/bericht_daten.h"

namespace app {
class CGruppenTabelle;
class CUmsatz;
}
namespace banking {
class CKontoNamenCache;
}
namespace lists {
class ListModel;
}

namespace reports {

// The columns of a report; an absent amount column is -1, each VAT column
// follows its amount column.
struct ReportColumns {
  int count = 0;
  int income = -1;
  int expense = -1;
  int result = -1;
  std::vector<std::string> titles;
  std::vector<int> formats;  // 1 right-aligned
};
ReportColumns SetupColumns(const CBerichtDaten& def);
// Puts the columns into a model that has none of another report.
void ApplyColumns(const ReportColumns& columns, lists::ListModel& list);

class CReportBuilder {
 public:
  CReportBuilder(const CBerichtDaten& def, const app::CGruppenTabelle& groups, banking::CKontoNamenCache& names,
                 lists::ListModel& list);

  // Deletes every row and builds the report of the definition's display mode
  // with the columns given.
  void Rebuild(const ReportColumns& columns);

 private:
  using Sums = std::array<int64_t, kCategoryArray>;
  using Vats = std::array<double, kCategoryArray>;
  struct Booking;
  using Bookings = std::vector<Booking, platform::LargeAllocator<Booking>>;

  void BuildGroupReport();
  void AddGroupBlock(int p, const Sums& income, const Sums& expense, const Vats& vat_income,
                     const Vats& vat_expense);
  int AddRow(const std::string& text, int image, int64_t income, int64_t vat_income, int64_t expense,
             int64_t vat_expense, int32_t data, bool bold, bool tab, bool with_result);
  void BuildDetailReport();
  // Sorts the category's bookings and appends its own rows, then the order
  // of all of them to `order`.
  void AddDetailGroup(int c, Bookings& set, int64_t sum, int64_t vat, std::vector<int>& order);
  int AddTransactionRows(const app::CUmsatz& t, int32_t position);
  void SetAmountCell(int row, int column, int64_t amount, bool bold);
  void AddAccountList();
  int AddTextRow(std::string_view text);
  std::string Name(int category) const;

  const CBerichtDaten& def_;
  const app::CGruppenTabelle& groups_;
  banking::CKontoNamenCache& names_;
  lists::ListModel& list_;
  ReportColumns columns_;
  std::vector<int> order_;  // the display order, n entries
};

// The slot of a transaction's category: 0-299, or 300 for none (and for a
// number no category can have).
int CategorySlot(int32_t group);

}  // namespace reports

#endif  // PENNARO_REPORTS_REPORT_BUILDER_H_
