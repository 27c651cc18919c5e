// The program as it starts: a user with a password logs in through the login
// dialog, and the settings command shows the options view in the main window;
// every view there at three window sizes.
#include "res/ids/dialogs.h"
#include "start/start_program.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "accounts/home_dlg.h"
#include "app/current_account.h"
#include "app/current_user.h"
#include "app/umsatz.h"
#include "app/user.h"
#include "app/users.h"
#include "banking/bank_konto.h"
#include "banking/sammel_zahlung.h"
#include "banking/zahlung.h"
#include "boxes/box_answer_test.h"
#include "boxes/file_dialogs.h"
#include "boxes/message_box.h"
#include "controls/new_button_ctrl2.h"
#include "frame/ie4bar.h"
#include "frame/main_child_dlg.h"
#include "frame/main_child_frame.h"
#include "lists/column_wnd.h"
#include "lists/new_list_ctrl2.h"
#include "options/anmelden_dlg.h"
#include "options/benutzer_dlg.h"
#include "options/option_dlg.h"
#include "options/options_test_support.h"
#include "options/user_edit_dlg.h"
#include "payments/sammel_dlg.h"
#include "payments/sammel_edit_dlg.h"
#include "payments/ueberweisung_dlg.h"
#include "payments/ueberweisung_edit_dlg.h"
#include "transactions/umsatz_dlg.h"
#include "transactions/umsatz_edit_dlg.h"
#include "settings/zeitraum_dlg.h"
#include "wnd/dialog_keys.h"
#include "wnd/menu_build.h"
#include "wnd/qt_text.h"
#include "wnd/qt_test_app.h"
#include "wnd/window.h"
#include "program/color_sets.h"
#include "program/main_frame.h"
#include "program/pennaro_app.h"
#include "program/window_placement.h"
#include "res/ids/commands.h"
#include "res/ids/controls.h"
#include "store/amount.h"
#include "store/daten_sicherung.h"
#include "store/global_daten.h"
#include "store/paths.h"
#include "store/record_buffer.h"
#include "tests/support/alt_keys.h"
#include "tests/support/child_run.h"
#include "tests/support/end_at_one_byte_write.h"
#include "tests/support/folder_snapshot.h"
#include "tests/support/render_path.h"
#include "tests/support/testdata.h"
#include "ui/color_table.h"

namespace start {
namespace {

namespace fs = std::filesystem;
namespace view = program::view;

class StartProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store::SetProgramFolder(dir_.path().string() + "/");
    old_config_ = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    setenv("XDG_CONFIG_HOME", (dir_.path() / "config").c_str(), 1);
    ui::ResetColorTable();
    program::ResetColorSetCache();
    app::SetLoginComplete(false);
    fs::create_directories(dir_.path() / "daten" / "000001");
  }
  // The program started without a login (no user with a password), the
  // account (when one is given) current and the main window at its normal
  // size; null when the start-up ended the program.
  static std::unique_ptr<program::CpennaroApp> StartShown(int32_t account = -1) {
    std::unique_ptr<program::CpennaroApp> pennaro = StartProgram();
    if (!pennaro) return nullptr;
    if (account >= 0) app::SetCurrentAccount(account);
    pennaro->main_frame()->main_window()->showNormal();
    return pennaro;
  }
  void TearDown() override {
    app::SetLoginComplete(false);
    setenv("XDG_CONFIG_HOME", old_config_.c_str(), 1);
    ui::ResetColorTable();
    program::ResetColorSetCache();
  }
  testsupport::ScratchDir dir_;
  std::string old_config_;
};

TEST_F(StartProgramTest, AUserWithAPasswordLogsInAndOpensTheOptions) {
  app::CurrentUser(1);
  app::CUser anna;
  anna.SetName("Anna");
  ASSERT_TRUE(anna.SetNewPassword("geheim"));
  ASSERT_TRUE(anna.Append());

  boxes_test::DialogAnswerer<options::CAnmeldenDlg> login(IDD_ANMELDEN,
                                                           [](options::CAnmeldenDlg& dlg) {
                                                             auto* edit = qobject_cast<QLineEdit*>(
                                                                 dlg.GetDlgItem(IDC_PASSWORD_EDIT));
                                                             QTest::keyClicks(edit, "GEHEIM");
                                                             QTest::keyClick(edit, Qt::Key_Return);
                                                           });
  RegisterProgramParts();
  program::CpennaroApp pennaro(options::LoginDialog());
  ASSERT_TRUE(pennaro.InitInstance());
  EXPECT_EQ(1, login.seen());
  EXPECT_TRUE(app::IsLoginComplete());
  EXPECT_EQ(1, app::CurrentUser(-1));

  QMainWindow* w = pennaro.main_frame()->main_window();
  w->resize(900, 620);
  EXPECT_TRUE(wnd::RouteCommand(w, ID_GRUNDEINSTELLUNGEN, 0));
  EXPECT_EQ(view::kOptions, pennaro.main_frame()->CurrentViewType);
  QTest::qWait(50);
  const QImage shot = w->grab().toImage();
  EXPECT_TRUE(shot.save(QString::fromStdString(testsupport::RenderPath("options_in_main_window"))));

  EXPECT_TRUE(wnd::RouteCommand(w, ID_APP_EXIT, 0));
  EXPECT_FALSE(pennaro.main_frame()->HasWindow());
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The program ends after a successful restore, and its end writes nothing of
// the session over the restored data: neither the session's account (one the
// backup lacks) nor its user go into the restored "data.ini" and "global.ini".
TEST_F(StartProgramTest, ASuccessfulRestoreEndsTheProgramOverTheRestoredData) {
  const fs::path data_ini = dir_.path() / "daten" / "000001" / "data.ini";
  const fs::path global_ini = dir_.path() / "daten" / "global.ini";
  const fs::path backup = dir_.path() / "banking.bkp";
  // Made while user 2 was the last to log in, before any account.
  const std::string saved_settings = "[GLOBAL]\r\nANZEIGETAGE=14\r\n";
  const std::string saved_global = "[GLOBAL]\r\nuser=2\r\n";
  WriteFile(data_ini, saved_settings);
  WriteFile(global_ini, saved_global);
  {
    store::CDatenSicherung save;
    ASSERT_TRUE(save.Backup(store::GetDataFilePath(""), backup.string(), 11, nullptr, false));
  }
  WriteFile(data_ini, "[GLOBAL]\r\nANZEIGETAGE=99\r\n");
  WriteFile(global_ini, "[GLOBAL]\r\nuser=1\r\n");
  app::CurrentUser(1);
  banking::CBankKonto account;
  for (const char* name : {"Giro", "Sparen", "Depot"}) {
    account.Clear();
    account.SetName(name);
    ASSERT_TRUE(account.Append());
  }

  // Every file of the data folder with its bytes, as the restore left it.
  const auto data_folder = [&] { return testsupport::FolderSnapshot(dir_.path() / "daten"); };
  std::map<std::string, std::string> restored;
  std::vector<std::string> boxes;
  boxes_test::DialogAnswerer<CMyMessageBoxDlg> answer(IDD_MESSAGE_BOX, [&](CMyMessageBoxDlg& box) {
    boxes.push_back(box.Text);
    if (box.Text.find("Daten wiederhergestellt") != std::string::npos) restored = data_folder();
    box.EndDialog(1);
  });
  boxes::SetFileDialogRunnerForTest([&](const boxes::FileDialogRequest&, std::string* path) {
    *path = backup.string();
    return true;
  });
  RegisterProgramParts();
  program::CpennaroApp pennaro(options::LoginDialog());
  ASSERT_TRUE(pennaro.InitInstance());  // no user records: user 1 without a dialog
  app::SetCurrentAccount(account.GetNummer());
  ASSERT_EQ(3, app::GetCurrentAccount());
  QMainWindow* w = pennaro.main_frame()->main_window();
  ASSERT_TRUE(wnd::RouteCommand(w, ID_GRUNDEINSTELLUNGEN, 0));
  ASSERT_EQ(view::kOptions, pennaro.main_frame()->CurrentViewType);
  EXPECT_TRUE(wnd::RouteCommand(w, ID_DATEN_WIEDERHERSTELLEN, 0));
  QTest::qWait(50);
  boxes::SetFileDialogRunnerForTest(nullptr);

  ASSERT_EQ(2u, boxes.size());  // the question, then IDS_DATEN_WIEDERHERGESTELLT_DIE
  EXPECT_NE(std::string::npos, boxes[1].find("Daten wiederhergestellt"));
  EXPECT_FALSE(pennaro.main_frame()->HasWindow());
  EXPECT_EQ(saved_settings, ReadFile(data_ini));
  EXPECT_EQ(saved_global, ReadFile(global_ini));
  EXPECT_EQ(restored, data_folder());  // nor anything else
}

// Each view's tool bar in the real main window: every button names its
// command (a command without its string reads "NO TEXT"), and the view or the
// frame answers for its state: a button that nothing along the command's
// route answers for is greyed in that view for good, as another view's
// commands are.
TEST_F(StartProgramTest, EveryViewsToolBarNamesEachButtonAndAnswersForIt) {
  RegisterProgramParts();
  program::CpennaroApp pennaro(options::LoginDialog());
  ASSERT_TRUE(pennaro.InitInstance());
  wnd::Window* route = wnd::WindowFromWidget(pennaro.main_frame()->main_window());
  ASSERT_NE(nullptr, route);
  for (int type = 1; type <= program::kViewTypes; ++type) {
    for (int32_t parameter : {0, 1}) {
      pennaro.main_frame()->ShowView(view::Type(type), parameter, 0);
      ASSERT_EQ(type, pennaro.main_frame()->CurrentViewType);
      const frame::CIE4Bar* bar = pennaro.main_frame()->child_frame()->tool_bar();
      ASSERT_NE(nullptr, bar);
      for (const QAction* action : bar->actions()) {
        const int id = frame::CIE4Bar::CommandOf(action);
        if (id == 0) continue;
        SCOPED_TRACE("view " + std::to_string(type) + "/" + std::to_string(parameter) + ", button " +
                     action->text().toStdString());
        EXPECT_NE("NO TEXT", action->text().toStdString());
        wnd::CmdUI ui{uint32_t(id)};
        EXPECT_TRUE(route->OnCmdMsg(uint32_t(id), wnd::CN_UPDATE_COMMAND_UI, &ui));
      }
    }
  }
  EXPECT_TRUE(wnd::RouteCommand(pennaro.main_frame()->main_window(), ID_APP_EXIT, 0));
}

// The account the views show, not yet stored.
banking::CBankKonto Giro(int32_t balance) {
  banking::CBankKonto account;
  account.Clear();
  account.SetName("Girokonto");
  account.SetBankCode("10020030");
  account.SetAccountNumber("1234567");
  account.SetBalance(balance);
  account.SetOnlineEnabled(true);  // so that payments may be made from it
  return account;
}

std::vector<std::string>& QtWarnings() {
  static std::vector<std::string> w;
  return w;
}

void CollectWarnings(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type != QtDebugMsg && type != QtInfoMsg) QtWarnings().push_back(text.toStdString());
}

