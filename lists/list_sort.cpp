#include "lists/list_sort.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <charconv>
#include <deque>
#include <functional>
#include <limits>

#include "lists/list_markup.h"
#include "platform/large_memory.h"
#include "platform/text_case.h"
#include "store/datum.h"
#include "store/number_text.h"
#include "store/text_helpers.h"
#include "store/uhrzeit.h"

namespace lists {

namespace {

using store::IsDigit;

// How a column's rows are ordered. Value columns compare an order-preserving
// 64-bit key and then the tie-break; text columns compare a key (0, or the
// trailing integer) and then the lower-cased text; other types keep the order.
enum class Kind { kValue, kText, kNone };

Kind KindOf(ColumnType type, bool has_columns) {
  if (!has_columns) return Kind::kText;
  switch (type) {
    case kColText:
    case kColTrailingAsc:
    case kColTrailingDesc:
      return Kind::kText;
    case kColNumberAsc:
    case kColNumberDesc:
    case kColDateAsc:
    case kColDateDesc:
    case kColTimeAsc:
    case kColDayMonth:
      return Kind::kValue;
    default:
      return Kind::kNone;
  }
}

bool Descending(ColumnType type) { return type == kColNumberDesc || type == kColDateDesc || type == kColTrailingDesc; }

bool IsNumber(ColumnType type) { return type == kColNumberAsc || type == kColNumberDesc; }

// Signed to unsigned with the order kept.
uint32_t Flip(int32_t v) { return uint32_t(v) ^ 0x80000000u; }
uint64_t Pair(int32_t high, int32_t low) { return uint64_t(Flip(high)) << 32 | Flip(low); }

// A finite double to unsigned with the order kept; -0 and 0 are one key.
uint64_t NumberKey(double v) {
  if (v == 0) v = 0;
  const uint64_t bits = std::bit_cast<uint64_t>(v);
  return (bits >> 63) ? ~bits : bits | (uint64_t(1) << 63);
}

double ParseNumber(std::string_view s, bool comma_is_point);

// The key of a value column, ascending. Case does not matter to any of the
// parses (they read digits and separators only), so the raw text serves.
uint64_t ValueKeyOf(std::string_view text, ColumnType type) {
  switch (type) {
    case kColNumberAsc:
    case kColNumberDesc:
      return NumberKey(ParseNumber(text, true));
    case kColDateAsc:
    case kColDateDesc: {
      store::CDatum d;
      d.Parse(text);
      // Empty first; the date fields are validated, so each fits its bits.
      if (d.IsEmpty()) return 0;
      return uint64_t(Flip(d.GetYear())) << 32 | uint64_t(d.GetMonth() & 0xFFFF) << 16 | uint64_t(d.GetDay() & 0xFFFF);
    }
    case kColDayMonth: {
      store::CDatum d;
      d.Parse(text);
      return d.IsEmpty() ? Pair(0, 0) : Pair(d.GetMonth(), d.GetDay());
    }
    case kColTimeAsc: {
      store::CUhrzeit t;
      t.Parse(text);
      return Pair(t.GetHour(), t.GetMinute());
    }
    default:
      return 0;
  }
}

uint64_t TextKeyOf(std::string_view text, ColumnType type, bool has_columns) {
  if (!has_columns || (type != kColTrailingAsc && type != kColTrailingDesc)) return 0;
  return Flip(store::ParseTrailingNumber(text));
}

uint32_t TieOf(int32_t data, bool on) { return on ? Flip(data) : 0; }

bool NeedsFolding(std::string_view text) {
  for (char c : text) {
    if (platform::ToLower1252(c) != c) return true;
  }
  return false;
}

// Lower-cased texts of a sort that differ from the rows' own; a deque keeps
// the views into it valid while it grows.
using FoldedTexts = std::deque<std::string>;

std::string_view Fold(std::string_view text, FoldedTexts& store) {
  if (!NeedsFolding(text)) return text;
  store.push_back(platform::ToLower1252(text));
  return store.back();
}

// Where a sort reads its texts: the stored ones, a display function's, or
// those a list shows. A text kept for the sort is lower-cased; one made for
// the sort (in the scratch string) is then copied into `owned`.
class TextReader {
 public:
  TextReader(const ListModel& model, int column, const DisplayTextFn* text, const ShownTexts* shown)
      : model_(model), column_(column), text_(text && *text ? text : nullptr), shown_(shown) {}

