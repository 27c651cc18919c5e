/*
 * Exercises the window layer through real Qt widgets: control templates, text conversion,
 * messages, command routing, idle handlers, modal dialogs, calls onto the GUI thread, owner
 * drawing and timers. Small subclasses override one or two virtual methods to record what reaches
 * them, and the tests compare those records with the expected order. Most tests build their
 * controls either from the two dialog templates in the string below, which must be registered
 * first, or with CreateChild on a plain QWidget. What happens in an event loop is driven by
 * zero-delay timers that fire once the loop runs. Worker threads are joined at a point where the
 * GUI thread no longer has to serve them, except where the test is about exactly that.
 */
#include "wnd/window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <atomic>
#include <chrono>
#include <stop_token>
#include <thread>
#include <vector>

#include "wnd/dialog.h"
#include "wnd/frame.h"
#include "wnd/gui_thread.h"
#include "wnd/idle.h"
#include "wnd/resources.h"
#include "wnd/template_controls.h"

namespace wnd {
namespace {

// Every control class the templates may name, in template order.
constexpr char kEveryClass[] = R"(
9001 DIALOGEX 0, 0, 200, 160
STYLE DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Alle"
FONT 8, "MS Sans Serif"
BEGIN
    CONTROL "OK",1,"Button",BS_DEFPUSHBUTTON | WS_TABSTOP,4,4,50,14
    CONTROL "Abbrechen",2,"Button",BS_PUSHBUTTON | WS_TABSTOP,60,4,50,14
    CONTROL "Haken",10,"Button",BS_AUTOCHECKBOX | WS_TABSTOP,4,20,50,10
    CONTROL "Drei",11,"Button",BS_AUTO3STATE,60,20,50,10
    CONTROL "Radio",12,"Button",BS_AUTORADIOBUTTON,116,20,50,10
    CONTROL "Gruppe",13,"Button",BS_GROUPBOX,4,32,100,30
    CONTROL "<html>",14,"Button",BS_OWNERDRAW | WS_VSCROLL,110,32,80,30
    CONTROL "Text",20,"Static",SS_LEFT,4,64,40,8
    CONTROL "",21,"Static",SS_BLACKFRAME,50,64,40,8
    CONTROL "",22,"Static",SS_ETCHEDHORZ,96,64,40,1
    CONTROL "",23,"Edit",ES_AUTOHSCROLL | ES_PASSWORD | WS_BORDER,4,74,60,12
    CONTROL "",24,"Edit",ES_NUMBER,70,74,60,12
    CONTROL "",25,"Edit",ES_MULTILINE | ES_WANTRETURN,136,74,60,30
    CONTROL "",26,"ComboBox",CBS_DROPDOWNLIST | CBS_SORT,4,90,60,80
    CONTROL "",27,"ListBox",LBS_NOTIFY | LBS_SORT,70,90,60,20
    CONTROL "",28,"SysListView32",LVS_REPORT,4,112,60,20
    CONTROL "",29,"SysTabControl32",0,70,112,60,12
    CONTROL "",30,"msctls_progress32",PBS_SMOOTH,136,112,60,8
    CONTROL "",31,"msctls_updown32",0,136,122,10,14
    CONTROL "",32,"SysMonthCal32",0,4,134,60,20
    CONTROL "",33,"SysDateTimePick32",DTS_SHORTDATEFORMAT,70,134,60,12
    CONTROL "Aus",34,"Button",BS_PUSHBUTTON | NOT WS_VISIBLE | WS_DISABLED,150,134,40,12
END
9006 DIALOGEX 0, 0, 120, 60
STYLE DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME
CAPTION "Groß"
FONT 8, "MS Sans Serif"
BEGIN
    CONTROL "OK",1,"Button",BS_DEFPUSHBUTTON | WS_TABSTOP,4,40,50,14
END
)";

// The function-local static registers the script once per process, so each test that needs a
// template can call this first, in whatever order the tests run. A parse error is reported by the
// first call.
void RegisterTestTemplates() {
  static const bool done = [] {
    std::string error;
    EXPECT_TRUE(RegisterDialogTemplates(kEveryClass, &error)) << error;
    return true;
  }();
  (void)done;
}

// A plain function per type, so that its address fits the function pointer in the expectation
// table. The cast accepts derived classes too: with QWidget it only says that the widget exists,
// as for id 31.
template <typename T>
bool Is(QWidget* w) {
  return dynamic_cast<T*>(w) != nullptr;
}

TEST(TemplateControls, EveryClassLoadsWithIdsStylesGeometryAndZOrder) {
  RegisterTestTemplates();
  const DialogTemplate* t = FindDialogTemplate(9001);
  ASSERT_NE(t, nullptr);
  QWidget parent;
  BuildFromTemplate(*t, &parent);
  // Dialog units become pixels at 1.5 across and 1.625 down: 200 x 160 units give 300 x 260.
  EXPECT_EQ(parent.size(), QSize(300, 260));
  EXPECT_EQ(GetWindowText(&parent), "Alle");

  struct Expect {
    int id;
    bool (*is)(QWidget*);
  };
  const Expect expected[] = {
      {1, Is<QPushButton>},      {2, Is<QPushButton>},     {10, Is<QCheckBox>},   {11, Is<QCheckBox>},
      {12, Is<QRadioButton>},    {13, Is<QGroupBox>},      {14, Is<OwnerDrawWidget>}, {20, Is<QLabel>},
      {21, Is<QFrame>},          {22, Is<QFrame>},         {23, Is<QLineEdit>},   {24, Is<QLineEdit>},
      {25, Is<QPlainTextEdit>},  {26, Is<QComboBox>},      {27, Is<QListWidget>}, {28, Is<QTreeWidget>},
      {29, Is<QTabBar>},         {30, Is<QProgressBar>},   {31, Is<QWidget>},     {32, Is<QCalendarWidget>},
      {33, Is<QDateEdit>},       {34, Is<QPushButton>},
  };
  // The Z-order walk meets the controls in template order.
  std::vector<int> walk;
  for (QWidget* c = GetFirstChild(&parent); c; c = GetNextSibling(c)) walk.push_back(GetDlgCtrlID(c));
  // The loop below uses one index for the walk, the table and the template's controls, so a
  // difference in length has to end the test here.
  ASSERT_EQ(walk.size(), std::size(expected));
  for (size_t i = 0; i < walk.size(); ++i) {
    SCOPED_TRACE(expected[i].id);
    EXPECT_EQ(walk[i], expected[i].id);
    QWidget* w = GetDlgItem(&parent, expected[i].id);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(expected[i].is(w));
    const ControlTemplate& c = t->controls[i];
    EXPECT_EQ(GetWindowClassName(w), c.class_name);
    EXPECT_EQ(GetStyle(w), c.style);
    EXPECT_EQ(GetWindowText(w), c.text);
    // On Windows the template height of a combo box includes its dropped list (80 units here), so
    // the closed widget is not held to that rectangle.
    if (c.class_name != "ComboBox") {
      EXPECT_EQ(GetWindowRectInParent(w), DluToPixels(c.x, c.y, c.cx, c.cy));
    }
  }
  // The first control lies on top where controls overlap.
  EXPECT_EQ(parent.childAt(QPoint(10, 10)), GetDlgItem(&parent, 1));
  // Position and size are rounded separately. Top 4 * 1.625 = 6.5 gives 7, height 14 * 1.625 =
  // 22.75 gives 23, hence bottom 30; converting the bottom edge itself, 18 * 1.625 = 29.25, would
  // give 29.
  EXPECT_EQ(GetWindowRectInParent(GetDlgItem(&parent, 1)), (Rect{6, 7, 81, 30}));
  EXPECT_TRUE(static_cast<QPushButton*>(GetDlgItem(&parent, 1))->isDefault());
  EXPECT_TRUE(static_cast<QCheckBox*>(GetDlgItem(&parent, 11))->isTristate());
  EXPECT_EQ(static_cast<QLineEdit*>(GetDlgItem(&parent, 23))->echoMode(), QLineEdit::Password);
  EXPECT_NE(static_cast<QLineEdit*>(GetDlgItem(&parent, 24))->validator(), nullptr);
  EXPECT_FALSE(static_cast<QComboBox*>(GetDlgItem(&parent, 26))->isEditable());
  EXPECT_NE(static_cast<OwnerDrawWidget*>(GetDlgItem(&parent, 14))->vscroll(), nullptr);
  // The parent is never shown, so isVisible would be false for all its controls. isHidden reads
  // the control's own state, which comes from NOT WS_VISIBLE.
  EXPECT_TRUE(GetDlgItem(&parent, 34)->isHidden());
  EXPECT_FALSE(GetDlgItem(&parent, 34)->isEnabled());
  EXPECT_EQ(GetDlgItem(&parent, 999), nullptr);

  QWidget* combo = GetDlgItem(&parent, 26);
  // Added out of order on purpose: CBS_SORT in the template has to bring Auto to the front and
  // Zins to the end.
  for (const char* s : {"Zins", "Auto", "Miete"}) AddString(combo, s);
  EXPECT_EQ(static_cast<QComboBox*>(combo)->itemText(0), "Auto");
  EXPECT_EQ(static_cast<QComboBox*>(combo)->itemText(2), "Zins");
}

TEST(Window, TextIsWindows1252) {
  QLabel label;
  // The literal is split after \xDF because a hex escape takes in all hex digits that follow, and
  // the e would be read as one of them. Byte 80 is the euro sign in Windows-1252.
  SetWindowText(&label, "Gr\xFC\xDF" "e \x80");
  EXPECT_EQ(label.text(), QString::fromUtf8("Grüße €"));
  // For a label this reads back the bytes SetWindowText stored beside the widget, not the label's
  // own text.
  EXPECT_EQ(GetWindowText(&label), "Gr\xFC\xDF" "e \x80");
  QLineEdit edit;
  edit.setText(QString::fromUtf8("Bär"));
  // A line edit is asked for its live text, so this covers the other direction, from Unicode to
  // Windows-1252, with nothing stored by SetWindowText before.
  EXPECT_EQ(GetWindowText(&edit), "B\xE4r");
}

// Records the messages it receives, in order.
class Recorder : public Window {
 public:
  std::vector<uint32_t> got;
  intptr_t WindowProc(uint32_t msg, uintptr_t wparam, intptr_t lparam) override {
    // Only the program's own messages are recorded, so paint or size messages cannot disturb the
    // expected lists. The answer depends on wparam (41 gives 42), which shows that argument and
    // result both made the trip.
    if (msg >= WM_USER) {
      got.push_back(msg);
      return intptr_t(wparam + 1);
    }
    return Window::WindowProc(msg, wparam, lparam);
  }
};

TEST(Window, PostedMessageArrivesAfterTheCurrentEventAndSentOneAtOnce) {
  QWidget parent;
  Recorder r;
  ASSERT_TRUE(r.CreateChild(&parent, Rect{0, 0, 10, 10}, 5, WS_VISIBLE));
  // The body has to run inside an event of the loop, otherwise there would be no current event for
  // the posted message to wait behind.
  QTimer::singleShot(0, [&] {
    EXPECT_TRUE(r.PostMessage(WM_USER + 1, 0, 0));
    EXPECT_EQ(r.SendMessage(WM_USER + 2, 41, 0), 42);
    // Still inside the current event: only the sent one is there.
    EXPECT_EQ(r.got, std::vector<uint32_t>({WM_USER + 2}));
  });
  EXPECT_TRUE(QTest::qWaitFor([&] { return r.got.size() >= 2; }, 5000));
  // The reverse of the order in which the two calls were made: Post came first but was delivered
  // last.
  EXPECT_EQ(r.got, std::vector<uint32_t>({WM_USER + 2, WM_USER + 1}));
}

TEST(Window, SendFromAnotherThreadRunsOnTheGuiThread) {
  QWidget parent;
  Recorder r;
  ASSERT_TRUE(r.CreateChild(&parent, Rect{0, 0, 10, 10}, 5, WS_VISIBLE));
  // Zero stands for "no answer yet"; the expected answer is 9 + 1 = 10, so the waiting loop cannot
  // mistake one for the other.
  std::atomic<intptr_t> result{0};
  std::thread worker([&] { result = SendMessage(r.widget(), WM_USER + 7, 9, 0); });
  while (result == 0) QTest::qWait(5);
  // Joining has to follow the loop above: the worker is blocked in SendMessage until the GUI
  // thread handles events, so an earlier join would never return.
  worker.join();
  EXPECT_EQ(result.load(), 10);
  EXPECT_EQ(r.got, std::vector<uint32_t>({WM_USER + 7}));
}

// Stands for the application at the end of the route. It logs before it decides, so a target that
// was asked and refused shows up as well; name and log are borrowed and must outlive it.
class Handler : public CommandTarget {
 public:
  Handler(const char* name, uint32_t handles, std::vector<std::string>* log)
      : name_(name), handles_(handles), log_(log) {}
  bool OnCommand(uint32_t id, int) override {
    log_->push_back(name_);
    return id == handles_;
  }

