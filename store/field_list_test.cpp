/*
 * Checks the field list in the way a record uses it: build the nodes with typed calls, edit their
 * texts, then rewind and run the same calls in the same order to read them back. Further tests
 * cover running past the end, a group with its own chain, and the selected and hidden marks.
 * Between passes the mode is set and the cursor rewound, as each pass requires.
 */
#include "store/field_list.h"

#include <gtest/gtest.h>

#include <cstring>

namespace store {
namespace {

TEST(FieldList, TypedValuesToTextAndBack) {
  // The 2 in bad is neither false nor true, which brings out the error text.
  int32_t flag = 1, bad = 2, i = -42, l = 7;
  double x = 3.14159265;
  // Above the signed 32-bit range, so a signed conversion on the way to text would show.
  uint32_t u = 4000000000u;
  char name[40] = "Girokonto";
  CFieldList list;
  list.Bool("flag", flag);
  list.Bool("bad", bad);
  list.Int("i", i);
  list.Long("l", l);
  list.Double("x", x);
  list.ULong("u", u);
  list.String("name", name, 40);
  const char* kTexts[] = {"true", "error (2)", "-42", "7", "3.14159", "4000000000", "Girokonto"};
  // An ASSERT, because the code below dereferences nodes 0 to 6 without a null check.
  ASSERT_EQ(7, list.GetCount());
  for (int k = 0; k < 7; ++k) EXPECT_EQ(kTexts[k], list.GetValue(k)) << k;

  // "TRUE" checks that case is ignored, "yes" that any other word reads as 0, and " +17xyz" that
  // blanks, a plus sign and trailing letters are tolerated.
  const char* kEdited[] = {"TRUE", "yes", " +17xyz", "-8", "-0.5", "12"};
  const std::string long_name(50, 'n');
  for (int k = 0; k < 6; ++k) list.GetNode(k)->value = kEdited[k];
  list.GetNode(6)->value = long_name;
  list.SetMode(CFieldList::kTextToValues);
  // Building left the cursor null; without this call every field would keep its old value.
  list.Rewind();
  list.Bool("flag", flag);
  list.Bool("bad", bad);
  list.Int("i", i);
  list.Long("l", l);
  list.Double("x", x);
  list.ULong("u", u);
  list.String("name", name, 40);
  EXPECT_EQ(1, flag);
  EXPECT_EQ(0, bad);
  EXPECT_EQ(17, i);
  EXPECT_EQ(-8, l);
  EXPECT_DOUBLE_EQ(-0.5, x);
  EXPECT_EQ(12u, u);
  // 50 characters go into 40 bytes: 39 are kept and the zero takes the last one.
  EXPECT_EQ(std::string(39, 'n'), std::string(name));

  // Values to text again, by position.
  list.SetMode(CFieldList::kValuesToText);
  list.Rewind();
  list.Bool("flag", flag);
  list.Bool("bad", bad);
  list.Int("i", i);
  // Node 2 still held the edited " +17xyz"; this pass replaced it with the text of the value 17.
  EXPECT_EQ("17", list.GetValue(2));
}

TEST(FieldList, CallsBeyondTheLastNodeDoNothing) {
  CFieldList list;
  int32_t a = 1;
  list.Int("a", a);
  list.SetMode(CFieldList::kTextToValues);
  list.Rewind();
  int32_t b = 5, c = 6;
  // The first call takes the text "1" of the only node. The second finds the cursor past the end,
  // so c keeps its 6.
  list.Int("a", b);
  list.Int("b", c);
  EXPECT_EQ(1, b);
  EXPECT_EQ(6, c);
}

TEST(FieldList, GroupsNestTheirOwnChain) {
  CFieldList list;
  int32_t a = 1, inner = 2, after = 3;
  list.Int("a", a);
  // The reference points to a list owned by the group's node, so it lives no longer than that
  // node.
  CFieldList& group = list.Group("Adresse", 4);
  group.Int("inner", inner);
  list.Int("after", after);
  EXPECT_EQ(3, list.GetCount());  // the nested node is not counted
  EXPECT_EQ("group[4]", list.GetValue(1));
  EXPECT_EQ(CFieldNode::kGroup, list.GetNode(1)->type);
  ASSERT_TRUE(list.GetNode(1)->nested);
  EXPECT_EQ(1, list.GetNode(1)->nested->GetCount());

  list.GetNode(1)->nested->GetNode(0)->value = "20";
  list.SetMode(CFieldList::kTextToValues);
  list.Rewind();
  list.Int("a", a);
  CFieldList& again = list.Group("Adresse", 4);
  again.Int("inner", inner);
  // Without this step the next Int would take the group's own node, whose text "group[4]" reads as
  // 0, and after would not become 30.
  list.Advance();  // past the group: the caller's step
  list.GetNode(2)->value = "30";
  list.Int("after", after);
  EXPECT_EQ(20, inner);
  EXPECT_EQ(30, after);
}

TEST(FieldList, SelectionHiddenAndEmpty) {
  CFieldList list;
  list.AddNode(CFieldNode::kInt, "Dnr", "1");
  list.AddNode(CFieldNode::kInt, "Name", "x");
  list.SetHidden("dNR");
  EXPECT_EQ(1, list.GetHidden(0));
  EXPECT_EQ(0, list.GetHidden(1));
  // Hiding a node does not deselect it, so both still count.
  EXPECT_EQ(2, list.GetSelectedCount());
  list.SetSelected(0, 0);
  EXPECT_EQ(1, list.GetSelectedCount());
  EXPECT_EQ("", list.GetName(5));
  EXPECT_EQ(0, list.GetSelected(-1));
  // Leaves build mode first, so that the check after Empty can tell that the mode was reset.
  list.SetMode(CFieldList::kValuesToText);
  list.Empty();
  EXPECT_EQ(0, list.GetCount());
  EXPECT_EQ(CFieldList::kBuild, list.GetMode());
  for (int k = 0; k < 100000; ++k) list.AddNode(CFieldNode::kInt, "n", "");  // deep chains free without recursion
  EXPECT_EQ(100000, list.GetCount());
}

}  // namespace
}  // namespace store