  // Valid until the next read.
  std::string_view Read(int row) {
    if (row < 0) return {};
    if (shown_) {
      scratch_.clear();
      return shown_->ShownText(row, column_, scratch_);
    }
    if (text_) {
      scratch_ = (*text_)(row, column_);
      return scratch_;
    }
    return model_.CellText(row, column_);
  }

  // Lower-cased, valid while `owned` lives.
  std::string_view ReadKept(int row, FoldedTexts& owned) {
    const std::string_view t = Read(row);
    const std::less_equal<const char*> le;
    if (!scratch_.empty() && le(scratch_.data(), t.data()) && le(t.data(), scratch_.data() + scratch_.size())) {
      owned.push_back(platform::ToLower1252(t));
      return owned.back();
    }
    return Fold(t, owned);
  }

 private:
  const ListModel& model_;
  const int column_;
  const DisplayTextFn* const text_;
  const ShownTexts* const shown_;
  std::string scratch_;
};

// After a sort the rows' cells and texts lie in no order, so reading them row
// by row waits on memory at every row. Asking for the cell some rows ahead,
// and for its characters a little later, lets the waits overlap.
constexpr int kAhead = 64;

// Always inlined, as ListModel::PrefetchCell is.
[[gnu::always_inline]] inline void Prefetch(const ListModel& model, int row, int column) {
  model.PrefetchCell(row + 2 * kAhead, column, false);
  model.PrefetchCell(row + kAhead, column, true);
}

struct ValueKey {
  uint64_t key;
  uint32_t tie;
  int32_t row;
};

struct TextKey {
  uint64_t key;
  std::string_view text;
  int32_t row;
};

bool ValueLess(const ValueKey& a, const ValueKey& b) { return a.key < b.key || (a.key == b.key && a.tie < b.tie); }

bool TextLess(const TextKey& a, const TextKey& b) { return a.key < b.key || (a.key == b.key && a.text < b.text); }

using ItemData = std::vector<int32_t, platform::LargeAllocator<int32_t>>;
using Scales = std::vector<uint8_t, platform::LargeAllocator<uint8_t>>;
using ValueKeys = std::vector<ValueKey, platform::LargeAllocator<ValueKey>>;

// Rows whose item data an earlier row already has: each is reported with
// that first row, through a direct table when the data lie close together,
// else an open-addressed hash.
template <typename Fn>
void ForEachRepeat(const ItemData& data, Fn&& repeat) {
  const size_t n = data.size();
  if (n < 2) return;
  const auto [lo, hi] = std::minmax_element(data.begin(), data.end());
  const uint64_t range = uint64_t(int64_t(*hi) - int64_t(*lo)) + 1;
  if (range <= uint64_t(n) * 2 + 64) {
    std::vector<int32_t> first(size_t(range), -1);
    for (size_t r = 0; r < n; ++r) {
      int32_t& f = first[size_t(int64_t(data[r]) - *lo)];
      if (f < 0) f = int32_t(r);
      else repeat(int(r), int(f));
    }
    return;
  }
  struct Slot {
    int32_t data;
    int32_t row;
  };
  int bits = 1;
  while ((size_t(1) << bits) < n * 2) ++bits;
  std::vector<Slot> slots(size_t(1) << bits, Slot{0, -1});
  const size_t mask = slots.size() - 1;
  for (size_t r = 0; r < n; ++r) {
    for (size_t i = size_t((uint64_t(uint32_t(data[r])) * 0x9E3779B97F4A7C15ull) >> (64 - bits));; i = (i + 1) & mask) {
      Slot& s = slots[i];
      if (s.row < 0) {
        s = Slot{data[r], int32_t(r)};
        break;
      }
      if (s.data == data[r]) {
        repeat(int(r), int(s.row));
        break;
      }
    }
  }
}

int Sign(bool less, bool greater) { return less ? -1 : (greater ? 1 : 0); }

}  // namespace

namespace {

// The magnitude of a number too large or too small for a double: the largest
// finite value when its first significant digit lies before the point (after
// the exponent), else 0, so the order stays strict.
double OutOfRange(std::string_view num) {
  long magnitude = 0;
  bool seen_point = false, significant = false;
  size_t k = 0;
  for (; k < num.size() && num[k] != 'e' && num[k] != 'E'; ++k) {
    if (num[k] == '.') {
      seen_point = true;
    } else if (num[k] != '0' || significant) {
      if (!significant && seen_point) --magnitude;
      significant = true;
      if (!seen_point) ++magnitude;
    } else if (seen_point) {
      --magnitude;
    }
  }
  if (k < num.size()) {
    int exponent = 0;
    auto e = std::from_chars(num.data() + k + 1 + (num[k + 1] == '+'), num.data() + num.size(), exponent);
    if (e.ec != std::errc()) exponent = num[k + 1] == '-' ? -100000 : 100000;
    magnitude += exponent < -100000 ? -100000 : (exponent > 100000 ? 100000 : exponent);
  }
  return significant && magnitude > 0 ? DBL_MAX : 0;
}

// A number of up to 15 digits without an exponent, as most cells hold: its
// digits as an integer, how many of them follow the point, and its sign.
struct ShortDecimal {
  uint64_t digits = 0;
  uint8_t decimals = 0;
  bool negative = false;
};

// Such a number and its power of ten are exact in a double, so one division
// rounds as the full conversion does.
double ValueOf(const ShortDecimal& d) {
  static constexpr double kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const double value = double(d.digits) / kTens[d.decimals];
  return d.negative ? -value : value;
}

double ParseLongNumber(std::string_view s, bool comma_is_point);

// Where a number's digits start: after leading blanks and one sign.
size_t SkipBlanksAndSign(std::string_view s, bool& negative) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) ++i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  return i;
}

