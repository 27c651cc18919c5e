#include "controls/tab_ctrl.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <vector>

#include "res/ids/strings.h"
#include "ui/color_table.h"
#include "tests/support/render_path.h"

namespace controls {
namespace {

using wnd::Rect;

// Six pixels a character, 13 high.
wnd::Size FixedMeasure(std::string_view t) { return wnd::Size{int(t.size()) * 6, 13}; }

TEST(TabLayout, CaptionsGiveTabsAlongTheBottom) {
  std::string many;
  for (int i = 0; i < 25; ++i) many += "T" + std::to_string(i) + "|";
  struct Case {
    const char* name;
    std::string text;
    Rect client;
    int count;
    std::vector<Rect> first_rects;
    const char* last_caption;
  };
  const Case cases[] = {
      {"two", "Umsatz|Einnahmen", {0, 0, 300, 30}, 2, {{16, 9, 72, 29}, {72, 9, 146, 29}}, "Einnahmen"},
      {"empty pieces", "A||BB|", {0, 0, 300, 30}, 2, {{16, 9, 42, 29}, {42, 9, 74, 29}}, "BB"},
      {"leading bar", "|A", {0, 0, 300, 30}, 1, {{16, 9, 42, 29}}, "A"},
      {"only bars", "|||", {0, 0, 300, 30}, 0, {}, ""},
      {"empty", "", {0, 0, 300, 30}, 0, {}, ""},
      {"client offset", "A", {10, 5, 310, 45}, 1, {{26, 24, 52, 44}}, "A"},
      {"25 pieces", many, {0, 0, 300, 30}, 20, {{16, 9, 48, 29}}, "T19"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TabLayout l = LayOutTabs(c.text, c.client, FixedMeasure);
    ASSERT_EQ(c.count, l.count);
    for (size_t i = 0; i < c.first_rects.size(); ++i) EXPECT_EQ(c.first_rects[i], l.rects[i]) << i;
    if (c.count > 0) {
      EXPECT_EQ(c.last_caption, l.captions[size_t(c.count - 1)]);
    }
    // Each tab begins where the one before it ends.
    for (int i = 1; i < l.count; ++i) EXPECT_EQ(l.rects[size_t(i - 1)].right, l.rects[size_t(i)].left);
  }
}

TEST(TabLayout, HitTestTakesLeftAndTopEdgesOnly) {
  const TabLayout l = LayOutTabs("A||BB|", Rect{0, 0, 300, 30}, FixedMeasure);  // 16..42, 42..74; 9..29
  struct Case {
    int x, y, tab;
  };
  const Case cases[] = {{16, 9, 0},  {41, 28, 0}, {42, 9, 1},   {73, 20, 1}, {74, 20, -1},
                        {15, 20, -1}, {20, 8, -1}, {20, 29, -1}, {-5, 10, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(c.tab, HitTestTabs(l, c.x, c.y));
  }
}

TEST(TabCtrl, HitTestWaitsForTheLayoutOfAPaint) {
  CMyTabCtrl tab;
  QImage img(300, 30, QImage::Format_RGB32);
  EXPECT_EQ(-1, tab.HitTest(30, 20));  // no tabs
  tab.SetCaptionsText("Umsatz|Einnahmen");
  EXPECT_TRUE(tab.LayoutPending());
  EXPECT_EQ(-1, tab.HitTest(30, 20));
  tab.Render(&img);
  EXPECT_FALSE(tab.LayoutPending());
  EXPECT_EQ(2, tab.layout().count);
  EXPECT_EQ(0, tab.HitTest(30, 20));
  EXPECT_EQ(1, tab.HitTest(tab.layout().rects[1].left, 20));
  tab.SetCaptionsText("");  // empty: nothing changes
  EXPECT_FALSE(tab.LayoutPending());
  tab.SetCaptionsText("Eins|Zwei|Drei");
  EXPECT_EQ(-1, tab.HitTest(30, 20));
  tab.Render(&img);
  EXPECT_EQ(3, tab.layout().count);
  tab.OnSize(300, 30);
  EXPECT_EQ(-1, tab.HitTest(30, 20));
}

// A parent that notes each click with the selection it reads at that moment.
class ClickRecorder : public wnd::Window {
 public:
  struct Click {
    uintptr_t wparam;
    intptr_t lparam;
    int selected;
    bool operator==(const Click&) const = default;
  };
  intptr_t WindowProc(uint32_t msg, uintptr_t wparam, intptr_t lparam) override {
    if (msg == wnd::WM_COMMAND) seen.push_back({wparam, lparam, tab ? tab->GetCurSel() : -2});
    return Window::WindowProc(msg, wparam, lparam);
  }
  CMyTabCtrl* tab = nullptr;
  std::vector<Click> seen;
};

class CountingTab : public CMyTabCtrl {
 public:
  void DrawItem(wnd::DrawItemStruct& dis) override {
    ++paints;
    CMyTabCtrl::DrawItem(dis);
  }
  int paints = 0;
};

void Send(QWidget* w, QEvent::Type type, int x, int y) {
  QMouseEvent e(type, QPointF(x, y), w->mapToGlobal(QPointF(x, y)), Qt::LeftButton,
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

void Key(QWidget* w, QEvent::Type type, int key) {
  QKeyEvent e(type, key, Qt::NoModifier, key == Qt::Key_Space ? QStringLiteral(" ") : QString());
  QCoreApplication::sendEvent(w, &e);
}

TEST(TabCtrl, EveryClickAndSpaceReachTheParentWithTheSelection) {
  QWidget parent;
  parent.resize(320, 60);
  ClickRecorder rec;
  ASSERT_TRUE(rec.Attach(&parent));
  CountingTab tab;
  rec.tab = &tab;
  ASSERT_TRUE(tab.CreateChild(&parent, Rect{0, 0, 300, 30}, 1076,
                              wnd::WS_VISIBLE | wnd::WS_TABSTOP | wnd::BS_OWNERDRAW, "Umsatz|Einnahmen|Ausgaben"));
  QWidget* w = tab.widget();
  const uintptr_t click = wnd::MAKEWPARAM(1076, wnd::BN_CLICKED);
  const intptr_t from = reinterpret_cast<intptr_t>(w);
  using C = ClickRecorder::Click;

  // Before the first paint no tab is hit, but the click still arrives.
  Send(w, QEvent::MouseButtonPress, 60, 20);
  Send(w, QEvent::MouseButtonRelease, 60, 20);
  EXPECT_EQ((std::vector<C>{{click, from, 0}}), rec.seen);

  parent.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
  tab.UpdateWindow();
  ASSERT_FALSE(tab.LayoutPending());
  const Rect t2 = tab.layout().rects[2];
  const int x2 = (t2.left + t2.right) / 2, y2 = (t2.top + t2.bottom) / 2;

  // Another tab: selected and repainted at the press, then the click.
  int paints = tab.paints;
  Send(w, QEvent::MouseButtonPress, x2, y2);
  EXPECT_EQ(paints + 1, tab.paints);
  EXPECT_EQ(2, tab.GetCurSel());
  Send(w, QEvent::MouseButtonRelease, x2, y2);
  // The selected tab: no repaint at the press, the click all the same.
  paints = tab.paints;
  Send(w, QEvent::MouseButtonPress, x2, y2);
  EXPECT_EQ(paints, tab.paints);
  Send(w, QEvent::MouseButtonRelease, x2, y2);
  // Beside the tabs.
  Send(w, QEvent::MouseButtonPress, 2, 2);
  Send(w, QEvent::MouseButtonRelease, 2, 2);
  // A press that leaves the strip before the release is no click.
  Send(w, QEvent::MouseButtonPress, x2, y2);
  Send(w, QEvent::MouseButtonRelease, 5, 50);
  // Space clicks as on any button.
  Key(w, QEvent::KeyPress, Qt::Key_Space);
  Key(w, QEvent::KeyRelease, Qt::Key_Space);
  Key(w, QEvent::KeyRelease, Qt::Key_Space);  // a release without a press
  EXPECT_EQ((std::vector<C>{{click, from, 0}, {click, from, 2}, {click, from, 2}, {click, from, 2},
                            {click, from, 2}}),
            rec.seen);
  EXPECT_EQ(Qt::StrongFocus, w->focusPolicy());

  // The hand shows over the other tabs only.
  const Rect t0 = tab.layout().rects[0];
  QMouseEvent over0(QEvent::MouseMove, QPointF(t0.left + 4, y2), QPointF(), Qt::NoButton, Qt::NoButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(w, &over0);
  EXPECT_TRUE(w->testAttribute(Qt::WA_SetCursor));
  QMouseEvent over2(QEvent::MouseMove, QPointF(x2, y2), QPointF(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &over2);
  EXPECT_FALSE(w->testAttribute(Qt::WA_SetCursor));

  // SetCurSel repaints only on a change.
  paints = tab.paints;
  tab.SetCurSel(2);
  EXPECT_EQ(paints, tab.paints);
  tab.SetCurSel(1);
  EXPECT_EQ(paints + 1, tab.paints);
  rec.Detach();
}

COLORREF Pixel(const QImage& img, int x, int y) { return wnd::FromQColor(img.pixelColor(x, y)); }

TEST(TabKeys, PageKeysAndTheirSteps) {
  struct Case {
    const char* name;
    int key;
    Qt::KeyboardModifiers mods;
    int step;
  };
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, ctrl_shift = Qt::ControlModifier | Qt::ShiftModifier;
  const Case cases[] = {
      {"Ctrl+Tab", Qt::Key_Tab, ctrl, 1},
      {"Ctrl+Shift+Tab as Qt delivers it", Qt::Key_Backtab, ctrl_shift, -1},
      {"Ctrl+Shift+Tab as a test sends it", Qt::Key_Tab, ctrl_shift, -1},
      {"Ctrl+PageDown", Qt::Key_PageDown, ctrl, 1},
      {"Ctrl+PageUp", Qt::Key_PageUp, ctrl, -1},
      {"Ctrl+PageDown on the keypad", Qt::Key_PageDown, ctrl | Qt::KeypadModifier, 1},
      {"plain Tab", Qt::Key_Tab, Qt::NoModifier, 0},
      {"Shift+Backtab", Qt::Key_Backtab, Qt::ShiftModifier, 0},
      {"plain PageDown", Qt::Key_PageDown, Qt::NoModifier, 0},
      {"Ctrl+Alt+Tab", Qt::Key_Tab, ctrl | Qt::AltModifier, 0},
      {"Ctrl+Right", Qt::Key_Right, ctrl, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.step, PageKeyStep(c.key, c.mods));
  }
  struct Step {
    int selected, step, count, result;
  };
  const Step steps[] = {{0, 1, 4, 1}, {3, 1, 4, 0}, {0, -1, 4, 3}, {2, -1, 4, 1},
                        {-1, 1, 4, 0}, {7, -1, 4, 3}, {0, 1, 1, 0}, {2, 1, 0, 2}};
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.selected) + " by " + std::to_string(s.step) + " of " + std::to_string(s.count));
    EXPECT_EQ(s.result, StepTab(s.selected, s.step, s.count));
  }
}

// A dialog's widget with the strip, an edit and a list-like control, as a
// view holds them; the parent notes every click of the strip.
class KeyedStrip : public ::testing::Test {
 protected:
  void SetUp() override {
    parent_.resize(400, 120);
    ASSERT_TRUE(rec_.Attach(&parent_));
    rec_.tab = &tab_;
    ASSERT_TRUE(tab_.CreateChild(&parent_, Rect{0, 0, 360, 28}, 1076,
                                 wnd::WS_VISIBLE | wnd::WS_TABSTOP | wnd::BS_OWNERDRAW,
                                 "Umsatz|Einnahmen|Ausgaben|Eigene Berichte"));
    edit_ = new QLineEdit(&parent_);
    edit_->move(10, 50);
    parent_.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&parent_));
  }
  void TearDown() override { rec_.Detach(); }
  // The key as the user presses it: where the focus is.
  void Press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), mods);
  }
  std::vector<int> Clicks() {
    std::vector<int> selections;
    for (const ClickRecorder::Click& c : rec_.seen) {
      EXPECT_EQ(wnd::MAKEWPARAM(1076, wnd::BN_CLICKED), c.wparam);
      selections.push_back(c.selected);
    }
    rec_.seen.clear();
    return selections;
  }

