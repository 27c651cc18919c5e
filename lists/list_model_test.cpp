/*
 * Drives ListModel through its public interface and checks that the packed storage never shows:
 * texts, images and item data must stay with their row through reordering, deletion, column
 * changes, compaction, copies and moves. Each test fills a model of its own, changes it and reads
 * it back. Where many cases or rows share one body, a trace names the one that failed. Many texts
 * are made from the row's number or letter, so a value that lands in the wrong cell differs from
 * the expected one.
 */
#include "lists/list_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace lists {
namespace {

// Joins columns 0 and 1 of every row in row order, so one comparison notices a lost, repeated or
// only partly moved row. The model must have no further columns that matter, as those are not
// read.
std::string Texts(const ListModel& m) {
  std::string s;
  for (int r = 0; r < m.RowCount(); ++r) s += m.GetCellText(r, 0) + m.GetCellText(r, 1);
  return s;
}

TEST(ListModel, ReorderMovesWholeRowsAndRefusesAnythingButAPermutation) {
  ListModel m;
  m.SetColumnCount(2);
  for (const char* t : {"a", "b", "c"}) {
    int r = m.InsertRow(t, -1);
    m.PutCellText(r, 1, std::string(20, t[0]));  // longer than a short string
    m.SetItemData(r, r * 10);
  }
  const std::string before = Texts(m);
  // In turn: a repeated row, too few rows, an index past the end, a negative index, and too many
  // rows.
  const std::vector<std::vector<int>> refused = {{0, 0, 1}, {0, 1}, {0, 1, 3}, {-1, 1, 2}, {2, 1, 0, 0}};
  for (const auto& order : refused) {
    m.Reorder(order);
    EXPECT_EQ(before, Texts(m));
  }
  m.Reorder({2, 0, 1});
  EXPECT_EQ("c" + std::string(20, 'c') + "a" + std::string(20, 'a') + "b" + std::string(20, 'b'), Texts(m));
  // Item data was set to ten times the old index, so 20 shows that old row 2 is now on top, and 0
  // that old row 0 follows it.
  EXPECT_EQ(20, m.GetItemData(0));
  EXPECT_EQ(0, m.GetItemData(1));
}

TEST(ListModel, RowsSeemInCellOrderAfterAFillAndNotAfterASort) {
  struct Case {
    const char* name;
    int rows;
    int (*cells_of)(int row, int rows);  // whose cells a row takes
    bool in_order;
  };
  // With 1000 rows every third row is sampled. The shuffle is a permutation because 7 and 1000
  // share no factor; it rises until it wraps, as between samples 141 and 144, which take cells 987
  // and 8. The two runs rise as well, except between samples 498 and 501, which take 998 and 1.
  // One such fall among rises is enough for false.
  const Case cases[] = {
      {"empty", 0, [](int i, int) { return i; }, true},
      {"one row", 1, [](int i, int) { return i; }, true},
      {"filled", 1000, [](int i, int) { return i; }, true},
      {"reversed", 1000, [](int i, int n) { return n - 1 - i; }, true},
      {"shuffled", 1000, [](int i, int n) { return (i * 7) % n; }, false},
      {"two runs", 1000, [](int i, int n) { return (i + n / 2) % n; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListModel m;
    m.SetColumnCount(2);
    for (int i = 0; i < c.rows; ++i) m.InsertRow(std::to_string(i), -1);
    std::vector<int> order(size_t(c.rows));
    for (int i = 0; i < c.rows; ++i) order[size_t(i)] = c.cells_of(i, c.rows);
    // cells_of has to yield a permutation: Reorder ignores anything else, and the rows would stay
    // in fill order.
    m.Reorder(order);
    EXPECT_EQ(c.in_order, m.CellsSeemInRowOrder());
  }
}

TEST(ListModel, ReservedRowsStayInPlaceWhileTheListFills) {
  ListModel m;
  m.SetColumnCount(1);
  m.InsertRow("erste", -1);
  // Room for 1000 rows in all, including the one already there, so the 999 inserts below fit
  // without moving the row records.
  m.ReserveRows(1000);
  m.ReserveRows(-5);
  EXPECT_EQ(1, m.RowCount());
  // Taken after the reservation, which may itself move the row; from here on the address has to
  // hold.
  const ListRow* first = m.Row(0);
  for (int i = 0; i < 999; ++i) m.InsertRow("z", -1);
  EXPECT_EQ(first, m.Row(0));
  EXPECT_EQ("erste", m.GetCellText(0, 0));
  EXPECT_EQ(1000, m.RowCount());
}

TEST(ListModel, MovedCellTextsAreStoredAsPutOnesAndMissingCellsIgnoreThem) {
  ListModel m;
  m.SetColumnCount(2);
  const int r = m.InsertRow("", -1);
  m.MoveCellText(r, 1, std::string(30, 'x'));
  // Column 2 is one past the last column, and row 5 below does not exist; neither write may create
  // anything.
  m.MoveCellText(r, 2, "gone");
  m.MoveCellText(5, 0, "gone");
  EXPECT_EQ(std::string(30, 'x'), m.GetCellText(r, 1));
  EXPECT_EQ("", m.GetCellText(r, 0));
  EXPECT_EQ(1, m.RowCount());
}

// Many rewrites of one cell leave the texts store mostly garbage, so it is
// rebuilt under the rows: every other cell must still read what was put.
TEST(ListModel, RewrittenCellsLeaveTheOtherTextsIntact) {
  ListModel m;
  m.SetColumnCount(3);
  for (int i = 0; i < 300; ++i) {
    const int r = m.InsertRow("Zeile " + std::to_string(i), i % 7);
    m.PutCellText(r, 2, std::string(40, char('a' + i % 26)));
  }
  // Each row's second cell is written 16 or 17 times. Over 500,000 characters pass through column
  // 1, which in the end keeps 31,200 of them: 300 texts of 100 letters and four digits.
  for (int k = 0; k < 5000; ++k) m.PutCellText(k % 300, 1, std::string(100, char('A' + k % 26)) + std::to_string(k));
  // A cell's own view as the text of another cell.
  m.PutCellText(0, 2, m.CellText(299, 0));
  for (int i = 0; i < 300; ++i) {
    SCOPED_TRACE(i);
    // For row 0 this is 300 * 16 = 4800; for row 299 the division gives 4700 / 300 = 15, so k =
    // 299 + 4500 = 4799.
    const int k = i + 300 * ((4999 - i) / 300);  // the last write to the row
    ASSERT_EQ("Zeile " + std::to_string(i), m.GetCellText(i, 0));
    ASSERT_EQ(std::string(100, char('A' + k % 26)) + std::to_string(k), m.GetCellText(i, 1));
    // Row 0's third cell was overwritten with the text of row 299 and is checked after the loop.
    if (i > 0) {
      ASSERT_EQ(std::string(40, char('a' + i % 26)), m.GetCellText(i, 2));
    }
    ASSERT_EQ(i % 7, m.GetCellImage(i, 0));
  }
  EXPECT_EQ("Zeile 299", m.GetCellText(0, 2));
}

TEST(ListModel, DeletedRowsGiveEmptyCellsToTheNextRows) {
  ListModel m;
  m.SetColumnCount(2);
  for (const char* t : {"a", "b", "c"}) {
    const int r = m.InsertRow(t, 3);
    m.PutCellText(r, 1, std::string(30, t[0]));
    m.SetCellImage(r, 1, 4);
  }
  ASSERT_TRUE(m.DeleteRow(1));
  // Two rows are left, so index 2 is just past the end.
  EXPECT_FALSE(m.DeleteRow(2));
  // Takes over the cells that "b" gave back, whose second one held 30 letters and image 4; unless
  // they were blanked, both would show up in the new row.
  const int r = m.InsertRow("neu", -1, 0);
  EXPECT_EQ(0, r);
  EXPECT_EQ("", m.GetCellText(0, 1));
  EXPECT_EQ(-1, m.GetCellImage(0, 0));
  EXPECT_EQ(-1, m.GetCellImage(0, 1));
  EXPECT_EQ("neu" + std::string("a") + std::string(30, 'a') + "c" + std::string(30, 'c'), Texts(m));
}

TEST(ListModel, ChangedColumnCountKeepsTheCellsOfKeptColumns) {
  ListModel m;
  m.SetColumnCount(3);
  for (int i = 0; i < 4; ++i) {
    const int r = m.InsertRow(std::to_string(i), i);
    m.PutCellText(r, 1, "zwei " + std::string(20, 'x'));
    m.PutCellText(r, 2, "drei");
  }
  // Leaves a gap in the cell table, so the column change that follows has to pack the runs of the
  // three remaining rows together.
  m.DeleteRow(1);
  m.SetColumnCount(2);
  EXPECT_EQ("", m.GetCellText(0, 2));
  // With two cells per row, a third cell of row 0 would be the first cell of the next run; a write
  // that slipped through would spoil the "023" checked below.
  m.PutCellText(0, 2, "weg");
  // Growing again must give blank cells: "drei" went away with its column and may not come back.
  m.SetColumnCount(4);
  ASSERT_EQ(3, m.RowCount());
  for (int r = 0; r < 3; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ("zwei " + std::string(20, 'x'), m.GetCellText(r, 1));
    EXPECT_EQ("", m.GetCellText(r, 2));
    EXPECT_EQ("", m.GetCellText(r, 3));
    EXPECT_EQ(-1, m.GetCellImage(r, 3));
  }
  // Each text is the row's number from the fill; number 1 was deleted, and the row filled as 3,
  // with image 3, is now row 2.
  EXPECT_EQ("023", m.GetCellText(0, 0) + m.GetCellText(1, 0) + m.GetCellText(2, 0));
  EXPECT_EQ(3, m.GetCellImage(2, 0));
  // A new row has the new width.
  const int r = m.InsertRow("x", -1);
  m.PutCellText(r, 3, "vier");
  EXPECT_EQ("vier", m.GetCellText(r, 3));
}

TEST(ListModel, ACopyHasTextsOfItsOwn) {
  auto original = std::make_unique<ListModel>();
  original->SetColumnCount(2);
  for (int i = 0; i < 50; ++i) original->PutCellText(original->InsertRow("r", i), 1, std::string(200, 'k') + std::to_string(i));
  ListModel copy(*original);
  ListModel assigned;
  assigned = *original;
  original->PutCellText(0, 1, "anders");
  // From here on, a copy whose cells still pointed into the original's texts would read freed
  // memory.
  original.reset();
  for (const ListModel* m : {&copy, &assigned}) {
    ASSERT_EQ(50, m->RowCount());
    EXPECT_EQ(std::string(200, 'k') + "0", m->GetCellText(0, 1));
    EXPECT_EQ(std::string(200, 'k') + "49", m->GetCellText(49, 1));
    EXPECT_EQ(49, m->GetCellImage(49, 0));
  }
  ListModel moved(std::move(copy));
  copy.SetColumnCount(1);  // a moved-from list is empty and usable again
  copy.InsertRow("wieder", -1);
  EXPECT_EQ("wieder", copy.GetCellText(0, 0));
  // Read after the moved-from list has stored a text again, so the two must not share a store.
  EXPECT_EQ(std::string(200, 'k') + "7", moved.GetCellText(7, 1));
}

// The widget showing a model hears of every change of its rows, however they
// are made, and of nothing else; the watcher stays with its model.
TEST(ListModel, EveryChangeOfTheRowsIsToldToTheWatcherAndNothingElse) {
  struct Counter : ListRowsWatcher {
    // Counts the calls only, so a change that tells twice fails just like one that does not tell.
    void RowsChanged() override { ++told; }
    int told = 0;
  };
  struct Case {
    const char* name;
    void (*change)(ListModel& m, const ListModel& other);
    int told;
  };
  const Case cases[] = {
      {"a row appended", [](ListModel& m, const ListModel&) { m.InsertRow("neu", -1); }, 1},
      {"a row inserted at the top", [](ListModel& m, const ListModel&) { m.InsertRow("neu", -1, 0); }, 1},
      {"a row deleted", [](ListModel& m, const ListModel&) { m.DeleteRow(1); }, 1},
      {"a row that is not there", [](ListModel& m, const ListModel&) { m.DeleteRow(3); }, 0},
      {"all rows deleted", [](ListModel& m, const ListModel&) { m.DeleteAllRows(); }, 1},
      {"the rows reordered", [](ListModel& m, const ListModel&) { m.Reorder({2, 0, 1}); }, 1},
      {"a refused order", [](ListModel& m, const ListModel&) { m.Reorder({0, 0, 1}); }, 0},
      {"another model's rows copied in", [](ListModel& m, const ListModel& other) { m = other; }, 1},
      {"another model's rows moved in", [](ListModel& m, const ListModel& other) { m = ListModel(other); }, 1},
      {"cells, states and room", [](ListModel& m, const ListModel&) {
         m.PutCellText(0, 1, "x");
         m.SetCellImage(0, 0, 2);
         m.SetItemData(0, 7);
         m.SetRowSelected(0, true);
         m.SetRowFocused(1, true);
         m.ReserveRows(100);
       }, 0},
  };
  // 40 rows against the three of m, so a copy or move that brings the rows over really changes the
  // row count.
  ListModel other;
  other.SetColumnCount(2);
  for (int i = 0; i < 40; ++i) other.InsertRow("fremd", -1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListModel m;
    m.SetColumnCount(2);
    for (const char* t : {"a", "b", "c"}) m.InsertRow(t, -1);
    Counter counter;
    // Set after the fill, so the three inserts above are not counted.
    m.SetRowsWatcher(&counter);
    c.change(m, other);
    EXPECT_EQ(c.told, counter.told);
    // A copy or a moved-to model tells nobody; the model keeps telling its own.
    ListModel copy(m);
    ListModel moved(std::move(copy));
    copy.InsertRow("weg", -1);
    moved.InsertRow("weg", -1);
    m.InsertRow("da", -1);
    // Of the three inserts just made only the one into m counts; copy, even after being moved
    // from, and moved have no watcher.
    EXPECT_EQ(c.told + 1, counter.told);
    // Nor does a model the watched one's rows were moved out to, built or
    // assigned: the widget goes on watching its own model, filled anew.
    ListModel taken(std::move(m));
    taken.InsertRow("weg", -1);
    EXPECT_EQ(c.told + 1, counter.told);
    m = ListModel(other);
    // Moving the rows out of m was silent; assigning new ones to it is the second call.
    EXPECT_EQ(c.told + 2, counter.told);
    ListModel assigned;
    assigned = std::move(m);
    assigned.InsertRow("weg", -1);
    EXPECT_EQ(c.told + 2, counter.told);
  }
}

TEST(ListModel, CellTextsAreClampedAndListsRefillAfterDeletingAll) {
  ListModel m;
  m.SetColumnCount(1);
  m.InsertRow(std::string(5000, 'z'), -1);
  // The 5000 characters are cut to 1022 on the way in, so the copy and the view agree on the
  // length.
  EXPECT_EQ(std::string(1022, 'z'), m.GetCellText(0, 0));
  EXPECT_EQ(1022u, m.CellText(0, 0).size());
  // The second round shows that a store already cleared after heavy use takes texts again. The
  // round number in front of each text tells fresh ones from leftovers of the round before.
  for (int round = 0; round < 2; ++round) {
    m.DeleteAllRows();
    EXPECT_EQ(0, m.RowCount());
    // More text than the first block holds.
    for (int i = 0; i < 3000; ++i) m.InsertRow(std::to_string(round) + std::string(60, 'q') + std::to_string(i), -1);
    EXPECT_EQ(std::to_string(round) + std::string(60, 'q') + "0", m.GetCellText(0, 0));
    EXPECT_EQ(std::to_string(round) + std::string(60, 'q') + "2999", m.GetCellText(2999, 0));
  }
}

}  // namespace
}  // namespace lists
