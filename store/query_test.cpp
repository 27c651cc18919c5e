/*
 * Tests the matching rules through CQuery, since its Match methods pass each value on to the
 * conditions, and the stored form through a single condition. Each query is built fresh in its
 * test, so the tests share nothing and can run in any order.
 */
#include "store/query.h"

#include <gtest/gtest.h>

#include "store/record_buffer.h"

namespace store {
namespace {

TEST(Query, IntegerConditions) {
  struct Case { const char* what; int32_t low, high; bool range; std::vector<int32_t> yes, no; };
  // A bound of -2 is open, but as a tested value -2 is an ordinary number: it passes "below 20"
  // and fails "exact 4". The high number of the exact row is not used.
  const Case kCases[] = {
      {"exact 4", 4, 0, false, {4}, {3, 5, -2}},
      {"open range 10..20", 10, 20, true, {11, 15, 19}, {10, 20, 9, 21}},
      {"below 20", -2, 20, true, {19, -100, -2}, {20, 21}},
      {"above 10", 10, -2, true, {11, 1000000}, {10, 0}},
      {"both open", -2, -2, true, {-5, 0, 5}, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    CQuery q;
    ASSERT_TRUE(c.range ? q.AddIntRange(2, c.low, c.high) : q.AddInt(2, c.low));
    for (int32_t v : c.yes) EXPECT_TRUE(q.MatchInt(2, v)) << v;
    for (int32_t v : c.no) EXPECT_FALSE(q.MatchInt(2, v)) << v;
    EXPECT_TRUE(q.MatchInt(3, 12345));  // a field no condition names passes
  }
}

TEST(Query, ConditionsOnOneFieldAreAlternativesOnDifferentFieldsAllApply) {
  CQuery q;
  EXPECT_TRUE(q.MatchInt(2, 7));  // an empty query matches everything
  q.AddInt(2, 4);
  q.AddInt(2, 9);
  EXPECT_TRUE(q.MatchInt(2, 4));
  EXPECT_TRUE(q.MatchInt(2, 9));
  EXPECT_FALSE(q.MatchInt(2, 5));
  q.AddValue(0, 1);
  EXPECT_TRUE(q.MatchValue(0, 1));
  EXPECT_FALSE(q.MatchValue(0, 0));
  // Two conditions name field 2 and the lower index wins; field 0 came third and has index 2.
  EXPECT_EQ(0, q.FindField(2));
  EXPECT_EQ(2, q.FindField(0));
  EXPECT_EQ(-1, q.FindField(6));
}

TEST(Query, DateTimeAndDoubleRanges) {
  const CDatum d1(1, 1, 2010), d2(15, 6, 2010), d3(31, 12, 2010), empty;
  CQuery below;
  below.AddDateRange(7, empty, d3);
  EXPECT_TRUE(below.MatchDate(7, d1));
  EXPECT_FALSE(below.MatchDate(7, d3));
  EXPECT_FALSE(below.MatchDate(7, empty));  // an empty date only passes with both bounds empty
  CQuery open;
  open.AddDateRange(7, empty, empty);
  EXPECT_TRUE(open.MatchDate(7, empty));
  CQuery between;
  between.AddDateRange(7, d1, d3);
  EXPECT_TRUE(between.MatchDate(7, d2));
  EXPECT_FALSE(between.MatchDate(7, d1));
  CQuery exact;
  exact.AddDate(7, d2);
  // A second object with the same day shows that dates compare by value.
  EXPECT_TRUE(exact.MatchDate(7, CDatum(15, 6, 2010)));
  EXPECT_FALSE(exact.MatchDate(7, d1));

  CQuery times;
  times.AddTimeRange(8, CUhrzeit(8, 0), CUhrzeit(12, 0));
  EXPECT_TRUE(times.MatchTime(8, CUhrzeit(9, 30)));
  EXPECT_FALSE(times.MatchTime(8, CUhrzeit(12, 0)));

  CQuery amounts;
  // The -2.0 leaves the upper end open, so this means more than 10.
  amounts.AddDoubleRange(9, 10.0, -2.0);
  EXPECT_TRUE(amounts.MatchDouble(9, 10.01));
  EXPECT_FALSE(amounts.MatchDouble(9, 10.0));
  CQuery one;
  // 2.5 has an exact binary form, so the == in the exact test is dependable.
  one.AddDouble(9, 2.5);
  EXPECT_TRUE(one.MatchDouble(9, 2.5));
  EXPECT_FALSE(one.MatchDouble(9, 2.0));
}

TEST(Query, HoldsAHundredConditions) {
  CQuery q;
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(q.AddInt(2, i));
  EXPECT_FALSE(q.AddInt(2, 500));
  EXPECT_EQ(100, q.GetCount());
  // Field 2 has conditions for 0 to 99 only, so a match on 500 would mean the refused one had been
  // kept.
  EXPECT_FALSE(q.MatchInt(2, 500));
  q.Clear();
  EXPECT_EQ(0, q.GetCount());
  // After Clear no condition names field 2, so the same value passes.
  EXPECT_TRUE(q.MatchInt(2, 500));
}

TEST(Query, ConditionStoredFormIs43Bytes) {
  CQueryCondition c;
  c.SetIntRange(2, 10, 20);
  // The room beyond 43 bytes shows that the length comes from the fields and not from a full
  // buffer.
  CRecordBuffer buf(64, CRecordBuffer::kStore);
  c.Serialize(buf);
  EXPECT_EQ(43, buf.GetLength());
  EXPECT_EQ(CQueryCondition::kInt, buf.Data()[0]);
  // The numbers are small, so the lowest byte, which is stored first, holds each one whole.
  EXPECT_EQ(2, buf.Data()[1]);
  EXPECT_EQ(1, buf.Data()[5]);
  EXPECT_EQ(10, buf.Data()[19]);
  EXPECT_EQ(20, buf.Data()[23]);
  // Loading has to begin at the front again, not behind the 43 bytes just written.
  buf.Rewind();
  buf.SetDirection(CRecordBuffer::kLoad);
  CQueryCondition back;
  back.Serialize(buf);
  EXPECT_TRUE(back.range());
  EXPECT_TRUE(back.MatchInt(15));
  EXPECT_FALSE(back.MatchInt(20));
}

}  // namespace
}  // namespace store