 private:
  const char* name_;
  uint32_t handles_;
  std::vector<std::string>* log_;
};

// Takes the child frame's place in the route and logs each question, whether or not it accepts the
// command.
class LoggingChild : public ChildFrameWindow {
 public:
  LoggingChild(uint32_t handles, std::vector<std::string>* log) : handles_(handles), log_(log) {}
  bool OnCommand(uint32_t id, int) override {
    log_->push_back("child");
    return id == handles_;
  }
  uint32_t handles_;
  std::vector<std::string>* log_;
};

class LoggingFrame : public FrameWindow {
 public:
  LoggingFrame(uint32_t handles, std::vector<std::string>* log) : handles_(handles), log_(log) {}
  bool OnCommand(uint32_t id, int) override {
    log_->push_back("frame");
    return id == handles_;
  }
  uint32_t handles_;
  std::vector<std::string>* log_;
};

// Sends a command in at the frame and compares who was asked, in order. For 300 the view logs and
// refuses, the child frame logs and accepts, and the log ends there; for 600 all four refuse and
// OnCmdMsg returns false.
TEST(CommandRouting, ViewChildFrameFrameApplicationFirstHandlerWins) {
  struct Case {
    uint32_t id;
    std::vector<std::string> asked;
    bool handled;
  };
  // The view handles 100 and 200, the child frame 200 and 300, the frame 400,
  // the application 500.
  const Case cases[] = {
      {100, {"view"}, true},
      {200, {"view"}, true},
      {300, {"view", "child"}, true},
      {400, {"view", "child", "frame"}, true},
      {500, {"view", "child", "frame", "app"}, true},
      {600, {"view", "child", "frame", "app"}, false},
  };
  // Targets and log are built anew for each case, so no entry carries over to the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    std::vector<std::string> log;
    class View : public CommandTarget {
     public:
      explicit View(std::vector<std::string>* l) : l_(l) {}
      bool OnCommand(uint32_t id, int) override {
        l_->push_back("view");
        return id == 100 || id == 200;
      }
      std::vector<std::string>* l_;
    } view(&log);
    LoggingChild child(300, &log);
    child.handles_ = 300;
    LoggingFrame frame(400, &log);
    Handler app("app", 500, &log);
    SetAppCommandTarget(&app);
    child.SetRoutedView(&view);
    frame.SetActiveChild(&child);
    // The child frame answers 200 too, but the view came first.
    EXPECT_EQ(frame.OnCmdMsg(c.id, BN_CLICKED, nullptr), c.handled);
    EXPECT_EQ(log, c.asked);
    // The application target is a global setting while app lives on this iteration's stack, so it
    // is cleared before app goes out of scope.
    SetAppCommandTarget(nullptr);
  }
}