// Reads `s` into `out` when it is a short decimal (or no number at all: 0);
// false sends it to ParseLongNumber. Inline, as a sort reads one per row.
inline bool ParseShortNumber(std::string_view s, bool comma_is_point, ShortDecimal& out) {
  bool negative = false;
  size_t i = SkipBlanksAndSign(s, negative);
  size_t digits = 0, decimals = 0;
  uint64_t m = 0;
  for (; i < s.size() && IsDigit(s[i]); ++i, ++digits) m = m * 10 + uint64_t(s[i] - '0');
  if (i < s.size() && (s[i] == '.' || (comma_is_point && s[i] == ','))) {
    for (++i; i < s.size() && IsDigit(s[i]); ++i, ++digits, ++decimals) m = m * 10 + uint64_t(s[i] - '0');
  }
  if (digits == 0) {
    out = ShortDecimal{};
    return true;
  }
  if (digits > 15 || (i < s.size() && (s[i] == 'e' || s[i] == 'E'))) return false;
  out = ShortDecimal{m, uint8_t(decimals), negative};
  return true;
}

// The decimal conversion with, for amounts, a comma read as the point.
double ParseNumber(std::string_view s, bool comma_is_point) {
  ShortDecimal d;
  return ParseShortNumber(s, comma_is_point, d) ? ValueOf(d) : ParseLongNumber(s, comma_is_point);
}

// The rest: more digits, or an exponent (which may still turn out to be no
// exponent, as in "1e" or "2E+").
double ParseLongNumber(std::string_view s, bool comma_is_point) {
  bool negative = false;
  size_t i = SkipBlanksAndSign(s, negative);
  const size_t body = i;
  size_t point = std::string_view::npos;
  while (i < s.size() && IsDigit(s[i])) ++i;
  if (i < s.size() && (s[i] == '.' || (comma_is_point && s[i] == ','))) {
    point = i++;
    while (i < s.size() && IsDigit(s[i])) ++i;
  }
  size_t end = i;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < s.size() && IsDigit(s[j])) {
      while (j < s.size() && IsDigit(s[j])) ++j;
      end = j;
    }
  }
  std::string_view num = s.substr(body, end - body);
  // from_chars wants the point itself: a comma is replaced in a copy.
  char small[64];
  std::string large;
  if (point != std::string_view::npos && s[point] == ',') {
    char* copy = small;
    if (num.size() > sizeof small) {
      large.assign(num);
      copy = large.data();
    } else {
      std::copy(num.begin(), num.end(), small);
    }
    copy[point - body] = '.';
    num = std::string_view(copy, num.size());
  }
  double value = 0;
  auto r = std::from_chars(num.data(), num.data() + num.size(), value, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) value = OutOfRange(num);
  else if (r.ec != std::errc()) value = 0;
  return negative ? -value : value;
}

}  // namespace

