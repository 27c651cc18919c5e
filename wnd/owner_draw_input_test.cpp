// The owner-drawn controls of a template dialog as a user meets them: keyboard
// focus by Tab, the focus repaint, the keyboard click, hover, wheel, double
// click, right button and context menu, scroll bars; and the message bindings.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <iterator>

#include <string>
#include <vector>

#include "wnd/dialog.h"
#include "wnd/resources.h"
#include "wnd/window.h"

namespace wnd {
namespace {

// Controls 14 and 15 are both owner-drawn buttons, but 14 has a tab stop while 15 has two scroll
// bars and no tab stop. Control 16 is a static that carries WS_TABSTOP all the same. The tab order
// that the first test walks is therefore 1, 14, 2 and back to 1.
constexpr char kInputDialog[] = R"(
9101 DIALOGEX 0, 0, 200, 100
STYLE DS_SETFONT | WS_CHILD | WS_VISIBLE
FONT 8, "MS Shell Dlg"
BEGIN
    CONTROL "OK",1,"Button",BS_DEFPUSHBUTTON | WS_TABSTOP,4,4,50,14
    CONTROL "",14,"Button",BS_OWNERDRAW | WS_TABSTOP,60,4,50,14
    CONTROL "Abbrechen",2,"Button",BS_PUSHBUTTON | WS_TABSTOP,116,4,50,14
    CONTROL "",15,"Button",BS_OWNERDRAW | WS_HSCROLL | WS_VSCROLL,4,30,100,50
    CONTROL "",16,"Static",SS_OWNERDRAW | WS_TABSTOP,110,30,40,20
END
)";

// The static's initialiser runs once per process, so the template is registered a single time
// however many tests call this. It returns true after a failure too, so a bad template is reported
// by the first caller and not tried again.
void RegisterInputTemplates() {
  static const bool done = [] {
    std::string error;
    EXPECT_TRUE(RegisterDialogTemplates(kInputDialog, &error)) << error;
    return true;
  }();
  (void)done;
}

// Records what reaches an owner-drawn control, then runs the default handling.
class Recorder : public Window {
 public:
  // A copy of the two values a test looks at. The DrawItemStruct itself is a local of the paint
  // and is gone afterwards.
  struct Draw {
    uint32_t action;
    uint32_t state;
  };
  std::vector<std::string> log;
  std::vector<Draw> draws;
  // The fill shows the focus state as a colour, blue with the focus and light grey without, so a
  // test can read from one pixel what was painted.
  void DrawItem(DrawItemStruct& dis) override {
    draws.push_back({dis.item_action, dis.item_state});
    dis.dc->FillSolidRect(dis.rect, (dis.item_state & ODS_FOCUS) ? RGB(0, 0, 200) : RGB(200, 200, 200));
  }
  // Logs first and then calls the base, since the default handling behind it is what turns Space
  // into a click. The handlers below that do not call the base replace the default.
  void OnKeyDown(uint32_t vk, uint32_t repeat, uint32_t flags) override {
    log.push_back("down " + std::to_string(vk));
    Window::OnKeyDown(vk, repeat, flags);
  }
  void OnKeyUp(uint32_t vk, uint32_t repeat, uint32_t flags) override {
    log.push_back("up " + std::to_string(vk));
    Window::OnKeyUp(vk, repeat, flags);
  }
  void OnChar(uint32_t ch, uint32_t, uint32_t) override { log.push_back("char " + std::to_string(ch)); }
  void OnSetFocus(QWidget*) override { log.push_back("setfocus"); }
  void OnKillFocus(QWidget*) override { log.push_back("killfocus"); }
  void OnMouseMove(uint32_t, Point pt) override {
    log.push_back("move " + std::to_string(pt.x) + "," + std::to_string(pt.y));
  }
  void OnMouseLeave() override { log.push_back("leave"); }
  bool OnMouseWheel(uint32_t, int delta, Point) override {
    log.push_back("wheel " + std::to_string(delta));
    return true;
  }
  void OnLButtonDblClk(uint32_t flags, Point pt) override {
    log.push_back("dblclk");
    Window::OnLButtonDblClk(flags, pt);
  }
  void OnRButtonDown(uint32_t flags, Point) override { log.push_back("rdown " + std::to_string(flags)); }
  void OnRButtonUp(uint32_t, Point) override { log.push_back("rup"); }
  void OnHScroll(int code, int) override { log.push_back("hscroll " + std::to_string(code)); }
  void OnVScroll(int code, int) override { log.push_back("vscroll " + std::to_string(code)); }
  // Drops both records, so that the next checks see just what happens from here on.
  void clear() {
    log.clear();
    draws.clear();
  }
};

// Takes the messages that the controls send to their parent. OnCommand does not call the base, so
// a click on button 1 or 2 is recorded here and the dialog stays as it is.
class InputDialog : public Dialog {
 public:
  InputDialog() : Dialog(9101) {}
  std::vector<int> clicks;
  std::vector<Point> menus;
  bool OnCommand(uint32_t id, int code) override {
    if (code == BN_CLICKED) clicks.push_back(int(id));
    return true;
  }
  // Keeps the point as delivered: screen coordinates for the mouse, -1,-1 for the keyboard.
  void OnContextMenu(QWidget*, Point pt) override { menus.push_back(pt); }
};

// A dialog of the template shown as a top-level window with the keyboard.
struct Shown {
  // The order of members and the destructor work together: DestroyWindow runs in the destructor's
  // body, while both recorders are still alive, so a widget that tells its Window object of its
  // end finds that object there.
  InputDialog dlg;
  Recorder button;
  Recorder pane;
  // The recorders are attached before show, so they see the first paint as well. The checks are
  // EXPECT because gtest's ASSERT macros return from the function and cannot be used in a
  // constructor. The wait at the end matters to the keyboard tests: Qt gives a widget the focus
  // once its window is active.
  Shown() {
    RegisterInputTemplates();
    EXPECT_TRUE(dlg.Create(9101, nullptr));
    EXPECT_TRUE(button.SubclassDlgItem(14, dlg.widget()));
    EXPECT_TRUE(pane.SubclassDlgItem(15, dlg.widget()));
    dlg.widget()->show();
    dlg.widget()->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(dlg.widget()));
  }
  ~Shown() { dlg.DestroyWindow(); }
};