class UpdatingDialog : public Dialog {
 public:
  // Read at each update, so a change shows on the button only after the next idle pass.
  bool allow = true;
  bool OnUpdateCommand(CmdUI& ui) override {
    // False means there is no update handler for this id, and the control is left as it is.
    if (ui.id() != 10) return false;
    ui.Enable(allow);
    return true;
  }
};

TEST(Idle, UpdateHandlerDisablesAButtonOnIdle) {
  RegisterTestTemplates();
  UpdatingDialog dlg;
  QWidget host;
  ASSERT_TRUE(dlg.Create(9001, &host));
  const int handle = AddIdleHandler([&] { UpdateDialogControls(dlg.widget(), &dlg, false); });
  QTest::qWait(10);
  EXPECT_TRUE(dlg.GetDlgItem(10)->isEnabled());
  dlg.allow = false;
  EXPECT_TRUE(dlg.GetDlgItem(10)->isEnabled());  // nothing happens before idle
  // Gives the loop an event to work through, after which it becomes idle again. The message number
  // has no meaning to this dialog.
  PostMessage(dlg.widget(), WM_USER + 50);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !dlg.GetDlgItem(10)->isEnabled(); }, 5000));
  // Controls without an update handler keep their state.
  EXPECT_TRUE(dlg.GetDlgItem(2)->isEnabled());
  // The handler holds a reference to dlg, so it must be gone before dlg is destroyed.
  RemoveIdleHandler(handle);
}

