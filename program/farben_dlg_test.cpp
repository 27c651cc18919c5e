#include "program/farben_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <vector>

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

// Presses the keys in turn, one in each modal window that comes up, the first
// after `before` has seen it. A timer looks for the next window instead of
// waiting a fixed time, which a slow sanitizer build can outlast.
class ModalKeys {
 public:
  explicit ModalKeys(std::vector<Qt::Key> keys, std::function<void(QWidget*)> before = {})
      : keys_(std::move(keys)), before_(std::move(before)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* w = QApplication::activeModalWidget();
      if (!w || !w->isVisible() || w->property("pressed").toBool() || next_ == keys_.size()) return;
      w->setProperty("pressed", true);
      if (next_ == 0 && before_) before_(w);
      QTest::keyClick(w, keys_[next_++]);
    });
    timer_.start(5);
  }

 private:
  std::vector<Qt::Key> keys_;
  std::function<void(QWidget*)> before_;
  size_t next_ = 0;
  QTimer timer_;
};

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
  ModalKeys keys({Qt::Key_Return}, [&](QWidget* w) {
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
  ModalKeys keys({Qt::Key_Return, Qt::Key_Return});  // the dialog, unchanged, then the box
  EXPECT_TRUE(ChangeColorSet(nullptr, &main));
  QApplication::processEvents();
  EXPECT_EQ(1, main.closes);
  EXPECT_EQ(0, GetProfileInt("Pennaro", "ColorSet", -5));
}

TEST_F(FarbenDlgTest, CancelChangesNothing) {
  ClosingWindow main;
  ModalKeys keys({Qt::Key_Escape});
  EXPECT_FALSE(ChangeColorSet(nullptr, &main));
  QApplication::processEvents();
  EXPECT_EQ(0, main.closes);
  EXPECT_EQ(-5, GetProfileInt("Pennaro", "ColorSet", -5));
}

}  // namespace
}  // namespace program
