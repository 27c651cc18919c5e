// Every view in the real main window at three window sizes: the tool-bar band
// and the side bar stay where they are between views, every tool-bar button
// has its picture, and the footers, sum strips and button captions are drawn
// whole inside their controls, by their measured widths and by pixels. The
// pictures go to "view_<type>[_<parameter>]_<width>x<height>.png".
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QImage>
#include <QMainWindow>
#include <QStatusBar>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/current_account.h"
#include "app/current_user.h"
#include "banking/bank_konto.h"
#include "controls/column_wnd.h"
#include "controls/hover_button.h"
#include "frame/ie4bar.h"
#include "frame/main_child_dlg.h"
#include "frame/main_child_frame.h"
#include "options/anmelden_dlg.h"
#include "platform/qt/menu_build.h"
#include "platform/qt/window.h"
#include "program/color_sets.h"
#include "program/main_frame.h"
#include "program/pennaro_app.h"
#include "start/start_program.h"
#include "store/paths.h"
#include "tests/support/render_path.h"
#include "tests/support/testdata.h"
#include "ui/color_table.h"

namespace start {
namespace {

namespace fs = std::filesystem;

std::vector<std::string>& QtWarnings() {
  static std::vector<std::string> w;
  return w;
}

void CollectWarnings(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type != QtDebugMsg && type != QtInfoMsg) QtWarnings().push_back(text.toStdString());
}

struct ViewCase {
  int type;
  int32_t parameter;
};
constexpr ViewCase kViews[] = {{1, -1}, {2, -1}, {3, -1}, {4, -1}, {5, 0}, {5, 1},
                               {6, 0},  {6, 1},  {7, -1}, {8, -1}, {9, -1}};
constexpr QSize kSizes[] = {{800, 600}, {1600, 1000}, {1920, 1200}};

class ViewLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store::SetProgramFolder(dir_.path().string() + "/");
    old_config_ = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    setenv("XDG_CONFIG_HOME", (dir_.path() / "config").c_str(), 1);
    ResetColorTable();
    program::ResetColorSetCache();
    app::SetLoginComplete(false);
    fs::create_directories(dir_.path() / "daten" / "000001");
  }
  void TearDown() override {
    app::SetLoginComplete(false);
    setenv("XDG_CONFIG_HOME", old_config_.c_str(), 1);
    ResetColorTable();
    program::ResetColorSetCache();
  }
  testsupport::ScratchDir dir_;
  std::string old_config_;
};

// Pixels of rectangle r of the picture that differ from every colour given.
int Ink(const QImage& img, const wnd::Rect& r, std::initializer_list<wnd::COLORREF> background) {
  int n = 0;
  for (int y = std::max(0, r.top); y < std::min(img.height(), r.bottom); ++y) {
    for (int x = std::max(0, r.left); x < std::min(img.width(), r.right); ++x) {
      const wnd::COLORREF c = wnd::FromQColor(img.pixelColor(x, y));
      bool plain = false;
      for (wnd::COLORREF b : background) plain = plain || c == b;
      n += plain ? 0 : 1;
    }
  }
  return n;
}

wnd::Rect RectIn(const QWidget* w, const QWidget* ancestor) {
  const QPoint at = w->mapTo(ancestor, QPoint(0, 0));
  return wnd::Rect{at.x(), at.y(), at.x() + w->width(), at.y() + w->height()};
}

