// Whom a modal dialog belongs to: it opens centred over its owner, and when it
// ends the owner is active again with the focus where it was, also when the
// dialog came from a worker under another dialog that ends right after it (the
// PIN prompt under its job window).
#include "wnd/modal_owner.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "wnd/dialog.h"
#include "wnd/gui_thread.h"
#include "wnd/resources.h"

namespace wnd {
namespace {

constexpr int kQuestion = 9110;
constexpr int kJob = 9111;

constexpr char kTemplates[] = R"(
9110 DIALOGEX 0, 0, 160, 80
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Frage"
FONT 8, "MS Shell Dlg"
BEGIN
    CONTROL "",21,"Edit",ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP,8,8,80,12
    CONTROL "OK",1,"Button",BS_DEFPUSHBUTTON | WS_TABSTOP,8,56,50,14
    CONTROL "Abbrechen",2,"Button",BS_PUSHBUTTON | WS_TABSTOP,70,56,50,14
END
9111 DIALOGEX 0, 0, 240, 140
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Auftrag"
FONT 8, "MS Shell Dlg"
BEGIN
    CONTROL "Abbrechen",2,"Button",BS_PUSHBUTTON | WS_TABSTOP,90,116,60,14
END
)";

void RegisterTemplates() {
  static const bool registered = [] {
    std::string error;
    EXPECT_TRUE(RegisterDialogTemplates(kTemplates, &error)) << error;
    return true;
  }();
  (void)registered;
}

// Once shown, notes the window it stands over and its place, runs the test's
// step and is cancelled by Escape, as a user does.
class EscapedDialog : public Dialog {
 public:
  EscapedDialog(int id, QWidget* parent, std::function<void()> meanwhile = {})
      : Dialog(id, parent), meanwhile_(std::move(meanwhile)) {}
  bool OnInitDialog() override {
    Dialog::OnInitDialog();
    QTimer::singleShot(0, widget(), [this] {
      QWidget* w = widget();
      owner = w->parentWidget() ? w->parentWidget()->window() : nullptr;
      place = w->geometry();
      if (meanwhile_) meanwhile_();
      QTest::keyClick(w, Qt::Key_Escape);
    });
    return true;
  }
  QWidget* owner = nullptr;
  QRect place;

 private:
  std::function<void()> meanwhile_;
};

// The main window with a view of two fields; the focus is on the second.
class ModalOwnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTemplates();
    auto* view = new QWidget;
    auto* layout = new QVBoxLayout(view);
    first_ = new QLineEdit(view);
    second_ = new QLineEdit(view);
    layout->addWidget(first_);
    layout->addWidget(second_);
    main_.setCentralWidget(view);
    main_.setGeometry(40, 30, 700, 500);
    main_.show();
    main_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main_));
    second_->setFocus();
    ASSERT_EQ(second_, QApplication::focusWidget());
  }
  // The focus back in the main window, where it was.
  void ExpectBackInMain() {
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == &main_; }, 2000));
    EXPECT_EQ(&main_, QApplication::activeWindow());
    EXPECT_EQ(second_, QApplication::focusWidget());
  }

  QMainWindow main_;
  QLineEdit* first_ = nullptr;
  QLineEdit* second_ = nullptr;
};

TEST_F(ModalOwnerTest, ADialogStandsCentredOverItsOwnerAndGivesTheFocusBack) {
  enum class Parent { kControl, kNoneWhileTheMainWindowIsActive, kNoneWhileNoWindowIsActive, kAWindowThatIsNotShown };
  struct Case {
    const char* name;
    Parent parent;
    bool focused_field_disabled_meanwhile;
  };
  constexpr Case kCases[] = {
      {"a control of the view", Parent::kControl, false},
      {"none, the main window active", Parent::kNoneWhileTheMainWindowIsActive, false},
      // As right after another dialog closed: the window manager has not
      // activated anything yet.
      {"none, no window active", Parent::kNoneWhileNoWindowIsActive, false},
      {"a window that is closing", Parent::kAWindowThatIsNotShown, false},
      // Qt moves the focus on from a disabled control; it comes back.
      {"the focused field disabled and enabled while the dialog runs", Parent::kControl, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    main_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main_));
    second_->setFocus();
    QWidget closing(&main_, Qt::Window);
    auto* closing_control = new QLineEdit(&closing);
    QWidget* parent = nullptr;
    switch (c.parent) {
      case Parent::kControl: parent = first_; break;
      case Parent::kNoneWhileTheMainWindowIsActive: break;
      case Parent::kNoneWhileNoWindowIsActive: {
        QWidget passing;
        passing.show();
        passing.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&passing));
        passing.hide();
        ASSERT_EQ(nullptr, QApplication::activeWindow());
        break;
      }
      case Parent::kAWindowThatIsNotShown: parent = closing_control; break;
    }
    EscapedDialog dlg(kQuestion, parent, [&] {
      if (!c.focused_field_disabled_meanwhile) return;
      second_->setEnabled(false);
      second_->setEnabled(true);
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ(&main_, dlg.owner);
    EXPECT_EQ(main_.geometry().center(), dlg.place.center());
    ExpectBackInMain();
  }
}