TEST(Idle, NoHandlerRunsWhileAPauseIsHeld) {
  int runs = 0;
  const int handle = AddIdleHandler([&] { ++runs; });
  QTest::qWait(10);
  // Runs caused by the registration itself may have happened during the wait; counting starts
  // again from here.
  runs = 0;
  {
    ScopedIdlePause pause;
    // Tries both ways in while the pause is held: a scheduled pass with the loop running, then a
    // direct call. Neither may reach the handler.
    ScheduleIdle();
    QTest::qWait(20);
    RunIdleHandlers();
    EXPECT_EQ(0, runs);
  }
  // Once the pause has ended the handler runs again without a further ScheduleIdle from the test.
  EXPECT_TRUE(QTest::qWaitFor([&] { return runs > 0; }, 5000));
  RemoveIdleHandler(handle);
}

class ExchangeDialog : public Dialog {
 public:
  ExchangeDialog() : Dialog(9001) {}
  std::string name = "Girokonto";
  int check = 1;
  bool reject_name = false;
  int inits = 0;
  std::function<void(ExchangeDialog&)> on_init;
  bool OnInitDialog() override {
    ++inits;
    Dialog::OnInitDialog();
    // Runs the test's action from a later event, when the modal loop is turning, instead of inside
    // OnInitDialog. An empty function is skipped, since calling one would throw.
    if (on_init) QTimer::singleShot(0, [this] { on_init(*this); });
    return true;
  }
  void DoDataExchange(DataExchange& dx) override {
    DDX_Text(dx, 23, name);
    // Checked on saving only, and after DDX_Text has moved the text. By then name already holds
    // the empty string, which is why the failed case expects "" although the dialog refused to
    // close.
    if (dx.save() && reject_name && name.empty()) dx.Fail(23);
    DDX_Check(dx, 10, check);
  }
};

