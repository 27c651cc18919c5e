/*
 * Checks the looping order first as plain arithmetic, then on painted pictures, then against the
 * real timer. The fixture loads eleven pictures into a child control, and DarkDotOf tells from a
 * painted image which of them is shown.
 */
#include "controls/animate_ctrl.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPainter>
#include <QTest>

#include "controls/control_test_support.h"
#include "res/ids/bitmaps.h"
#include "wnd/qt_test_app.h"
#include "tests/support/render_path.h"

namespace controls {
namespace {

using wnd::Rect;

// The dark dot of frame i stands at angle i of the ring of 11.
int DarkDotOf(const QImage& img) {
  for (int i = 0; i < 11; ++i) {
    // Frame 0 is looked up at the top, (16, 5); later ones follow clockwise, since y grows
    // downwards.
    const double a = 2 * 3.14159265358979 * i / 11 - 3.14159265358979 / 2;
    const int x = int(16 + 11 * std::cos(a)), y = int(16 + 11 * std::sin(a));
    if (controls_test::Px(img, x, y) == wnd::RGB(40, 77, 130)) return i;
  }
  return -1;
}

class AnimateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The window has to exist before SizeToFrame, which does nothing without one.
    ASSERT_TRUE(anim.CreateChild(parent.w(), Rect{5, 5, 100, 100}, 1015, wnd::WS_VISIBLE | wnd::BS_OWNERDRAW));
    for (int id = IDB_ONLINE_FRAME_1; id <= IDB_ONLINE_FRAME_11; ++id) ASSERT_TRUE(anim.AddFrame(id));
    anim.SizeToFrame();
  }
  QImage Paint() {
    QImage img(32, 32, QImage::Format_RGB32);
    // Black, so that a white corner can only come from the painted frame.
    img.fill(Qt::black);
    wnd::Dc dc(&img);
    anim.Paint(dc);
    return img;
  }
  // Declared before anim, so anim is destroyed first, while its parent still exists.
  controls_test::Parent parent;
  CMyAnimateCtrl anim;
};

TEST(AnimationFrames, EveryPaintShowsTheNextFrame) {
  std::vector<int> shown;
  int current = 0;
  for (int i = 0; i < 12; ++i) shown.push_back(current = NextAnimationFrame(current, 11));
  EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 1}), shown);
  EXPECT_EQ(0, NextAnimationFrame(0, 1));
  EXPECT_EQ(0, NextAnimationFrame(0, 0));
}

TEST_F(AnimateTest, ElevenFramesRunOneToTenThenZeroOnTheTimer) {
  EXPECT_EQ(11, anim.frame_count());
  EXPECT_EQ((wnd::Size{32, 32}), anim.frame_size());
  EXPECT_EQ(32, anim.widget()->width());
  EXPECT_TRUE(anim.Start());
  // The timer only asks for paints; each paint is the next picture.
  std::vector<int> dots;
  QImage strip(12 * 34, 32, QImage::Format_RGB32);
  strip.fill(Qt::white);
  for (int i = 0; i < 12; ++i) {
    // If OnTimer stepped as well, the dots would skip every other frame.
    anim.OnTimer(kAnimationTimerId);
    const QImage img = Paint();
    dots.push_back(DarkDotOf(img));
    QPainter(&strip).drawImage(i * 34, 0, img);
  }
  ASSERT_TRUE(strip.save(QString::fromStdString(testsupport::RenderPath("animation_frames"))));
  EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 1}), dots);
  // White of the pictures shows the background colour.
  EXPECT_EQ(wnd::RGB(255, 255, 255), controls_test::Px(Paint(), 0, 0));
}

TEST_F(AnimateTest, TheRealTimerRepaintsEvery200Milliseconds) {
  parent.w()->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(parent.w()));
  // Pending paints are handled first, because each of them advances the frame.
  QCoreApplication::processEvents();
  const int before = anim.current_frame();
  QElapsedTimer clock;
  clock.start();
  EXPECT_TRUE(anim.Start());
  EXPECT_TRUE(anim.Start());  // starting again restarts, one timer only
  EXPECT_TRUE(anim.IsRunning());
  QTest::qWait(700);
  // Adding 11 keeps the difference positive across the wrap: from 9 to 1 gives (1 - 9 + 11) % 11 =
  // 3.
  const int steps = (anim.current_frame() - before + 11) % 11;
  // 700 ms hold three ticks of 200 ms; one paint more or less is accepted.
  EXPECT_GE(steps, 2);
  EXPECT_LE(steps, 4);
  EXPECT_TRUE(anim.Stop());
  EXPECT_FALSE(anim.IsRunning());
  const int stopped_at = anim.current_frame();
  // Longer than two intervals, so a timer still running would show.
  QTest::qWait(450);
  EXPECT_EQ(stopped_at, anim.current_frame());
}

TEST_F(AnimateTest, DestroyingTheWindowStopsItAndTwentyFramesAreTheMost) {
  EXPECT_TRUE(anim.Start());
  // The fixture's 11 frames and these 9 make 20.
  for (int i = 11; i < 20; ++i) EXPECT_TRUE(anim.AddFrame(IDB_ONLINE_FRAME_1));
  EXPECT_FALSE(anim.AddFrame(IDB_ONLINE_FRAME_1));
  EXPECT_FALSE(anim.AddFrame(99999));  // missing pictures add nothing
  EXPECT_EQ(20, anim.frame_count());
  anim.DestroyWindow();
  EXPECT_FALSE(anim.IsRunning());
  EXPECT_FALSE(anim.Start());
  CMyAnimateCtrl empty;  // painting without frames draws nothing
  QImage img(8, 8, QImage::Format_RGB32);
  img.fill(Qt::green);
  wnd::Dc dc(&img);
  empty.Paint(dc);
  EXPECT_EQ(wnd::RGB(0, 255, 0), controls_test::Px(img, 4, 4));
}

}  // namespace
}  // namespace controls
