/*
 * Fills query conditions and tests single values against them. CQuery takes its conditions from a
 * fixed array: an Add method gets the next slot and has the matching setter fill it. Its Match
 * methods share one loop that joins the conditions on a field by "or"; the "and" between fields
 * comes about when the caller requires every field's test to hold.
 */
#include "store/query.h"

#include "store/record_buffer.h"

namespace store {

// Serialize writes all members whatever the kind, so each one gets a defined value here.
void CQueryCondition::Reset() {
  kind_ = kNone;
  field_ = -1;
  range_ = 0;
  value_ = 0;
  low_date_.Clear();
  high_date_.Clear();
  low_time_.Clear();
  high_time_.Clear();
  low_int_ = kOpenInt;
  high_int_ = kOpenInt;
  low_double_ = kOpenDouble;
  high_double_ = kOpenDouble;
}

// Like the other setters, it writes the members of its own kind only; bounds of another kind from
// an earlier use stay until Reset.
void CQueryCondition::SetValue(int32_t field, int32_t v) {
  kind_ = kValue, field_ = field, range_ = 0, value_ = v;
}
void CQueryCondition::SetInt(int32_t field, int32_t v) {
  kind_ = kInt, field_ = field, range_ = 0, low_int_ = v, high_int_ = kOpenInt;
}
void CQueryCondition::SetIntRange(int32_t field, int32_t low, int32_t high) {
  kind_ = kInt, field_ = field, range_ = 1, low_int_ = low, high_int_ = high;
}
void CQueryCondition::SetDate(int32_t field, const CDatum& d) {
  kind_ = kDate, field_ = field, range_ = 0, low_date_ = d;
  high_date_.Clear();
}
void CQueryCondition::SetDateRange(int32_t field, const CDatum& low, const CDatum& high) {
  kind_ = kDate, field_ = field, range_ = 1, low_date_ = low, high_date_ = high;
}
void CQueryCondition::SetTime(int32_t field, const CUhrzeit& t) {
  kind_ = kTime, field_ = field, range_ = 0, low_time_ = t;
  high_time_.Clear();
}
void CQueryCondition::SetTimeRange(int32_t field, const CUhrzeit& low, const CUhrzeit& high) {
  kind_ = kTime, field_ = field, range_ = 1, low_time_ = low, high_time_ = high;
}
void CQueryCondition::SetDouble(int32_t field, double x) {
  kind_ = kDouble, field_ = field, range_ = 0, low_double_ = x, high_double_ = kOpenDouble;
}
void CQueryCondition::SetDoubleRange(int32_t field, double low, double high) {
  kind_ = kDouble, field_ = field, range_ = 1, low_double_ = low, high_double_ = high;
}

bool CQueryCondition::MatchValue(int32_t v) const { return v == value_; }

bool CQueryCondition::MatchInt(int32_t v) const {
  // The exact case comes before the open bounds are looked at, so an exact -2 matches the value -2
  // and not everything.
  if (!range_) return v == low_int_;
  // With bounds 10 and 20 the values 11 to 19 pass. A range cannot have -2 as a real bound, since
  // that number marks an open one.
  if (low_int_ != kOpenInt && low_int_ >= v) return false;
  if (high_int_ != kOpenInt && v >= high_int_) return false;
  return true;
}

bool CQueryCondition::MatchDate(const CDatum& v) const {
  if (!range_) return v == low_date_;
  return (low_date_.IsEmpty() || v > low_date_) && (high_date_.IsEmpty() || v < high_date_);
}

bool CQueryCondition::MatchTime(const CUhrzeit& v) const {
  if (!range_) return v == low_time_;
  return (low_time_.IsEmpty() || v > low_time_) && (high_time_.IsEmpty() || v < high_time_);
}

bool CQueryCondition::MatchDouble(double v) const {
  if (!range_) return v == low_double_;
  // Comparing with == finds the open mark reliably because -2.0 has an exact binary form.
  return (low_double_ == kOpenDouble || low_double_ < v) && (high_double_ == kOpenDouble || high_double_ > v);
}

// One sequence serves storing and loading, as the buffer's direction decides, so the order and
// widths of these calls are the format. Kind and value pass through one signed byte: -1 survives,
// but a value outside -128 to 127 comes back changed.
void CQueryCondition::Serialize(CRecordBuffer& buf) {
  buf.Byte(kind_);
  buf.Int(field_);
  buf.Byte(range_);
  buf.Byte(value_);
  buf.Date(low_date_);
  buf.Date(high_date_);
  buf.Time(low_time_);
  buf.Time(high_time_);
  buf.Int(low_int_);
  buf.Int(high_int_);
  buf.Double(low_double_);
  buf.Double(high_double_);
}

void CQuery::Clear() {
  count_ = 0;
  // Resets the whole array because Next hands out a slot without resetting it.
  for (CQueryCondition& c : conditions_) c.Reset();
}

// The slot counts as used at once, so the caller must fill it.
CQueryCondition* CQuery::Next() { return count_ < kMaxConditions ? &conditions_[count_++] : nullptr; }

// Parameter and argument lists come in their own parentheses, so that their commas do not split
// the macro's arguments.
#define PENNARO_QUERY_ADD(Name, Setter, Params, Args) \
  bool CQuery::Name Params {                          \
    CQueryCondition* c = Next();                      \
    if (!c) return false;                             \
    c->Setter Args;                                   \
    return true;                                      \
  }

PENNARO_QUERY_ADD(AddValue, SetValue, (int32_t field, int32_t v), (field, v))
PENNARO_QUERY_ADD(AddInt, SetInt, (int32_t field, int32_t v), (field, v))
PENNARO_QUERY_ADD(AddIntRange, SetIntRange, (int32_t field, int32_t low, int32_t high), (field, low, high))
PENNARO_QUERY_ADD(AddDate, SetDate, (int32_t field, const CDatum& d), (field, d))
PENNARO_QUERY_ADD(AddDateRange, SetDateRange, (int32_t field, const CDatum& low, const CDatum& high),
                  (field, low, high))
PENNARO_QUERY_ADD(AddTime, SetTime, (int32_t field, const CUhrzeit& t), (field, t))
PENNARO_QUERY_ADD(AddTimeRange, SetTimeRange, (int32_t field, const CUhrzeit& low, const CUhrzeit& high),
                  (field, low, high))
PENNARO_QUERY_ADD(AddDouble, SetDouble, (int32_t field, double x), (field, x))
PENNARO_QUERY_ADD(AddDoubleRange, SetDoubleRange, (int32_t field, double low, double high), (field, low, high))
#undef PENNARO_QUERY_ADD

int32_t CQuery::FindField(int32_t field) const {
  for (int32_t i = 0; i < count_; ++i)
    if (conditions_[i].field() == field) return i;
  return -1;
}

template <typename Test>
bool CQuery::MatchField(int32_t field, Test test) const {
  // With 4 and 9 on field 2, the value 9 fails the first condition and passes the second; 5 fails
  // both and named makes the result false. The kind is not checked, so a field must be tested by
  // the method that fits how its conditions were added.
  bool named = false;
  for (int32_t i = 0; i < count_; ++i) {
    if (conditions_[i].field() != field) continue;
    if (test(conditions_[i])) return true;
    named = true;
  }
  return !named;
}

bool CQuery::MatchValue(int32_t field, int32_t v) const {
  return MatchField(field, [v](const CQueryCondition& c) { return c.MatchValue(v); });
}
bool CQuery::MatchInt(int32_t field, int32_t v) const {
  return MatchField(field, [v](const CQueryCondition& c) { return c.MatchInt(v); });
}
bool CQuery::MatchDate(int32_t field, const CDatum& v) const {
  return MatchField(field, [&v](const CQueryCondition& c) { return c.MatchDate(v); });
}
bool CQuery::MatchTime(int32_t field, const CUhrzeit& v) const {
  return MatchField(field, [&v](const CQueryCondition& c) { return c.MatchTime(v); });
}
bool CQuery::MatchDouble(int32_t field, double v) const {
  return MatchField(field, [v](const CQueryCondition& c) { return c.MatchDouble(v); });
}

}  // namespace store
