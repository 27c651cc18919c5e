/*
 * Checks the parts of the list model that move or store rows and texts: reordering, reserving room
 * and moving a text into a cell. Each test also covers input that must leave the model unchanged.
 */
#include "controls/list_model.h"

#include <gtest/gtest.h>

namespace controls {
namespace {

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
  // In turn: a duplicate, too short, an index past the end, a negative index, and too long.
  const std::vector<std::vector<int>> refused = {{0, 0, 1}, {0, 1}, {0, 1, 3}, {-1, 1, 2}, {2, 1, 0, 0}};
  for (const auto& order : refused) {
    m.Reorder(order);
    EXPECT_EQ(before, Texts(m));
  }
  m.Reorder({2, 0, 1});
  EXPECT_EQ("c" + std::string(20, 'c') + "a" + std::string(20, 'a') + "b" + std::string(20, 'b'), Texts(m));
  // Item data was 0, 10, 20 by row, so old row 2 brings 20 to the top.
  EXPECT_EQ(20, m.GetItemData(0));
  EXPECT_EQ(0, m.GetItemData(1));
}

TEST(ListModel, ReservedRowsStayInPlaceWhileTheListFills) {
  ListModel m;
  m.SetColumnCount(1);
  m.InsertRow("erste", -1);
  m.ReserveRows(1000);
  m.ReserveRows(-5);
  EXPECT_EQ(1, m.RowCount());
  // Taken after reserving, because making room may itself move the rows. One row plus 999 more
  // exactly fills the 1000 reserved.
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
  // Column 2 lies past the two columns and row 5 does not exist, so both texts must vanish without
  // adding a cell or row.
  m.MoveCellText(r, 2, "gone");
  m.MoveCellText(5, 0, "gone");
  EXPECT_EQ(std::string(30, 'x'), m.GetCellText(r, 1));
  EXPECT_EQ("", m.GetCellText(r, 0));
  EXPECT_EQ(1, m.RowCount());
}

}  // namespace
}  // namespace controls