struct ViewCase {
  view::Type type;
  int32_t parameter;
};
constexpr ViewCase kViews[] = {{view::kTransactions, -1},    {view::kAccountOverview, -1}, {view::kTransfers, -1},
                               {view::kDirectDebits, -1},    {view::kReports, 0},          {view::kReports, 1},
                               {view::kCollectiveOrders, 0}, {view::kCollectiveOrders, 1}, {view::kOptions, -1},
                               {view::kGroupStatistics, -1}, {view::kYearStatistics, -1}};
constexpr QSize kSizes[] = {{800, 600}, {1600, 1000}, {1920, 1200}};

// "view_<type>[_<parameter>]_<width>x<height>": a view at a window size.
std::string ViewPictureName(const ViewCase& c, QSize size) {
  return "view_" + std::to_string(c.type) + (c.parameter >= 0 ? "_" + std::to_string(c.parameter) : "") + "_" +
         std::to_string(size.width()) + "x" + std::to_string(size.height());
}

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
    const auto* strip = dynamic_cast<const lists::CColumnWnd*>(wnd::WindowFromWidget(c));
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

// The overview's sum line: a text too wide for it wraps, so its ink stands in
// more than one run of rows, or runs off its left edge.
void CheckSumLine(const frame::CMainChildDlg& view, const QImage& shot) {
  QWidget* sum = view.GetDlgItem(IDC_HOME_SUM_LINE);
  if (!sum || !sum->isVisible() || dynamic_cast<const lists::CColumnWnd*>(wnd::WindowFromWidget(sum))) return;
  SCOPED_TRACE(wnd::GetWindowText(sum));
  const wnd::Rect r = RectIn(sum, view.widget());
  EXPECT_TRUE(Inside(r, wnd::Rect{0, 0, view.widget()->width(), view.widget()->height()}));
  const wnd::COLORREF background = wnd::FromQColor(shot.pixelColor(r.left, r.top));
  EXPECT_EQ(0, Ink(shot, {r.left, r.top, r.left + 3, r.bottom}, {background}));
  int runs = 0;
  bool in_run = false;
  for (int y = r.top; y < r.bottom; ++y) {
    const bool ink = Ink(shot, {r.left, y, r.right, y + 1}, {background}) > 0;
    runs += ink && !in_run ? 1 : 0;
    in_run = ink;
  }
  EXPECT_EQ(1, runs);
}

// Every view in the real main window at three window sizes: the tool-bar band
// and the side bar stay where they are between views, every tool-bar button
// has its picture, and the footers, sum strips and button captions are drawn
// whole inside their controls, by their measured widths and by pixels. The
// pictures: "view_<type>[_<parameter>]_<width>x<height>.png".
TEST_F(StartProgramTest, EveryViewIsWholeAtThreeWindowSizes) {
  app::CurrentUser(1);
  banking::CBankKonto account = Giro(-2147483000);  // about the largest balance a record holds
  ASSERT_TRUE(account.Append());

  QtWarnings().clear();
  const QtMessageHandler old_handler = qInstallMessageHandler(CollectWarnings);
  const std::unique_ptr<program::CpennaroApp> pennaro = StartShown(account.GetNummer());
  ASSERT_NE(nullptr, pennaro);
  program::CMainFrame* frame = pennaro->main_frame();
  QMainWindow* w = frame->main_window();
  for (const QSize size : kSizes) {
    w->resize(size);
    QApplication::processEvents();
    int band_height = -1;
    QRect side_bar;
    for (const ViewCase& c : kViews) {
      const std::string name = ViewPictureName(c, size);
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
      CheckSumLine(*view, shot);
    }
  }
  qInstallMessageHandler(old_handler);
  for (const std::string& warning : QtWarnings()) EXPECT_EQ(std::string::npos, warning.find("Negative")) << warning;
  EXPECT_TRUE(wnd::RouteCommand(w, ID_APP_EXIT, 0));
}

// The options view's command row that runs `command`, by its item data.
int CommandRow(options::COptionDlg& options, uint32_t command) {
  lists::CNewListCtrl3& list = options.list();
  for (int row = 0; row < list.GetItemCount(); ++row)
    if (uint32_t(list.GetItemData(row)) == command) return row;
  return -1;
}

