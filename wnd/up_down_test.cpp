/*
 * Drives up-down controls made by the template factory and checks what the parent is asked and
 * where the position ends. Each test attaches a recording or destroying Window to a plain host
 * widget, so a step travels from the arrow or key through WM_NOTIFY to that object and back. The
 * cases cover range direction, wrapping, refusal, changed deltas, layout, keyboard focus and a
 * control deleted during its own notification.
 */
#include "wnd/up_down.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "wnd/template_controls.h"
#include "wnd/window.h"

namespace wnd {
namespace {

// The parent: records each UDN_DELTAPOS, may rewrite the delta or refuse.
class Parent : public Window {
 public:
  struct Seen {
    int id, pos, delta;
    friend bool operator==(const Seen&, const Seen&) = default;
  };
  std::vector<Seen> seen;
  int replace_delta = 0;  // 0: leave it
  bool refuse = false;

  // Overrides the dispatcher itself, so notifications are caught before the handler lookup of
  // Window. The proposal is recorded before delta is rewritten, so seen holds what the control
  // asked for, not what the parent made of it.
  intptr_t WindowProc(uint32_t msg, uintptr_t wparam, intptr_t lparam) override {
    if (msg == WM_NOTIFY && lparam) {
      auto* nm = reinterpret_cast<NmUpDown*>(lparam);
      if (nm->hdr.code == UDN_DELTAPOS && nm->hdr.from && int(wparam) == int(nm->hdr.id_from)) {
        seen.push_back({int(nm->hdr.id_from), nm->pos, nm->delta});
        if (replace_delta) nm->delta = replace_delta;
        return refuse ? 1 : 0;
      }
    }
    return Window::WindowProc(msg, wparam, lparam);
  }
};

// The cast gives null if the factory builds another kind of widget.
UpDownWidget* MakeSpin(QWidget* parent, uint32_t style, int id = 1228) {
  ControlTemplate t;
  t.id = id;
  t.class_name = "msctls_updown32";
  t.style = WS_CHILD | WS_VISIBLE | style;
  t.cx = 20;
  t.cy = 14;
  return dynamic_cast<UpDownWidget*>(CreateTemplateControl(t, parent));
}

TEST(UpDown, ArrowsProposeStepsByTheRangeDirection) {
  // Without set_range, min and max are not applied but are still compared, which checks the
  // control's own default range.
  struct Case {
    const char* name;
    uint32_t style;
    bool set_range;
    int min, max, start;
    bool towards_max;  // the up (or right) arrow
    int delta, after;
  };
  const Case cases[] = {
      // Default range 100..0: the up arrow heads for 0, so it proposes -1 and
      // stays at the end; the down arrow proposes +1.
      {"default, up at the end", 0, false, 100, 0, 0, true, -1, 0},
      {"default, down", 0, false, 100, 0, 0, false, +1, 1},
      {"horizontal default, left arrow", UDS_HORZ, false, 100, 0, 0, false, +1, 1},
      {"horizontal default, right arrow", UDS_HORZ, false, 100, 0, 0, true, -1, 0},
      {"rising range, up", 0, true, 0, 10, 4, true, +1, 5},
      {"rising range, down at the end", 0, true, 0, 10, 0, false, -1, 0},
      {"rising range, up at the end", 0, true, 0, 10, 10, true, +1, 10},
      {"wrap past the maximum", UDS_WRAP, true, 0, 3, 3, true, +1, 0},
      {"wrap below the minimum", UDS_WRAP, true, 0, 3, 0, false, -1, 3},
      {"falling range wraps too", UDS_WRAP, true, 5, 1, 1, true, -1, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget host;
    // Declared after host, so it is destroyed first and unlinks itself while the host widget still
    // exists.
    Parent parent;
    ASSERT_TRUE(parent.Attach(&host));
    UpDownWidget* spin = MakeSpin(&host, c.style);
    ASSERT_NE(spin, nullptr);
    if (c.set_range) spin->SetRange32(c.min, c.max);
    // Setting the position sends no notification, so the click below must be the first entry in
    // seen.
    spin->SetPos32(c.start);
    EXPECT_EQ(spin->min(), c.min);
    EXPECT_EQ(spin->max(), c.max);
    (c.towards_max ? spin->up_arrow() : spin->down_arrow())->click();
    ASSERT_EQ(parent.seen.size(), 1u);
    EXPECT_EQ(parent.seen[0], (Parent::Seen{1228, c.start, c.delta}));
    // In the falling range 5..1 the maximum is 1, so the up arrow proposes -1. From 1 that gives
    // 0, below the lower bound 1, and wrapping lands on 5.
    EXPECT_EQ(spin->GetPos32(), c.after);
  }
}

TEST(UpDown, ParentMayRefuseOrChangeTheStep) {
  QWidget host;
  Parent parent;
  ASSERT_TRUE(parent.Attach(&host));
  UpDownWidget* spin = MakeSpin(&host, 0);
  spin->SetRange32(0, 100);
  spin->SetPos32(50);
  parent.refuse = true;
  spin->up_arrow()->click();
  EXPECT_EQ(spin->GetPos32(), 50);
  parent.refuse = false;
  // The proposed +1 becomes -7, so 50 goes to 43. The next click turns +1 into 1000, and 1043 is
  // held at 100.
  parent.replace_delta = -7;
  spin->up_arrow()->click();
  EXPECT_EQ(spin->GetPos32(), 43);
  parent.replace_delta = 1000;
  spin->up_arrow()->click();
  EXPECT_EQ(spin->GetPos32(), 100);
  ASSERT_EQ(parent.seen.size(), 3u);
  EXPECT_EQ(parent.seen[2], (Parent::Seen{1228, 43, 1}));
  // Positions outside the range are held at its ends.
  EXPECT_EQ(spin->SetPos32(-5), 100);
  EXPECT_EQ(spin->GetPos32(), 0);
  // The position 0 now lies below the new range and is pulled up to 10 without a step.
  spin->SetRange32(10, 20);
  EXPECT_EQ(spin->GetPos32(), 10);
}

TEST(UpDown, LayoutAndArrowKeysFollowTheStyle) {
  QWidget host;
  host.resize(200, 100);
  Parent parent;
  ASSERT_TRUE(parent.Attach(&host));
  UpDownWidget* across = MakeSpin(&host, UDS_HORZ | UDS_ARROWKEYS | WS_TABSTOP, 1);
  UpDownWidget* stacked = MakeSpin(&host, 0, 2);
  // The arrows get their places from the layout, so the host must be shown before their
  // coordinates are compared.
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  // Right arrow on the right, up arrow on top.
  EXPECT_EQ(across->up_arrow()->arrowType(), Qt::RightArrow);
  EXPECT_GT(across->up_arrow()->x(), across->down_arrow()->x());
  EXPECT_EQ(stacked->up_arrow()->arrowType(), Qt::UpArrow);
  EXPECT_LT(stacked->up_arrow()->y(), stacked->down_arrow()->y());
  EXPECT_EQ(across->focusPolicy(), Qt::StrongFocus);
  EXPECT_EQ(stacked->focusPolicy(), Qt::NoFocus);

  // In the default range the left arrow proposes +1 and moves 0 to 1, so the right arrow is then
  // asked about from position 1 with -1.
  QTest::keyClick(across, Qt::Key_Left);
  QTest::keyClick(across, Qt::Key_Right);
  QTest::keyClick(stacked, Qt::Key_Up);  // no UDS_ARROWKEYS: no step
  EXPECT_EQ(parent.seen, (std::vector<Parent::Seen>{{1, 0, +1}, {1, 1, -1}}));
}

TEST(UpDown, TabReachesOneThatTakesTheArrowsAndAFrameShowsItsFocus) {
  QWidget host;
  host.resize(200, 100);
  Parent parent;
  ASSERT_TRUE(parent.Attach(&host));
  auto* edit = new QLineEdit(&host);
  UpDownWidget* spin = MakeSpin(&host, UDS_HORZ | UDS_ARROWKEYS | WS_TABSTOP);
  spin->setGeometry(100, 10, 48, 22);
  host.show();
  // Keyboard focus needs an active window, not merely an exposed one; hasFocus would otherwise
  // stay false.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
  edit->setFocus();
  const QImage before = spin->grab().toImage();
  QTest::keyClick(edit, Qt::Key_Tab);
  ASSERT_TRUE(spin->hasFocus());
  const QImage focused = spin->grab().toImage();
  const QRgb highlight = spin->palette().color(QPalette::Highlight).rgb();
  // On the 48 by 22 control these are two opposite corners and the inner pixel of the left and top
  // strips, which checks that the frame is 2 pixels wide there.
  for (QPoint p : {QPoint(0, 0), QPoint(47, 21), QPoint(1, 11), QPoint(24, 1)}) {
    EXPECT_EQ(highlight, focused.pixel(p)) << p.x() << "," << p.y();
    EXPECT_NE(highlight, before.pixel(p)) << p.x() << "," << p.y();
  }
  // The arrows stand inside the frame.
  EXPECT_EQ(2, spin->down_arrow()->x());
  EXPECT_EQ(2, spin->down_arrow()->y());
  QTest::keyClick(spin, Qt::Key_Left);
  EXPECT_EQ(parent.seen, (std::vector<Parent::Seen>{{1228, 0, +1}}));
  edit->setFocus();
  EXPECT_NE(highlight, spin->grab().toImage().pixel(0, 0));
}

TEST(UpDown, ParentDestroyingTheControlInItsHandlerIsSafe) {
  QWidget host;
  class Destroyer : public Window {
   public:
    QWidget* victim = nullptr;
    int calls = 0;
    // Answers 0, which permits the step, so only the check for a living control keeps Step from
    // touching deleted members.
    intptr_t WindowProc(uint32_t msg, uintptr_t wparam, intptr_t lparam) override {
      if (msg == WM_NOTIFY) {
        ++calls;
        delete victim;
        victim = nullptr;
        return 0;
      }
      return Window::WindowProc(msg, wparam, lparam);
    }
  } parent;
  ASSERT_TRUE(parent.Attach(&host));
  UpDownWidget* spin = MakeSpin(&host, 0);
  parent.victim = spin;
  // Step is called directly, so no arrow button is in the middle of its own click when it is
  // deleted.
  spin->Step(true);
  EXPECT_EQ(parent.calls, 1);
  EXPECT_EQ(GetDlgItem(&host, 1228), nullptr);
}

}  // namespace
}  // namespace wnd