// Follows one button through a whole visit by keyboard. Each part builds on the focus and the list
// of clicks left by the part before, so the parts cannot be reordered freely.
TEST(OwnerDrawInput, TabReachesTheButtonWhichRepaintsItsFocusAndClicksBySpaceAndEnter) {
  Shown s;
  QWidget* ok = s.dlg.GetDlgItem(1);
  QWidget* od = s.dlg.GetDlgItem(14);
  ok->setFocus();
  // Lets the event loop run the pending repaints, so that they do not land in the record cleared
  // next.
  QTest::qWait(1);
  s.button.clear();
  QTest::keyClick(ok, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), od);
  // The focus event just asks for an update; the paint comes later from the event loop, hence the
  // wait.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !s.button.draws.empty(); }));
  EXPECT_EQ(s.button.draws.back().action, ODA_FOCUS);
  EXPECT_TRUE(s.button.draws.back().state & ODS_FOCUS);
  EXPECT_EQ(s.button.log, std::vector<std::string>{"setfocus"});
  // grab paints the button anew, now as ODA_DRAWENTIRE, and the focus state must still be there.
  // Pixel 3,3 lies in the filled rectangle.
  const QImage focused = od->grab().toImage();
  EXPECT_EQ(FromQColor(focused.pixelColor(3, 3)), RGB(0, 0, 200));

  // Space: pressed look while held, the click at the release.
  QTest::keyPress(od, Qt::Key_Space);
  // The key goes through the recorder to Window::OnKeyDown and its default handling, which marks
  // the button pressed. No command may be sent before the release.
  EXPECT_TRUE(static_cast<OwnerDrawWidget*>(od)->pressed());
  EXPECT_TRUE(s.dlg.clicks.empty());
  QTest::keyRelease(od, Qt::Key_Space);
  EXPECT_EQ(s.dlg.clicks, std::vector<int>{14});
  // Enter: the dialog's Enter logic takes the focused owner-drawn button for
  // the default button.
  QTest::keyClick(od, Qt::Key_Return);
  EXPECT_EQ(s.dlg.clicks, (std::vector<int>{14, 14}));
  // Space gives three lines: key 32 down, character 32, key 32 up. Enter adds none, because the
  // widget ignores it and so leaves it to the dialog; its click shows up in the list of clicks
  // alone.
  EXPECT_EQ(s.button.log, (std::vector<std::string>{"setfocus", "down 32", "char 32", "up 32"}));
  // An owner-drawn "Button" without a tab stop is a view: Enter there is the
  // default button's.
  s.dlg.GetDlgItem(15)->setFocus();
  // The pane is focused and is a "Button" by class, yet the third click carries id 1, the OK
  // button.
  QTest::keyClick(s.dlg.GetDlgItem(15), Qt::Key_Return);
  EXPECT_EQ(s.dlg.clicks, (std::vector<int>{14, 14, 1}));
  od->setFocus();
  s.button.clear();

  // Tab goes on past it in template order; the pane without WS_TABSTOP and
  // the owner-drawn static are skipped.
  s.button.clear();
  QTest::keyClick(od, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), s.dlg.GetDlgItem(2));
  ASSERT_FALSE(s.button.log.empty());
  // Looks at the first line alone, since the release of Tab is sent to the old widget and may be
  // logged after it. There is no key-down line before it: Qt moves the focus before the key would
  // reach keyPressEvent.
  EXPECT_EQ(s.button.log.front(), "killfocus");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !s.button.draws.empty(); }));
  EXPECT_EQ(s.button.draws.back().action, ODA_FOCUS);
  // The loss of focus is painted with the same action as the gain; the missing ODS_FOCUS bit is
  // what tells them apart.
  EXPECT_FALSE(s.button.draws.back().state & ODS_FOCUS);
  // From button 2 the chain wraps to the first control, which shows that neither 15 nor 16 is in
  // it.
  QTest::keyClick(s.dlg.GetDlgItem(2), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), ok);
  EXPECT_EQ(s.dlg.GetDlgItem(15)->focusPolicy(), Qt::ClickFocus);
  EXPECT_EQ(s.dlg.GetDlgItem(16)->focusPolicy(), Qt::NoFocus);
}