// Each case acts on a running modal dialog and then checks the result code and name. The edited
// text arrives in name when OK saves; Escape, Cancel and closing leave the initial Girokonto.
TEST(Dialog, ModalExchangeAndKeys) {
  RegisterTestTemplates();
  struct Case {
    const char* name;
    std::function<void(ExchangeDialog&)> act;
    int code;
    std::string saved;
  };
  const Case cases[] = {
      {"Enter presses the default button", [](ExchangeDialog& d) {
         SetWindowText(d.GetDlgItem(23), "Sparbuch");
         QTest::keyClick(d.widget(), Qt::Key_Return);
       }, IDOK, "Sparbuch"},
      {"Escape cancels and keeps the values", [](ExchangeDialog& d) {
         SetWindowText(d.GetDlgItem(23), "Sparbuch");
         QTest::keyClick(d.widget(), Qt::Key_Escape);
       }, IDCANCEL, "Girokonto"},
      {"Enter on a focused button presses it", [](ExchangeDialog& d) {
         // A focused push button takes precedence over the default button, so Return yields
         // IDCANCEL here and not IDOK.
         d.GetDlgItem(2)->setFocus();
         QTest::keyClick(d.GetDlgItem(2), Qt::Key_Return);
       }, IDCANCEL, "Girokonto"},
      {"a failed exchange keeps the dialog open", [](ExchangeDialog& d) {
         d.reject_name = true;
         SetWindowText(d.GetDlgItem(23), "");
         static_cast<QPushButton*>(d.GetDlgItem(1))->click();
         EXPECT_TRUE(d.widget()->isVisible());
         // Ends the loop with a code no button has; without it DoModal would not return, as the
         // refused OK left the dialog open.
         d.EndDialog(77);
       }, 77, ""},
      {"closing the window cancels", [](ExchangeDialog& d) { d.widget()->close(); }, IDCANCEL, "Girokonto"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExchangeDialog dlg;
    dlg.on_init = [&](ExchangeDialog& d) {
      EXPECT_EQ(GetWindowText(d.GetDlgItem(23)), "Girokonto");  // moved in by OnInitDialog
      EXPECT_TRUE(static_cast<QCheckBox*>(d.GetDlgItem(10))->isChecked());
      c.act(d);
    };
    EXPECT_EQ(dlg.DoModal(), c.code);
    EXPECT_EQ(dlg.name, c.saved);
    EXPECT_EQ(dlg.inits, 1);
    // The widget goes when the modal run ends, while the object and its exchanged fields stay
    // readable.
    EXPECT_FALSE(dlg.HasWindow());
  }
}

// A template without a sizing border keeps its size while it runs; one with
// a sizing border may be made smaller and larger.
TEST(Dialog, OnlyASizingBorderLetsAModalDialogChangeItsSize) {
  RegisterTestTemplates();
  struct Case {
    int template_id;
    bool resizable;
  };
  for (const Case c : {Case{9001, false}, Case{9006, true}}) {
    SCOPED_TRACE(c.template_id);
    Dialog dlg(c.template_id);
    QSize shown, shrunk, enlarged;
    // Starts as the value the fixed-size case must not see, so a check on a flag that was never
    // filled in would fail.
    bool maximise_button = true;
    // Queued before DoModal, so it fires inside the modal loop, when the widget exists.
    QTimer::singleShot(0, [&] {
      QWidget* w = dlg.widget();
      shown = w->size();
      maximise_button = w->windowFlags() & Qt::WindowMaximizeButtonHint;
      // 20 pixels is below both templates' heights: 160 units are 260 pixels, 60 units are 97.5
      // before rounding.
      w->resize(shown.width() / 2, 20);
      shrunk = w->size();
      w->resize(shown.width() * 2, shown.height() * 2);
      enlarged = w->size();
      dlg.EndDialog(IDOK);
    });
    EXPECT_EQ(IDOK, dlg.DoModal());
    const DialogTemplate* t = FindDialogTemplate(c.template_id);
    EXPECT_EQ(QSize(DluToPixelsX(t->cx), DluToPixelsY(t->cy)), shown);
    if (c.resizable) {
      EXPECT_LT(shrunk.height(), shown.height());
      EXPECT_GT(enlarged.height(), shown.height());
    } else {
      EXPECT_FALSE(maximise_button);
      EXPECT_EQ(shown, shrunk);
      EXPECT_EQ(shown, enlarged);
    }
  }
}

TEST(Dialog, MissingTemplateGivesMinusOne) {
  Dialog dlg(4242);
  EXPECT_EQ(dlg.DoModal(), -1);
}

TEST(GuiThread, WorkerRunsAModalDialogWhileTheGuiThreadIsInAnotherModalLoop) {
  RegisterTestTemplates();
  std::atomic<int64_t> worker_result{0};
  // Starts true so that a worker that never ran is noticed.
  std::atomic<bool> worker_was_gui{true};
  ExchangeDialog outer;
  std::thread worker;
  outer.on_init = [&](ExchangeDialog& d) {
    worker = std::thread([&, &dlg = d] {
      worker_was_gui = IsGuiThread();
      // Blocks the worker until the inner dialog has been answered. That dialog runs its own modal
      // loop on the GUI thread, nested in the outer one; -5 would mean the call ran on the wrong
      // thread.
      worker_result = RunOnGuiThread([]() -> int64_t {
        ExchangeDialog inner;
        inner.on_init = [](ExchangeDialog& i) { i.EndDialog(IDYES); };
        return IsGuiThread() ? inner.DoModal() : -5;
      });
      // Posted only after the inner dialog is done. It acts as a click on Cancel (id in the low
      // word, notification code in the high word) and is what lets the outer DoModal return.
      PostMessage(dlg.widget(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
  };
  EXPECT_EQ(outer.DoModal(), IDCANCEL);
  worker.join();
  EXPECT_FALSE(worker_was_gui.load());
  EXPECT_EQ(worker_result.load(), IDYES);
}

// The owner of a worker that waits on the GUI thread may request stop and
// join: a question not yet begun is dropped, one begun is answered first.
TEST(GuiThread, StopOrADroppedCallEndsTheWaitOfACallNotYetBegunAndOnlyThatOne) {
  {
    std::stop_source stop;
    std::atomic<bool> asking{false};
    std::atomic<bool> ran{false};
    // -1 means the call has not returned, as distinct from 0 for a dropped call and 7 for one that
    // ran.
    std::atomic<int64_t> result{-1};
    std::thread worker([&, token = stop.get_token()] {
      GuiCallStop on_stop(token);
      asking = true;
      result = RunOnGuiThread([&]() -> int64_t {
        ran = true;
        return 7;
      });
    });
    while (!asking) std::this_thread::yield();
    // The GUI thread runs no events here, as in a destructor that joins.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The worker must come back through the stop request alone, since no events are handled before
    // the join.
    stop.request_stop();
    worker.join();
    // Gives a call still left in the queue its chance to run; ran staying false shows that it was
    // really dropped.
    QCoreApplication::processEvents();
    EXPECT_EQ(0, result.load());
    EXPECT_FALSE(ran.load());
  }
  {
    std::stop_source stop;
    std::atomic<int64_t> result{-1};
    std::thread worker([&, token = stop.get_token()] {
      GuiCallStop on_stop(token);
      result = RunOnGuiThread([&]() -> int64_t {
        // The stop comes while the call is already running. The pause afterwards leaves the worker
        // time to give up too early, in which case result would be 0 and not 7.
        stop.request_stop();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return 7;
      });
    });
    while (result == -1) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    worker.join();
    EXPECT_EQ(7, result.load());
  }
  {
    // A call dropped unrun (the application going away) ends the wait with 0.
    std::atomic<bool> asking{false};
    std::atomic<int64_t> result{-1};
    std::thread worker([&] {
      asking = true;
      result = RunOnGuiThread([]() -> int64_t { return 7; });
    });
    while (!asking) std::this_thread::yield();
    while (result == -1) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      // Discards the queued call without running it. The loop repeats this because the worker may
      // post only after an earlier pass, and it handles no events, so the call cannot run and
      // return 7.
      QCoreApplication::removePostedEvents(qApp, QEvent::MetaCall);
    }
    worker.join();
    EXPECT_EQ(0, result.load());
  }
}

// An owner-drawn control paints through its parent's WM_DRAWITEM, which the
// parent reflects back, and a click reaches the parent as BN_CLICKED.
class Painted : public Window {
 public:
  int paints = 0;
  bool swallow_press = false;
  void DrawItem(DrawItemStruct& dis) override {
    ++paints;
    dis.dc->FillSolidRect(dis.rect, RGB(0, 128, 0));
  }
  void OnLButtonDown(uint32_t flags, Point pt) override {
    // The base starts the click. Without it the release that follows has no press to complete, and
    // no BN_CLICKED is sent.
    if (!swallow_press) Window::OnLButtonDown(flags, pt);
  }
};

class Parent : public Window {
 public:
  std::vector<std::pair<uint32_t, int>> commands;
  int draw_requests = 0;
  bool OnCommand(uint32_t id, int code) override {
    commands.emplace_back(id, code);
    return true;
  }
  bool OnDrawItem(int id, DrawItemStruct& dis) override {
    // Counts the request, then lets the base reflect it to the item's own DrawItem; a count that
    // differs from the child's paints would show a request lost on the way.
    ++draw_requests;
    return Window::OnDrawItem(id, dis);
  }
};

TEST(OwnerDraw, PaintIsReflectedAndClicksReachTheParent) {
  QWidget host;
  Parent parent;
  ASSERT_TRUE(parent.CreateChild(&host, Rect{0, 0, 100, 100}, 1, WS_VISIBLE));
  auto* child = new Painted;
  // The object deletes itself after its widget is destroyed, so the test never deletes it and must
  // not touch it after parent.DestroyWindow().
  child->AutoDelete = true;
  ASSERT_TRUE(child->CreateChild(parent.widget(), Rect{10, 10, 50, 30}, 77, WS_VISIBLE));
  QWidget* w = child->widget();
  // grab renders the widget at once although nothing has been shown, so the counters are ready on
  // the next lines.
  const QImage image = w->grab().toImage();
  EXPECT_EQ(FromQColor(image.pixelColor(5, 5)), RGB(0, 128, 0));
  // Keeps the comparison below from passing with both counts at zero.
  EXPECT_GE(parent.draw_requests, 1);
  EXPECT_EQ(parent.draw_requests, child->paints);

  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_EQ(parent.commands.size(), 1u);
  EXPECT_EQ(parent.commands[0], std::make_pair(77u, BN_CLICKED));
  child->swallow_press = true;
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(parent.commands.size(), 1u);
  // The object goes with its widget.
  parent.DestroyWindow();
  EXPECT_FALSE(parent.HasWindow());
}

class Ticker : public Window {
 public:
  std::vector<uint32_t> ticks;
  void OnTimer(uint32_t id) override {
    ticks.push_back(id);
    // Kills the timer from within its own tick, at the second one exactly.
    if (ticks.size() == 2) KillTimer(id);
  }
};

TEST(Window, TimersArriveByIdUntilKilled) {
  QWidget host;
  Ticker t;
  ASSERT_TRUE(t.CreateChild(&host, Rect{0, 0, 5, 5}, 3, 0));
  EXPECT_TRUE(t.SetTimer(12, 1));
  EXPECT_TRUE(QTest::qWaitFor([&] { return t.ticks.size() >= 2; }, 5000));
  QTest::qWait(30);  // killed at the second tick: no third one
  EXPECT_EQ(t.ticks, std::vector<uint32_t>({12, 12}));
  // An id that is no longer running gives false.
  EXPECT_FALSE(t.KillTimer(12));
}

}  // namespace
}  // namespace wnd
