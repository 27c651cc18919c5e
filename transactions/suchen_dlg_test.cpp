/*
 * Runs the search dialog for real, modal and with typed keys and clicks, against settings in a
 * test user folder. Since RunSearchDialog blocks until the dialog closes, each test that calls it
 * first arranges a step that acts on the open dialog, then checks the returned terms and the
 * stored settings. The last test does this under file modes that make reading or writing fail.
 */
#include "transactions/suchen_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/test_user_folder.h"
#include "app/user_global_daten.h"
#include "wnd/qt_text.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "settings/settings_test_support.h"
#include "tests/support/ordinary_user.h"

namespace transactions {
namespace {

// Runs step on the active modal window once it is up.
void InModal(std::function<void(QWidget*)> step, int delay = 30) {
  // The timer must be started before the modal call, whose event loop then fires it. If no modal
  // window is up by then, step is not run.
  QTimer::singleShot(delay, [step] {
    if (QWidget* w = QApplication::activeModalWidget()) step(w);
  });
}

QLineEdit* Edit(QWidget* w, int id) { return qobject_cast<QLineEdit*>(wnd::GetDlgItem(w, id)); }


// Selecting the old content first makes the typed text replace a stored term instead of adding to
// it.
void Type(QWidget* w, int id, const char* text) {
  QLineEdit* e = Edit(w, id);
  ASSERT_NE(nullptr, e);
  e->setFocus();
  e->selectAll();
  QTest::keyClicks(e, text);
}

class SuchenDlgTest : public ::testing::Test {
 protected:
  // Members are built in this order and destroyed in reverse, so the folder exists for the whole
  // life of settings_.
  app::TestUserFolder folder_;
  app::CUserGlobalDaten settings_;
};

TEST_F(SuchenDlgTest, TheFirstSearchStartsWithTheTextAndIsRemembered) {
  // The flags start opposite to what is expected, so a step that never ran fails the test.
  bool text_on = false, amount_on = true, amount_enabled = true;
  InModal([&](QWidget* w) {
    text_on = Edit(w, IDC_TEXT_EDIT)->isEnabled();
    amount_on = Edit(w, IDC_AMOUNT_EDIT)->isEnabled();
    amount_enabled = Edit(w, IDC_AMOUNT_EDIT)->isEnabled();
    Type(w, IDC_TEXT_EDIT, "Miete");
    QTest::keyClick(w, Qt::Key_Return);
  });
  std::string text;
  int32_t amount = -1;
  ASSERT_TRUE(RunSearchDialog(nullptr, &text, &amount));
  EXPECT_TRUE(text_on);
  EXPECT_FALSE(amount_on);
  EXPECT_FALSE(amount_enabled);
  EXPECT_EQ("Miete", text);
  EXPECT_EQ(0, amount);
  // The dialog wrote through its own settings object; this one reads the same user's data.
  EXPECT_EQ("Miete", settings_.GetSearchText());
}

TEST_F(SuchenDlgTest, TheDialogStartsFromTheStoredTerms) {
  struct Case {
    const char* text;
    int32_t amount;
    int use_text, use_amount;
  };
  // The ticks follow from the values: a term that is not empty or zero is ticked, -500 included,
  // and with neither the text is ticked.
  const Case cases[] = {{"", 0, 1, 0}, {"", 1200, 0, 1}, {"Miete", 0, 1, 0}, {"Miete", -500, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + std::to_string(c.amount));
    ASSERT_TRUE(settings_.WriteSearchText(c.text));
    ASSERT_TRUE(settings_.WriteSearchAmount(c.amount));
    // Made inside the loop because the terms are loaded in the constructor, after the writes
    // above.
    CSuchenDlg dlg;
    EXPECT_EQ(c.use_text, dlg.UseText);
    EXPECT_EQ(c.use_amount, dlg.UseAmount);
    EXPECT_EQ(c.text, dlg.SearchText);
    EXPECT_EQ(c.amount, dlg.SearchAmount);
  }
}

using Answer = boxes_test::DialogAnswerer<CSuchenDlg>;

void ClickCheck(CSuchenDlg& dlg, int id) {
  settings_test::Click(dlg, id);
  QCoreApplication::processEvents();  // the box tells the dialog by a posted message
}

TEST_F(SuchenDlgTest, AnAmountSearchReadsEurosAndOpensWithTheAmountNextTime) {
  Answer answer(IDD_SUCHEN, [](CSuchenDlg& dlg) {
    // The dialog opens with the text ticked, so this click unticks it and the next one ticks the
    // amount.
    ClickCheck(dlg, IDC_SUCHE_NACH_BUCHUNGEN);
    ClickCheck(dlg, IDC_USE_AMOUNT);
    EXPECT_FALSE(dlg.GetDlgItem(IDC_TEXT_EDIT)->isEnabled());
    Type(dlg.widget(), IDC_AMOUNT_EDIT, "12 EUR");
    dlg.OnOK();
  });
  // Starts as "x" to show that the unticked text is handed back as an empty string, not left
  // untouched.
  std::string text = "x";
  int32_t amount = 0;
  ASSERT_TRUE(RunSearchDialog(nullptr, &text, &amount));
  EXPECT_EQ("", text);
  // Amounts are in cents, so "12 EUR" gives 1200.
  EXPECT_EQ(1200, amount);
  CSuchenDlg next;
  EXPECT_EQ(0, next.UseText);
  EXPECT_EQ(1, next.UseAmount);
}

TEST_F(SuchenDlgTest, NoTermIsRefusedWithText145AndTheDialogStaysOpen) {
  settings_test::BoxAnswer box(wnd::IDOK);
  bool open_after_refusal = false;
  Answer answer(IDD_SUCHEN, [&](CSuchenDlg& dlg) {
    // Now both terms are ticked, the text empty and the amount 0, so neither counts.
    ClickCheck(dlg, IDC_USE_AMOUNT);
    dlg.OnOK();
    open_after_refusal = dlg.widget()->isVisible();
    // The refused OK leaves the dialog running, so the test must end it for RunSearchDialog to
    // return.
    dlg.EndDialog(wnd::IDCANCEL);
  });
  std::string text;
  int32_t amount = 0;
  EXPECT_FALSE(RunSearchDialog(nullptr, &text, &amount));
  EXPECT_TRUE(open_after_refusal);
  ASSERT_EQ(1u, box.texts.size());
  EXPECT_NE(std::string::npos, box.texts[0].find("Kein Suchtext eingegeben"));
  EXPECT_EQ("", settings_.GetSearchText());
}

TEST_F(SuchenDlgTest, ATickedAmountOfZeroSearchesByTheTextAlone) {
  Answer answer(IDD_SUCHEN, [](CSuchenDlg& dlg) {
    Type(dlg.widget(), IDC_TEXT_EDIT, "Strom");
    // The text tick set at opening stays on, so OnOK finds one valid term and lets the zero amount
    // through.
    ClickCheck(dlg, IDC_USE_AMOUNT);
    dlg.OnOK();
  });
  std::string text;
  int32_t amount = -1;
  ASSERT_TRUE(RunSearchDialog(nullptr, &text, &amount));
  EXPECT_EQ("Strom", text);
  EXPECT_EQ(0, amount);
}

// The stored terms in a "data.ini" the ordinary user meets unreadable (mode
// 0200), or in a folder closed to writing: the file-error box names the file
// once, when the dialog opens or on OK; the search itself goes on, and the
// file keeps its bytes. Root reads and writes every file, so each case runs as
// the ordinary user.
TEST_F(SuchenDlgTest, SettingsThatCannotBeReadOrWrittenAreToldAndTheSearchGoesOn) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    bool unreadable;  // else the folder is closed to writing
    const char* shown;
  };
  // An unreadable file leaves the edit empty, while in a closed folder reading still works and
  // "Miete" appears.
  for (const Case& c : {Case{"data.ini unreadable", true, ""}, Case{"folder closed", false, "Miete"}}) {
    SCOPED_TRACE(c.what);
    app::TestUserFolder user(testsupport::OrdinaryUserTempFolder());
    const std::string path = user.UserFile("data.ini");
    const std::string stored = "[GLOBAL]\r\nSUCHENTEXT=Miete\r\n";
    banking::TestUserFolder::WritePath(path, stored);
    ASSERT_TRUE(testsupport::HandToOrdinaryUser(user.Root()));
    const std::string folder = fs::path(path).parent_path().string();
    // Faults are gathered as text inside the call and checked once outside, where an empty string
    // means that all went well.
    const std::string faults = testsupport::RunAsOrdinaryUser(60, [&] {
      // Mode 0200 lets the owner write but not read the file; 0500 lets the owner list and enter
      // the folder but not create or replace files in it.
      if (c.unreadable ? ::chmod(path.c_str(), 0200) != 0 : ::chmod(folder.c_str(), 0500) != 0)
        return std::string("no change of mode\n");
      boxes_test::StoreMessagesAsBoxes store_boxes;
      // Notes file-error boxes and the dialog in the order they come, which tells a failure at
      // opening from one on OK.
      std::vector<std::string> seen;
      boxes_test::DialogAnswerer<CMyMessageBoxDlg> box(IDD_MESSAGE_BOX, [&](CMyMessageBoxDlg& b) {
        seen.push_back(b.Text);
        b.EndDialog(wnd::IDOK);
      });
      std::string shown;
      boxes_test::DialogAnswerer<CSuchenDlg> dialog(IDD_SUCHEN, [&](CSuchenDlg& dlg) {
        seen.push_back("dialog");
        shown = Edit(dlg.widget(), IDC_TEXT_EDIT)->text().toStdString();
        Type(dlg.widget(), IDC_TEXT_EDIT, "Strom");
        QTest::keyClick(dlg.widget(), Qt::Key_Return);
      });
      std::string text;
      int32_t amount = -1;
      std::string found;
      if (!RunSearchDialog(nullptr, &text, &amount) || text != "Strom") found += "the search did not go on\n";
      if (shown != c.shown) found += "the dialog showed " + shown + "\n";
      const std::string told = boxes_test::FileErrorBoxText(path, platform::kFileAccessDenied);
      // A failed read is told in OnInitDialog, before the dialog's own step runs, and a failed
      // write comes after it. Comparing the whole list also shows that the box came just once.
      const std::vector<std::string> order =
          c.unreadable ? std::vector<std::string>{told, "dialog"} : std::vector<std::string>{"dialog", told};
      if (seen != order) found += "the boxes\n";
      return found;
    });
    EXPECT_EQ("", faults);
    ::chmod(path.c_str(), 0600);
    ::chmod(folder.c_str(), 0700);
    // "Strom" was searched for in both cases, but must not have reached the file.
    EXPECT_EQ(stored, banking::TestUserFolder::ReadPath(path));
  }
}

}  // namespace
}  // namespace transactions