std::string_view MarkupShownTexts::ShownText(int row, int column, std::string& /*scratch*/) const {
  return MarkupDisplayView(model_.CellText(row, column));
}

double ParseSortNumber(std::string_view s) { return ParseNumber(s, false); }

int CompareItems(const ListModel& model, int32_t a, int32_t b, int sort_column, const DisplayTextFn& text,
                 bool tie_break) {
  const ColumnType type = model.GetColumnType(sort_column);
  const bool has_columns = model.ColumnCount() >= 1;
  const Kind kind = KindOf(type, has_columns);
  if (kind == Kind::kNone) return 0;
  FoldedTexts owned;
  TextReader reader(model, sort_column, &text, nullptr);
  if (kind == Kind::kValue) {
    uint64_t ka = ValueKeyOf(reader.Read(model.FindRowByData(a)), type);
    uint64_t kb = ValueKeyOf(reader.Read(model.FindRowByData(b)), type);
    uint32_t ia = TieOf(a, tie_break), ib = TieOf(b, tie_break);
    if (Descending(type)) ka = ~ka, kb = ~kb, ia = ~ia, ib = ~ib;
    return Sign(ka < kb || (ka == kb && ia < ib), ka > kb || (ka == kb && ia > ib));
  }
  const std::string_view ta = reader.ReadKept(model.FindRowByData(a), owned);
  const std::string_view tb = reader.ReadKept(model.FindRowByData(b), owned);
  uint64_t ka = TextKeyOf(ta, type, has_columns), kb = TextKeyOf(tb, type, has_columns);
  if (Descending(type)) ka = ~ka, kb = ~kb;
  return Sign(ka < kb || (ka == kb && ta < tb), ka > kb || (ka == kb && ta > tb));
}

