/*
 * Keeps texts and values in two parallel vectors, where the same index means the same entry, so
 * each change has to touch both. Sort reads each text once into keys_, orders a list of indices by
 * them and then rebuilds both vectors in that order. Compare parses its two texts at each call and
 * needs no preparation.
 */
#include "reports/report_table.h"

#include <algorithm>
#include <numeric>

#include "platform/text_case.h"
#include "store/datum.h"
#include "store/global_daten.h"

namespace reports {
namespace {

// Also used for the int32_t values, which a double holds exactly.
int Sign(double a, double b) { return a < b ? -1 : a > b ? 1 : 0; }

}  // namespace

double DateSortKey(std::string_view text) {
  store::CDatum d;
  if (text.empty() || !d.Parse(text) || d.IsEmpty()) return -1;
  // 3 August 2024 gives 20240000 + 800 + 3 = 20240803, so comparing the numbers compares the
  // dates.
  return d.GetYear() * 10000.0 + d.GetMonth() * 100.0 + d.GetDay();
}

void CReportTable::Clear() {
  texts_.clear();
  values_.clear();
}

void CReportTable::Add(std::string text, int32_t value) {
  texts_.push_back(std::move(text));
  values_.push_back(value);
}

int32_t CReportTable::GetValue(int index) const {
  return index >= 0 && index < Count() ? values_[static_cast<size_t>(index)] : 0;
}

void CReportTable::Swap(int i, int j) {
  if (i < 0 || j < 0 || i >= Count() || j >= Count()) return;
  std::swap(texts_[static_cast<size_t>(i)], texts_[static_cast<size_t>(j)]);
  std::swap(values_[static_cast<size_t>(i)], values_[static_cast<size_t>(j)]);
}

// For dates and numbers this reads keys_, which is filled only while Sort runs. Outside Sort it
// may be called for kText alone, as Compare does.
int CReportTable::CompareKeys(size_t i, size_t j, ReportSortKind kind) const {
  int r = 0;
  if (kind == ReportSortKind::kText) {
    r = platform::ToLower1252(texts_[i]).compare(platform::ToLower1252(texts_[j]));
    return r < 0 ? -1 : r > 0 ? 1 : 0;
  }
  if (kind == ReportSortKind::kDate || kind == ReportSortKind::kNumber) {
    r = Sign(keys_[i], keys_[j]);
    return r != 0 ? r : Sign(values_[i], values_[j]);
  }
  return 0;
}

int CReportTable::Compare(int i, int j, ReportSortKind kind, bool descending) const {
  // An index outside the table counts as equal.
  if (i < 0 || j < 0 || i >= Count() || j >= Count()) return 0;
  const size_t a = static_cast<size_t>(i), b = static_cast<size_t>(j);
  int r = 0;
  if (kind == ReportSortKind::kDate) {
    r = Sign(DateSortKey(texts_[a]), DateSortKey(texts_[b]));
    if (r == 0) r = Sign(values_[a], values_[b]);
  } else if (kind == ReportSortKind::kNumber) {
    r = Sign(store::CGlobalDaten::ParseDouble(texts_[a]), store::CGlobalDaten::ParseDouble(texts_[b]));
    if (r == 0) r = Sign(values_[a], values_[b]);
  } else if (kind == ReportSortKind::kText) {
    r = CompareKeys(a, b, ReportSortKind::kText);
  }
  return descending ? -r : r;
}

void CReportTable::Sort(ReportSortKind kind, bool descending) {
  const size_t n = texts_.size();
  keys_.assign(n, 0);
  const bool keyed = kind == ReportSortKind::kDate || kind == ReportSortKind::kNumber;
  for (size_t i = 0; i < n && keyed; ++i) {
    keys_[i] = kind == ReportSortKind::kDate ? DateSortKey(texts_[i]) : store::CGlobalDaten::ParseDouble(texts_[i]);
  }
  std::vector<size_t> order(n);
  std::iota(order.begin(), order.end(), size_t{0});
  // Sorts indices, so texts_ and keys_ stay in step during the comparisons. Equal entries give
  // false in both directions, as std::sort requires.
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const int r = CompareKeys(a, b, kind);
    return descending ? r > 0 : r < 0;
  });
  std::vector<std::string> texts(n);
  std::vector<int32_t> values(n);
  for (size_t i = 0; i < n; ++i) {
    // Each index occurs once in order, so no text is moved from twice.
    texts[i] = std::move(texts_[order[i]]);
    values[i] = values_[order[i]];
  }
  texts_ = std::move(texts);
  values_ = std::move(values);
  keys_.clear();
}

}  // namespace reports