// A control that says which keys it takes, as WM_GETDLGCODE answers.
class Coded : public Recorder {
 public:
  // What the control answers to WM_GETDLGCODE. It can be changed at any time, so one dialog serves
  // all the cases.
  uint32_t code = 0;
  // Answers the one message here and passes the others to Recorder, so logging and default
  // handling go on as before.
  intptr_t WindowProc(uint32_t msg, uintptr_t wparam, intptr_t lparam) override {
    if (msg == WM_GETDLGCODE) return intptr_t(code);
    return Recorder::WindowProc(msg, wparam, lparam);
  }
};

// Runs the same two keys against four answers. The widget asks for the code at each key: without
// DLGC_WANTALLKEYS it ignores Enter and Escape, which then travel to the dialog.
TEST(OwnerDrawInput, TheDialogCodeDecidesWhoTakesEnterAndEscape) {
  RegisterInputTemplates();
  InputDialog dlg;
  ASSERT_TRUE(dlg.Create(9101, nullptr));
  Coded coded;
  ASSERT_TRUE(coded.SubclassDlgItem(14, dlg.widget()));
  dlg.widget()->show();
  dlg.widget()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.widget()));
  QWidget* od = dlg.GetDlgItem(14);
  od->setFocus();
  struct Case {
    const char* name;
    uint32_t code;
    bool push_button;
    std::vector<int> clicks;  // of Enter, then Escape
    std::vector<std::string> keys;
  };
  // In the third case the control is no push button, so Enter clicks OK (1) and Escape gives 2. In
  // the fourth, DLGC_WANTALLKEYS keeps both keys at the control: no click, and the key codes 13
  // and 27 down and up.
  const Case cases[] = {
      {"no answer: a push button", 0, true, {14, 2}, {}},
      {"a push button's answer", DLGC_UNDEFPUSHBUTTON, true, {14, 2}, {}},
      {"arrows only: Enter is the default button's", DLGC_WANTARROWS, false, {1, 2}, {}},
      {"all keys: both are its own", DLGC_WANTARROWS | DLGC_WANTALLKEYS, false, {}, {"down 13", "up 13", "down 27", "up 27"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    coded.code = c.code;
    dlg.clicks.clear();
    coded.clear();
    // The same answer decides whether the control counts as a push button, and with it whether
    // Enter clicks the control or the default button.
    EXPECT_EQ(c.push_button, IsPushButton(od));
    QTest::keyClick(od, Qt::Key_Return);
    QTest::keyClick(od, Qt::Key_Escape);
    EXPECT_EQ(c.clicks, dlg.clicks);
    std::vector<std::string> keys;
    // Enter and Escape can carry text and then also log a "char" line. The case is about who gets
    // the keys, so just the downs and ups are compared.
    std::copy_if(coded.log.begin(), coded.log.end(), std::back_inserter(keys),
                 [](const std::string& line) { return line.rfind("char", 0) != 0; });
    EXPECT_EQ(c.keys, keys);
  }
  // Ends the window while coded is still alive; being declared after dlg, it would otherwise be
  // destroyed first.
  dlg.DestroyWindow();
}

// Space goes down on the button, the focus moves, and the release is still sent to the button.
// focusOutEvent has cleared the held key and the pressed look by then, so DefaultKeyUp finds
// nothing to finish.
TEST(OwnerDrawInput, FocusLostWhileSpaceIsHeldGivesNoClick) {
  Shown s;
  QWidget* od = s.dlg.GetDlgItem(14);
  od->setFocus();
  QTest::keyPress(od, Qt::Key_Space);
  s.dlg.GetDlgItem(2)->setFocus();
  QTest::keyRelease(od, Qt::Key_Space);
  EXPECT_TRUE(s.dlg.clicks.empty());
  EXPECT_FALSE(static_cast<OwnerDrawWidget*>(od)->pressed());
}

TEST(OwnerDrawInput, HoverEnterAndLeaveReachTheControlWithoutCapture) {
  Shown s;
  QWidget* pane = s.dlg.GetDlgItem(15);
  // Parks the mouse in the dialog's margin, so that the next move really enters the pane.
  QTest::mouseMove(s.dlg.widget(), QPoint(2, 2));
  s.pane.clear();
  QTest::mouseMove(pane, QPoint(10, 12));
  QTest::mouseMove(pane, QPoint(11, 12));
  QTest::mouseMove(s.dlg.widget(), QPoint(2, 2));
  ASSERT_FALSE(s.pane.log.empty());
  EXPECT_EQ(s.pane.log.front(), "move 10,12");
  EXPECT_EQ(s.pane.log.back(), "leave");
  // Searched for and not compared as a whole log, because entering and moving both report
  // WM_MOUSEMOVE and one position can appear twice.
  EXPECT_NE(std::find(s.pane.log.begin(), s.pane.log.end(), "move 11,12"), s.pane.log.end());
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

// Sends one event of each kind and compares the complete logs at the end, so an extra or a missing
// message fails as well.
TEST(OwnerDrawInput, MouseWheelDoubleClickRightButtonAndContextMenu) {
  Shown s;
  QWidget* pane = s.dlg.GetDlgItem(15);
  QWidget* od = s.dlg.GetDlgItem(14);
  s.pane.clear();
  // One notch towards the user: an angle delta of -120, which must arrive with its sign though it
  // travels in the upper 16 bits of wparam.
  QWheelEvent wheel(QPointF(5, 5), pane->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -WHEEL_DELTA), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(pane, &wheel);
  // What a double click delivers: press, release, double click, release.
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                            QEvent::MouseButtonRelease}) {
    // Qt's buttons() holds the state after the event, so a release of the left button carries
    // NoButton.
    const bool down = type != QEvent::MouseButtonRelease;
    QMouseEvent e(type, QPointF(4, 4), od->mapToGlobal(QPointF(4, 4)), Qt::LeftButton,
                  down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(od, &e);
  }
  // The pane takes focus by click, so "setfocus" comes ahead of the press. The 2 in "rdown 2" is
  // MK_RBUTTON, the button held at that moment.
  QTest::mouseClick(pane, Qt::RightButton, {}, QPoint(6, 6));
  QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(6, 6), pane->mapToGlobal(QPoint(6, 6)));
  QApplication::sendEvent(pane, &menu);
  // A menu asked for by keyboard has no mouse position; the point given here is not used and the
  // dialog gets -1,-1.
  QContextMenuEvent by_key(QContextMenuEvent::Keyboard, QPoint(0, 0), pane->mapToGlobal(QPoint(0, 0)));
  QApplication::sendEvent(pane, &by_key);

  EXPECT_EQ(s.pane.log, (std::vector<std::string>{"wheel -120", "setfocus", "rdown 2", "rup"}));
  // A double click on a button is two clicks, as on Windows.
  EXPECT_NE(std::find(s.button.log.begin(), s.button.log.end(), "dblclk"), s.button.log.end());
  // The press and the double click each start a click, and each of the two releases finishes one.
  EXPECT_EQ(s.dlg.clicks, (std::vector<int>{14, 14}));
  // The control does not handle the context menu: it goes to the dialog.
  const QPoint g = pane->mapToGlobal(QPoint(6, 6));
  EXPECT_EQ(s.dlg.menus, (std::vector<Point>{{g.x(), g.y()}, {-1, -1}}));
}