namespace {

// The key of a number column's cell, ascending, comes in two steps: the cell
// is read into its digits and their scale (or, for a long number, its key and
// kKeyMade), and the divisions come after, in a loop of their own, where they
// overlap instead of each holding up its row.
constexpr uint8_t kKeyMade = 0xFF;

uint64_t NumberDigits(std::string_view text, uint8_t& scale) {
  ShortDecimal d;
  if (!ParseShortNumber(text, true, d)) {
    scale = kKeyMade;
    return NumberKey(ParseLongNumber(text, true));
  }
  scale = uint8_t(d.decimals | (d.negative ? 0x80 : 0));
  return d.digits;
}

void DivideNumberKeys(const Scales& scales, ValueKeys& keys) {
  for (size_t r = 0; r < keys.size(); ++r) {
    const uint8_t s = scales[r];
    if (s == kKeyMade) continue;
    uint64_t& key = keys[r].key;
    key = NumberKey(ValueOf(ShortDecimal{key, uint8_t(s & 0x7F), (s & 0x80) != 0}));
  }
}

// Each row's item data and its key, ascending, in the rows' order (a number
// column's still to be divided, its scale in `scales`). One loop with the
// prefetch and one without, so that a list in fill order pays nothing for it.
template <bool kPrefetch>
void ReadValueKeys(const ListModel& model, int column, TextReader& reader, bool tie_break, ItemData& data,
                   Scales& scales, ValueKeys& keys) {
  const int n = model.RowCount();
  const ColumnType type = model.GetColumnType(column);
  const bool numbers = IsNumber(type);
  for (int r = 0; r < n; ++r) {
    if constexpr (kPrefetch) Prefetch(model, r, column);
    data[size_t(r)] = model.GetItemData(r);
    const std::string_view cell = reader.Read(r);
    const uint64_t key = numbers ? NumberDigits(cell, scales[size_t(r)]) : ValueKeyOf(cell, type);
    keys.push_back(ValueKey{key, TieOf(data[size_t(r)], tie_break), r});
  }
}

std::vector<int> Order(const ListModel& model, int sort_column, const DisplayTextFn* text, const ShownTexts* shown,
                       bool tie_break) {
  const int n = model.RowCount();
  const ColumnType type = model.GetColumnType(sort_column);
  const bool has_columns = model.ColumnCount() >= 1;
  const Kind kind = KindOf(type, has_columns);
  const bool descending = Descending(type);
  std::vector<int> order(static_cast<size_t>(n));
  if (kind == Kind::kNone) {
    for (int r = 0; r < n; ++r) order[size_t(r)] = r;
    return order;
  }
  // Each row's key is made once. A row whose item data came before then takes
  // the key of that first row, as a lookup by item data would find it.
  ItemData data(static_cast<size_t>(n));
  FoldedTexts owned;
  TextReader reader(model, sort_column, text, shown);
  // A display function mostly reads the cell it is asked for; when it does
  // not, the prefetch costs little. Rows in the order of their cells need none.
  const bool prefetch = sort_column >= 0 && !model.CellsSeemInRowOrder();
  if (kind == Kind::kValue) {
    // Filled row by row, not cleared first: at 100,000s of rows the clearing
    // costs as much as the parse.
    ValueKeys keys;
    keys.reserve(static_cast<size_t>(n));
    const bool numbers = IsNumber(type);
    Scales scales(numbers ? size_t(n) : 0);
    if (prefetch) {
      ReadValueKeys<true>(model, sort_column, reader, tie_break, data, scales, keys);
    } else {
      ReadValueKeys<false>(model, sort_column, reader, tie_break, data, scales, keys);
    }
    if (numbers) DivideNumberKeys(scales, keys);
    if (descending) {
      for (ValueKey& k : keys) k.key = ~k.key, k.tie = ~k.tie;
    }
    ForEachRepeat(data, [&](int r, int first) { keys[size_t(r)].key = keys[size_t(first)].key; });
    std::stable_sort(keys.begin(), keys.end(), ValueLess);
    for (int i = 0; i < n; ++i) order[size_t(i)] = keys[size_t(i)].row;
    return order;
  }
  std::vector<TextKey, platform::LargeAllocator<TextKey>> keys(static_cast<size_t>(n));
  for (int r = 0; r < n; ++r) {
    if (prefetch) Prefetch(model, r, sort_column);
    TextKey& k = keys[size_t(r)];
    data[size_t(r)] = model.GetItemData(r);
    k.text = reader.ReadKept(r, owned);
    k.key = TextKeyOf(k.text, type, has_columns);
    if (descending) k.key = ~k.key;
    k.row = r;
  }
  ForEachRepeat(data, [&](int r, int first) {
    keys[size_t(r)].key = keys[size_t(first)].key;
    keys[size_t(r)].text = keys[size_t(first)].text;
  });
  std::stable_sort(keys.begin(), keys.end(), TextLess);
  for (int i = 0; i < n; ++i) order[size_t(i)] = keys[size_t(i)].row;
  return order;
}

}  // namespace

std::vector<int> SortOrder(const ListModel& model, int sort_column, const DisplayTextFn& text, bool tie_break) {
  return Order(model, sort_column, &text, nullptr, tie_break);
}

std::vector<int> SortOrder(const ListModel& model, int sort_column, const ShownTexts& shown, bool tie_break) {
  return Order(model, sort_column, nullptr, &shown, tie_break);
}

void SortRows(ListModel& model, int sort_column, const DisplayTextFn& text, bool tie_break) {
  model.Reorder(SortOrder(model, sort_column, text, tie_break));
}

void SortRows(ListModel& model, int sort_column, const ShownTexts& shown, bool tie_break) {
  model.Reorder(SortOrder(model, sort_column, shown, tie_break));
}

void SortRows(ListModel& model, const std::function<int(int32_t, int32_t)>& compare) {
  std::vector<int> order(size_t(model.RowCount()));
  for (size_t r = 0; r < order.size(); ++r) order[r] = int(r);
  std::stable_sort(order.begin(), order.end(),
                   [&](int x, int y) { return compare(model.GetItemData(x), model.GetItemData(y)) < 0; });
  model.Reorder(order);
}

}  // namespace lists
