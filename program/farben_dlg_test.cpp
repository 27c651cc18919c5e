#include "program/farben_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "banking/test_user_folder.h"
#include "boxes/box_answer_test.h"
#include "boxes/message_box.h"

#include "program/color_sets.h"
#include "program/registry_profile.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "tests/support/config_home.h"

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
  void SetUp() override { ResetColorSetCache(); }
  void TearDown() override { ResetColorSetCache(); }
  testsupport::ScratchConfigHome config_;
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

// A choice that cannot be stored (a read-only profile, which binds root too)
// is named in the file-error box; the program neither asks for a restart nor
// closes, and the profile stays as it was.
TEST_F(FarbenDlgTest, AChoiceThatCannotBeStoredIsToldAndTheProgramGoesOn) {
  ASSERT_TRUE(WriteProfileInt("Pennaro", "ColorSet", 2));
  const std::string before = banking::TestUserFolder::ReadPath(ProfilePath());
  std::filesystem::permissions(ProfilePath(), std::filesystem::perms::owner_read);
  ClosingWindow main;
  boxes_test::StoreMessagesAsBoxes store_boxes;
  std::vector<std::string> texts;
  boxes_test::DialogAnswerer<CMyMessageBoxDlg> box(IDD_MESSAGE_BOX, [&](CMyMessageBoxDlg& b) {
    texts.push_back(b.Text);
    b.EndDialog(wnd::IDOK);
  });
  ModalKeys keys({Qt::Key_Return}, [](QWidget* w) {  // another scheme, then OK
    qobject_cast<QComboBox*>(wnd::GetDlgItem(w, IDC_FARBEN_COMBO))->setCurrentIndex(3);
  });
  EXPECT_FALSE(ChangeColorSet(nullptr, &main));
  QApplication::processEvents();
  EXPECT_EQ(std::vector<std::string>{boxes_test::FileErrorBoxText(ProfilePath(), platform::kFileAccessDenied)}, texts);
  EXPECT_EQ(0, main.closes);
  EXPECT_EQ(before, banking::TestUserFolder::ReadPath(ProfilePath()));
}

}  // namespace
}  // namespace program
