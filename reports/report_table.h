// CReportTable is a sortable table of (text, value) pairs; the detail report
// orders a category's bookings with it by their date texts. A plain value;
// one thread.
#ifndef PENNARO_REPORTS_REPORT_TABLE_H_
#define PENNARO_REPORTS_REPORT_TABLE_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace reports {

// How a CReportTable sorts its texts. Its own numbering, apart from the list
// columns' store::ColumnType, where 1 is a number.
enum class ReportSortKind : int {
  kText = 0,    // without regard to case
  kDate = 1,    // dates read by the date-format setting; an empty date first, equal dates by value
  kNumber = 2,  // equal numbers by value
};

// The key ReportSortKind::kDate orders a date text by: the date read by the
// date-format setting as yyyymmdd, -1 for an empty or unreadable text.
double DateSortKey(std::string_view text);

class CReportTable {
 public:
  void Clear();
  void Add(std::string text, int32_t value);
  int Count() const { return static_cast<int>(values_.size()); }
  // 0 outside the table.
  int32_t GetValue(int index) const;
  void Swap(int i, int j);
  // In ascending terms (<0, 0, >0); descending turns the result round.
  int Compare(int i, int j, ReportSortKind kind, bool descending) const;
  // Orders the entries as a pairwise exchange by Compare would, each text
  // read once. kText leaves equal texts in no particular order.
  void Sort(ReportSortKind kind, bool descending);

 private:
  int CompareKeys(size_t i, size_t j, ReportSortKind kind) const;
  std::vector<std::string> texts_;
  std::vector<int32_t> values_;
  std::vector<double> keys_;  // the parsed texts while sorting by date or number
};

}  // namespace reports

#endif  // PENNARO_REPORTS_REPORT_TABLE_H_