TEST(OwnerDrawInput, BothScrollBarsShrinkTheClientAndReportTheirActions) {
  Shown s;
  auto* pane = static_cast<OwnerDrawWidget*>(s.dlg.GetDlgItem(15));
  ASSERT_NE(pane->hscroll(), nullptr);
  ASSERT_NE(pane->vscroll(), nullptr);
  const Rect client = s.pane.GetClientRect();
  EXPECT_EQ(client.right, pane->width() - pane->vscroll()->width());
  EXPECT_EQ(client.bottom, pane->height() - pane->hscroll()->height());
  // QRect::right() is the last pixel inside, so one is added to compare it with the client's
  // exclusive right edge. The horizontal bar ends there and leaves the corner free.
  EXPECT_EQ(pane->hscroll()->geometry().right() + 1, client.right);
  s.pane.SetScrollRange(SB_HORZ, 0, 50);
  s.pane.SetScrollPos(SB_HORZ, 20);
  EXPECT_EQ(s.pane.GetScrollPos(SB_HORZ), 20);
  // Each bar keeps its own position; setting the horizontal one leaves the other at 0.
  EXPECT_EQ(s.pane.GetScrollPos(SB_VERT), 0);
  s.pane.clear();
  // The widget maps the actions of both bars to the vertical names. SB_LINEDOWN and SB_LINERIGHT
  // are the same value, so the horizontal bar reports correctly too.
  pane->hscroll()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  pane->vscroll()->triggerAction(QAbstractSlider::SliderPageStepSub);
  EXPECT_EQ(s.pane.log, (std::vector<std::string>{"hscroll " + std::to_string(SB_LINERIGHT),
                                                  "vscroll " + std::to_string(SB_PAGEUP)}));
  // The window moves the bar itself.
  EXPECT_EQ(s.pane.GetScrollPos(SB_HORZ), 20);
  // A bar with a range answers the mouse: a click on its right arrow.
  s.pane.clear();
  QScrollBar* h = pane->hscroll();
  // Three pixels from the right end at half height is on the arrow.
  QTest::mouseClick(h, Qt::LeftButton, Qt::NoModifier, QPoint(h->width() - 3, h->height() / 2));
  ASSERT_FALSE(s.pane.log.empty());
  EXPECT_EQ(s.pane.log.back(), "hscroll " + std::to_string(SB_LINERIGHT));
}

