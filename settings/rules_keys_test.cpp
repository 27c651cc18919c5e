// The rule list by keyboard alone: the focus look follows Tab from control
// to control, the button Return presses is marked, and Return and Delete in
// the list act on its selected row as a double click and the delete button do.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QScreen>

#include <string>
#include <vector>

#include "app/regel.h"
#include "app/test_user_folder.h"
#include "lists/new_list_ctrl2.h"
#include "wnd/qt_text.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "settings/gruppe_waehlen_dlg.h"
#include "settings/regel_edit_dlg.h"
#include "settings/regeln_dlg.h"
#include "settings/settings_test_support.h"
#include "tests/support/alt_keys.h"
#include "ui/color_table.h"

namespace settings {
namespace {

using settings_test::BoxAnswer;
using settings_test::DialogAnswerer;
using EditAnswer = DialogAnswerer<CRegelEditDlg>;
using ListAnswer = DialogAnswerer<CRegelnDlg>;

constexpr int kButtons[] = {IDC_NEW_BUTTON, IDC_EDIT_BUTTON, IDC_DELETE_BUTTON, wnd::IDOK};

// Ends a dialog that a failed check left open, so the test goes on.
class CloseWhenDone {
 public:
  explicit CloseWhenDone(wnd::Dialog& dialog) : dialog_(dialog) {}
  ~CloseWhenDone() {
    if (dialog_.widget() && dialog_.widget()->isVisible()) dialog_.EndDialog(wnd::IDCANCEL);
  }

 private:
  wnd::Dialog& dialog_;
};

struct Look {
  bool ring = false;     // the focus ring outside the outline
  bool doubled = false;  // the doubled outline of the button Return presses
  bool dotted = false;   // the dotted rectangle inside the face
  bool operator==(const Look&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Look& l) {
  return os << "{ring " << l.ring << ", doubled " << l.doubled << ", dotted " << l.dotted << "}";
}

uint32_t Rgb(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFFu; }

uint32_t Rgb(COLORREF c) { return (uint32_t(wnd::GetRValue(c)) << 16) | (wnd::GetGValue(c) << 8) | wnd::GetBValue(c); }

// The look of a button in a picture of its dialog, read on its left edge and
// along the top line of the dotted rectangle.
Look LookOf(const QImage& shot, QWidget* button) {
  const wnd::Rect r = wnd::GetWindowRectInParent(button);
  const int y = r.top + r.Height() / 2;
  Look l;
  l.ring = Rgb(shot, r.left, y) == Rgb(GetColor(ui::ColorSlot::kHighlightBack));
  const int outline = l.ring ? r.left + 1 : r.left;
  l.doubled = Rgb(shot, outline + 1, y) == Rgb(GetColor(ui::ColorSlot::kButtonOutline));
  const int dots_y = r.top + (l.ring ? 4 : 3);
  int dark = 0;
  for (int x = r.left + 4; x < r.right - 4; ++x) dark += QColor(shot.pixel(x, dots_y)).lightness() < 110;
  l.dotted = dark > (r.Width() - 8) / 3;
  return l;
}

// Where a user's key goes: the focus, once the dialog is the active window
// again (after a dialog it opened has closed).
QWidget* KeyTarget(wnd::Dialog& dialog) {
  if (!dialog.widget()->isActiveWindow()) dialog.widget()->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.widget()));
  QWidget* focus = QApplication::focusWidget();
  return focus ? focus : dialog.widget();
}

// What the screen shows of a window once its pending repaints are done: a
// control that is not repainted when its look changes shows the old look.
QImage OnScreen(QWidget* window) {
  QTest::qWait(20);
  return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

class RulesKeysTest : public ::testing::Test {
 protected:
  void AddRule(const char* name, int group) {
    app::CRegel r;
    r.SetName(name);
    r.SetGroup(group);
    EXPECT_TRUE(r.Append());
  }
  app::TestUserFolder folder_;
};

TEST_F(RulesKeysTest, TheFocusLookFollowsTabAndReturnPressesTheMarkedButton) {
  AddRule("Strom", 5);
  EditAnswer edit(IDD_REGEL_EDIT, [](CRegelEditDlg& dlg) { dlg.EndDialog(wnd::IDCANCEL); });
  ListAnswer list(IDD_REGELN, [&](CRegelnDlg& dlg) {
    CloseWhenDone close(dlg);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.widget()));
    lists::CNewListCtrl2* l = dlg.list();
    ASSERT_NE(l, nullptr);
    l->widget()->setFocus();
    // Which button shows which look, from the list through every button and
    // round to the list again: only the focused button has ring and dots, and
    // the doubled outline is on the focused button. In the list, whose ringed
    // row is selected once it has the focus, Return opens the row: no button
    // is marked.
    const Look plain, focused{true, true, true};
    struct Step {
      int focus;  // 0: the list
      std::vector<Look> looks;  // New, Edit, Delete, Close
    };
    const std::vector<Step> steps = {
        {0, {plain, plain, plain, plain}},
        {IDC_NEW_BUTTON, {focused, plain, plain, plain}},
        {IDC_EDIT_BUTTON, {plain, focused, plain, plain}},
        {IDC_DELETE_BUTTON, {plain, plain, focused, plain}},
        {wnd::IDOK, {plain, plain, plain, focused}},
        {0, {plain, plain, plain, plain}},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "after " << i << " Tabs");
      if (i > 0) QTest::keyClick(KeyTarget(dlg), Qt::Key_Tab);
      QWidget* focus = QApplication::focusWidget();
      ASSERT_NE(nullptr, focus);
      if (steps[i].focus == 0) {
        EXPECT_TRUE(focus == l->widget() || l->widget()->isAncestorOf(focus));
      } else {
        EXPECT_EQ(steps[i].focus, wnd::GetDlgCtrlID(focus));
      }
      const QImage shot = OnScreen(dlg.widget());
      shot.save(QString::fromStdString(testsupport::RenderPath("rules_focus_" + std::to_string(i))));
      for (size_t b = 0; b < std::size(kButtons); ++b) {
        SCOPED_TRACE(kButtons[b]);
        EXPECT_EQ(steps[i].looks[b], LookOf(shot, dlg.GetDlgItem(kButtons[b])));
      }
    }
    // Return presses the marked button: "Neue Regel" with the focus on it,
    // "Schließen" from the list once its row is no longer selected.
    dlg.GetDlgItem(IDC_NEW_BUTTON)->setFocus();
    QTest::keyClick(KeyTarget(dlg), Qt::Key_Return);
    EXPECT_EQ(1, edit.seen());
    KeyTarget(dlg);
    l->widget()->setFocus();
    l->SelectOnly(-1);
    EXPECT_EQ((Look{false, true, false}), LookOf(OnScreen(dlg.widget()), dlg.GetDlgItem(wnd::IDOK)));
    QTest::keyClick(KeyTarget(dlg), Qt::Key_Return);
    EXPECT_FALSE(dlg.widget()->isVisible());
  });
  CRegelnDlg rules(nullptr);
  EXPECT_EQ(wnd::IDOK, rules.DoModal());
  EXPECT_EQ(1, list.seen());
}