// The first save of "user.dat", that of the main administrator, cut before
// its used flag as a kill or a power cut during the users' dialog ends it:
// the program starts as user 1 without a login, in the account overview, at
// 800 x 600 and 1280 x 800. The users' dialog, opened with a click on its
// icon in the options view, lists the main administrator as number 1, and a
// user made there by keys is number 2; opened again by keys, it lists those
// two and adds no second administrator. The pictures:
// "cut_users_<width>x<height>.png" and "cut_users_dialog.png".
TEST_F(StartProgramTest, AUserFileCutAtItsFirstSaveStartsAsUserOneAndKeepsNumberOne) {
  app::CurrentUser(1);
  const testsupport::ChildRun cut = testsupport::RunInChild(60, [] {
    if (!testsupport::EndAtFirstOneByteWrite()) return 3;
    return app::EnsureMainAdministrator() ? 1 : 2;
  });
  ASSERT_EQ(SIGSYS, cut.signal) << cut.Describe() << " (1: the save ended, 2: it failed, 3: no filter)";
  ASSERT_EQ(128u, fs::file_size(dir_.path() / "daten" / "user.dat"));

  boxes_test::DialogAnswerer<options::CAnmeldenDlg> login(IDD_ANMELDEN,
                                                           [](options::CAnmeldenDlg& dlg) { dlg.EndDialog(wnd::IDCANCEL); });
  RegisterProgramParts();
  program::CpennaroApp pennaro(options::LoginDialog());
  ASSERT_TRUE(pennaro.InitInstance());
  EXPECT_EQ(0, login.seen());
  EXPECT_TRUE(app::IsLoginComplete());
  EXPECT_EQ(1, app::CurrentUser(-1));
  program::CMainFrame* frame = pennaro.main_frame();
  EXPECT_EQ(view::kAccountOverview, frame->CurrentViewType);
  QMainWindow* w = frame->main_window();
  w->showNormal();
  for (const QSize size : {QSize(800, 600), QSize(1280, 800)}) {
    SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
    w->resize(size);
    QApplication::processEvents();
    ASSERT_EQ(size, w->size());
    EXPECT_EQ(nullptr, QApplication::activeModalWidget());
    const QImage shot = w->grab().toImage();
    EXPECT_TRUE(shot.save(QString::fromStdString(
        testsupport::RenderPath("cut_users_" + std::to_string(size.width()) + "x" + std::to_string(size.height())))));
    frame::CMainChildDlg* overview = frame->child_frame()->view();
    ASSERT_NE(nullptr, overview);
    // The overview's buttons are drawn, whole.
    CheckButtons(*overview, overview->widget()->grab().toImage());
  }

  ASSERT_TRUE(wnd::RouteCommand(w, ID_GRUNDEINSTELLUNGEN, 0));
  ASSERT_EQ(view::kOptions, frame->CurrentViewType);
  auto* options = dynamic_cast<options::COptionDlg*>(frame->child_frame()->view());
  ASSERT_NE(nullptr, options);
  const int users_row = CommandRow(*options, ID_BENUTZERVERWALTUNG);
  ASSERT_GE(users_row, 0);
  lists::ListView* icons = options->list().view();

  std::vector<std::vector<std::string>> listed;
  const auto rows = [](options::CBenutzerDlg& dlg) {
    std::vector<std::string> out;
    lists::CNewListCtrl2* list = dlg.GetListCtrl(IDC_LIST);
    for (int r = 0; list && r < list->GetItemCount(); ++r)
      out.push_back(list->GetCellText(r, 0) + "|" + std::to_string(list->GetItemData(r)));
    return out;
  };
  boxes_test::DialogAnswerer<options::CUserEditDlg> edit(
      IDD_USER_EDIT, [](options::CUserEditDlg& dlg) { options_test::EnterNameByKeys(dlg, "Erika"); });
  boxes_test::DialogAnswerer<options::CBenutzerDlg> users(IDD_BENUTZER, [&](options::CBenutzerDlg& dlg) {
    QWidget* top = dlg.widget();
    listed.push_back(rows(dlg));
    if (listed.size() == 1) {
      EXPECT_TRUE(top->grab().save(QString::fromStdString(testsupport::RenderPath("cut_users_dialog"))));
      options_test::KeysOn(dlg, IDC_LIST, {Qt::Key_Tab});  // to "Neuer Benutzer"
      options_test::KeysOn(dlg, IDC_NEW_USER, {Qt::Key_Space});
      listed.push_back(rows(dlg));
      options_test::KeysOn(dlg, IDC_NEW_USER, {Qt::Key_Escape});
    } else {
      options_test::KeysOn(dlg, IDC_LIST, {Qt::Key_Escape});
    }
    if (top->isVisible()) {
      ADD_FAILURE() << "the dialog is still open";
      dlg.EndDialog(wnd::IDCANCEL);
    }
  });
  const wnd::Rect cell = icons->IconCell(users_row);
  QTest::mouseClick(icons->viewport(), Qt::LeftButton, {}, QPoint(cell.left + cell.Width() / 2, cell.top + 20));
  QTest::qWait(50);
  ASSERT_EQ(1, users.seen());
  icons->setFocus();
  options->list().SelectOnly(users_row);
  options->list().SetFocusedRow(users_row);
  QTest::keyClick(icons, Qt::Key_Return);
  QTest::qWait(50);
  ASSERT_EQ(2, users.seen());
  EXPECT_EQ(1, edit.seen());
  const std::vector<std::string> admin{"Administrator|1"};
  const std::vector<std::string> both{"Administrator|1", "Erika|2"};
  EXPECT_EQ((std::vector<std::vector<std::string>>{admin, both, both}), listed);
  app::CUser first;
  ASSERT_TRUE(first.Read(0));
  EXPECT_EQ(1, first.GetNummer());
  EXPECT_EQ(2, app::GetUserBase().GetCount());
  EXPECT_TRUE(fs::is_directory(dir_.path() / "daten" / "000002"));
  EXPECT_TRUE(wnd::RouteCommand(w, ID_APP_EXIT, 0));
}

// One bit flipped in the used flag of a stored account, for each bit but the
// one that makes it the free flag: the program starts with the account in the
// overview, its flag is written back, and one box names the file.
TEST_F(StartProgramTest, AnAccountWhoseUsedFlagHadABitFlippedIsListedAndTold) {
  app::CurrentUser(1);
  banking::CBankKonto account;
  account.SetName("Girokonto");
  account.SetAccountNumber("1234567");
  ASSERT_TRUE(account.Append());
  const fs::path file = dir_.path() / "daten" / "000001" / "bankkont.dat";
  const std::string whole = ReadFile(file);
  unsigned char stored_free = 0;
  store::ScrambleBytes(&stored_free, 1);
  RegisterProgramParts();
  for (int bit = 0; bit < 8; ++bit) {
    std::string flipped = whole;
    flipped[0] = static_cast<char>(flipped[0] ^ (1 << bit));
    if (static_cast<unsigned char>(flipped[0]) == stored_free) continue;
    SCOPED_TRACE("bit " + std::to_string(bit));
    WriteFile(file, flipped);
    std::vector<std::string> boxes;
    boxes_test::DialogAnswerer<CMyMessageBoxDlg> answer(IDD_MESSAGE_BOX, [&](CMyMessageBoxDlg& box) {
      boxes.push_back(box.Text);
      box.EndDialog(1);
    });
    app::SetLoginComplete(false);
    program::CpennaroApp pennaro(options::LoginDialog());
    ASSERT_TRUE(pennaro.InitInstance());
    QTest::qWait(20);
    auto* overview = dynamic_cast<accounts::CHomeDlg*>(pennaro.main_frame()->child_frame()->view());
    ASSERT_NE(nullptr, overview);
    ASSERT_EQ(1, overview->List.GetItemCount());
    EXPECT_NE(std::string::npos, overview->List.GetCellText(0, 0).find("Girokonto"));
    ASSERT_EQ(1u, boxes.size());
    EXPECT_NE(std::string::npos, boxes[0].find(file.string()));
    EXPECT_NE(std::string::npos, boxes[0].find("war ein Datensatz besch\xE4" "digt"));
    EXPECT_EQ(whole, ReadFile(file));
    EXPECT_TRUE(wnd::RouteCommand(pennaro.main_frame()->main_window(), ID_APP_EXIT, 0));
  }
}

