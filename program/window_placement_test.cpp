// The main window's normal rectangle for a screen, and which stored
// rectangles are kept (the real window over a restart: startup_test.cpp).
#include "program/window_placement.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace program