// Tab brings the focus to the list with its first rule ringed, which is the
// selected one at once and drawn so: Space keeps it, Return opens it. Down
// goes to the second rule, which Return and Delete act on then.
TEST_F(RulesKeysTest, ReturnAndDeleteInTheListActOnTheSelectedRow) {
  AddRule("Strom", 5);
  AddRule("Miete", 4);
  std::vector<std::string> edited;
  EditAnswer edit(IDD_REGEL_EDIT, [&](CRegelEditDlg& dlg) {
    edited.push_back(wnd::FromQString(qobject_cast<QLineEdit*>(dlg.GetDlgItem(IDC_REGEL_EDIT_NAME))->text()));
    dlg.EndDialog(wnd::IDCANCEL);
  });
  std::vector<int> counts;
  ListAnswer list(IDD_REGELN, [&](CRegelnDlg& dlg) {
    CloseWhenDone close(dlg);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.widget()));
    lists::CNewListCtrl2* l = dlg.list();
    ASSERT_NE(l, nullptr);
    dlg.GetDlgItem(wnd::IDOK)->setFocus();
    QTest::keyClick(KeyTarget(dlg), Qt::Key_Tab);  // from "Schließen" round to the list
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus && (focus == l->widget() || l->widget()->isAncestorOf(focus)));
    EXPECT_EQ(0, l->GetFocusedRow());
    EXPECT_TRUE(l->IsRowSelected(0));
    const QImage ringed = OnScreen(dlg.widget());
    ringed.save(QString::fromStdString(testsupport::RenderPath("rules_list_after_tab")));
    // The first rule's name on the selection's fill.
    const QPoint row = l->view()->viewport()->mapTo(dlg.widget(), QPoint(0, l->view()->RowHeight() / 2));
    int filled = 0;
    for (int x = row.x() + 20; x < row.x() + 120; ++x) filled += Rgb(ringed, x, row.y()) == Rgb(GetColor(ui::ColorSlot::kHighlightBack));
    EXPECT_GT(filled, 40);
    QTest::keyClick(KeyTarget(dlg), Qt::Key_Space);
    EXPECT_TRUE(l->IsRowSelected(0));
    QTest::keyClick(KeyTarget(dlg), Qt::Key_Return);
    EXPECT_EQ(std::vector<std::string>{"Strom"}, edited);
    QTest::keyClick(KeyTarget(dlg), Qt::Key_Down);  // the second rule
    // Return opens the row now: no button is marked as the one it presses.
    const QImage shot = OnScreen(dlg.widget());
    shot.save(QString::fromStdString(testsupport::RenderPath("rules_list_row_selected")));
    for (int id : kButtons) {
      SCOPED_TRACE(id);
      EXPECT_EQ(Look{}, LookOf(shot, dlg.GetDlgItem(id)));
    }
    QTest::keyClick(KeyTarget(dlg), Qt::Key_Return);
    EXPECT_EQ((std::vector<std::string>{"Strom", "Miete"}), edited);
    EXPECT_TRUE(dlg.widget()->isVisible());  // the list took Return, not the default button
    {
      BoxAnswer no(wnd::IDCANCEL);
      QTest::keyClick(KeyTarget(dlg), Qt::Key_Delete);
      QCoreApplication::processEvents();
      EXPECT_EQ(1u, no.texts.size());  // the delete button's question
      counts.push_back(l->GetItemCount());
    }
    {
      BoxAnswer yes(wnd::IDOK);
      QTest::keyClick(KeyTarget(dlg), Qt::Key_Delete);
      QCoreApplication::processEvents();
      EXPECT_EQ(1u, yes.texts.size());
      counts.push_back(l->GetItemCount());
    }
    ASSERT_EQ(1, l->GetItemCount());
    EXPECT_EQ("Strom", l->GetCellText(0, 0));
    QTest::keyClick(KeyTarget(dlg), Qt::Key_Escape);
  });
  CRegelnDlg rules(nullptr);
  rules.DoModal();
  EXPECT_EQ((std::vector<int>{2, 1}), counts);
  app::CRegel rule;
  int used = 0;
  while (rule.Iterate(nullptr, false)) used += rule.IsUsed() ? 1 : 0;
  EXPECT_EQ(1, used);
}

