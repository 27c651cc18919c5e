#include "controls/check_box.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QTest>

#include "controls/control_test_support.h"
#include "wnd/dialog.h"
#include "tests/support/render_path.h"
#include "ui/color_table.h"

namespace controls {
namespace {

using controls_test::Message;
using controls_test::Px;
using wnd::Rect;

TEST(CheckState, ClicksCycleThroughTwoOrThreeStates) {
  struct Case {
    int state;
    bool three;
    int next;
  };
  const Case cases[] = {{0, false, 1}, {1, false, 0}, {2, false, 0}, {0, true, 1}, {1, true, 2}, {2, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.state) + (c.three ? " three" : " two"));
    EXPECT_EQ(c.next, NextCheckState(c.state, c.three));
  }
}

class CheckBoxTest : public ::testing::Test {
 protected:
  CheckBoxTest() {
    ui::ResetColorTable();
    // The parent's click handler reads the state at the moment it runs.
    parent.on_message = [this](uint32_t msg, uintptr_t, intptr_t) {
      if (msg == wnd::WM_COMMAND) states.push_back(box.State);
    };
  }
  controls_test::Parent parent;
  CNewCheckBox box;
  std::vector<int> states;
};

TEST_F(CheckBoxTest, ClickAndSpaceChangeTheStateBeforeTheParentHearsOfIt) {
  box.ThreeState = true;
  ASSERT_TRUE(box.CreateChild(parent.w(), Rect{10, 10, 150, 26}, 1040, wnd::WS_VISIBLE | wnd::WS_TABSTOP | wnd::BS_OWNERDRAW,
                              "Alle Konten"));
  QWidget* w = box.widget();
  const Message posted = controls_test::Command(1040, 0, 0);  // code 0, no window
  std::vector<Message> seen;
  auto then = [&] {
    for (const Message& m : parent.Take()) seen.push_back(m);
  };
  controls_test::Click(w, 5, 5);
  then();
  controls_test::Click(w, 5, 5);
  then();
  w->setFocus();
  controls_test::Tap(w, Qt::Key_Space, " ");
  then();
  controls_test::Click(w, 5, 5);
  then();
  // A press that leaves the box is no click.
  controls_test::Mouse(w, QEvent::MouseButtonPress, 5, 5);
  controls_test::Mouse(w, QEvent::MouseButtonRelease, 300, 5);
  then();
  EXPECT_EQ((std::vector<Message>{posted, posted, posted, posted}), seen);
  EXPECT_EQ((std::vector<int>{1, 2, 0, 1}), states);
  EXPECT_EQ(1, wnd::SendMessage(w, kMsgIsNewCheckBox));
}

TEST_F(CheckBoxTest, ATwoStateBoxSetToTwoBecomesZero) {
  ASSERT_TRUE(box.CreateChild(parent.w(), Rect{10, 10, 150, 26}, 1041, wnd::WS_VISIBLE | wnd::BS_OWNERDRAW, "X"));
  box.State = 2;
  controls_test::Click(box.widget(), 5, 5);
  EXPECT_EQ(0, box.State);
  controls_test::Click(box.widget(), 5, 5);
  EXPECT_EQ(1, box.State);
}

// A dialog with the box and a plain button, exchanging two variables.
class ExchangeDialog : public wnd::Dialog {
 public:
  void DoDataExchange(wnd::DataExchange& dx) override {
    DDX_NewCheck(dx, 1040, check);
    DDX_NewCheck(dx, 1, other);
  }
  int check = 0;
  int other = 7;
};

TEST_F(CheckBoxTest, DataExchangeOnlyWithTheLibrarysBox) {
  ExchangeDialog dlg;
  QWidget host;
  ASSERT_TRUE(dlg.Attach(&host));
  ASSERT_TRUE(box.CreateChild(&host, Rect{0, 0, 100, 16}, 1040, wnd::WS_VISIBLE | wnd::BS_OWNERDRAW, "Box"));
  wnd::Window plain;
  ASSERT_TRUE(plain.CreateChild(&host, Rect{0, 20, 100, 36}, 1, wnd::WS_VISIBLE | wnd::BS_OWNERDRAW, "OK"));
  dlg.check = 2;
  EXPECT_TRUE(dlg.UpdateData(false));
  EXPECT_EQ(2, box.State);
  box.State = 1;
  EXPECT_TRUE(dlg.UpdateData(true));
  EXPECT_EQ(1, dlg.check);
  EXPECT_EQ(7, dlg.other);  // a plain button leaves the variable alone
  dlg.Detach();
}

TEST_F(CheckBoxTest, StatesAndTheDisabledLookAreRendered) {
  CNewCheckBox boxes[6];
  QImage sheet(160, 6 * 18, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  for (int i = 0; i < 6; ++i) {
    boxes[i].State = i % 3;
    boxes[i].BackColor = wnd::RGB(255, 255, 255);
    ASSERT_TRUE(boxes[i].CreateChild(parent.w(), Rect{0, 0, 150, 16}, 100 + i, wnd::BS_OWNERDRAW,
                                     i < 3 ? "Fritz & Partner" : "Gesperrt"));
    QImage img(150, 16, QImage::Format_RGB32);
    img.fill(Qt::white);
    wnd::Dc dc(&img);
    boxes[i].Paint(dc, Rect{0, 0, 150, 16}, i >= 3);
    QPainter p(&sheet);
    p.drawImage(4, i * 18 + 1, img);
  }
  ASSERT_TRUE(sheet.save(QString::fromStdString(testsupport::RenderPath("check_box_states"))));
  // Off: white inside; on: a black tick; indeterminate: a grey square.
  EXPECT_EQ(wnd::RGB(255, 255, 255), Px(sheet, 4 + 6, 1 + 6));
  EXPECT_GT(controls_test::CountColor(sheet, Rect{4, 19, 17, 32}, 0), 0);
  EXPECT_EQ(wnd::RGB(128, 128, 128), Px(sheet, 4 + 6, 37 + 6));
  // Disabled: the grey images and the grey caption, colour 24.
  EXPECT_EQ(wnd::RGB(160, 160, 160), Px(sheet, 4, 55 + 6));
  EXPECT_GT(controls_test::CountColor(sheet, Rect{24, 54, 150, 70}, GetColor(ui::ColorSlot::kButtonDisabledText)), 0);
  EXPECT_EQ(0, controls_test::CountDark(sheet, Rect{24, 54, 150, 108}));
  // Enabled caption in black from 20 pixels on: "&" is drawn, not a mnemonic
  // (the caption is as wide as its text with the ampersand).
  EXPECT_GT(controls_test::CountDark(sheet, Rect{24, 1, 150, 17}), 0);
  EXPECT_EQ(0, controls_test::CountDark(sheet, Rect{18, 1, 24, 17}));
}

// Tab to a check box and its caption is dotted; Tab on and the dots go.
TEST_F(CheckBoxTest, TheFocusDotsTheCaptionWhileTheBoxHasIt) {
  box.BackColor = wnd::RGB(255, 255, 255);
  ASSERT_TRUE(box.CreateChild(parent.w(), Rect{10, 10, 150, 26}, 1040, wnd::WS_VISIBLE | wnd::WS_TABSTOP | wnd::BS_OWNERDRAW,
                              "Alle Konten"));
  QWidget next(parent.w());
  next.setGeometry(10, 40, 50, 20);
  next.setFocusPolicy(Qt::StrongFocus);
  parent.w()->show();
  parent.w()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(parent.w()));
  // The dots lie on the caption's top line, above its letters; the box
  // stands at (10, 10) in its dialog.
  auto top_line = [&] {
    const QImage img = controls_test::Grab(parent.w());
    std::vector<QRgb> line;
    for (int x = 30; x < 70; ++x) line.push_back(img.pixel(x, 10));
    return line;
  };
  next.setFocus();
  QTest::keyClick(&next, Qt::Key_Tab);  // round to the box
  ASSERT_TRUE(box.widget()->hasFocus());
  const std::vector<QRgb> focused = top_line();
  controls_test::Grab(parent.w()).save(QString::fromStdString(testsupport::RenderPath("check_box_focus")));
  QTest::keyClick(box.widget(), Qt::Key_Tab);
  ASSERT_TRUE(next.hasFocus());
  const std::vector<QRgb> unfocused = top_line();
  int dots = 0;
  for (size_t i = 0; i < focused.size(); ++i) dots += focused[i] != unfocused[i];
  EXPECT_GE(dots, 15);
  QTest::keyClick(&next, Qt::Key_Tab);
  EXPECT_EQ(focused, top_line());  // the same look each time it has the focus
}

}  // namespace
}  // namespace controls