// An owner whose window stands at the right edge of the screen: the dialog,
// wider than the owner, is moved left just so far that it ends at the last
// pixel of the room the screen leaves for windows, neither past it nor short
// of it, and it still stands centred at the owner's height.
TEST_F(ModalOwnerTest, ADialogOverAnOwnerAtTheScreensRightEdgeEndsAtTheRoomsRightEdge) {
  QWidget owner(nullptr, Qt::Window);
  auto* field = new QLineEdit(&owner);
  owner.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
  const QWindow* handle = owner.windowHandle();
  ASSERT_NE(nullptr, handle);
  const QRect room = owner.screen()->availableGeometry().marginsRemoved(handle->frameMargins());
  owner.setGeometry(room.right() + 1 - 120, room.top() + 100, 120, 200);
  owner.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
  EscapedDialog dlg(kJob, field);
  EXPECT_EQ(IDCANCEL, dlg.DoModal());
  EXPECT_EQ(&owner, dlg.owner);
  ASSERT_GT(dlg.place.width(), owner.width());
  EXPECT_EQ(room.right(), dlg.place.right());
  EXPECT_EQ(owner.geometry().center().y(), dlg.place.center().y());
}

// The owner's window is hidden while its dialog runs: the activation goes to
// the main window, not to the hidden one, and the focus there is where it was.
TEST_F(ModalOwnerTest, TheActivationGoesToTheMainWindowWhenTheOwnerWasHiddenMeanwhile) {
  QWidget owner(nullptr, Qt::Window);
  auto* field = new QLineEdit(&owner);
  owner.setGeometry(200, 150, 300, 200);
  owner.show();
  owner.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
  field->setFocus();
  EscapedDialog dlg(kQuestion, field, [&] { owner.hide(); });
  EXPECT_EQ(IDCANCEL, dlg.DoModal());
  EXPECT_EQ(&owner, dlg.owner);
  EXPECT_FALSE(owner.isVisible());
  ExpectBackInMain();
}

// The job window asks from its worker through the GUI thread; the question is
// owned by the job window and stands centred over it. The job window ends
// right after the cancelled question, and the main window is active again.
TEST_F(ModalOwnerTest, AQuestionFromAWorkerStandsOverItsJobAndBothGiveTheFocusBack) {
  // Noted while both windows live.
  const QWidget* question_owner = nullptr;
  const QWidget* job_window = nullptr;
  QRect question_place;
  QRect job_place;
  std::unique_ptr<std::thread> worker;
  class Job : public Dialog {
   public:
    Job(QWidget* parent, std::function<void(Job&)> start) : Dialog(kJob, parent), start_(std::move(start)) {}
    bool OnInitDialog() override {
      Dialog::OnInitDialog();
      QTimer::singleShot(0, widget(), [this] { start_(*this); });
      return true;
    }

   private:
    std::function<void(Job&)> start_;
  };
  Job job(first_, [&](Job& self) {
    job_window = self.widget();
    job_place = job_window->geometry();
    worker = std::make_unique<std::thread>([&] {
      RunOnGuiThread([&]() -> int64_t {
        EscapedDialog question(kQuestion, QApplication::activeModalWidget());
        const int code = question.DoModal();
        question_owner = question.owner;
        question_place = question.place;
        return code;
      });
      PostToGuiThread([&] { self.EndDialog(IDOK); });
    });
  });
  EXPECT_EQ(IDOK, job.DoModal());
  worker->join();
  EXPECT_EQ(job_window, question_owner);
  EXPECT_EQ(main_.geometry().center(), job_place.center());
  EXPECT_EQ(job_place.center(), question_place.center());
  ExpectBackInMain();
}

}  // namespace
}  // namespace wnd
