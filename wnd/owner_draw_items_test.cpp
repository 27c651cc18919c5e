// Owner-drawn combo and list box items of a template dialog painted through
// the control's DrawItem, sized by its MeasureItem.
#include "wnd/owner_draw_items.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QListWidget>
#include <QTest>

#include <string>
#include <vector>

#include "wnd/dialog.h"
#include "wnd/list_boxes.h"
#include "wnd/resources.h"
#include "tests/support/render_path.h"

namespace wnd {
namespace {

// One box of each kind, both with fixed owner drawing, so the same painter class can be tried on
// either.
constexpr char kItemsDialog[] = R"(
9105 DIALOGEX 0, 0, 120, 100
STYLE DS_SETFONT | WS_CHILD | WS_VISIBLE
FONT 8, "MS Shell Dlg"
BEGIN
    CONTROL "",200,"ComboBox",CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_TABSTOP,4,4,100,80
    CONTROL "",201,"ListBox",LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | WS_TABSTOP,4,24,100,60
END
)";

constexpr COLORREF kRed = RGB(200, 0, 0);
constexpr COLORREF kGreen = RGB(0, 160, 0);

// Stands in for a program's control class. The colour depends on the item's data word, so a pixel
// proves that the right data reached DrawItem.
class ItemPainter : public Window {
 public:
  struct Seen {
    uint32_t type;
    uint32_t item;
    uint32_t state;
    uintptr_t data;
  };
  std::vector<Seen> seen;
  void DrawItem(DrawItemStruct& dis) override {
    seen.push_back({dis.ctl_type, dis.item_id, dis.item_state, dis.item_data});
    dis.dc->FillSolidRect(dis.rect, dis.item_data == 1 ? kRed : kGreen);
  }
  void MeasureItem(MeasureItemStruct& mis) override { mis.item_height = 18; }
  // True when some paint of the item had at least the given bits; further bits, such as focus, do
  // not matter.
  bool Saw(uint32_t item, uint32_t state) const {
    for (const Seen& s : seen) {
      if (s.item == item && (s.state & state) == state) return true;
    }
    return false;
  }
};

// Checks the three places where items appear, the closed field, the list and the open popup, then
// the fixed height. The expected pixels all follow from rows of 18.
TEST(OwnerDrawItems, ComboAndListItemsArePaintedByDrawItemAtTheirMeasuredHeight) {
  std::string error;
  ASSERT_TRUE(RegisterDialogTemplates(kItemsDialog, &error)) << error;
  Dialog dlg(9105);
  ASSERT_TRUE(dlg.Create(9105, nullptr));
  ItemPainter combo_items, list_items;
  ASSERT_TRUE(combo_items.SubclassDlgItem(200, dlg.widget()));
  ASSERT_TRUE(list_items.SubclassDlgItem(201, dlg.widget()));
  auto* combo = static_cast<QComboBox*>(dlg.GetDlgItem(200));
  auto* list = static_cast<QListWidget*>(dlg.GetDlgItem(201));
  for (QWidget* box : {static_cast<QWidget*>(combo), static_cast<QWidget*>(list)}) {
    AddString(box, "Girokonto");
    AddString(box, "Kasse");
    // Item 0 gets the word 1 and paints red, item 1 gets 2 and paints green.
    SetItemData(box, 0, 1);
    SetItemData(box, 1, 2);
  }
  SetCurSel(combo, 0);
  SetCurSel(list, 1);
  dlg.widget()->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.widget()));

  // The closed field shows the selection as an item of its own.
  const QImage closed = combo->grab().toImage();
  closed.save(QString::fromStdString(testsupport::RenderPath("owner_draw_combo")));
  EXPECT_EQ(FromQColor(closed.pixelColor(10, closed.height() / 2)), kRed);
  ASSERT_FALSE(combo_items.seen.empty());
  EXPECT_EQ(combo_items.seen.back().type, ODT_COMBOBOX);
  EXPECT_TRUE(combo_items.Saw(0, ODS_COMBOBOXEDIT));
  // With nothing selected the field is still painted, and index -1 arrives as 0xFFFFFFFF.
  SetCurSel(combo, -1);
  combo->grab();
  EXPECT_TRUE(combo_items.Saw(0xFFFFFFFFu, ODS_COMBOBOXEDIT));

  // The list's rows, 18 pixels each, the selected one marked.
  const QImage rows = list->viewport()->grab().toImage();
  rows.save(QString::fromStdString(testsupport::RenderPath("owner_draw_list")));
  // Row 1 starts right under row 0, so its top is the measured height.
  EXPECT_EQ(list->visualItemRect(list->item(1)).top(), 18);
  // Rows cover 0 to 17 and 18 to 35; 9 and 27 are their middles.
  EXPECT_EQ(FromQColor(rows.pixelColor(20, 9)), kRed);
  EXPECT_EQ(FromQColor(rows.pixelColor(20, 27)), kGreen);
  EXPECT_EQ(list_items.seen.front().type, ODT_LISTBOX);
  EXPECT_TRUE(list_items.Saw(1, ODS_SELECTED));
  EXPECT_FALSE(list_items.Saw(0, ODS_SELECTED));

  // The open list of the combo.
  combo->showPopup();
  // The popup is a window of its own with its own view, so it has to be exposed before it is
  // grabbed.
  QAbstractItemView* view = combo->view();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
  const QImage popup = view->viewport()->grab().toImage();
  popup.save(QString::fromStdString(testsupport::RenderPath("owner_draw_combo_popup")));
  EXPECT_EQ(view->visualRect(combo->model()->index(1, 0)).height(), 18);
  EXPECT_EQ(FromQColor(popup.pixelColor(20, 27)), kGreen);
  combo->hidePopup();

  // A fixed height set by the control wins over the measure.
  SetItemHeight(list, 25);
  EXPECT_EQ(list->visualItemRect(list->item(1)).top(), 25);
  dlg.DestroyWindow();
}

}  // namespace
}  // namespace wnd
