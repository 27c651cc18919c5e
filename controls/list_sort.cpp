/*
 * Sorts the rows of a list model by one column, using the column's type to decide how its texts
 * are read and in which direction they run. Each text is turned once into a key, the keys are
 * compared in a stable sort of row numbers, and the resulting order goes to the model's Reorder.
 * Rows with the same item data share the key of the first such row, which is also what
 * CompareItems sees when it looks up rows by data. A caller may instead supply its own comparison
 * of item data.
 */
#include "controls/list_sort.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <unordered_map>

#include "platform/text_case.h"
#include "store/datum.h"
#include "store/text_helpers.h"
#include "store/uhrzeit.h"

namespace controls {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Everything one comparison needs of one row, read once.
struct Key {
  std::string text;  // lower-cased
  double number = 0;
  store::CDatum date;
  store::CUhrzeit time;
  int trailing = 0;
  int32_t data = 0;
};

// Fills in the one parsed field the type calls for and leaves the others at their defaults, so a
// key must be compared under the type it was made for.
Key MakeKey(std::string text, int type, int32_t data) {
  Key k;
  k.data = data;
  k.text = platform::ToLower1252(text);
  switch (type) {
    case kColNumberAsc:
    case kColNumberDesc: {
      std::string t = k.text;
      // A comma becomes a point, and no thousands separators are recognized: "1.234,50" turns into
      // "1.234.50" and reads as 1.234.
      std::replace(t.begin(), t.end(), ',', '.');
      k.number = ParseSortNumber(t);
      break;
    }
    case kColDateAsc:
    case kColDateDesc:
    case kColDayMonth:
      k.date.Parse(k.text);
      break;
    case kColTimeAsc:
      k.time.Parse(k.text);
      break;
    case kColTrailingAsc:
    case kColTrailingDesc:
      k.trailing = store::ParseTrailingNumber(k.text);
      break;
    default:
      break;
  }
  return k;
}

// Bytes compare as unsigned values, so "\xE4pfel" sorts after "b".
int TextCompare(const std::string& a, const std::string& b) {
  int c = std::string_view(a).compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Compares instead of subtracting, because the difference of two int32_t values can overflow.
int TieAsc(const Key& a, const Key& b, bool on) {
  if (!on) return 0;
  return a.data < b.data ? -1 : (a.data > b.data ? 1 : 0);
}

int TieDesc(const Key& a, const Key& b, bool on) { return -TieAsc(a, b, on); }

int CompareKeys(const Key& a, const Key& b, int type, bool has_columns, bool tie) {
  if (!has_columns) return TextCompare(a.text, b.text);
  switch (type) {
    case kColText:
      return TextCompare(a.text, b.text);
    case kColNumberAsc:
      if (a.number < b.number) return -1;
      if (a.number > b.number) return 1;
      return TieAsc(a, b, tie);
    case kColNumberDesc:
      if (a.number > b.number) return -1;
      if (a.number < b.number) return 1;
      return TieDesc(a, b, tie);
    case kColDateAsc:
      if (a.date.IsEmpty() && b.date.IsEmpty()) return TieAsc(a, b, tie);
      // Empty dates go first when ascending and last when descending. They are handled before <
      // and == so that neither runs on an empty date.
      if (a.date.IsEmpty()) return -1;
      if (b.date.IsEmpty()) return 1;
      if (a.date < b.date) return -1;
      if (a.date == b.date) return TieAsc(a, b, tie);
      return 1;
    case kColDateDesc:
      if (a.date.IsEmpty() && b.date.IsEmpty()) return TieDesc(a, b, tie);
      if (a.date.IsEmpty()) return 1;
      if (b.date.IsEmpty()) return -1;
      if (a.date < b.date) return 1;
      if (a.date == b.date) return TieDesc(a, b, tie);
      return -1;
    case kColTimeAsc:
      if (a.time < b.time) return -1;
      if (a.time == b.time) return TieAsc(a, b, tie);
      return 1;
    case kColDayMonth: {
      // An empty date counts as month 0, day 0 and so precedes 1 January. The year plays no part.
      int am = a.date.IsEmpty() ? 0 : a.date.GetMonth(), ad = a.date.IsEmpty() ? 0 : a.date.GetDay();
      int bm = b.date.IsEmpty() ? 0 : b.date.GetMonth(), bd = b.date.IsEmpty() ? 0 : b.date.GetDay();
      if (am < bm || (am == bm && ad < bd)) return -1;
      if (am == bm && ad == bd) return TieAsc(a, b, tie);
      return 1;
    }
    case kColTrailingAsc:
      if (a.trailing > b.trailing) return 1;
      if (a.trailing < b.trailing) return -1;
      // Equal numbers fall back to the text, ascending in both trailing types, and the tie flag is
      // not consulted.
      return TextCompare(a.text, b.text);
    case kColTrailingDesc:
      if (a.trailing < b.trailing) return 1;
      if (a.trailing > b.trailing) return -1;
      return TextCompare(a.text, b.text);
    default:
      // An unknown type makes all rows equal, so the stable sort keeps their order.
      return 0;
  }
}

std::string RowText(const ListModel& model, int row, int column, const DisplayTextFn& text) {
  // Row -1 comes from a failed FindRowByData and reads as an empty text.
  if (row < 0) return std::string();
  return text ? text(row, column) : model.GetCellText(row, column);
}

}  // namespace

// Reads the longest decimal number at the start of the text and gives 0 if there is none. The
// result is always finite: a NaN would compare as equal to everything and break the ordering the
// sort needs.
double ParseSortNumber(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) ++i;
  bool negative = false;
  // The sign is taken off by hand because std::from_chars rejects a leading '+'.
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  size_t body = i;
  size_t digits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  size_t end = i;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    // An exponent counts only if a digit follows; "1e+" reads as 1.
    if (j < s.size() && IsDigit(s[j])) {
      while (j < s.size() && IsDigit(s[j])) ++j;
      end = j;
    }
  }
  double value = 0;
  auto r = std::from_chars(s.data() + body, s.data() + end, value, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    // Too small becomes 0, too large the largest finite value, so the order
    // stays strict: judge the magnitude by the first significant digit.
    long magnitude = 0;
    // Counts integer digits from the first significant one, or goes negative for zeros after the
    // point, then adds the exponent. "1e400" gives 1 + 400 = 401 and becomes DBL_MAX; "1e-400"
    // gives -399 and becomes 0.
    bool seen_point = false, significant = false;
    size_t k = body;
    for (; k < end && s[k] != 'e' && s[k] != 'E'; ++k) {
      if (s[k] == '.') {
        seen_point = true;
      } else if (s[k] != '0' || significant) {
        if (!significant && seen_point) --magnitude;
        significant = true;
        if (!seen_point) ++magnitude;
      } else if (seen_point) {
        --magnitude;
      }
    }
    if (k < end) {
      int exponent = 0;
      auto e = std::from_chars(s.data() + k + 1 + (s[k + 1] == '+'), s.data() + end, exponent);
      // An exponent too long for int leaves the variable at 0, so its sign alone picks a huge
      // value.
      if (e.ec != std::errc()) exponent = s[k + 1] == '-' ? -100000 : 100000;
      magnitude += exponent < -100000 ? -100000 : (exponent > 100000 ? 100000 : exponent);
    }
    value = significant && magnitude > 0 ? DBL_MAX : 0;
  } else if (r.ec != std::errc()) {
    value = 0;
  }
  return negative ? -value : value;
}

