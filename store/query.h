// CQuery is a filter that a walk over a record file applies to every slot: the
// engine hands it to the record's Match, and each record class tests its
// fields against the conditions. Up to 100 conditions, each naming a field id
// and an exact value or an open range of one kind. Conditions on one field are
// alternatives; conditions on different fields all apply; a field that no
// condition names passes. Plain values; nothing fails except a full query.
#ifndef PENNARO_STORE_QUERY_H_
#define PENNARO_STORE_QUERY_H_

#include <cstdint>

#include "store/datum.h"
#include "store/uhrzeit.h"

namespace store {

class CRecordBuffer;

class CQueryCondition {
 public:
  enum Kind : int32_t { kNone = -1, kValue = 0, kDate = 1, kTime = 2, kInt = 3, kDouble = 4 };
  static constexpr int32_t kOpenInt = -2;  // an open integer bound
  static constexpr double kOpenDouble = -2.0;

  CQueryCondition() { Reset(); }

  // Kind -1, field -1, exact, value 0, dates and times empty, bounds open.
  void Reset();
  void SetValue(int32_t field, int32_t v);
  void SetInt(int32_t field, int32_t v);
  void SetIntRange(int32_t field, int32_t low, int32_t high);
  void SetDate(int32_t field, const CDatum& d);
  void SetDateRange(int32_t field, const CDatum& low, const CDatum& high);
  void SetTime(int32_t field, const CUhrzeit& t);
  void SetTimeRange(int32_t field, const CUhrzeit& low, const CUhrzeit& high);
  void SetDouble(int32_t field, double x);
  void SetDoubleRange(int32_t field, double low, double high);
  void SetKind(int32_t kind) { kind_ = kind; }

  // Exact: equal to the low value (the plain value for MatchValue). Range:
  // strictly between the bounds, each open bound (or empty date/time) passing.
  bool MatchValue(int32_t v) const;
  bool MatchInt(int32_t v) const;
  bool MatchDate(const CDatum& v) const;
  bool MatchTime(const CUhrzeit& v) const;
  bool MatchDouble(double v) const;

  // Stored form, 43 bytes: 0 kind (Byte) | 1 field (Int) | 5 range (Byte) |
  // 6 value (Byte) | 7 low date, 11 high date (Date) | 15 low time, 17 high
  // time (Time) | 19 low int, 23 high int (Int) | 27 low, 35 high double (Double).
  void Serialize(CRecordBuffer& buf);

  int32_t kind() const { return kind_; }
  int32_t field() const { return field_; }
  bool range() const { return range_ != 0; }

 private:
  int32_t kind_;
  int32_t field_;
  int32_t range_;
  int32_t value_;
  CDatum low_date_, high_date_;
  CUhrzeit low_time_, high_time_;
  int32_t low_int_, high_int_;
  double low_double_, high_double_;
};

class CQuery {
 public:
  static constexpr int32_t kMaxConditions = 100;

  CQuery() : count_(0) {}
  void Clear();
  int32_t GetCount() const { return count_; }
  const CQueryCondition& GetCondition(int32_t i) const { return conditions_[i]; }

  // Each adds one condition; false (nothing changed) when 100 are in use.
  bool AddValue(int32_t field, int32_t v);
  bool AddInt(int32_t field, int32_t v);
  bool AddIntRange(int32_t field, int32_t low, int32_t high);
  bool AddDate(int32_t field, const CDatum& d);
  bool AddDateRange(int32_t field, const CDatum& low, const CDatum& high);
  bool AddTime(int32_t field, const CUhrzeit& t);
  bool AddTimeRange(int32_t field, const CUhrzeit& low, const CUhrzeit& high);
  bool AddDouble(int32_t field, double x);
  bool AddDoubleRange(int32_t field, double low, double high);

  // Index of the first condition on the field, -1 when none.
  int32_t FindField(int32_t field) const;

  // The field tests a record's Match calls: true when no condition names the
  // field or at least one of them holds by the named test.
  bool MatchValue(int32_t field, int32_t v) const;
  bool MatchInt(int32_t field, int32_t v) const;
  bool MatchDate(int32_t field, const CDatum& v) const;
  bool MatchTime(int32_t field, const CUhrzeit& v) const;
  bool MatchDouble(int32_t field, double v) const;

 private:
  CQueryCondition* Next();
  template <typename Test>
  bool MatchField(int32_t field, Test test) const;

  CQueryCondition conditions_[kMaxConditions];
  int32_t count_;
};

}  // namespace store

#endif  // PENNARO_STORE_QUERY_H_