  QWidget parent_;
  ClickRecorder rec_;
  CMyTabCtrl tab_;
  QLineEdit* edit_ = nullptr;
};

TEST_F(KeyedStrip, ArrowsMoveTheSelectionWhileTheStripHasTheFocus) {
  tab_.widget()->setFocus();
  ASSERT_TRUE(tab_.widget()->hasFocus());
  EXPECT_EQ(4, tab_.GetItemCount());  // known before the first paint too
  for (int key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Right, Qt::Key_Right}) Press(key);
  EXPECT_EQ(3, tab_.GetCurSel());  // no further than the last tab
  for (int key : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Left, Qt::Key_Left}) Press(key);
  EXPECT_EQ(0, tab_.GetCurSel());
  EXPECT_EQ((std::vector<int>{1, 2, 3, 2, 1, 0}), Clicks());  // a change reaches the parent as a click
  // Return is the dialog's: the strip is no button for it to press.
  EXPECT_FALSE(wnd::IsPushButton(tab_.widget()));
  EXPECT_EQ(wnd::DLGC_WANTARROWS, wnd::GetDialogCode(tab_.widget()));
}

TEST_F(KeyedStrip, PageKeysStepTheStripFromAnywhereInItsDialog) {
  edit_->setFocus();
  Press(Qt::Key_Tab, Qt::ControlModifier);
  Press(Qt::Key_PageDown, Qt::ControlModifier);
  EXPECT_EQ(2, tab_.GetCurSel());
  Press(Qt::Key_PageDown, Qt::ControlModifier);
  Press(Qt::Key_Tab, Qt::ControlModifier);  // round to the first
  EXPECT_EQ(0, tab_.GetCurSel());
  Press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(3, tab_.GetCurSel());
  Press(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
  Press(Qt::Key_PageUp, Qt::ControlModifier);
  EXPECT_EQ(1, tab_.GetCurSel());
  EXPECT_EQ((std::vector<int>{1, 2, 3, 0, 3, 2, 1}), Clicks());
  EXPECT_TRUE(edit_->hasFocus());  // the focus stays where it was

  // A hidden strip, and a key in another window, step nothing.
  tab_.ShowWindow(false);
  Press(Qt::Key_Tab, Qt::ControlModifier);
  tab_.ShowWindow(true);
  QWidget other;
  auto* other_edit = new QLineEdit(&other);
  other.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  other_edit->setFocus();
  Press(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(1, tab_.GetCurSel());
  EXPECT_TRUE(Clicks().empty());
}

TEST_F(KeyedStrip, TheFocusIsADottedFrameInTheSelectedTab) {
  tab_.SetCurSel(1);
  edit_->setFocus();
  const QImage plain = tab_.widget()->grab().toImage();
  tab_.widget()->setFocus();
  const QImage focused = tab_.widget()->grab().toImage();
  const Rect r = tab_.layout().rects[1];
  // The frame's top line runs along the tab's top, left of the caption.
  int changed = 0, outside = 0;
  for (int y = 0; y < plain.height(); ++y) {
    for (int x = 0; x < plain.width(); ++x) {
      if (plain.pixel(x, y) == focused.pixel(x, y)) continue;
      if (r.Contains(x, y)) ++changed;
      else ++outside;
    }
  }
  EXPECT_GT(changed, r.Width());  // dotted: every other pixel of its four sides
  EXPECT_EQ(0, outside);
  EXPECT_NE(plain.pixel(r.left + 3, r.top), focused.pixel(r.left + 3, r.top));
  edit_->setFocus();
  EXPECT_EQ(plain, tab_.widget()->grab().toImage());  // gone with the focus
}

TEST(TabCtrl, PaintsOutlineSeparatorsAndTheOpenSelectedTab) {
  ui::ResetColorTable();
  CMyTabCtrl tab;
  tab.SelTextColor = wnd::RGB(200, 0, 0);
  tab.SetCaptionsText("Umsatz|Einnahmen|Ausgaben|Eigene Berichte");
  QImage img(360, 28, QImage::Format_RGB32);
  img.fill(Qt::magenta);
  tab.Render(&img);
  ASSERT_EQ(4, tab.layout().count);
  const auto& r = tab.layout().rects;
  const int b = 27;
  EXPECT_EQ(GetColor(ui::ColorSlot::kViewBack), tab.BkColor);
  EXPECT_EQ(tab.BkColor, Pixel(img, 0, 0));
  EXPECT_EQ(tab.BkColor, Pixel(img, r[0].left + 3, r[0].top - 3));
  // Outline: along the bottom, round the selected tab, on to the right.
  EXPECT_EQ(tab.OutlineColor, Pixel(img, 2, b));
  EXPECT_EQ(tab.OutlineColor, Pixel(img, r[0].left, r[0].top + 4));
  EXPECT_EQ(tab.OutlineColor, Pixel(img, r[0].left + 5, r[0].top - 2));
  EXPECT_EQ(tab.OutlineColor, Pixel(img, r[0].right - 1, r[0].top + 4));
  EXPECT_EQ(tab.OutlineColor, Pixel(img, r[3].right + 2, b));
  EXPECT_EQ(tab.BkColor, Pixel(img, 359, b));  // a line leaves out its end point
  // The selected tab stands open: background inside and below.
  EXPECT_EQ(tab.BkColor, Pixel(img, r[0].left + 3, r[0].top + 1));
  EXPECT_EQ(tab.BkColor, Pixel(img, r[0].left + 3, b));
  // Unselected tabs in the fill colour; no separator right after the selected.
  EXPECT_EQ(tab.TabColor, Pixel(img, r[1].left + 2, r[1].top + 1));
  EXPECT_EQ(tab.TabColor, Pixel(img, r[1].left, r[1].top + 5));
  EXPECT_EQ(tab.SeparatorColor, Pixel(img, r[2].left, b - 2));
  EXPECT_EQ(tab.SeparatorColor, Pixel(img, r[2].left, r[2].top + 2));
  EXPECT_EQ(tab.TabColor, Pixel(img, r[2].left, r[2].top + 1));
  EXPECT_EQ(tab.TabColor, Pixel(img, r[2].left, b - 1));
  EXPECT_EQ(tab.SeparatorColor, Pixel(img, r[3].left, b - 3));
  // The selected caption alone in its colour, from 8 pixels into its tab.
  auto count_sel = [&](const Rect& box) {
    int n = 0, first_x = 10000;
    for (int y = box.top; y < box.bottom; ++y)
      for (int x = box.left; x < box.right; ++x)
        if (Pixel(img, x, y) == tab.SelTextColor) {
          ++n;
          first_x = std::min(first_x, x);
        }
    return std::make_pair(n, first_x);
  };
  auto [n0, x0] = count_sel(r[0]);
  EXPECT_GT(n0, 10);
  EXPECT_GE(x0, r[0].left + 8);
  EXPECT_LE(x0, r[0].left + 10);
  for (int i = 1; i < 4; ++i) EXPECT_EQ(0, count_sel(r[size_t(i)]).first) << i;

  // The same strip with its second tab selected and own colours on a gradient.
  CMyTabCtrl grad;
  grad.SetCaptionsText("Umsatz|Einnahmen|Ausgaben|Eigene Berichte");
  grad.SetCurSel(1);
  grad.GradientEndColor = wnd::RGB(255, 255, 255);
  grad.SetTabColor(0, wnd::RGB(255, 0, 0));
  grad.SetTabColor(1, wnd::RGB(0, 0, 255));
  grad.SetTabColor(20, wnd::RGB(0, 255, 0));  // ignored
  QImage img2(360, 28, QImage::Format_RGB32);
  grad.Render(&img2);
  const auto& g = grad.layout().rects;
  EXPECT_EQ(wnd::RGB(255, 0, 0), Pixel(img2, g[0].left + 2, g[0].top));
  EXPECT_EQ(wnd::RGB(255, 255, 255), Pixel(img2, g[0].left + 2, g[0].bottom - 1));
  EXPECT_EQ(wnd::RGB(0, 0, 255), Pixel(img2, g[1].left + 1, g[1].top - 1));
  EXPECT_EQ(wnd::RGB(255, 255, 255), Pixel(img2, g[1].left + 1, b));
  EXPECT_EQ(grad.OutlineColor, Pixel(img2, g[1].left, g[1].top + 3));
  EXPECT_EQ(grad.TabColor, Pixel(img2, g[2].left + 2, g[2].top + 1));  // no colour: no gradient
  EXPECT_EQ(grad.TabColor, Pixel(img2, g[2].left, b - 3));             // right after the selected
  EXPECT_EQ(grad.SeparatorColor, Pixel(img2, g[3].left, b - 3));

  QImage both(360, 60, QImage::Format_RGB32);
  both.fill(Qt::white);
  {
    QPainter p(&both);
    p.drawImage(0, 0, img);
    p.drawImage(0, 32, img2);
  }
  EXPECT_TRUE(both.save(QString::fromStdString(testsupport::RenderPath("tab_strip"))));
}

TEST(TabCtrl, SelectionOutsideTheTabsDrawsNoSelectedTab) {
  CMyTabCtrl tab;
  tab.SetCaptionsText("Eins|Zwei");
  tab.SetCurSel(5);
  EXPECT_EQ(5, tab.GetCurSel());
  QImage img(200, 28, QImage::Format_RGB32);
  tab.Render(&img);
  const auto& r = tab.layout().rects;
  EXPECT_EQ(tab.OutlineColor, Pixel(img, r[0].left + 3, 27));  // a straight bottom line
  EXPECT_EQ(tab.TabColor, Pixel(img, r[0].left + 2, r[0].top + 1));
  EXPECT_EQ(tab.SeparatorColor, Pixel(img, r[1].left, 27 - 3));
}

TEST(TabCtrl, CaptionsFromTheStringTableAndColoursFromTheTable) {
  CMyTabCtrl tab;
  tab.SetCaptions(IDS_VERSION);  // "203"
  tab.SetCaptions(64999);  // no such string: nothing changes
  QImage img(200, 28, QImage::Format_RGB32);
  tab.Render(&img);
  ASSERT_EQ(1, tab.layout().count);
  EXPECT_EQ("203", tab.layout().captions[0]);

  SetColor(ui::ColorSlot::kTabOutline, wnd::RGB(1, 2, 3));
  SetColor(ui::ColorSlot::kTabFill, wnd::RGB(4, 5, 6));
  CMyTabCtrl later;
  EXPECT_EQ(wnd::RGB(1, 2, 3), later.OutlineColor);
  EXPECT_EQ(wnd::RGB(4, 5, 6), later.TabColor);
  EXPECT_NE(later.TabColor, tab.TabColor);  // made before the change
  ui::ResetColorTable();
}

TEST(TabCtrl, AutoDeleteGoesWithItsWindow) {
  auto* parent = new QWidget;
  auto* tab = new CMyTabCtrl;
  tab->AutoDelete = true;
  ASSERT_TRUE(tab->Attach(new wnd::OwnerDrawWidget(parent)));
  tab->SetCaptionsText("Eins|Zwei");
  EXPECT_EQ("Eins|Zwei", tab->GetWindowText());
  delete parent;  // the strip goes with it; the leak check would see it stay
}

}  // namespace
}  // namespace controls