bool Inside(const wnd::Rect& inner, const wnd::Rect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// Every shown owner-drawn button of the view is as wide as its icon and caption
// need, lies inside the view and beside, not over, the others; the caption's
// right end leaves the button's last pixels inside its frame plain.
void CheckButtons(const frame::CMainChildDlg& view, const QImage& shot) {
  QWidget* v = view.widget();
  const wnd::Rect client{0, 0, v->width(), v->height()};
  std::vector<wnd::Rect> shown;
  for (QWidget* c = wnd::GetFirstChild(v); c; c = wnd::GetNextSibling(c)) {
    const auto* button = dynamic_cast<const controls::CNewButtonCtrl2*>(wnd::WindowFromWidget(c));
    if (!button || !c->isVisible()) continue;
    const std::string caption = wnd::GetWindowText(c);
    SCOPED_TRACE(caption);
    const wnd::Rect r = RectIn(c, v);
    EXPECT_GE(r.Width(), button->FittingWidth());
    EXPECT_TRUE(Inside(r, client)) << r.left << "," << r.right << " of " << client.right;
    for (const wnd::Rect& other : shown) {
      EXPECT_TRUE(r.right <= other.left || other.right <= r.left || r.bottom <= other.top || other.bottom <= r.top);
    }
    shown.push_back(r);
    const wnd::Rect end{r.right - 6, r.top + 4, r.right - 3, r.bottom - 4};
    EXPECT_EQ(0, Ink(shot, end, {button->FillColor, button->DisabledFillColor}));
  }
}

// Every shown column strip of the view (footer, sums) lies inside the view,
// its columns inside the strip, and each text fits the room it is drawn in
// (its column, or with the strip's separators off, also the empty columns
// it runs over); the margins of that room hold no ink, as they would where
// the text is cut.
void CheckStrips(const frame::CMainChildDlg& view, const QImage& shot) {
  QWidget* v = view.widget();
  const wnd::Rect client{0, 0, v->width(), v->height()};
  for (QWidget* c = wnd::GetFirstChild(v); c; c = wnd::GetNextSibling(c)) {
    const auto* strip = dynamic_cast<const controls::CColumnWnd*>(wnd::WindowFromWidget(c));
    if (!strip || !c->isVisible()) continue;
    SCOPED_TRACE("strip " + std::to_string(wnd::GetDlgCtrlID(c)));
    const wnd::Rect r = RectIn(c, v);
    EXPECT_TRUE(Inside(r, client));
    const int count = strip->ColumnCount();
    std::vector<int> left(size_t(count) + 1, r.left);
    for (int i = 0; i < count; ++i) left[size_t(i) + 1] = left[size_t(i)] + strip->ColumnWidth(i);
    EXPECT_LE(left[size_t(count)], r.right);
    for (int i = 0; i < count; ++i) {
      if (strip->GetColumnText(i).empty()) continue;
      SCOPED_TRACE(strip->GetColumnText(i));
      const uint32_t align = uint32_t(strip->ColumnFormat(i)) & 3u;
      int from = i, to = i;
      if (!strip->Separators() && align == wnd::DT_RIGHT) {
        while (from > 0 && strip->GetColumnText(from - 1).empty()) --from;
      } else if (!strip->Separators() && align == wnd::DT_LEFT) {
        while (to + 1 < count && strip->GetColumnText(to + 1).empty()) ++to;
      }
      const int room_left = left[size_t(from)], room_right = std::min(left[size_t(to) + 1], r.right);
      EXPECT_LE(strip->NeededWidth(i), room_right - room_left);
      for (const wnd::Rect& edge : {wnd::Rect{room_left + 1, r.top + 2, room_left + 4, r.bottom - 2},
                                    wnd::Rect{room_right - 4, r.top + 2, room_right - 1, r.bottom - 2}}) {
        EXPECT_EQ(0, Ink(shot, edge, {strip->BkColor, strip->FrameColor}));
      }
    }
  }
}

TEST_F(ViewLayoutTest, EveryViewIsWholeAtThreeWindowSizes) {
  app::CurrentUser(1);
  banking::CBankKonto account;
  account.Clear();
  account.SetName("Girokonto");
  account.SetBankCode("10020030");
  account.SetAccountNumber("1234567");
  account.SetBalance(-2147483000);  // about the largest balance a record holds
  ASSERT_TRUE(account.Append());

  QtWarnings().clear();
  const QtMessageHandler old_handler = qInstallMessageHandler(CollectWarnings);
  RegisterProgramParts();
  program::CpennaroApp pennaro(options::LoginDialog());
  ASSERT_TRUE(pennaro.InitInstance());
  app::SetCurrentAccount(account.GetNummer());
  program::CMainFrame* frame = pennaro.main_frame();
  QMainWindow* w = frame->main_window();
  w->showNormal();
  for (const QSize size : kSizes) {
    w->resize(size);
    QApplication::processEvents();
    int band_height = -1;
    QRect side_bar;
    for (const ViewCase& c : kViews) {
      const std::string name = "view_" + std::to_string(c.type) + (c.parameter >= 0 ? "_" + std::to_string(c.parameter) : "") +
                               "_" + std::to_string(size.width()) + "x" + std::to_string(size.height());
      SCOPED_TRACE(name);
      ASSERT_TRUE(frame->ShowView(c.type, c.parameter, 0));
      QApplication::processEvents();
      ASSERT_EQ(size, w->size());
      const frame::CIE4Bar* bar = frame->child_frame()->tool_bar();
      ASSERT_NE(nullptr, bar);
      for (const QAction* a : bar->actions()) {
        if (!a->isSeparator()) {
          EXPECT_FALSE(a->icon().isNull()) << a->text().toStdString();
        }
      }
      if (band_height < 0) {
        band_height = bar->height();
        side_bar = frame->side_bar_dock()->geometry();
      }
      EXPECT_EQ(band_height, bar->height());
      EXPECT_EQ(side_bar, frame->side_bar_dock()->geometry());
      EXPECT_GE(w->statusBar()->geometry().top(), frame->side_bar_dock()->geometry().bottom());

      frame::CMainChildDlg* view = frame->child_frame()->view();
      ASSERT_NE(nullptr, view);
      const QImage window_shot = w->grab().toImage();
      EXPECT_TRUE(window_shot.save(QString::fromStdString(testsupport::RenderPath(name))));
      const QImage shot = view->widget()->grab().toImage();
      CheckButtons(*view, shot);
      CheckStrips(*view, shot);
    }
  }
  qInstallMessageHandler(old_handler);
  for (const std::string& warning : QtWarnings()) EXPECT_EQ(std::string::npos, warning.find("Negative")) << warning;
  EXPECT_TRUE(wnd::RouteCommand(w, 57665, 0));
}

}  // namespace
}  // namespace start