// A collective order of one payment, stored with its item file.
void StoreOrder(int kind, const char* name, int32_t status, int32_t cents) {
  banking::CSammelZahlung order;
  order.SetTyp(kind);
  order.SetName(name);
  order.SetStatus(status);
  banking::CZahlung item;
  item.SetTyp(kind);
  item.SetAmount(cents);
  ASSERT_TRUE(order.AddItem(item));
  ASSERT_TRUE(order.Append());
  ASSERT_TRUE(order.SaveItems());
}

// The collective orders' own tool bar in the real main window at 800 x 600
// and 1280 x 800: back, edit, execute, period, manual and info. An order
// chosen by keys enables "Bearbeiten" and "Jetzt ausführen", and a click on
// "Bearbeiten" opens it; on the executed orders' page (Ctrl+Tab) a click on
// "Zeitraum" asks for the period. The pictures:
// "collective_orders_bar_<width>x<height>.png".
TEST_F(StartProgramTest, TheCollectiveOrdersBarOffersTheViewsOwnCommands) {
  app::CurrentUser(1);
  ASSERT_TRUE(Giro(0).Append());
  StoreOrder(0, "OFFEN", banking::CSammelZahlung::kOpen, 1250);
  StoreOrder(0, "AUSGEFUEHRT", banking::CSammelZahlung::kExecuted, 1250);
  const std::unique_ptr<program::CpennaroApp> pennaro = StartShown();
  ASSERT_NE(nullptr, pennaro);
  program::CMainFrame* frame = pennaro->main_frame();
  QMainWindow* w = frame->main_window();
  for (const QSize size : {QSize(800, 600), QSize(1280, 800)}) {
    const std::string picture = "collective_orders_bar_" + std::to_string(size.width()) + "x" +
                                std::to_string(size.height());
    SCOPED_TRACE(picture);
    w->resize(size);
    ASSERT_TRUE(frame->ShowView(view::kCollectiveOrders, 0, 0));
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    pennaro->OnIdle();
    const frame::CIE4Bar* bar = frame->child_frame()->tool_bar();
    ASSERT_NE(nullptr, bar);
    std::vector<std::string> texts;
    for (const QAction* a : bar->actions()) {
      if (!a->isSeparator()) texts.push_back(a->text().toStdString());
    }
    EXPECT_EQ((std::vector<std::string>{"Zurück", "Bearbeiten", "Jetzt ausführen", "Zeitraum", "Handbuch", "Info"}),
              texts);
    for (int id : {ID_AENDERN, ID_AUSFUEHREN, ID_ZEITRAUM_WAEHLEN}) {
      ASSERT_NE(nullptr, bar->ButtonOf(id)) << id;
      EXPECT_FALSE(bar->ButtonOf(id)->isEnabled()) << id;  // no order chosen, the open orders' page
    }

    auto* orders = dynamic_cast<payments::CSammelDlg*>(frame->child_frame()->view());
    ASSERT_NE(nullptr, orders);
    lists::CNewListCtrl2* list = orders->GetListCtrl(IDC_LIST);
    ASSERT_NE(nullptr, list);
    list->view()->setFocus(Qt::TabFocusReason);  // as Tab reaches it: the ringed row is chosen
    QTest::keyClick(list->view(), Qt::Key_Home);
    ASSERT_EQ(1, list->GetSelectedCount());
    pennaro->OnIdle();
    EXPECT_TRUE(bar->ButtonOf(ID_AENDERN)->isEnabled());
    EXPECT_TRUE(bar->ButtonOf(ID_AUSFUEHREN)->isEnabled());
    EXPECT_FALSE(bar->ButtonOf(ID_ZEITRAUM_WAEHLEN)->isEnabled());
    const QImage shot = w->grab().toImage();
    EXPECT_TRUE(shot.save(QString::fromStdString(testsupport::RenderPath(picture))));
    // Each button's picture is drawn.
    for (const QAction* a : bar->actions()) {
      const int id = frame::CIE4Bar::CommandOf(a);
      if (id == 0) continue;
      const QToolButton* button = bar->ButtonOf(id);
      const QRect r(button->mapTo(w, QPoint(0, 0)), button->size());
      const wnd::COLORREF face = wnd::FromQColor(shot.pixelColor(r.left() + 1, r.top() + 1));
      EXPECT_GT(Ink(shot, wnd::Rect{r.left(), r.top(), r.right(), r.top() + 24}, {face}), 40) << a->text().toStdString();
    }

    std::string opened;
    boxes_test::DialogAnswerer<payments::CSammelEditDlg> edit(IDD_SAMMEL_EDIT, [&](payments::CSammelEditDlg& dlg) {
      opened = dlg.Order ? dlg.Order->GetName() : "(none)";
      QTest::keyClick(dlg.widget(), Qt::Key_Escape);
    });
    QTest::mouseClick(bar->ButtonOf(ID_AENDERN), Qt::LeftButton);
    EXPECT_EQ(1, edit.seen());
    EXPECT_EQ("OFFEN", opened);

    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    list->view()->setFocus();
    QTest::keyClick(list->view(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(payments::PaymentTab::kExecuted, orders->current_tab());
    pennaro->OnIdle();
    ASSERT_TRUE(bar->ButtonOf(ID_ZEITRAUM_WAEHLEN)->isEnabled());
    boxes_test::DialogAnswerer<settings::CZeitraumDlg> period(IDD_ZEITRAUM, [](settings::CZeitraumDlg& dlg) {
      QTest::keyClick(dlg.widget(), Qt::Key_Escape);
    });
    QTest::mouseClick(bar->ButtonOf(ID_ZEITRAUM_WAEHLEN), Qt::LeftButton);
    EXPECT_EQ(1, period.seen());
  }
  EXPECT_TRUE(wnd::RouteCommand(w, ID_APP_EXIT, 0));
}

// The amounts of every list of the window (the cells whose text ends in the
// currency), in the rows shown, the list scrolled to its right end where its
// columns pass its width: each stands whole on one line of its cell, its ink
// in one run of pixel rows and as wide as the text is (a text cut short ends
// in "..."). Its column's stored width, the least the list ever shows it
// at (in a window too narrow for all columns), holds it with the cell's
// margins too.
void CheckAmountCells(const wnd::Window& window, const std::string& name, int* cells) {
  int index = 0;
  for (QWidget* c : window.widget()->findChildren<QWidget*>()) {
    auto* list = dynamic_cast<lists::CNewListCtrl2*>(wnd::WindowFromWidget(c));
    if (!list || !c->isVisible() || !list->view()) continue;
    lists::ListView* lv = list->view();
    lv->horizontalScrollBar()->setValue(lv->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    const QImage shot = lv->viewport()->grab().toImage();
    shot.save(QString::fromStdString(testsupport::RenderPath(name + "_list" + std::to_string(index++))));
    const int top = -lv->TopRow() * lv->RowHeight();
    for (int col = 0; col < list->model().ColumnCount(); ++col) {
      for (int row = lv->TopRow(); row < std::min(list->GetItemCount(), lv->TopRow() + lv->RowsPerPage()); ++row) {
        const std::string text = list->GetDisplayText(row, col);
        if (!text.ends_with(" " + store::CurrencyText())) continue;
        SCOPED_TRACE(list->GetColumnTitle(col) + ": " + text);
        const wnd::Rect cell = list->CellRect(row, col, top);
        ASSERT_TRUE(cell.left >= 0 && cell.right <= shot.width()) << cell.left << "," << cell.right;
        const wnd::COLORREF back = wnd::FromQColor(shot.pixelColor(cell.left + 1, cell.top + 1));
        int runs = 0, left = cell.right, right = cell.left - 1;
        bool in_run = false;
        for (int y = cell.top + 1; y < cell.bottom - 2; ++y) {
          bool ink = false;
          for (int x = cell.left + 1; x < cell.right - 1; ++x) {
            if (wnd::FromQColor(shot.pixelColor(x, y)) == back) continue;
            ink = true;
            left = std::min(left, x);
            right = std::max(right, x);
          }
          runs += ink && !in_run ? 1 : 0;
          in_run = ink;
        }
        EXPECT_EQ(1, runs);
        EXPECT_GE(right - left + 1, list->GetCellTextWidth(row, col) - 4);
        EXPECT_GE(list->model().StoredWidth(col), list->GetCellTextWidth(row, col) + 12);
        ++*cells;
      }
    }
  }
}

// Every amount column of the program's lists in the real views, at 800 x 600
// and 1280 x 800, with the widest amounts a record holds, also in bold (a new
// transaction): the account overview, the transactions, the transfers and
// direct debits on each page, the collective orders with an order's items,
// the reports and the group statistics' legend. The pictures:
// "amounts_<view>_<width>x<height>[_list<n>].png".
TEST_F(StartProgramTest, EveryAmountColumnShowsTheWidestAmountsOnOneLine) {
  constexpr int32_t kLeast = std::numeric_limits<int32_t>::min();  // "-21474836.48 EUR"
  constexpr int32_t kMost = std::numeric_limits<int32_t>::max();   // "21474836.47 EUR"
  app::CurrentUser(1);
  banking::CBankKonto account = Giro(kLeast);
  ASSERT_TRUE(account.Append());
  store::CDatum today;
  today.SetToday();
  for (const int32_t cents : {kLeast, kMost}) {
    app::CUmsatz booking;
    booking.SetNummer(account.GetNummer());
    booking.SetDate(today);
    booking.SetAmount(cents);
    booking.SetPartnerName("GROSS");
    booking.SetFlag(app::kUmsatzFlagNew, cents < 0);
    ASSERT_TRUE(booking.Append());
  }
  for (int kind : {0, 1}) {
    for (int page = 0; page < 3; ++page) {
      banking::CZahlung payment;
      payment.SetTyp(kind);
      payment.SetAmount(kMost);
      payment.SetExtern(account.GetNummer());
      payment.GetAccountRef().SetInhaber("GROSS");
      payment.SetPurpose1("ZWECK");
      payment.SetExecuted(page == 1);
      payment.SetDate(today);
      payment.SetTemplate(page == 2);
      ASSERT_TRUE(payment.Append());
    }
    StoreOrder(kind, "GROSS", banking::CSammelZahlung::kOpen, kMost);
  }
  const std::unique_ptr<program::CpennaroApp> pennaro = StartShown(account.GetNummer());
  ASSERT_NE(nullptr, pennaro);
  program::CMainFrame* frame = pennaro->main_frame();
  QMainWindow* w = frame->main_window();
  struct Shown {
    ViewCase view;
    int page;  // -1: the view has no pages
  };
  const Shown shown[] = {{{view::kAccountOverview, -1}, -1}, {{view::kTransactions, -1}, -1},
                         {{view::kTransfers, -1}, 0},        {{view::kTransfers, -1}, 1},
                         {{view::kTransfers, -1}, 2},        {{view::kDirectDebits, -1}, 0},
                         {{view::kCollectiveOrders, 0}, -1}, {{view::kCollectiveOrders, 1}, -1},
                         {{view::kReports, 0}, -1},          {{view::kReports, 1}, -1},
                         {{view::kReports, 2}, -1},          {{view::kGroupStatistics, -1}, -1}};
  for (const QSize size : {QSize(800, 600), QSize(1280, 800)}) {
    w->resize(size);
    for (const Shown& s : shown) {
      const std::string name = "amounts_" + ViewPictureName(s.view, size).substr(5) +
                               (s.page >= 0 ? "_page" + std::to_string(s.page) : "");
      SCOPED_TRACE(name);
      ASSERT_TRUE(frame->ShowView(s.view.type, s.view.parameter, 0));
      frame::CMainChildDlg* v = frame->child_frame()->view();
      ASSERT_NE(nullptr, v);
      if (s.page >= 0) {
        auto* payments_view = dynamic_cast<payments::CUeberweisungDlg*>(v);
        ASSERT_NE(nullptr, payments_view);
        payments_view->SelectTab(payments::PaymentTab(s.page));
      }
      QApplication::processEvents();
      EXPECT_TRUE(w->grab().toImage().save(QString::fromStdString(testsupport::RenderPath(name))));
      int cells = 0;
      CheckAmountCells(*v, name, &cells);
      EXPECT_GT(cells, 0);
      if (s.view.type == view::kCollectiveOrders) {
        // The order's items in its editor.
        int item_cells = 0;
        boxes_test::DialogAnswerer<payments::CSammelEditDlg> edit(IDD_SAMMEL_EDIT, [&](payments::CSammelEditDlg& dlg) {
          CheckAmountCells(dlg, name + "_editor", &item_cells);
          QTest::keyClick(dlg.widget(), Qt::Key_Escape);
        });
        v->GetListCtrl(IDC_LIST)->SelectOnly(0);
        EXPECT_TRUE(wnd::RouteCommand(w, ID_AENDERN, 0));
        EXPECT_EQ(1, edit.seen());
        EXPECT_GT(item_cells, 0);
      }
    }
  }
  EXPECT_TRUE(wnd::RouteCommand(w, ID_APP_EXIT, 0));
}

// Ends the dialog as its OK does, by keys (Return in field) or by mouse (a
// click on OK); a failure when it stays open.
void PressOk(wnd::Dialog& dlg, QWidget* field, bool by_keys) {
  if (by_keys) {
    QTest::keyClick(field ? field : dlg.widget(), Qt::Key_Return);
  } else {
    QTest::mouseClick(dlg.GetDlgItem(wnd::IDOK), Qt::LeftButton);
  }
  QApplication::processEvents();
  if (dlg.widget()->isVisible()) {
    ADD_FAILURE() << "the dialog stayed open";
    dlg.EndDialog(wnd::IDCANCEL);
  }
}

// The transactions' footer in the real window at 800 x 600 and 1280 x 800:
// of two new transactions of -1.00 EUR the user reads one in its details (by
// keys: Return on the row and in the details; by mouse: a double click on the
// row and "OK"), and the footer names the one left as one. The pictures:
// "one_new_<keys|mouse>_<width>x<height>.png".
TEST_F(StartProgramTest, TheTransactionsFooterNamesOneNewTransactionAsOne) {
  app::CurrentUser(1);
  banking::CBankKonto account = Giro(0);
  ASSERT_TRUE(account.Append());
  store::CDatum today;
  today.SetToday();
  const auto add_new = [&] {
    app::CUmsatz booking;
    booking.SetNummer(account.GetNummer());
    booking.SetDate(today);
    booking.SetAmount(-100);
    booking.SetPartnerName("EINER");
    booking.SetFlag(app::kUmsatzFlagNew, true);
    ASSERT_TRUE(booking.Append());
  };
  add_new();
  const std::unique_ptr<program::CpennaroApp> pennaro = StartShown(account.GetNummer());
  ASSERT_NE(nullptr, pennaro);
  program::CMainFrame* frame = pennaro->main_frame();
  QMainWindow* w = frame->main_window();
  for (const bool by_keys : {true, false}) {
    for (const QSize size : {QSize(800, 600), QSize(1280, 800)}) {
      const std::string picture = std::string("one_new_") + (by_keys ? "keys_" : "mouse_") +
                                  std::to_string(size.width()) + "x" + std::to_string(size.height());
      SCOPED_TRACE(picture);
      add_new();  // the one left by the round before and this one
      w->resize(size);
      ASSERT_TRUE(frame->ShowView(view::kAccountOverview, 0, 0));
      ASSERT_TRUE(frame->ShowView(view::kTransactions, 0, 0));
      auto* transactions = dynamic_cast<transactions::CUmsatzDlg*>(frame->child_frame()->view());
      ASSERT_NE(nullptr, transactions);
      auto* footer = transactions->GetControl<lists::CColumnWnd>(IDC_FOOTER);
      ASSERT_NE(nullptr, footer);
      EXPECT_EQ("2 neue Ums\xE4tze (-2.00 EUR)", footer->GetColumnText(0));
      w->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(w));
      lists::ListView* rows = transactions->list().view();
      boxes_test::DialogAnswerer<transactions::CUmsatzEditDlg> details(
          IDD_UMSATZ_EDIT, [&](transactions::CUmsatzEditDlg& dlg) {
            // The dialog's own focus: the list still has the application's.
            PressOk(dlg, dlg.widget()->focusWidget(), by_keys);
          });
      if (by_keys) {
        rows->setFocus(Qt::TabFocusReason);
        QTest::keyClick(rows, Qt::Key_Home);
        QTest::keyClick(rows, Qt::Key_Return);
      } else {
        const wnd::Rect cell = transactions->list().CellRect(0, 0, -rows->TopRow() * rows->RowHeight());
        const QPoint middle((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, middle);
        QTest::mouseDClick(rows->viewport(), Qt::LeftButton, {}, middle);
      }
      QApplication::processEvents();
      EXPECT_EQ(1, details.seen());
      EXPECT_EQ("1 neuer Umsatz (-1.00 EUR)", footer->GetColumnText(0));
      const QImage shot = w->grab().toImage();
      EXPECT_TRUE(shot.save(QString::fromStdString(testsupport::RenderPath(picture))));
      const wnd::Rect strip = RectIn(footer->widget(), w);
      const wnd::COLORREF back = wnd::FromQColor(shot.pixelColor(strip.left + 4, strip.top + 3));
      EXPECT_GT(Ink(shot, wnd::Rect{strip.left, strip.top, strip.left + strip.Width() / 2, strip.bottom}, {back}), 40);
    }
  }
  EXPECT_TRUE(wnd::RouteCommand(w, ID_APP_EXIT, 0));
}

// Presses Tab in the window until the focus reaches target; false when it
// never does.
bool TabTo(QWidget* target) {
  for (int tabs = 0; tabs < 40 && QApplication::focusWidget() != target; ++tabs) {
    if (!QApplication::focusWidget()) return false;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  return QApplication::focusWidget() == target;
}

// A template in the real window, at 800 x 600 by keys and at 1280 x 800 by
// mouse, with no own account that may pay: "Neue Vorlage" on the templates'
// page opens its editor without a box, and OK (Return, a click) stores it as
// a template. Its delete button reads "Vorlage(n) löschen" as the menu's item
// does, whole, and after asking deletes the chosen template. The pictures:
// "template_<keys|mouse>_<width>x<height>.png".
TEST_F(StartProgramTest, ATemplateNeedsNoAccountThatMayPayAndGoesByItsDeleteButton) {
  app::CurrentUser(1);
  banking::CBankKonto account = Giro(0);
  account.SetOnlineEnabled(false);
  ASSERT_TRUE(account.Append());
  const std::unique_ptr<program::CpennaroApp> pennaro = StartShown(account.GetNummer());
  ASSERT_NE(nullptr, pennaro);
  program::CMainFrame* frame = pennaro->main_frame();
  QMainWindow* w = frame->main_window();
  for (const bool by_keys : {true, false}) {
    const QSize size = by_keys ? QSize(800, 600) : QSize(1280, 800);
    const std::string picture = std::string("template_") + (by_keys ? "keys_" : "mouse_") +
                                std::to_string(size.width()) + "x" + std::to_string(size.height());
    SCOPED_TRACE(picture);
    w->resize(size);
    ASSERT_TRUE(frame->ShowView(view::kTransfers, 0, 0));
    auto* transfers = dynamic_cast<payments::CUeberweisungDlg*>(frame->child_frame()->view());
    ASSERT_NE(nullptr, transfers);
    transfers->SelectTab(payments::PaymentTab::kTemplates);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QApplication::processEvents();
    const auto press = [&](int id) {
      QWidget* button = transfers->GetDlgItem(id);
      ASSERT_NE(nullptr, button);
      if (by_keys) {
        transfers->GetListCtrl(IDC_LIST)->view()->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(TabTo(button)) << id;
        QTest::keyClick(button, Qt::Key_Space);
      } else {
        QTest::mouseClick(button, Qt::LeftButton);
      }
      QApplication::processEvents();
    };

    std::vector<std::string> boxes;
    boxes_test::DialogAnswerer<CMyMessageBoxDlg> box(IDD_MESSAGE_BOX, [&](CMyMessageBoxDlg& b) {
      boxes.push_back(b.Text);
      b.EndDialog(wnd::IDOK);
    });
    boxes_test::DialogAnswerer<payments::CUeberweisungEditDlg> editor(
        IDD_UEBERWEISUNG_EDIT, [&](payments::CUeberweisungEditDlg& dlg) {
          EXPECT_TRUE(boxes.empty());  // none before it opened
          dlg.widget()->activateWindow();
          QApplication::setActiveWindow(dlg.widget());
          for (const auto& [id, text] : {std::pair{IDC_NAME_EDIT, "MIETE"}, std::pair{IDC_BETRAG_EDIT, "750"},
                                         std::pair{IDC_VERWENDUNGSZWECK_EDIT, "MIETE JUNI"},
                                         std::pair{IDC_NAME_DES_EMPFAENGERS_EDIT, "VERMIETER"},
                                         std::pair{IDC_KONTONUMMER_EDIT, "12345"},
                                         std::pair{IDC_BANKLEITZAHL_EDIT, "10010010"}}) {
            auto* field = qobject_cast<QLineEdit*>(dlg.GetDlgItem(id));
            ASSERT_NE(nullptr, field) << id;
            field->setFocus(Qt::TabFocusReason);
            field->selectAll();  // as Tab leaves it: what is typed replaces the text shown
            QTest::keyClicks(field, text);
          }
          PressOk(dlg, dlg.GetDlgItem(IDC_BANKLEITZAHL_EDIT), by_keys);
        });
    press(IDC_NEUE_VORLAGE);
    EXPECT_EQ(1, editor.seen());
    EXPECT_TRUE(boxes.empty());
    lists::CNewListCtrl2* list = transfers->GetListCtrl(IDC_LIST);
    ASSERT_EQ(1, list->GetItemCount());
    EXPECT_EQ("MIETE", list->GetCellText(0, 0));
    const int32_t slot = int32_t(list->GetItemData(0));
    banking::CZahlung stored;
    ASSERT_TRUE(stored.Read(slot));
    EXPECT_TRUE(stored.IsUsed());
    EXPECT_TRUE(stored.IsTemplate());
    EXPECT_EQ(75000, stored.GetAmount());

    QWidget* remove = transfers->GetDlgItem(IDC_DELETE_TEMPLATES);
    ASSERT_NE(nullptr, remove);
    EXPECT_EQ("Vorlage(n) l\xF6schen", wnd::GetWindowText(remove));
    if (by_keys) {
      list->view()->setFocus(Qt::TabFocusReason);
      QTest::keyClick(list->view(), Qt::Key_Home);
    } else {
      const wnd::Rect cell = list->CellRect(0, 0, -list->view()->TopRow() * list->view()->RowHeight());
      QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {},
                        QPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
    }
    ASSERT_EQ(1, list->GetSelectedCount());
    pennaro->OnIdle();
    const QImage shot = w->grab().toImage();
    EXPECT_TRUE(shot.save(QString::fromStdString(testsupport::RenderPath(picture))));
    const wnd::Rect face = RectIn(remove, w);
    const auto* drawn = dynamic_cast<const controls::CNewButtonCtrl2*>(wnd::WindowFromWidget(remove));
    ASSERT_NE(nullptr, drawn);
    EXPECT_GE(face.Width(), drawn->FittingWidth());
    EXPECT_TRUE(Inside(face, RectIn(transfers->widget(), w)));
    const wnd::COLORREF back = wnd::FromQColor(shot.pixelColor(face.left + 3, face.top + face.Height() / 2));
    EXPECT_GT(Ink(shot, wnd::Rect{face.left + 3, face.top + 3, face.right - 3, face.bottom - 3}, {back}), 40);

    press(IDC_DELETE_TEMPLATES);
    ASSERT_EQ(1u, boxes.size());
    EXPECT_NE(std::string::npos, boxes[0].find("Wollen Sie wirklich 1 Vorlage(n)")) << boxes[0];
    EXPECT_EQ(0, list->GetItemCount());
    EXPECT_FALSE(stored.Read(slot) && stored.IsUsed());
  }
  EXPECT_TRUE(wnd::RouteCommand(w, ID_APP_EXIT, 0));
}

// The screen as the user sees it: the dialog drawn over the main window.
QImage ScreenOf(const wnd::Window& dlg, QWidget* main) {
  QImage screen = main->grab().toImage();
  QPainter painter(&screen);
  painter.drawPixmap(dlg.widget()->geometry().topLeft() - main->geometry().topLeft(), dlg.widget()->grab());
  return screen;
}

// The login at start-up over the main window, which was stored maximised
// with its normal place at the screen's top left: the dialog stands centred
// over the main window as it stands once maximised, not over the normal
// place the window had a moment before. A wrong password is emptied from the
// field, which keeps the focus, so the next try is typed afresh.
TEST_F(StartProgramTest, TheLoginStandsCentredOverTheMainWindowAndAWrongPasswordIsEmptied) {
  testsupport::SteadyCursor cursor;
  app::CurrentUser(1);
  app::CUser anna;
  anna.SetName("Anna");
  ASSERT_TRUE(anna.SetNewPassword("geheim"));
  ASSERT_TRUE(anna.Append());
  ASSERT_TRUE(program::WriteWindowPlacement(program::WindowPlacement{QRect(0, 0, 800, 520), true}));

  QRect login_place, main_place;
  std::string after_wrong = "(not typed)";
  bool focus_on_field = false, nothing_selected = false;
  int ink_after_wrong = -1;
  boxes_test::DialogAnswerer<CMyMessageBoxDlg> box(IDD_MESSAGE_BOX, [](CMyMessageBoxDlg& b) {
    QTest::keyClick(b.widget(), Qt::Key_Return);
  });
  boxes_test::DialogAnswerer<options::CAnmeldenDlg> login(IDD_ANMELDEN, [&](options::CAnmeldenDlg& dlg) {
    QWidget* main = dlg.widget()->parentWidget() ? dlg.widget()->parentWidget()->window() : nullptr;
    ASSERT_NE(nullptr, main);
    const QRect room = main->screen()->availableGeometry();
    // The window as the platform has maximised it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return main->isMaximized() && room.contains(main->geometry()) &&
                                             main->geometry().height() > room.height() - 60; }, 5000));
    login_place = dlg.widget()->geometry();
    main_place = main->geometry();
    ScreenOf(dlg, main).save(QString::fromStdString(testsupport::RenderPath("login_at_start_over_the_main_window")));

    auto* edit = qobject_cast<QLineEdit*>(dlg.GetDlgItem(IDC_PASSWORD_EDIT));
    ASSERT_NE(nullptr, edit);
    edit->setFocus();
    QTest::keyClicks(edit, "falsch");
    QTest::keyClick(edit, Qt::Key_Return);
    after_wrong = edit->text().toStdString();
    focus_on_field = QTest::qWaitFor([&] { return QApplication::focusWidget() == edit; }, 2000);
    nothing_selected = !edit->hasSelectedText();
    // No masked character is drawn in the field: only its frame and the
    // cursor at its left end.
    const QImage field = dlg.widget()->grab().toImage().copy(edit->geometry());
    field.save(QString::fromStdString(testsupport::RenderPath("login_after_wrong_password")));
    ink_after_wrong = Ink(field, wnd::Rect{8, 3, field.width() - 3, field.height() - 3}, {wnd::RGB(255, 255, 255)});
    QTest::keyClicks(edit, "GEHEIM");
    QTest::keyClick(edit, Qt::Key_Return);
    // Typed behind a wrong password left in the field, the right one fails too.
    if (dlg.widget()->isVisible()) QTest::keyClick(dlg.widget(), Qt::Key_Escape);
  });
  RegisterProgramParts();
  program::CpennaroApp pennaro(options::LoginDialog());
  const bool started = pennaro.InitInstance();
  EXPECT_TRUE(started);
  EXPECT_EQ(1, login.seen());
  EXPECT_EQ(1, box.seen());
  EXPECT_TRUE(app::IsLoginComplete());
  EXPECT_EQ(main_place.center(), login_place.center())
      << login_place.x() << "," << login_place.y() << " over " << main_place.x() << "," << main_place.y() << " "
      << main_place.width() << "x" << main_place.height();
  EXPECT_EQ("", after_wrong);
  EXPECT_TRUE(focus_on_field);
  EXPECT_TRUE(nothing_selected);
  EXPECT_EQ(0, ink_after_wrong);
  if (started) {
    EXPECT_TRUE(wnd::RouteCommand(pennaro.main_frame()->main_window(), ID_APP_EXIT, 0));
  }
}

// The login with the last user chosen: the focus starts in the password
// field, so that the password typed at once logs that user in, by Return as
// by a click on "Anmelden", and none of its letters chooses another user (in
// the user box the "d" of "dachs" would choose "Dora"). With no user chosen
// the user box has the focus, where a letter chooses one. The main window at
// 800 x 600 and 1280 x 800; the pictures show the login over it:
// "login_focus_<case>_<width>x<height>.png".
TEST_F(StartProgramTest, TheLoginStartsInThePasswordFieldOfTheChosenUser) {
  testsupport::SteadyCursor cursor;
  app::CurrentUser(1);
  for (const auto& [name, password] : {std::pair{"Anna", "dachs"}, {"Dora", "otter"}, {"Emil", "igel"}}) {
    app::CUser user;
    user.SetName(name);
    ASSERT_TRUE(user.SetNewPassword(password));
    ASSERT_TRUE(user.Append());
  }
  struct Case {
    int32_t last_user;  // "user" of "global.ini"; 0: user 1's record is deleted first
    QSize size;
    const char* keys;   // typed where the focus is, then Return or a click on "Anmelden"
    bool click;
    bool focus_in_password;
    int32_t logged_in;
  };
  const Case cases[] = {
      {1, {800, 600}, "dachs", false, true, 1},
      {1, {1280, 800}, "DACHS", true, true, 1},
      {2, {800, 600}, "otter", true, true, 2},
      {3, {1280, 800}, "igel", false, true, 3},
      // None chosen: "d" chooses Dora, Tab goes on to the password.
      {0, {800, 600}, "d\totter", false, false, 2},
  };
  int index = 0;
  for (const Case& c : cases) {
    const std::string picture = "login_focus_" + std::to_string(index++) + "_" + std::to_string(c.size.width()) +
                                "x" + std::to_string(c.size.height());
    SCOPED_TRACE(picture);
    if (c.last_user == 0) {
      app::CUser first;
      ASSERT_TRUE(first.FindByNummer(1));
      ASSERT_TRUE(first.Delete());
    }
    store::CGlobalDaten global;
    global.SetFile("global.ini", false);
    ASSERT_TRUE(global.WriteInt("user", std::max(1, c.last_user)));
    ASSERT_TRUE(program::WriteWindowPlacement(program::WindowPlacement{QRect(QPoint(0, 0), c.size), false}));
    app::SetLoginComplete(false);
    int boxes = 0;
    boxes_test::DialogAnswerer<CMyMessageBoxDlg> box(IDD_MESSAGE_BOX, [&](CMyMessageBoxDlg& b) {
      ++boxes;
      b.EndDialog(wnd::IDOK);
    });
    bool focus_in_password = false;
    int ink_in_password = 0;
    boxes_test::DialogAnswerer<options::CAnmeldenDlg> login(IDD_ANMELDEN, [&](options::CAnmeldenDlg& dlg) {
      auto* edit = qobject_cast<QLineEdit*>(dlg.GetDlgItem(IDC_PASSWORD_EDIT));
      ASSERT_NE(nullptr, edit);
      ASSERT_TRUE(QTest::qWaitFor([&] {
        return QApplication::focusWidget() && QApplication::focusWidget()->window() == dlg.widget();
      }, 2000));
      focus_in_password = QApplication::focusWidget() == edit;
      for (const char* k = c.keys; *k; ++k) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(nullptr, focus);
        if (*k == '\t') QTest::keyClick(focus, Qt::Key_Tab);
        else QTest::keyClicks(focus, QString(QChar(*k)));
      }
      QWidget* main = dlg.widget()->parentWidget() ? dlg.widget()->parentWidget()->window() : nullptr;
      ASSERT_NE(nullptr, main);
      main->resize(c.size);  // the test screen is smaller than some sizes people use
      EXPECT_TRUE(ScreenOf(dlg, main).save(QString::fromStdString(testsupport::RenderPath(picture))));
      // The typed password stands masked in its field.
      const QImage field = dlg.widget()->grab().toImage().copy(edit->geometry());
      ink_in_password = Ink(field, wnd::Rect{3, 3, field.width() - 3, field.height() - 3}, {wnd::RGB(255, 255, 255)});
      if (c.click) {
        QTest::mouseClick(dlg.GetDlgItem(wnd::IDOK), Qt::LeftButton);
      } else {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      }
      if (dlg.widget()->isVisible()) QTest::keyClick(dlg.widget(), Qt::Key_Escape);
    });
    const std::unique_ptr<program::CpennaroApp> pennaro = StartProgram();
    EXPECT_NE(nullptr, pennaro);  // not ended at the login
    EXPECT_EQ(1, login.seen());
    EXPECT_EQ(0, boxes);  // no "Kennwort falsch"
    EXPECT_EQ(c.focus_in_password, focus_in_password);
    EXPECT_GT(ink_in_password, 20);
    EXPECT_EQ(c.logged_in, app::CurrentUser(-1));
    if (pennaro) {
      EXPECT_TRUE(wnd::RouteCommand(pennaro->main_frame()->main_window(), ID_APP_EXIT, 0));
    }
  }
}