// hdr must stay the first member: the message carries one pointer, which is read as the header and
// as the whole record.
struct NmSample {
  NmHdr hdr;
  int value = 0;
};

// Notes each notification that no binding took as "id:code". The answer 5 differs from those of
// the bindings in the test, so it marks the fallback.
class Bound : public Window {
 public:
  std::vector<std::string> fallback;
  bool OnNotify(int id, NmHdr& hdr, intptr_t* result) override {
    fallback.push_back(std::to_string(id) + ":" + std::to_string(hdr.code));
    *result = 5;
    return true;
  }
};

TEST(MessageBindings, NotifyByIdAndCodeAndTheProgramsOwnMessages) {
  QWidget host;
  Bound w;
  ASSERT_TRUE(w.Attach(&host));
  int seen = 0;
  // The three bindings differ in form: a typed record with an answer, a handler without a return
  // value, whose answer is 0, and a plain message. With value 21 the first answers 42.
  w.HandleNotify<NmSample>(7, -12, [&](NmSample& nm) { return nm.value * 2; });
  w.HandleNotify(7, -13, [&](NmHdr&) { ++seen; });
  w.HandleMessage(WM_USER + 106, [](uintptr_t wp, intptr_t lp) { return intptr_t(wp) + lp; });
  struct Case {
    uintptr_t id;
    int code;
    intptr_t answer;
  };
  // The last two cases each match a binding in just one half, the code of one and the id of the
  // other, and must both fall through to OnNotify and its 5.
  const Case cases[] = {{7, -12, 42}, {7, -13, 0}, {8, -12, 5}, {7, -14, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + ":" + std::to_string(c.code));
    NmSample nm{{&host, c.id, c.code}, 21};
    EXPECT_EQ(SendMessage(&host, WM_NOTIFY, c.id, reinterpret_cast<intptr_t>(&nm)), c.answer);
  }
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(w.fallback, (std::vector<std::string>{"8:-12", "7:-14"}));
  EXPECT_EQ(SendMessage(&host, WM_USER + 106, 3, 4), 7);
  // A message number without a binding is answered with 0.
  EXPECT_EQ(SendMessage(&host, WM_USER + 107, 3, 4), 0);
  // A posted message takes the same binding.
  int posted = 0;
  w.HandleMessage(WM_USER + 1, [&](uintptr_t, intptr_t) { ++posted; });
  // Nothing is delivered until the event loop runs, which the wait below sees to.
  PostMessage(&host, WM_USER + 1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return posted == 1; }, 2000));
}

}  // namespace
}  // namespace wnd
