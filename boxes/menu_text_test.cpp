/*
 * Checks the menu helpers on real QMenu objects: setting the text and icon value of an owner-drawn
 * item, translating a menu from the translation table, and taking the border off a frame. The two
 * menu tests build the same sample menu and look items up by command id. Command icons,
 * translation table and current language are shared state, so the tests that change them put them
 * back at their end.
 */
#include "boxes/menu_text.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFrame>
#include <QMenu>

#include "wnd/menu_build.h"
#include "wnd/qt_text.h"
#include "wnd/window.h"
#include "text/lang_string.h"
#include "ui/color_table.h"

namespace {

std::vector<wnd::MenuItem> SampleItems() {
  // The literal is split after the hex escape because "ff" would otherwise be read as more hex
  // digits.
  wnd::MenuItem open{"&\xD6" "ffnen", "", 100, 0, {}};
  wnd::MenuItem separator{"", "", 0, wnd::MF_SEPARATOR, {}};
  wnd::MenuItem close{"Schlie\xDF" "en", "", 101, 0, {}};
  // Command 101 sits only inside this popup, so finding it shows that the lookup by id goes down
  // into sub-menus.
  wnd::MenuItem popup{"Ansicht", "", 0, wnd::MF_POPUP, {close}};
  return {open, separator, popup};
}

TEST(MenuText, OwnerDrawnItemGetsTextAndIconValue) {
  QMenu menu;
  wnd::AddMenuItems(&menu, SampleItems(), nullptr);
  SetCommandIcon(100, 5);
  EXPECT_TRUE(SetOwnerDrawMenuText(&menu, 100, "Neu \xF6" "ffnen"));
  QAction* open = wnd::FindMenuAction(&menu, 100);
  EXPECT_EQ(wnd::FromQString(open->text()), "Neu \xF6" "ffnen");
  // The icon number sits in the upper 16 bits: 5 becomes 0x00050000, with a lower half of 0.
  EXPECT_EQ(open->data().toUInt(), 5u << 16);
  // In a sub-menu, a command without icon: -1 in the upper half.
  EXPECT_TRUE(SetOwnerDrawMenuText(&menu, 101, std::string(250, 'x')));
  QAction* close = wnd::FindMenuAction(&menu, 101);
  // Of the 250 characters given, 199 are kept.
  EXPECT_EQ(close->text().size(), 199);
  EXPECT_EQ(close->data().toUInt(), 0xFFFF0000u);

  // A refused call returns false and leaves the item's earlier text in place.
  EXPECT_FALSE(SetOwnerDrawMenuText(&menu, 100, ""));
  EXPECT_EQ(wnd::FromQString(open->text()), "Neu \xF6" "ffnen");
  EXPECT_FALSE(SetOwnerDrawMenuText(&menu, 0, "x"));
  EXPECT_FALSE(SetOwnerDrawMenuText(&menu, 555, "x"));
  EXPECT_FALSE(SetOwnerDrawMenuText(nullptr, 100, "x"));
  ui::ResetCommandIcons();
}

TEST(MenuText, TranslateMenuTranslatesItemsAndPopupsOnlyWhileTranslating) {
  QMenu menu;
  wnd::AddMenuItems(&menu, SampleItems(), nullptr);
  CTranslation& table = GetTranslation();
  table.Clear();
  table.AddFileText("item=Ansicht#Beeld#View\nitem=Schlie\xDF" "en#Sluiten#Close\n");
  table.Loaded = true;

  EXPECT_TRUE(TranslateMenu(&menu));  // language 0: nothing changes
  EXPECT_EQ(wnd::FromQString(wnd::FindMenuAction(&menu, 101)->text()), "Schlie\xDF" "en");

  // Language 2 picks the third column of a row: "Ansicht#Beeld#View" gives "View".
  CurrentLanguage(2);
  EXPECT_TRUE(TranslateMenu(&menu));
  const QList<QAction*> actions = menu.actions();
  ASSERT_EQ(actions.size(), 3);
  EXPECT_EQ(wnd::FromQString(actions[0]->text()), "&\xD6" "ffnen");  // no row: unchanged
  EXPECT_TRUE(actions[1]->isSeparator());
  EXPECT_EQ(actions[2]->text(), "View");
  EXPECT_EQ(wnd::FindMenuAction(&menu, 101)->text(), "Close");
  // Translation replaces the text only; the command id must survive, or the item would no longer
  // be found.
  EXPECT_EQ(wnd::CommandIdOf(wnd::FindMenuAction(&menu, 101)), 101);

  CurrentLanguage(0);
  table = CTranslation();
}

TEST(MenuText, RemoveWindowBorderClearsTheStyleBit) {
  QFrame frame;
  frame.setFrameShape(QFrame::Box);
  wnd::SetStyle(&frame, wnd::WS_CHILD | wnd::WS_BORDER | wnd::WS_VISIBLE);
  RemoveWindowBorder(&frame);
  EXPECT_EQ(wnd::GetStyle(&frame), wnd::WS_CHILD | wnd::WS_VISIBLE);
  EXPECT_EQ(frame.frameShape(), QFrame::NoFrame);
  RemoveWindowBorder(nullptr);
}

}  // namespace
