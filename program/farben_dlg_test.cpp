#include "program/farben_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QTest>
#include <QTimer>

#include <cstdlib>

#include "program/color_sets.h"
#include "program/registry_profile.h"
#include "res/ids/controls.h"
#include "tests/support/testdata.h"

namespace program {
namespace {

class ClosingWindow : public QWidget {
 public:
  int closes = 0;

 protected:
  void closeEvent(QCloseEvent* e) override {
    ++closes;
    e->ignore();
  }
};

// Presses a key in the active modal window once it is up.
void PressInModal(Qt::Key key, std::function<void(QWidget*)> before = {}) {
  QTimer::singleShot(20, [key, before] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) return;
    if (before) before(w);
    QTest::keyClick(w, key);
  });
}

class FarbenDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    setenv("XDG_CONFIG_HOME", dir_.path().c_str(), 1);
    ResetColorSetCache();
  }
  void TearDown() override {
    setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
    ResetColorSetCache();
  }
  testsupport::ScratchDir dir_;
  std::string old_;
};

TEST_F(FarbenDlgTest, TheComboShowsTheFourSchemesAndGivesTheChosenNumber) {
  CFarbenDlg dlg;
  dlg.Scheme = 1;
  QStringList items;
  int shown = -1;
  PressInModal(Qt::Key_Return, [&](QWidget* w) {
    auto* combo = qobject_cast<QComboBox*>(wnd::GetDlgItem(w, IDC_FARBEN_COMBO));
    ASSERT_NE(nullptr, combo);
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    shown = combo->currentIndex();
    combo->setCurrentIndex(3);
  });
  EXPECT_EQ(wnd::IDOK, dlg.DoModal());
  EXPECT_EQ((QStringList{"Pennaro-Standard", "Postbank", "Sparkassen", "Volksbanken"}), items);
  EXPECT_EQ(1, shown);
  EXPECT_EQ(3, dlg.Scheme);
}

TEST_F(FarbenDlgTest, OkWithTheSameSchemeStillStoresItTellsTheUserAndCloses) {
  ClosingWindow main;
  PressInModal(Qt::Key_Return);  // the dialog, unchanged
  QTimer::singleShot(200, [] {   // then the box
    if (QWidget* box = QApplication::activeModalWidget()) QTest::keyClick(box, Qt::Key_Return);
  });
  EXPECT_TRUE(ChangeColorSet(nullptr, &main));
  QApplication::processEvents();
  EXPECT_EQ(1, main.closes);
  EXPECT_EQ(0, GetProfileInt("Pennaro", "ColorSet", -5));
}

TEST_F(FarbenDlgTest, CancelChangesNothing) {
  ClosingWindow main;
  PressInModal(Qt::Key_Escape);
  EXPECT_FALSE(ChangeColorSet(nullptr, &main));
  QApplication::processEvents();
  EXPECT_EQ(0, main.closes);
  EXPECT_EQ(-5, GetProfileInt("Pennaro", "ColorSet", -5));
}

}  // namespace
}  // namespace program
