/*
 * Checks the common record classes in two stages: first the records alone, including what their
 * forwarding calls return without a file object, then their operations on a file.
 * RecordOperationsTest gives each test a new file_, to which records are bound by their
 * constructor. Its tests append records first and then rely on numbers counting from 1 and slots
 * from 0, so Nummer n sits in slot n - 1. Several end by checking that no open of the file is left
 * over.
 */
#include "store/data.h"

#include <gtest/gtest.h>

#include "store/fake_store_ui.h"
#include "store/field_list.h"
#include "store/index_base.h"
#include "store/query.h"
#include "store/record_buffer.h"
#include "store/record_test_support.h"
#include "tests/support/file_size_limit.h"

namespace store {
namespace {

int32_t SerializedSize(CData& record) {
  // The buffer is far larger than the records, so the length is what Serialize put there, not a
  // cut at the buffer's end.
  CRecordBuffer buf(4096, CRecordBuffer::kStore);
  record.Serialize(buf);
  return buf.GetLength();
}

TEST(RecordClasses, EachClassSerialisesExactlyItsControlSize) {
  CData data;
  CDataSet set;
  CTestRecord test;
  EXPECT_EQ(9, SerializedSize(data));
  EXPECT_EQ(53, SerializedSize(set));
  EXPECT_EQ(static_cast<int32_t>(CIndexBase::kControlSize), SerializedSize(set));
  EXPECT_EQ(static_cast<int32_t>(CTestRecord::kSize), SerializedSize(test));
}

TEST(RecordClasses, CommonPartLayout) {
  CDataSet r;
  r.Belegt = 1;
  // Four different bytes show the order: low byte first gives 4, 3, 2, 1 at offsets 1 to 4, and
  // Extern -1 fills 5 to 8 with 0xFF, so Name starts at 9.
  r.Nummer = 0x01020304;
  r.Extern = -1;
  r.SetName("Ab");
  r.Typ = 0x1234;
  r.Symbol = -1;
  CRecordBuffer buf(53, CRecordBuffer::kStore);
  r.Serialize(buf);
  const unsigned char* p = buf.Data();
  EXPECT_EQ(1, p[0]);
  EXPECT_EQ((std::vector<int>{4, 3, 2, 1, 0xFF, 0xFF, 0xFF, 0xFF, 'A', 'b', 0}), std::vector<int>(p + 1, p + 12));
  EXPECT_EQ((std::vector<int>{0x34, 0x12, 0xFF, 0xFF}), std::vector<int>(p + 49, p + 53));
}

TEST(RecordClasses, ClearGivesTheEmptyRecord) {
  CDataSet r;
  r.Belegt = 1, r.Dnr = 4, r.Nummer = 5, r.Extern = 6, r.Typ = 7, r.Symbol = 8;
  r.SetName("x");
  r.Clear();
  EXPECT_EQ(0, r.Belegt);
  EXPECT_EQ(0, r.Dnr);
  EXPECT_EQ(0, r.Nummer);
  EXPECT_EQ(0, r.Extern);
  EXPECT_EQ("", r.GetName());
  EXPECT_EQ(0, r.Typ);
  EXPECT_EQ(-1, r.Symbol);
}

TEST(RecordClasses, ValidityAndRepair) {
  struct Case { const char* name; int belegt, nummer, typ, symbol; bool zero_in_name; bool valid;
                int belegt_after, nummer_after, typ_after, symbol_after; };
  constexpr Case kCases[] = {
      {"fine", 1, 5, 0, -1, true, true, 1, 5, 0, -1},
      // Any flag but 0 is a used one with bits changed: the record stays.
      {"belegt 2", 2, 5, 0, 999, true, false, 1, 5, 0, 999},
      {"belegt -75", -75, 5, 0, 0, true, false, 1, 5, 0, 0},
      {"nummer -1 stays", 1, -1, 0, 0, true, false, 1, -1, 0, 0},
      {"nummer -2", 1, -2, 0, 0, true, false, 1, 0, 0, 0},
      {"negative typ", 0, 1, -3, 0, true, false, 0, 1, 0, 0},
      {"symbol 1000", 1, 1, 0, 1000, true, false, 1, 1, 0, -1},
      {"symbol -2", 1, 1, 0, -2, true, false, 1, 1, 0, -1},
      {"name without zero", 1, 1, 0, 0, false, false, 1, 1, 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    CDataSet r;
    r.Belegt = c.belegt, r.Nummer = c.nummer, r.Typ = c.typ, r.Symbol = c.symbol;
    // All 40 bytes are filled, so no zero is left; Repair then puts one in the last byte and 39
    // characters remain.
    if (!c.zero_in_name) std::fill(std::begin(r.Name), std::end(r.Name), 'N');
    EXPECT_EQ(c.valid, r.IsValid());
    // Repair reports a usable record in each case, even where Nummer stays -1 and IsValid would
    // still refuse it.
    EXPECT_NE(0, r.Repair());
    EXPECT_EQ(c.belegt_after, r.Belegt);
    EXPECT_EQ(c.nummer_after, r.Nummer);
    EXPECT_EQ(c.typ_after, r.Typ);
    EXPECT_EQ(c.symbol_after, r.Symbol);
    EXPECT_EQ(c.zero_in_name ? 0u : 39u, r.GetName().size());
  }
}

TEST(RecordClasses, NameParts) {
  struct Case { const char* name; std::string left, right, joined; };
  // The parts around the first comma: an empty part on either side must leave no stray blank in
  // the joined name.
  const Case kCases[] = {{"Meier, Hans", "Meier", "Hans", "Hans Meier"},
                         {"Meier", "Meier", "", "Meier"},
                         {",Hans", "", "Hans", "Hans"},
                         {"Meier,", "Meier", "", "Meier"},
                         {"Meier, H", "Meier", "H", "H Meier"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    CDataSet r;
    r.SetName(c.name);
    EXPECT_EQ(c.left, r.GetNameLeft(','));
    EXPECT_EQ(c.right, r.GetNameRight(','));
    EXPECT_EQ(c.joined, r.GetNameJoined(','));
  }
  CDataSet r;
  r.SetName(std::string(50, 'z'));
  EXPECT_EQ(std::string(39, 'z'), r.GetName());
}

TEST(RecordClasses, MatchTestsTheCommonFields) {
  CDataSet r;
  r.Belegt = 1, r.Dnr = 3, r.Nummer = 4, r.Extern = 9, r.Typ = 2, r.Symbol = 17;
  struct Case { const char* what; void (*add)(CQuery&); bool match; };
  // Conditions on one field are alternatives, those on different fields must all hold: Nummer 4
  // passes with 9 or 4, but a matching Extern 9 does not help when Typ is 2 and 3 is asked.
  const Case kCases[] = {
      {"empty query", [](CQuery&) {}, true},
      {"used", [](CQuery& q) { q.AddValue(0, 1); }, true},
      {"free", [](CQuery& q) { q.AddValue(0, 0); }, false},
      {"dnr 3", [](CQuery& q) { q.AddInt(1, 3); }, true},
      {"nummer 4 or 9", [](CQuery& q) { q.AddInt(2, 9); q.AddInt(2, 4); }, true},
      {"nummer 5 or 9", [](CQuery& q) { q.AddInt(2, 9); q.AddInt(2, 5); }, false},
      {"extern 9 and typ 3", [](CQuery& q) { q.AddInt(3, 9); q.AddInt(5, 3); }, false},
      {"symbol 10..20", [](CQuery& q) { q.AddIntRange(6, 10, 20); }, true},
      {"field 4 is not tested", [](CQuery& q) { q.AddInt(4, 12345); }, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    CQuery q;
    c.add(q);
    EXPECT_EQ(c.match, r.Match(q));
  }
}

TEST(RecordClasses, CopyRecordGoesThroughTheStoredForm) {
  CTestRecord a, b;
  a.Belegt = 1, a.Dnr = 12, a.Nummer = 3, a.Wert = -7;
  a.Datum = CDatum(3, 4, 2005);
  a.SetName("Kopie");
  b.Wert = 99;
  ASSERT_TRUE(CopyRecord(b, a, CTestRecord::kSize));
  // Dnr is not among the stored bytes, so 12 shows that CopyRecord carries it over separately.
  EXPECT_EQ(12, b.Dnr);
  EXPECT_EQ(3, b.Nummer);
  EXPECT_EQ(-7, b.Wert);
  EXPECT_TRUE(b.Datum == a.Datum);
  EXPECT_EQ("Kopie", b.GetName());
  // A buffer too small for the whole record copies what fits; the rest is cleared.
  CTestRecord c;
  c.Wert = 99;
  // 53 bytes hold just the CDataSet part. Wert lies behind it, so it shows the 0 from Clear, not
  // its earlier 99.
  ASSERT_TRUE(CopyRecord(c, a, 53));
  EXPECT_EQ("Kopie", c.GetName());
  EXPECT_EQ(0, c.Wert);
  // Without a file object there is no ControlSize to copy by.
  EXPECT_FALSE(c.LoadFrom(a));
}

TEST(RecordClasses, WithoutAFileObjectEveryForwardingOperationFails) {
  CDataSet r;
  EXPECT_FALSE(r.Read(0));
  EXPECT_FALSE(r.Write());
  EXPECT_FALSE(r.Append());
  EXPECT_FALSE(r.Iterate());
  EXPECT_FALSE(r.FindByNummer(1));
  EXPECT_FALSE(r.Delete(-1));
  EXPECT_EQ(0, r.GetCount());
  // 0 means no file object; -1 is kept for a file that could not be read.
  EXPECT_EQ(0, r.AssignNextExtern());
  EXPECT_FALSE(r.OpenFile());
  r.CloseFile();
  r.StopIteration();
}

TEST(RecordClasses, DescribeFieldsRoundTripsThroughTheList) {
  CDataSet r;
  r.Belegt = 1, r.Dnr = 8, r.Nummer = 77, r.Extern = -3, r.Typ = 2, r.Symbol = 15;
  r.SetName("Konto");
  CFieldList list;
  r.DescribeFields(list);
  ASSERT_EQ(7, list.GetCount());
  const char* kNames[] = {"Belegt", "Dnr", "Nummer", "Extern", "Name", "Typ", "Symbol"};
  const char* kValues[] = {"1", "8", "77", "-3", "Konto", "2", "15"};
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(kNames[i]);
    EXPECT_EQ(kNames[i], list.GetName(i));
    EXPECT_EQ(kValues[i], list.GetValue(i));
    EXPECT_EQ(i == 1 ? 1 : 0, list.GetHidden(i));
  }
  list.GetNode(2)->value = "123";
  list.GetNode(4)->value = "Neu";
  list.SetMode(CFieldList::kTextToValues);
  // The second pass names the fields in the same order, so the list has to start again at its
  // first entry.
  list.Rewind();
  r.DescribeFields(list);
  EXPECT_EQ(123, r.Nummer);
  EXPECT_EQ("Neu", r.GetName());
  EXPECT_EQ(8, r.Dnr);
}

// Operations of the records against a real file.
class RecordOperationsTest : public ::testing::Test {
 protected:
  // Members are constructed in this order and destroyed in reverse, so the folder and the UI are
  // there before file_ and outlast it.
  ScratchProgramFolder folder_;
  FakeStoreUi ui_;
  CTestFile file_{"satz.dat"};
};

TEST_F(RecordOperationsTest, DeleteFreesThisRecordOrTheOneWithTheNumber) {
  for (int32_t n = 1; n <= 4; ++n) {
    CTestRecord r(&file_);
    r.Wert = n * 100;
    ASSERT_TRUE(r.Append());
    EXPECT_EQ(n, r.Nummer);
  }
  CTestRecord third(&file_);
  // Slots count from 0, so slot 2 holds the record with Nummer 3.
  ASSERT_TRUE(third.Read(2));
  ASSERT_TRUE(third.Delete(-1));
  CTestRecord any(&file_);
  ASSERT_TRUE(any.Delete(4));
  EXPECT_EQ(0, any.Belegt);
  EXPECT_FALSE(any.Delete(7));
  std::vector<int32_t> used;
  CTestRecord r(&file_);
  while (r.Iterate()) used.push_back(r.Nummer);
  EXPECT_EQ((std::vector<int32_t>{1, 2}), used);
  // A deleted record keeps its bytes; only its occupied flag changed.
  ASSERT_TRUE(r.Read(3));
  EXPECT_EQ(0, r.Belegt);
  EXPECT_EQ(400, r.Wert);
  EXPECT_EQ(0, file_.GetOpenCount());
}

// A delete whose write fails says so and leaves the record in place, by
// number as well as of the record itself. The write fails as the slot lies
// past a file-size limit, which binds root too.
TEST_F(RecordOperationsTest, ADeleteWhoseWriteFailsReportsIt) {
  for (int32_t n = 1; n <= 3; ++n) {
    CTestRecord r(&file_);
    ASSERT_TRUE(r.Append());
  }
  CTestRecord last(&file_);
  ASSERT_TRUE(last.Read(2));
  {
    // One record's length, so slot 2, which both deletes aim at, lies beyond it.
    testsupport::FileSizeLimit limit(CTestRecord::kSize);
    ASSERT_TRUE(limit.IsSet());
    CTestRecord any(&file_);
    EXPECT_FALSE(any.Delete(3));
    EXPECT_FALSE(last.Delete(-1));
  }
  // Delete set Belegt to 0 in memory before the write failed, so the slot is read again to see
  // what the file holds.
  ASSERT_TRUE(last.Read(2));
  EXPECT_EQ(1, last.Belegt);
  EXPECT_EQ(3, last.Nummer);
  ASSERT_EQ(2u, ui_.messages.size());
  for (const std::string& m : ui_.messages) EXPECT_NE(std::string::npos, m.find("Festplatte voll")) << m;
  EXPECT_EQ(0, file_.GetOpenCount());
}

TEST_F(RecordOperationsTest, SaveWritesAUsedRecordAndAppendsANewOne) {
  CTestRecord r(&file_);
  r.Wert = 5;
  // Belegt is 0 here, so Save appends and the record becomes used; the next Save therefore
  // rewrites the same slot and the count stays 1.
  ASSERT_TRUE(r.Save());
  EXPECT_EQ(1, r.Belegt);
  r.Wert = 6;
  ASSERT_TRUE(r.Save());
  EXPECT_EQ(1, file_.GetCount());
  CTestRecord back(&file_);
  ASSERT_TRUE(back.FindByNummer(1));
  EXPECT_EQ(6, back.Wert);
}

TEST_F(RecordOperationsTest, FindByQueryAndByTypKeepTheWalkOpen) {
  for (int32_t typ : {1, 2, 1, 3}) {
    CTestRecord r(&file_);
    r.Typ = typ;
    ASSERT_TRUE(r.Append());
  }
  CTestRecord r(&file_);
  std::vector<int32_t> slots;
  while (r.FindNextByTyp(1)) slots.push_back(r.Dnr);
  // Typ 1 went to the first and third records, slots 0 and 2. The loop runs to the end of the
  // walk, so the next search starts from the beginning.
  EXPECT_EQ((std::vector<int32_t>{0, 2}), slots);
  ASSERT_TRUE(r.FindNummerByQuery(3));
  EXPECT_EQ(2, r.Dnr);
  EXPECT_FALSE(r.FindNummerByQuery(3));  // the walk goes on and finds no second one
  EXPECT_EQ(0, file_.GetOpenCount());
  r.Extern = 0;
  // With Extern 0 the search starts at 1; getting 5 means the four appended records hold 1 to 4.
  EXPECT_EQ(5, r.AssignNextExtern());
}

}  // namespace
}  // namespace store