// Searches the model for both rows and builds two keys on every call, which is why SortOrder does
// not go through it.
int CompareItems(const ListModel& model, int32_t a, int32_t b, int sort_column, const DisplayTextFn& text,
                 bool tie_break) {
  int type = model.GetColumnType(sort_column);
  Key ka = MakeKey(RowText(model, model.FindRowByData(a), sort_column, text), type, a);
  Key kb = MakeKey(RowText(model, model.FindRowByData(b), sort_column, text), type, b);
  return CompareKeys(ka, kb, type, model.ColumnCount() >= 1, tie_break);
}

std::vector<int> SortOrder(const ListModel& model, int sort_column, const DisplayTextFn& text, bool tie_break) {
  const int n = model.RowCount();
  const int type = model.GetColumnType(sort_column);
  const bool has_columns = model.ColumnCount() >= 1;
  // The first row of each item data gives the key of every row with that data.
  std::unordered_map<int32_t, int> first;
  first.reserve(size_t(n));
  std::vector<int> key_of(static_cast<size_t>(n));
  std::vector<Key> keys;
  keys.reserve(size_t(n));
  for (int r = 0; r < n; ++r) {
    int32_t data = model.GetItemData(r);
    // keys.size() is the index the new key will get, so the push must follow directly. Data 4, 2,
    // 4 give key_of 0, 1, 0 and two keys.
    auto [it, fresh] = first.emplace(data, int(keys.size()));
    if (fresh) keys.push_back(MakeKey(RowText(model, r, sort_column, text), type, data));
    key_of[size_t(r)] = it->second;
  }
  std::vector<int> order(static_cast<size_t>(n));
  for (int r = 0; r < n; ++r) order[size_t(r)] = r;
  std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
    return CompareKeys(keys[size_t(key_of[size_t(x)])], keys[size_t(key_of[size_t(y)])], type, has_columns,
                       tie_break) < 0;
  });
  return order;
}

void SortRows(ListModel& model, int sort_column, const DisplayTextFn& text, bool tie_break) {
  model.Reorder(SortOrder(model, sort_column, text, tie_break));
}

// The model stays unchanged while the callback runs, and rows it calls equal keep their order.
void SortRows(ListModel& model, const std::function<int(int32_t, int32_t)>& compare) {
  std::vector<int> order(size_t(model.RowCount()));
  for (size_t r = 0; r < order.size(); ++r) order[r] = int(r);
  std::stable_sort(order.begin(), order.end(),
                   [&](int x, int y) { return compare(model.GetItemData(x), model.GetItemData(y)) < 0; });
  model.Reorder(order);
}

}  // namespace controls
