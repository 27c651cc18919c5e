// The main window's normal rectangle for a screen, and which stored
// rectangles are kept (the real window over a restart: startup_test.cpp).
#include "program/window_placement.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "program/registry_profile.h"
#include "store/fake_store_ui.h"
#include "store/file_error_box.h"
#include "tests/support/config_home.h"

namespace program {
namespace {

TEST(WindowPlacement, TheNormalRectangleIsMostOfTheScreenCentred) {
  struct Case {
    const char* name;
    QRect screen;
    QRect expected;
  };
  const Case cases[] = {
      {"a large screen", QRect(0, 0, 1920, 1160), QRect(96, 58, 1728, 1044)},
      {"a screen beside another", QRect(1600, 0, 1600, 1000), QRect(1680, 50, 1440, 900)},
      {"a small screen takes the least size", QRect(0, 0, 800, 560), QRect(0, 20, 800, 520)},
      {"a screen smaller than that takes all of it", QRect(0, 0, 640, 480), QRect(0, 0, 640, 480)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expected, DefaultNormalRect(c.screen));
    EXPECT_EQ(c.expected, FitNormalRect(QRect(), c.screen));
  }
}

TEST(WindowPlacement, AStoredRectangleOfAUsableSizeIsMovedOntoTheScreen) {
  const QRect screen(0, 0, 1600, 1000);
  struct Case {
    const char* name;
    QRect stored;
    QRect out;  // empty: the default
  };
  const Case cases[] = {
      {"a usable window", QRect(100, 80, 1000, 700), QRect(100, 80, 1000, 700)},
      {"the least size", QRect(0, 0, 800, 520), QRect(0, 0, 800, 520)},
      {"the scrap of an empty normal size", QRect(0, 0, 239, 100), QRect()},
      {"too narrow", QRect(0, 0, 799, 700), QRect()},
      {"too low", QRect(0, 0, 1600, 100), QRect()},
      {"a frame's pixels over the edge", QRect(2, 30, 1600, 560), QRect(0, 30, 1600, 560)},
      {"partly off the screen", QRect(1000, 400, 1000, 700), QRect(600, 300, 1000, 700)},
      {"on a screen that is gone", QRect(-1700, 0, 1000, 700), QRect(0, 0, 1000, 700)},
      {"larger than the screen", QRect(-10, 0, 1700, 1100), QRect(0, 0, 1600, 1000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.out.isNull() ? DefaultNormalRect(screen) : c.out, FitNormalRect(c.stored, screen));
  }
}


// A window manager's title bar of 28 pixels and borders of 2: the whole frame
// stands on the screen, so its title can be dragged and its close box reached.
TEST(WindowPlacement, TheFrameAroundTheWindowStaysOnTheScreen) {
  const QMargins frame(2, 28, 2, 2);
  struct Case {
    const char* name;
    QRect screen;
    QRect stored;
    QRect out;  // empty: the default
  };
  const Case cases[] = {
      {"from a larger screen onto 800 x 600", QRect(0, 0, 800, 600), QRect(80, 50, 1440, 900), QRect(2, 28, 796, 570)},
      {"at the screen's top-left corner", QRect(0, 0, 1600, 1000), QRect(0, 0, 1000, 700), QRect(2, 28, 1000, 700)},
      {"over the bottom-right corner", QRect(0, 0, 1600, 1000), QRect(900, 600, 1000, 700),
       QRect(598, 298, 1000, 700)},
      {"a screen beside another", QRect(1600, 0, 1280, 800), QRect(1600, 0, 1280, 800), QRect(1602, 28, 1276, 770)},
      {"where it fits it stays", QRect(0, 0, 1600, 1000), QRect(100, 80, 1000, 700), QRect(100, 80, 1000, 700)},
      {"what it left at the last close", QRect(0, 0, 800, 600), QRect(2, 28, 796, 570), QRect(2, 28, 796, 570)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QRect fitted = FitNormalRect(c.stored, c.screen, frame);
    EXPECT_EQ(c.out.isNull() ? DefaultNormalRect(c.screen, frame) : c.out, fitted);
    EXPECT_TRUE(c.screen.contains(fitted.marginsAdded(frame))) << fitted.x() << "," << fitted.y();
  }
  // The default of a small screen leaves the frame on it too.
  const QRect small(0, 0, 640, 480);
  EXPECT_EQ(QRect(2, 28, 636, 450), DefaultNormalRect(small, frame));
  // A frame taller at the top than at the bottom is centred as a whole.
  EXPECT_EQ(QRect(100, 86, 1720, 1013), DefaultNormalRect(QRect(0, 0, 1920, 1160), QMargins(4, 30, 4, 4)));
}

// A profile edited by hand or written by another program: any stored numbers
// read as a rectangle on the screen (built with the sanitizers, this also
// shows that no edge overflows on the way).
TEST(WindowPlacement, ExtremeStoredValuesGiveARectangleOnTheScreen) {
  testsupport::ScratchConfigHome profile;
  const QRect screen(0, 0, 1600, 1000);
  struct Case {
    int left, top, width, height;
  };
  const Case cases[] = {
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
      {INT_MAX - 10, 0, 1000, 700},
      {0, INT_MIN, 1000, INT_MIN},
      {-2000000, 2000000, 1000, 700},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.left) + " " + std::to_string(c.top) + " " + std::to_string(c.width) + " " +
                 std::to_string(c.height));
    ASSERT_TRUE(WriteProfileInt("Fenster", "Links", c.left));
    ASSERT_TRUE(WriteProfileInt("Fenster", "Oben", c.top));
    ASSERT_TRUE(WriteProfileInt("Fenster", "Breite", c.width));
    ASSERT_TRUE(WriteProfileInt("Fenster", "Hoehe", c.height));
    const QRect r = ReadWindowPlacement(screen, QMargins(2, 28, 2, 2)).normal;
    EXPECT_TRUE(screen.contains(r.marginsAdded(QMargins(2, 28, 2, 2))));
    EXPECT_GE(r.width(), kMinNormalWidth);
    EXPECT_GE(r.height(), kMinNormalHeight);
  }
}

// A placement stored on a large screen, shown on the test platform's small
// one, whose windows have a frame: the frame stands on the screen, normal at
// once or after a maximised start.
TEST(WindowPlacement, AWindowFromALargerScreenComesBackWithItsFrameOnTheScreen) {
  for (const int maximised : {0, 1}) {
    SCOPED_TRACE(maximised);
    testsupport::ScratchConfigHome profile;
    ASSERT_TRUE(WriteWindowPlacement(WindowPlacement{QRect(80, 50, 1440, 900), maximised != 0}));
    QWidget window;
    ShowAtStoredPlacement(&window);
    // The platform frames the window and the frame is fitted from the event
    // loop: how soon depends on the machine's load, not on the program.
    const QRect screen = window.screen()->availableGeometry();
    auto fitted = [&] {
      return !window.windowHandle()->frameMargins().isNull() && screen.contains(window.frameGeometry()) &&
             screen.size() == window.frameGeometry().size();
    };
    if (maximised) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return window.isMaximized(); }, 5000));
      window.showNormal();
      QTest::qWait(50);
    }
    (void)QTest::qWaitFor(fitted, 5000);  // the checks below say what is wrong
    ASSERT_LT(screen.width(), 1440);
    ASSERT_FALSE(window.windowHandle()->frameMargins().isNull()) << "the platform draws no frame";
    EXPECT_TRUE(screen.contains(window.frameGeometry()))
        << window.frameGeometry().x() << "," << window.frameGeometry().y() << " " << window.frameGeometry().width()
        << "x" << window.frameGeometry().height() << " on " << screen.width() << "x" << screen.height();
    EXPECT_EQ(screen.size(), window.frameGeometry().size());  // as large as the screen has room for
  }
}

