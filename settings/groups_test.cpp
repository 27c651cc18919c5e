/*
 * Checks the category table rules, the groups page, the edit dialog and the category choice,
 * mostly through the clicks and keys of a user. A test first sets up answerers for the modal
 * dialogs and boxes it expects, then opens the page or the choice. The answerers' callbacks act
 * and check while the modal call is running; what was returned or saved is checked after it. The
 * user folder in the fixture carries "gruppen.txt" from one step to the next, and a table built
 * anew reads what the page saved there.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include <filesystem>
#include <string>
#include <vector>

#include "app/gruppen_tabelle.h"
#include "app/test_user_folder.h"
#include "dialog/property_sheet.h"
#include "lists/list_test_support.h"
#include "lists/new_list_ctrl3.h"
#include "wnd/list_boxes.h"
#include "wnd/qt_text.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "settings/basic_settings_hook.h"
#include "settings/group_edit.h"
#include "settings/gruppe_edit_dlg.h"
#include "settings/gruppe_waehlen_dlg.h"
#include "settings/settings_test_support.h"
#include "settings/stamm_gruppen_page.h"

namespace settings {
namespace {

using settings_test::BoxAnswer;
using settings_test::Click;
using settings_test::DialogAnswerer;
using EditAnswer = DialogAnswerer<CGruppeEditDlg>;
using SheetAnswer = DialogAnswerer<dialog::CBgPropertySheet>;
using ChoiceAnswer = DialogAnswerer<CGruppeWaehlenDlg>;

// The default table: 0 Einnahmen (1 Gehalt, 2 Kindergeld), 3 Wohnung/Haus
// (4 Miete, 5 Strom, 6 Heizung/Wasser, 7 Telefon).
constexpr int kIncome = 0, kSalary = 1, kHome = 3, kRent = 4;

std::vector<std::string> Column(const lists::CNewListCtrl2* l, int column) {
  std::vector<std::string> out;
  for (int r = 0; r < l->GetItemCount(); ++r) out.push_back(l->GetCellText(r, column));
  return out;
}

// The middle of a row in viewport coordinates, counted from the top visible row: with top row 2
// and a row height of 20, row 5 lies at y = 3 * 20 + 10 = 70. A row scrolled out of view gives a
// point outside the viewport, so callers need the row to be visible.
QPoint RowPoint(const lists::CNewListCtrl2* l, int row) {
  return QPoint(30, (row - l->view()->TopRow()) * l->view()->RowHeight() + l->view()->RowHeight() / 2);
}

// Runs the posted events before returning, so that the caller can check what the click brought
// about.
void ClickRow(lists::CNewListCtrl2* l, int row) {
  QTest::mouseClick(l->view()->viewport(), Qt::LeftButton, {}, RowPoint(l, row));
  QCoreApplication::processEvents();
}

// The plain click comes first and its posted events run, so the double click meets a row that is
// already selected.
void DoubleClickRow(lists::CNewListCtrl2* l, int row) {
  ClickRow(l, row);
  QTest::mouseDClick(l->view()->viewport(), Qt::LeftButton, {}, RowPoint(l, row));
}

// Rows carry their slot as item data, which finds a group wherever the name order puts it; -1 when
// the slot has no row.
int RowOfSlot(const lists::CNewListCtrl2* l, int slot) { return l->FindRowByData(slot); }

// Sends single keys instead of setting the text, so the field's own key handling takes part. The
// old text is selected and deleted first, which means an empty text just clears the field. The
// widget has to be a QLineEdit.
void Type(QWidget* edit, const char* text) {
  edit->setFocus();
  qobject_cast<QLineEdit*>(edit)->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  for (const QChar ch : wnd::ToQString(text)) {
    if (ch.unicode() < 0x80) {
      QTest::keyClick(edit, char(ch.unicode()));
    } else {  // a letter beyond ASCII, as a German keyboard sends it
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(edit, &press);
    }
  }
}

// Picks item index of a combo as the user does: activated, as a click does.
void Pick(QWidget* combo, int index) {
  auto* box = qobject_cast<QComboBox*>(combo);
  box->setCurrentIndex(index);
  // QComboBox sends activated only for a user's choice, not for setCurrentIndex, so it is raised
  // by hand here.
  Q_EMIT box->activated(index);
}

// The groups page in its sheet, with the user's actions run once it shows.
int RunPage(CStammGruppenPage& page, const std::function<void(dialog::CBgPropertySheet&, CStammGruppenPage&)>& act) {
  // The page belongs to the caller, so its table and selected slot can still be read once the
  // sheet is gone.
  dialog::CBgPropertySheet sheet(std::string("Grundeinstellungen"));
  sheet.AddPage(&page);
  // Has to exist before DoModal, which returns only when the sheet closes; act therefore ends with
  // OK or Escape.
  SheetAnswer answer(dialog::kSheetTemplateId, [&](dialog::CBgPropertySheet& s) { act(s, page); });
  return sheet.DoModal();
}

class GroupsTest : public ::testing::Test {
 protected:
  app::TestUserFolder folder_;
};

// ---- applying the edit dialog

TEST_F(GroupsTest, AMainGroupBecomingASubGroupTakesItsSubGroupsAlong) {
  app::CGruppenTabelle t;
  // Slot 3 has no parent, so the edit shows its table type, 1 for expenses, rather than the
  // sub-group type.
  GroupEdit e = GroupEditOf(t, kHome);
  EXPECT_EQ(1, e.type);
  EXPECT_EQ(-1, e.parent);
  e.type = kSubGroupType;
  e.parent = kIncome;
  EXPECT_TRUE(ApplyGroupEdit(t, kHome, e));
  // The group and its former sub-groups 4 to 7 now stand side by side under slot 0 with the income
  // type, so the nesting stays one level deep.
  for (int slot : {kHome, kRent, 5, 6, 7}) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(kIncome, t.GetParent(slot));
    EXPECT_EQ(app::GroupType::kIncome, t.GetType(slot));
  }
  int order[app::kGroupSlots];
  EXPECT_EQ(8, t.GetDisplayOrder(order));  // nothing fell out of the order

  // A sub-group takes its main group's type; a main group loses its parent.
  e = GroupEditOf(t, kRent);
  EXPECT_EQ(kSubGroupType, e.type);
  // Nothing was changed in the edit: the parent is slot 0 before and after, hence false.
  EXPECT_FALSE(ApplyGroupEdit(t, kRent, e));
  e.type = 2;
  EXPECT_TRUE(ApplyGroupEdit(t, kRent, e));
  EXPECT_EQ(-1, t.GetParent(kRent));
  EXPECT_EQ(app::GroupType::kTransfer, t.GetType(kRent));
  EXPECT_EQ(kIncome, t.GetParent(5));  // a sub-group becoming a main group leaves the others

  // A main group's new type reaches its sub-groups only when they are edited.
  e = GroupEditOf(t, kIncome);
  e.type = 2;
  // The new type is stored, yet the result is false, because it reports a changed parent only.
  EXPECT_FALSE(ApplyGroupEdit(t, kIncome, e));
  EXPECT_EQ(app::GroupType::kTransfer, t.GetType(kIncome));
  EXPECT_EQ(app::GroupType::kIncome, t.GetType(kSalary));
  // An edit without changes is enough to pass the type on, since ApplyGroupEdit takes a
  // sub-group's type from its main group each time.
  EXPECT_FALSE(ApplyGroupEdit(t, kSalary, GroupEditOf(t, kSalary)));
  EXPECT_EQ(app::GroupType::kTransfer, t.GetType(kSalary));

  EXPECT_EQ(kSubGroupType, NewGroupEdit(kHome).type);
  EXPECT_EQ(kHome, NewGroupEdit(kHome).parent);
  EXPECT_EQ(0, NewGroupEdit(-1).type);
  EXPECT_EQ(0, NewGroupEdit(-1).symbol);
}

// ---- the groups page and the edit dialog

TEST_F(GroupsTest, ANewGroupWithAMainRowSelectedStartsAsItsSubGroup) {
  CStammGruppenPage page;
  int edits = 0;
  EditAnswer edit(IDD_GRUPPE_EDIT, [&](CGruppeEditDlg& dlg) {
    ++edits;
    EXPECT_EQ(3, wnd::GetCurSel(dlg.GetDlgItem(IDC_TYPE)));
    QWidget* parents = dlg.GetDlgItem(IDC_PARENT);
    EXPECT_TRUE(parents->isVisible());
    EXPECT_EQ("Wohnung/Haus", wnd::GetItemText(parents, wnd::GetCurSel(parents)));
    EXPECT_EQ(2, wnd::GetCount(parents));  // the main groups only
    // The row for no symbol and the 85 symbols.
    EXPECT_EQ(86, wnd::GetCount(dlg.GetDlgItem(IDC_SYMBOL)));
    EXPECT_FALSE(dlg.GetDlgItem(IDC_VAT_RATE)->isEnabled());
    // The semicolon separates the fields in "gruppen.txt", so it must not stay in a name: the list
    // and the file below show the name without it.
    Type(dlg.GetDlgItem(IDC_GRUPPE_EDIT_NAME), "M\xFCll;abfuhr");
    Pick(dlg.GetDlgItem(IDC_SYMBOL), 13);  // "Symbol 13", image 12
    Click(dlg, IDC_VAT_FLAG);
    QCoreApplication::processEvents();  // the box tells the dialog by a posted message
    EXPECT_TRUE(dlg.GetDlgItem(IDC_VAT_RATE)->isEnabled());
    Type(dlg.GetDlgItem(IDC_VAT_RATE), "7,5");
    dlg.GetDlgItem(IDC_GRUPPE_EDIT_NAME)->setFocus(Qt::TabFocusReason);  // leaving shows it again
    EXPECT_EQ("7.50 %", wnd::FromQString(qobject_cast<QLineEdit*>(dlg.GetDlgItem(IDC_VAT_RATE))->text()));
    settings_test::SaveRender(dlg, "group_edit_dialog");
    Click(dlg, wnd::IDOK);
  });
  const int result = RunPage(page, [&](dialog::CBgPropertySheet& sheet, CStammGruppenPage& p) {
    lists::CNewListCtrl2* l = p.list();
    ASSERT_NE(l, nullptr);
    // The page marks main groups with "<b>" and indents sub-groups with "<tab>". Sub-groups follow
    // in name order, not slot order: "Heizung/Wasser" is slot 6 and stands before "Miete", slot 4.
    EXPECT_EQ((std::vector<std::string>{"<b>Einnahmen", "<tab>Gehalt", "<tab>Kindergeld", "<b>Wohnung/Haus",
                                        "<tab>Heizung/Wasser", "<tab>Miete", "<tab>Strom", "<tab>Telefon"}),
              Column(l, 0));
    EXPECT_EQ("Ausgabe", l->GetCellText(RowOfSlot(l, kHome), 1));
    EXPECT_EQ("-", l->GetCellText(RowOfSlot(l, kHome), 2));
    ClickRow(l, RowOfSlot(l, kHome));
    Click(p, IDC_NEW_BUTTON);
    // The default groups take slots 0 to 7, so the new one lands in slot 8.
    const int row = RowOfSlot(l, 8);
    ASSERT_GE(row, 0);
    EXPECT_EQ("<tab>M\xFC" "llabfuhr", l->GetCellText(row, 0));
    EXPECT_EQ(12, l->GetItemImage(row));
    EXPECT_EQ("Ausgabe", l->GetCellText(row, 1));
    EXPECT_EQ("7.50 %", l->GetCellText(row, 2));
    EXPECT_TRUE(l->IsRowSelected(row));
    // "Heizung/Wasser" and "Miete" sort before it, which makes it the third row below the main
    // group.
    EXPECT_EQ(RowOfSlot(l, kHome) + 3, row);  // in name order among the sub-groups
    const QImage shot = settings_test::SaveRender(sheet, "groups_page");
    // The house of "Wohnung/Haus" (its red roof) stands at the start of its row.
    const QPoint home = l->view()->viewport()->mapTo(sheet.widget(), RowPoint(l, RowOfSlot(l, kHome)));
    // The point is the middle of the row, mapped from the viewport into the sheet. The rectangle
    // takes 8 pixels above and below it and runs from the sheet's left edge to 10 pixels past the
    // point; more than 10 pixels in it must have the roof's red.
    EXPECT_GT(settings_test::CountColor(shot, QRect(0, home.y() - 8, home.x() + 10, 16), qRgb(180, 50, 40)), 10);
    Click(sheet, wnd::IDOK);
  });
  EXPECT_EQ(wnd::IDOK, result);
  EXPECT_EQ(1, edits);
  EXPECT_EQ(8, page.SelectedSlot);
  // A second table, so the values below come from the file written by OK and not from the page's
  // memory.
  app::CGruppenTabelle saved;
  EXPECT_EQ("M\xFC" "llabfuhr", saved.GetName(8));
  EXPECT_EQ(kHome, saved.GetParent(8));
  EXPECT_EQ(app::GroupType::kExpense, saved.GetType(8));
  // The rate is kept in hundredths of a percent: "7,5" typed is 7.50 %, stored as 750.
  EXPECT_EQ(750, saved.GetVatRate(8));
  const std::string text = folder_.ReadUserFile("gruppen.txt");
  size_t lines = 0;
  // Counts the line ends. Only nine groups are in use, so 300 lines mean that unused slots are
  // written too.
  for (size_t p = text.find("\r\n"); p != std::string::npos; p = text.find("\r\n", p + 2)) ++lines;
  EXPECT_EQ(300u, lines);
  // The line holds symbol 12, the name, a 1 each for the expense type and the VAT flag, the rate
  // 750 and the parent slot 3.
  EXPECT_NE(text.find("\r\n12;M\xFC" "llabfuhr;1;1;750;3\r\n"), std::string::npos);
}

// "Wohnung/Haus" with more sub-groups than the page shows: a new one, the
// last row, is reached by End, the wheel and the scroll bar; the main group
// deleted with all of them, the rows left stand at the top.
TEST_F(GroupsTest, ANewLastGroupIsReachedAndTheRowsLeftAfterDeletingAreShown) {
  {
    app::CGruppenTabelle table;
    table.Load();
    // Fills slots 8 to 37 with "Posten 10" to "Posten 39". Starting at 10 gives every name two
    // digits, so name order is also number order.
    for (int i = 0; i < 30; ++i) {
      table.SetName(8 + i, "Posten " + std::to_string(10 + i));
      table.SetParent(8 + i, kHome);
      table.SetType(8 + i, app::GroupType::kExpense);
    }
    // Saved before the page is built, because the page works on a table of its own and gets these
    // groups through the file.
    ASSERT_TRUE(table.Save());
  }
  CStammGruppenPage page;
  EditAnswer edit(IDD_GRUPPE_EDIT, [&](CGruppeEditDlg& dlg) {
    Type(dlg.GetDlgItem(IDC_GRUPPE_EDIT_NAME), "Zuletzt");
    Click(dlg, wnd::IDOK);
  });
  // Deleting asks in a box first; this one agrees.
  BoxAnswer ok(wnd::IDOK);
  RunPage(page, [&](dialog::CBgPropertySheet& sheet, CStammGruppenPage& p) {
    auto* l = dynamic_cast<lists::CNewListCtrl3*>(p.list());
    ASSERT_NE(l, nullptr);
    ClickRow(l, RowOfSlot(l, kHome));
    Click(p, IDC_NEW_BUTTON);
    // 8 default groups, 30 from the file and the new one. "Zuletzt" sorts behind "Telefon" and its
    // main group is the last, so it takes row 38, the very end.
    ASSERT_EQ(39, l->GetItemCount());
    ASSERT_EQ("<tab>Zuletzt", l->GetCellText(38, 0));
    lists_test::ExpectTheLastRowReached(*l, sheet.widget(), l->HighlightBkColor, "groups_scroll_new");
    l->SelectOnly(RowOfSlot(l, kHome));
    Click(p, IDC_DELETE_BUTTON);
    // The main group goes with its 4 default sub-groups, the 30 "Posten" and "Zuletzt", 36 rows in
    // all; "Einnahmen" and its two sub-groups remain.
    ASSERT_EQ(3, l->GetItemCount());
    lists_test::ExpectAllRowsShown(*l, sheet.widget(), l->HighlightBkColor, "groups_scroll_rows_left");
    QTest::keyClick(sheet.widget(), Qt::Key_Escape);
  });
  EXPECT_EQ(1, edit.seen());
}

TEST_F(GroupsTest, DeletingAMainGroupEmptiesItsSubGroupsAndCancelWritesNothing) {
  CStammGruppenPage page;
  BoxAnswer ok(wnd::IDOK);
  const int result = RunPage(page, [&](dialog::CBgPropertySheet& sheet, CStammGruppenPage& p) {
    lists::CNewListCtrl2* l = p.list();
    ClickRow(l, RowOfSlot(l, kIncome));
    Click(p, IDC_DELETE_BUTTON);
    EXPECT_EQ((std::vector<std::string>{"<b>Wohnung/Haus", "<tab>Heizung/Wasser", "<tab>Miete", "<tab>Strom",
                                        "<tab>Telefon"}),
              Column(l, 0));
    // A sub-group goes alone: of the five rows left, four stay.
    ClickRow(l, RowOfSlot(l, kRent));
    Click(p, IDC_DELETE_BUTTON);
    EXPECT_EQ(-1, RowOfSlot(l, kRent));
    EXPECT_EQ(4, l->GetItemCount());
    QTest::keyClick(sheet.widget(), Qt::Key_Escape);
  });
  EXPECT_EQ(wnd::IDCANCEL, result);
  ASSERT_EQ(2u, ok.texts.size());
  EXPECT_NE(ok.texts[0].find("Hauptgruppe l\xF6schen"), std::string::npos);
  // The capital G tells the two questions apart: "Hauptgruppe l\xF6schen" does not contain "Gruppe
  // l\xF6schen".
  EXPECT_NE(ok.texts[1].find("Gruppe l\xF6schen"), std::string::npos);
  // The deletions did reach the page's table in memory. The missing file shows that Escape wrote
  // nothing; the default groups had come without one.
  EXPECT_FALSE(page.Table.IsUsed(kIncome));
  EXPECT_FALSE(page.Table.IsUsed(kSalary));
  EXPECT_FALSE(page.Table.IsUsed(2));
  EXPECT_FALSE(std::filesystem::exists(folder_.UserFile("gruppen.txt")));
}

TEST_F(GroupsTest, EditingAMainGroupIntoASubGroupMovesItsSubGroupsWithIt) {
  CStammGruppenPage page;
  EditAnswer edit(IDD_GRUPPE_EDIT, [&](CGruppeEditDlg& dlg) {
    QWidget* parents = dlg.GetDlgItem(IDC_PARENT);
    EXPECT_FALSE(parents->isVisible());
    Pick(dlg.GetDlgItem(IDC_TYPE), 3);
    EXPECT_TRUE(parents->isVisible());
    // Slots 0 and 3 are the main groups. Slot 3 is the one being edited and is left out, so index
    // 0 picked below is "Einnahmen".
    EXPECT_EQ(1, wnd::GetCount(parents));  // not the group itself
    Pick(parents, 0);
    Click(dlg, wnd::IDOK);
  });
  RunPage(page, [&](dialog::CBgPropertySheet& sheet, CStammGruppenPage& p) {
    lists::CNewListCtrl2* l = p.list();
    // The edit dialog opens inside this call and its answerer runs to the end, so the list checked
    // next is already the changed one.
    DoubleClickRow(l, RowOfSlot(l, kHome));
    // The former main group has lost its "<b>" and stands in name order among its old sub-groups
    // and those of "Einnahmen".
    EXPECT_EQ((std::vector<std::string>{"<b>Einnahmen", "<tab>Gehalt", "<tab>Heizung/Wasser", "<tab>Kindergeld",
                                        "<tab>Miete", "<tab>Strom", "<tab>Telefon", "<tab>Wohnung/Haus"}),
              Column(l, 0));
    EXPECT_TRUE(l->IsRowSelected(RowOfSlot(l, kHome)));
    EXPECT_EQ("Einnahme", l->GetCellText(RowOfSlot(l, kRent), 1));
    Click(sheet, wnd::IDOK);
  });
  EXPECT_EQ(1, edit.seen());
  app::CGruppenTabelle saved;
  EXPECT_EQ(kIncome, saved.GetParent(kRent));
  EXPECT_EQ(app::GroupType::kIncome, saved.GetType(kRent));
  EXPECT_EQ(kIncome, saved.GetParent(kHome));
}

TEST_F(GroupsTest, NamelessGroupsAndSubGroupsWithoutMainGroupAreRefusedAndAFullTableTakesNoNewGroup) {
  CStammGruppenPage page;
  BoxAnswer box(wnd::IDOK);
  EditAnswer edit(IDD_GRUPPE_EDIT, [&](CGruppeEditDlg& dlg) {
    // Without a selected row the dialog starts with NewGroupEdit(-1): an income main group, not a
    // sub-group.
    EXPECT_EQ(0, wnd::GetCurSel(dlg.GetDlgItem(IDC_TYPE)));
    EXPECT_EQ(1, wnd::GetCurSel(dlg.GetDlgItem(IDC_SYMBOL)));  // symbol 0
    // A name the table would keep empty: the slot would drop out unseen.
    for (const char* name : {"", ";;"}) {
      SCOPED_TRACE(name);
      Type(dlg.GetDlgItem(IDC_GRUPPE_EDIT_NAME), name);
      // Takes the focus off the name first, so that finding it there afterwards proves that OK
      // moved it.
      dlg.GetDlgItem(IDC_TYPE)->setFocus();
      Click(dlg, wnd::IDOK);
      EXPECT_TRUE(dlg.widget()->isVisible());
      EXPECT_EQ(dlg.GetDlgItem(IDC_GRUPPE_EDIT_NAME), dlg.widget()->focusWidget());
    }
    Type(dlg.GetDlgItem(IDC_GRUPPE_EDIT_NAME), "Sonstiges");
    Pick(dlg.GetDlgItem(IDC_TYPE), 3);
    // No main group was picked after the type changed, so OK shows the first box and moves the
    // focus to the main-group combo.
    Click(dlg, wnd::IDOK);
    EXPECT_TRUE(dlg.widget()->isVisible());
    EXPECT_EQ(dlg.GetDlgItem(IDC_PARENT), dlg.widget()->focusWidget());
    QTest::keyClick(dlg.widget(), Qt::Key_Escape);
  });
  RunPage(page, [&](dialog::CBgPropertySheet& sheet, CStammGruppenPage& p) {
    // Nothing selected, as a click beside the rows leaves it: the list
    // selected its ringed row when it took the focus.
    p.list()->SelectOnly(-1);
    Click(p, IDC_NEW_BUTTON);
    EXPECT_EQ(8, p.list()->GetItemCount());
    // A slot with a name counts as used. Naming every slot from 8 up leaves none free, so the next
    // click brings the second box instead of a dialog, and the dialog count stays at 1.
    for (int s = 8; s < app::kGroupSlots; ++s) p.Table.SetName(s, "G" + std::to_string(s));
    Click(p, IDC_NEW_BUTTON);
    QTest::keyClick(sheet.widget(), Qt::Key_Escape);
  });
  EXPECT_EQ(1, edit.seen());
  ASSERT_EQ(2u, box.texts.size());
  EXPECT_NE(box.texts[0].find("Hauptgruppe fehlt"), std::string::npos);
  EXPECT_NE(box.texts[1].find("Maximale Anzahl Gruppen"), std::string::npos);
}

// A read-only "gruppen.txt" (which binds root too) reads, but OK cannot save
// it: the file-error box names it, and the file stays as it was.
TEST_F(GroupsTest, AFailedWriteShowsTheFileErrorNamingTheFile) {
  const std::string path = folder_.UserFile("gruppen.txt");
  // Written before the next line takes the write permission away.
  banking::TestUserFolder::WritePath(path, "8;Einnahmen;0;0;0;-1\n");
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  CStammGruppenPage page;
  boxes_test::StoreMessagesAsBoxes store_boxes;
  BoxAnswer box(wnd::IDOK);
  RunPage(page, [&](dialog::CBgPropertySheet& sheet, CStammGruppenPage&) { Click(sheet, wnd::IDOK); });
  EXPECT_EQ(std::vector<std::string>{boxes_test::FileErrorBoxText(path, platform::kFileAccessDenied)}, box.texts);
  // A save would have replaced this single line and its bare line feed with 300 lines ending in CR
  // LF.
  EXPECT_EQ("8;Einnahmen;0;0;0;-1\n", banking::TestUserFolder::ReadPath(path));
}

TEST_F(GroupsTest, NamesNeverBecomeMarkup) {
  {
    app::CGruppenTabelle t;
    t.SetName(kHome, "<red>Haus");
    ASSERT_TRUE(t.Save());
  }
  // Angle brackets start markup in the lists, so those in a name are shown as the single angle
  // quotation marks, 0x8B and 0x9B in Windows-1252.
  const std::string shown = "\x8Bred\x9BHaus";
  CStammGruppenPage page;
  EditAnswer edit(IDD_GRUPPE_EDIT, [&](CGruppeEditDlg& dlg) {
    QWidget* parents = dlg.GetDlgItem(IDC_PARENT);
    EXPECT_EQ(shown, wnd::GetItemText(parents, 1));
    QTest::keyClick(dlg.widget(), Qt::Key_Escape);
  });
  RunPage(page, [&](dialog::CBgPropertySheet& sheet, CStammGruppenPage& p) {
    lists::CNewListCtrl2* l = p.list();
    // Only the "<b>" the page adds itself is left as markup.
    EXPECT_EQ("<b>" + shown, l->GetCellText(RowOfSlot(l, kHome), 0));
    ClickRow(l, RowOfSlot(l, kRent));
    Click(p, IDC_EDIT_BUTTON);
    QTest::keyClick(sheet.widget(), Qt::Key_Escape);
  });
  EXPECT_EQ(1, edit.seen());
  ChoiceAnswer choice(IDD_GRUPPE_WAEHLEN, [&](CGruppeWaehlenDlg& dlg) {
    EXPECT_EQ(shown, dlg.main_list()->GetCellText(dlg.main_list()->FindRowByData(kHome), 0));
    EXPECT_EQ(2, dlg.main_list()->GetItemCount());  // no "Keine Gruppe" when none is not allowed
    QTest::keyClick(dlg.widget(), Qt::Key_Escape);
  });
  // Escape gives back the slot passed in as the current one.
  EXPECT_EQ(kRent, ChooseGroup(nullptr, kRent, false));
}

// ---- the choice

TEST_F(GroupsTest, ACurrentSubGroupOpensWithBothListsSelected) {
  ChoiceAnswer choice(IDD_GRUPPE_WAEHLEN, [&](CGruppeWaehlenDlg& dlg) {
    QCoreApplication::processEvents();
    lists::CNewListCtrl2* main = dlg.main_list();
    lists::CNewListCtrl2* sub = dlg.sub_list();
    EXPECT_EQ((std::vector<std::string>{"Keine Gruppe", "Einnahmen", "Wohnung/Haus"}), Column(main, 0));
    // Row 0 is "Keine Gruppe", so the main group of "Miete" is row 2, one further than among the
    // main groups alone.
    EXPECT_TRUE(main->IsRowSelected(2));
    EXPECT_TRUE(sub->view()->isVisible());
    EXPECT_EQ((std::vector<std::string>{"Heizung/Wasser", "Miete", "Strom", "Telefon"}), Column(sub, 0));
    EXPECT_TRUE(sub->IsRowSelected(1));
    EXPECT_FALSE(dlg.GetDlgItem(IDC_CHANGE_BUTTON)->isEnabled());  // no sheet handed in
    const QImage shot = settings_test::SaveRender(dlg, "group_choice");
    // The bolt of "Strom" in the sub-group list.
    const QPoint power = sub->view()->viewport()->mapTo(dlg.widget(), RowPoint(sub, 2));
    // RowPoint lies 30 pixels into the list, so the rectangle starts at the list's left edge and
    // covers the first 40 pixels of the row, where the symbol is drawn.
    EXPECT_GT(settings_test::CountColor(shot, QRect(power.x() - 30, power.y() - 8, 40, 16), qRgb(240, 200, 20)), 10);
    // Another main group shows its own sub-groups; "Keine Gruppe" none.
    ClickRow(main, 1);
    EXPECT_EQ((std::vector<std::string>{"Gehalt", "Kindergeld"}), Column(sub, 0));
    ClickRow(main, 0);
    EXPECT_FALSE(sub->view()->isVisible());
    EXPECT_FALSE(dlg.GetDlgItem(IDC_SUB_LABEL)->isVisible());
    Click(dlg, wnd::IDOK);
  });
  // "Keine Gruppe" was the row selected at OK, so the result is -1 although "Miete" had been
  // current.
  EXPECT_EQ(-1, ChooseGroup(nullptr, kRent, true));
  EXPECT_EQ(1, choice.seen());
}

TEST_F(GroupsTest, DoubleClicksChooseAndCancelKeepsTheCurrentGroup) {
  int step = 0;
  ChoiceAnswer choice(IDD_GRUPPE_WAEHLEN, [&](CGruppeWaehlenDlg& dlg) {
    QCoreApplication::processEvents();
    // One answerer serves the three ChooseGroup calls below, and step tells which of them it is
    // in.
    switch (step++) {
      case 0:  // a main group, although a sub-group was current
        // Row 1 is "Einnahmen", slot 0, behind "Keine Gruppe"; the result is the main group and
        // not its current sub-group "Gehalt".
        DoubleClickRow(dlg.main_list(), 1);
        break;
      case 1:
        DoubleClickRow(dlg.sub_list(), 0);
        break;
      default:
        QTest::keyClick(dlg.widget(), Qt::Key_Escape);
    }
  });
  EXPECT_EQ(kIncome, ChooseGroup(nullptr, kSalary, true));
  EXPECT_EQ(kSalary, ChooseGroup(nullptr, kSalary, true));
  EXPECT_EQ(kRent, ChooseGroup(nullptr, kRent, true));
}

TEST_F(GroupsTest, ChangingTheGroupsFromTheChoiceReloadsThem) {
  // Takes the place of the settings sheet and has to be set before the choice opens, since the
  // change button is disabled without a runner. It saves a group without a parent in slot 8 and
  // reports that slot as selected.
  SetBasicSettingsRunner([&](QWidget*, int start_page, int* selected) {
    EXPECT_EQ(0, start_page);
    app::CGruppenTabelle t;
    t.SetName(8, "Urlaub");
    t.SetType(8, app::GroupType::kExpense);
    EXPECT_TRUE(t.Save());
    *selected = 8;
    return true;
  });
  ChoiceAnswer choice(IDD_GRUPPE_WAEHLEN, [&](CGruppeWaehlenDlg& dlg) {
    Click(dlg, IDC_CHANGE_BUTTON);
    QCoreApplication::processEvents();
    EXPECT_TRUE(dlg.Changed);
    EXPECT_EQ((std::vector<std::string>{"Keine Gruppe", "Einnahmen", "Urlaub", "Wohnung/Haus"}),
              Column(dlg.main_list(), 0));
    // "Urlaub" sorts between the two default main groups and is selected because the runner
    // reported its slot.
    EXPECT_TRUE(dlg.main_list()->IsRowSelected(2));
    Click(dlg, wnd::IDOK);
  });
  EXPECT_EQ(8, ChooseGroup(nullptr, -1, true));
  // The runner is kept in a static and would outlast this test; another test expects the change
  // button to be disabled.
  SetBasicSettingsRunner(nullptr);
}

}  // namespace
}  // namespace settings
