// The main window's normal rectangle for a screen, the stored placement, and
// the real main window keeping it over a restart.
#include "program/window_placement.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QScreen>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/current_user.h"
#include "frame/test_views.h"
#include "program/color_sets.h"
#include "program/main_frame.h"
#include "program/pennaro_app.h"
#include "program/registry_profile.h"
#include "store/paths.h"
#include "tests/support/testdata.h"
#include "ui/color_table.h"

namespace program {
namespace {

namespace fs = std::filesystem;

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

TEST(WindowPlacement, AStoredRectangleIsKeptOnlyWhereItFitsTheScreen) {
  const QRect screen(0, 0, 1600, 1000);
  struct Case {
    const char* name;
    QRect stored;
    bool kept;
  };
  const Case cases[] = {
      {"a usable window", QRect(100, 80, 1000, 700), true},
      {"the least size", QRect(0, 0, 800, 520), true},
      {"the scrap of an empty normal size", QRect(0, 0, 239, 100), false},
      {"too narrow", QRect(0, 0, 799, 700), false},
      {"partly off the screen", QRect(1000, 400, 1000, 700), false},
      {"on a screen that is gone", QRect(-1700, 0, 1000, 700), false},
      {"larger than the screen", QRect(0, 0, 1700, 1000), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.kept ? c.stored : DefaultNormalRect(screen), FitNormalRect(c.stored, screen));
  }
}

class PlacementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_test::RegisterTestResources();
    store::SetProgramFolder(dir_.path().string() + "/");
    old_config_ = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    setenv("XDG_CONFIG_HOME", (dir_.path() / "config").c_str(), 1);
    ResetColorTable();
    ResetColorSetCache();
    app::SetLoginComplete(false);
    SetViewFactory(2, [](int32_t) { return new frame_test::TestView("overview", 128, 133); });
  }
  void TearDown() override {
    SetViewFactory(2, nullptr);
    app::SetLoginComplete(false);
    setenv("XDG_CONFIG_HOME", old_config_.c_str(), 1);
    ResetColorTable();
    ResetColorSetCache();
  }
  testsupport::ScratchDir dir_;
  std::string old_config_;
};

TEST_F(PlacementTest, FirstStartIsMaximisedOverAUsableNormalSize) {
  const WindowPlacement first = ReadWindowPlacement(QRect(0, 0, 1600, 1000));
  EXPECT_TRUE(first.maximized);
  EXPECT_EQ(QRect(80, 50, 1440, 900), first.normal);

  ASSERT_TRUE(WriteWindowPlacement(WindowPlacement{QRect(10, 20, 900, 600), false}));
  const WindowPlacement read = ReadWindowPlacement(QRect(0, 0, 1600, 1000));
  EXPECT_FALSE(read.maximized);
  EXPECT_EQ(QRect(10, 20, 900, 600), read.normal);
  EXPECT_EQ(900, GetProfileInt("Fenster", "Breite", 0));
}

// The user un-maximises the main window, moves it and ends the program; the
// next start shows it there, not maximised. Maximised again, it keeps that
// normal rectangle for the next un-maximising.
TEST_F(PlacementTest, TheMainWindowComesBackWhereTheUserLeftIt) {
  {
    CpennaroApp pennaro(nullptr);
    ASSERT_TRUE(pennaro.InitInstance());
    QMainWindow* w = pennaro.main_frame()->main_window();
    EXPECT_TRUE(w->isMaximized());
    const QRect screen = w->screen()->availableGeometry();
    w->showNormal();
    QApplication::processEvents();
    EXPECT_EQ(DefaultNormalRect(screen).size(), w->size());
    w->setGeometry(QRect(screen.topLeft() + QPoint(30, 40), QSize(820, 560)));
    QApplication::processEvents();
    pennaro.main_frame()->Close();
  }
  EXPECT_EQ(0, GetProfileInt("Fenster", "Maximiert", 1));
  {
    CpennaroApp pennaro(nullptr);
    ASSERT_TRUE(pennaro.InitInstance());
    QMainWindow* w = pennaro.main_frame()->main_window();
    const QRect screen = w->screen()->availableGeometry();
    EXPECT_FALSE(w->isMaximized());
    EXPECT_EQ(QRect(screen.topLeft() + QPoint(30, 40), QSize(820, 560)), w->geometry());
    w->showMaximized();
    QApplication::processEvents();
    pennaro.main_frame()->Close();
  }
  EXPECT_EQ(1, GetProfileInt("Fenster", "Maximiert", 0));
  EXPECT_EQ(820, GetProfileInt("Fenster", "Breite", 0));
  EXPECT_EQ(560, GetProfileInt("Fenster", "Hoehe", 0));
}

}  // namespace
}  // namespace program