// A window whose frame the window manager put over the screen's corner is
// fitted once: the user then drags it where he likes, also within the while
// the window manager is given, and a fit waits while a mouse button is down.
// (The test platform itself keeps frames off the top and left edges: the
// window stands in the bottom right corner, the drag goes over the right edge.)
TEST(WindowPlacement, TheFrameIsFittedOnceAndNeverWhileAButtonIsDown) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  QRect stored(QPoint(), screen.size() - QSize(40, 40));
  stored.moveBottomRight(screen.bottomRight());
  for (const int maximised : {0, 1}) {
    SCOPED_TRACE(maximised);
    testsupport::ScratchConfigHome profile;
    ASSERT_TRUE(WriteWindowPlacement(WindowPlacement{stored, maximised != 0}));
    QWidget window;
    ShowAtStoredPlacement(&window);
    QTest::qWait(50);  // the platform frames the window
    QWindow* handle = window.windowHandle();
    if (maximised) {
      QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(10, 10));
      window.showNormal();
      QTest::qWait(50);
      EXPECT_EQ(stored, window.geometry()) << "fitted while a button is down";
      QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(10, 10));
      QTest::qWait(50);
    }
    const QMargins frame = handle->frameMargins();
    ASSERT_FALSE(frame.isNull()) << "the platform draws no frame";
    EXPECT_EQ(QRect(stored.topLeft() - QPoint(frame.right(), frame.bottom()), stored.size()), window.geometry());
    // The user's drag over the right edge, at once.
    const QRect dragged(screen.right() - 300, screen.top() + 10, stored.width(), stored.height());
    window.setGeometry(dragged);
    QTest::qWait(50);
    EXPECT_EQ(dragged, window.geometry());
  }
}

// A placement that cannot be stored (a read-only profile, which binds root
// too) is told in one file-error box for its five values; the profile stays.
TEST(WindowPlacement, APlacementThatCannotBeStoredIsToldOnce) {
  testsupport::ScratchConfigHome profile;
  ASSERT_TRUE(WriteWindowPlacement(WindowPlacement{QRect(10, 20, 900, 600), false}));
  const std::string path = ProfilePath();
  std::ifstream in(path, std::ios::binary);
  const std::string before((std::istreambuf_iterator<char>(in)), {});
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  QWidget window;
  window.show();
  store::FakeStoreUi ui;
  EXPECT_FALSE(StorePlacementOf(&window));
  EXPECT_EQ(std::vector<std::string>{store::FileExceptionText(path, {platform::kFileAccessDenied, 0, path})},
            ui.messages);
  std::ifstream after(path, std::ios::binary);
  EXPECT_EQ(before, std::string((std::istreambuf_iterator<char>(after)), {}));
}

}  // namespace
}  // namespace program