// Every menu of the main window in every view, at two sizes: each letter
// that several enabled items of a menu bear, pressed twice, moves the mark
// from one of them to the next after it, round from the last to the first,
// and runs nothing. A transaction is selected in the transaction view, so
// that "Umsatzdetails anzeigen" shares its letter with "Aktualisieren", and
// "Gruppenstatistik" shares its own with "Grundeinstellungen" in "Pennaro".
TEST_F(StartProgramTest, ALetterSharedInAMenuMovesTheMarkWithEveryPress) {
  app::CurrentUser(1);
  banking::CBankKonto account = Giro(0);
  ASSERT_TRUE(account.Append());
  app::CUmsatz booking;
  booking.SetNummer(account.GetNummer());
  store::CDatum today;
  today.SetToday();
  booking.SetDate(today);
  booking.SetAmount(-500);
  booking.SetPartnerName("KIOSK");
  ASSERT_TRUE(booking.Append());
  const std::unique_ptr<program::CpennaroApp> pennaro = StartShown(account.GetNummer());
  ASSERT_NE(nullptr, pennaro);
  program::CMainFrame* frame = pennaro->main_frame();
  QMainWindow* w = frame->main_window();
  const QRgb mark = wnd::ToQColor(GetColor(ui::ColorSlot::kSelectionFill)).rgb();
  int pairs = 0;
  bool umsatz_pair = false, pennaro_pair = false;
  for (const QSize size : {QSize(800, 600), QSize(1280, 800)}) {
    w->resize(size);
    for (const ViewCase& c : kViews) {
      const std::string name = ViewPictureName(c, size);
      SCOPED_TRACE(name);
      ASSERT_TRUE(frame->ShowView(c.type, c.parameter, 0));
      w->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(w));
      if (c.type == view::kTransactions) {
        auto* list = dynamic_cast<lists::CNewListCtrl2*>(
            wnd::WindowFromWidget(frame->child_frame()->view()->GetDlgItem(IDC_LIST)));
        ASSERT_NE(nullptr, list);
        ASSERT_GT(list->GetItemCount(), 0);
        QWidget* rows = list->view()->viewport();
        QTest::mouseClick(rows, Qt::LeftButton, Qt::NoModifier, QPoint(rows->width() / 2, 5));
        ASSERT_EQ(1, list->GetSelectedCount());
      }
      QMenuBar* bar = w->menuBar();
      for (QAction* top : bar->actions()) {
        if (!top->menu() || !top->isEnabled()) continue;
        for (QChar letter = 'A'; letter <= 'Z'; letter = QChar(letter.unicode() + 1)) {
          // Opened as a user does: Alt and the menu's letter, or a click for
          // a menu without one.
          if (const QChar m = wnd::MnemonicOf(wnd::FromQString(top->text())); !m.isNull()) {
            QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : w;
            QTest::keyClick(focus, Qt::Key(m.unicode()), Qt::AltModifier);
          } else {
            QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(top).center());
          }
          auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
          ASSERT_EQ(top->menu(), menu) << top->text().toStdString();
          std::vector<QAction*> bearers;
          for (QAction* a : menu->actions()) {
            if (!a->isSeparator() && a->isVisible() && a->isEnabled() &&
                wnd::MnemonicOf(wnd::FromQString(a->text())) == letter)
              bearers.push_back(a);
          }
          if (bearers.size() < 2) {
            menu->close();
            continue;
          }
          const std::string menu_name = wnd::FromQString(top->text());
          SCOPED_TRACE(menu_name + " " + std::string(1, char(letter.unicode())));
          ++pairs;
          umsatz_pair = umsatz_pair || (menu_name == "&Umsatz" && letter == 'A');
          pennaro_pair = pennaro_pair || (menu_name == "&Pennaro" && letter == 'G');
          auto at = std::find(bearers.begin(), bearers.end(), menu->activeAction());
          size_t expected = at == bearers.end() ? 0 : size_t(at - bearers.begin() + 1) % bearers.size();
          for (int press = 0; press < 2; ++press) {
            QTest::keyClick(menu, Qt::Key(letter.unicode()));
            ASSERT_TRUE(menu->isVisible()) << "press " << press << " ran an item";
            EXPECT_EQ(bearers[expected], menu->activeAction()) << "press " << press;
            expected = (expected + 1) % bearers.size();
          }
          // The mark is drawn on the item it moved to.
          const QImage shot = menu->grab().toImage();
          const QRect item = menu->actionGeometry(menu->activeAction());
          EXPECT_EQ(mark, shot.pixel(item.right() - 6, item.center().y()) | 0xFF000000u);
          if (size.width() == 800) {
            shot.save(QString::fromStdString(testsupport::RenderPath(
                "menu_letter_" + std::string(1, char(letter.unicode())) + "_twice_" + name)));
          }
          menu->close();
        }
      }
    }
  }
  EXPECT_TRUE(umsatz_pair);
  EXPECT_TRUE(pennaro_pair);
  EXPECT_GT(pairs, 2);
  EXPECT_TRUE(wnd::RouteCommand(w, ID_APP_EXIT, 0));
}

}  // namespace
}  // namespace start
