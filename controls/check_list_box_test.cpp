/*
 * Drives a CCheckListBox on a shown QListWidget with real clicks and keys, then reads the result
 * back through the box. The first test carries one list through its steps in order: rows 0, 1 and
 * 2 start off, on, off and stand at on, off, on after two clicks and Space. The second covers a
 * sorting list and an object used before Attach.
 */
#include "controls/check_list_box.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QListWidget>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

#include "wnd/list_boxes.h"
#include "wnd/win.h"
#include "wnd/window.h"
#include "tests/support/render_path.h"

namespace controls {
namespace {

// Where the list widget draws the check box of row.
QPoint CheckBoxCentre(QListWidget& list, int row) {
  QStyleOptionViewItem opt;
  opt.initFrom(list.viewport());
  opt.rect = list.visualItemRect(list.item(row));
  // Without the check feature the style would have no box to place. The result is in viewport
  // coordinates, which is why the clicks go to the viewport.
  opt.features |= QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
  return list.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, &list).center();
}

struct Shown {
  Shown() {
    list.resize(220, 120);
    list.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&list));
  }
  QListWidget list;
};

TEST(CheckListBox, ItemsCarryChecksThatClicksAndSpaceFlip) {
  Shown s;
  s.list.addItem("Aus der Vorlage");  // an item the template brought
  CCheckListBox box;
  ASSERT_TRUE(box.Attach(&s.list));
  EXPECT_EQ(1, box.AddString("Datum", true));
  EXPECT_EQ(2, box.AddString("Rubrik"));
  // A data word set before the click shows that flipping the check leaves it alone.
  wnd::SetItemData(&s.list, 2, 77);
  EXPECT_EQ(3, box.GetCount());
  EXPECT_EQ((std::vector<bool>{false, true, false}),
            (std::vector<bool>{box.GetCheck(0), box.GetCheck(1), box.GetCheck(2)}));

  QTest::mouseClick(s.list.viewport(), Qt::LeftButton, {}, CheckBoxCentre(s.list, 2));
  EXPECT_TRUE(box.GetCheck(2));
  EXPECT_EQ(77, wnd::GetItemData(&s.list, 2));
  QTest::mouseClick(s.list.viewport(), Qt::LeftButton, {}, CheckBoxCentre(s.list, 1));
  EXPECT_FALSE(box.GetCheck(1));
  // Space flips the current item.
  s.list.setFocus();
  s.list.setCurrentRow(0);
  QTest::keyClick(&s.list, Qt::Key_Space);
  EXPECT_TRUE(box.GetCheck(0));

  QImage shot(s.list.size(), QImage::Format_ARGB32);
  s.list.render(&shot);
  shot.save(QString::fromStdString(testsupport::RenderPath("check_list_box")));
  // The ticked box of row 0 has dark ink; the empty one of row 1 hardly any.
  auto ink = [&](int row) {
    // The picture is of the whole list, frame included, so the centre is mapped out of the
    // viewport first. The loops then count dark pixels in a square of 7 x 7 = 49 round it.
    const QPoint c = s.list.viewport()->mapTo(&s.list, CheckBoxCentre(s.list, row));
    int n = 0;
    for (int y = c.y() - 3; y <= c.y() + 3; ++y)
      for (int x = c.x() - 3; x <= c.x() + 3; ++x) n += qGray(shot.pixel(x, y)) < 128;
    return n;
  };
  EXPECT_GT(ink(0), 4);
  EXPECT_LT(ink(1), ink(0));

  box.SetCheck(1, true);
  EXPECT_TRUE(box.GetCheck(1));
  // With three rows, 9 and -1 lie outside: setting is ignored and reading gives false.
  box.SetCheck(9, true);
  EXPECT_FALSE(box.GetCheck(9));
  EXPECT_FALSE(box.GetCheck(-1));
  box.ResetContent();
  EXPECT_EQ(0, box.GetCount());
  box.Detach();
}

TEST(CheckListBox, ASortedTemplateListSortsAndUnattachedDoesNothing) {
  Shown s;
  wnd::SetStyle(&s.list, wnd::LBS_SORT);
  CCheckListBox box;
  EXPECT_EQ(-1, box.AddString("x"));
  EXPECT_EQ(0, box.GetCount());
  ASSERT_TRUE(box.Attach(&s.list));
  box.AddString("Miete");
  // "Gehalt" sorts before "Miete" and takes index 0, moving "Miete" to 1; the tick must be on the
  // new item.
  EXPECT_EQ(0, box.AddString("Gehalt", true));
  EXPECT_TRUE(box.GetCheck(0));
  EXPECT_FALSE(box.GetCheck(1));
  box.Detach();
}

}  // namespace
}  // namespace controls