// Alt and a letter that is no mnemonic of the editor types nothing into the
// name ("REWE" stays "REWE", as drawn too); "&Ändern..." still opens the
// group choice by Alt+Ä.
TEST_F(RulesKeysTest, AltAndALetterThatIsNoMnemonicTypesNothingInTheEditor) {
  testsupport::SteadyCursor steady;
  DialogAnswerer<CGruppeWaehlenDlg> choice(IDD_GRUPPE_WAEHLEN,
                                           [](CGruppeWaehlenDlg& dlg) { dlg.EndDialog(wnd::IDCANCEL); });
  EditAnswer edit(IDD_REGEL_EDIT, [&](CRegelEditDlg& dlg) {
    CloseWhenDone close(dlg);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.widget()));
    auto* name = qobject_cast<QLineEdit*>(dlg.GetDlgItem(IDC_REGEL_EDIT_NAME));
    ASSERT_NE(nullptr, name);
    name->setFocus();
    name->selectAll();
    QTest::keyClick(name, Qt::Key_Delete);
    QTest::keyClicks(name, "REWE");
    EXPECT_EQ("", testsupport::WhatAltKeysChanged(name, {Qt::Key_A, Qt::Key_Q, Qt::Key_Y, Qt::Key_5}));
    EXPECT_EQ(0, choice.seen());
    QTest::keyClick(name, Qt::Key_Adiaeresis, Qt::AltModifier);
    EXPECT_EQ(1, choice.seen());
    QTest::keyClick(KeyTarget(dlg), Qt::Key_Escape);
  });
  app::CRegel rule;
  EditDialog(rule, nullptr);
  EXPECT_EQ(1, edit.seen());
}

}  // namespace
}  // namespace settings
