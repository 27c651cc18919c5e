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
#include <QStatusBar>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
#include "store/daten_sicherung.h"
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
// command (a command without its string reads "NO TEXT").
TEST_F(StartProgramTest, EveryViewsToolBarNamesEachButton) {
  RegisterProgramParts();
  program::CpennaroApp pennaro(options::LoginDialog());
  ASSERT_TRUE(pennaro.InitInstance());
  for (int type = 1; type <= program::kViewTypes; ++type) {
    pennaro.main_frame()->ShowView(view::Type(type), 0, 0);
    ASSERT_EQ(type, pennaro.main_frame()->CurrentViewType);
    const frame::CIE4Bar* bar = pennaro.main_frame()->child_frame()->tool_bar();
    ASSERT_NE(nullptr, bar);
    for (const QAction* action : bar->actions()) {
      EXPECT_NE("NO TEXT", action->text().toStdString()) << "view " << type << ", tip " << action->toolTip().toStdString();
    }
  }
  EXPECT_TRUE(wnd::RouteCommand(pennaro.main_frame()->main_window(), ID_APP_EXIT, 0));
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
    // The screen as the user sees it: the dialog over the main window.
    QImage screen = main->grab().toImage();
    {
      QPainter painter(&screen);
      painter.drawPixmap(login_place.topLeft() - main_place.topLeft(), dlg.widget()->grab());
    }
    screen.save(QString::fromStdString(testsupport::RenderPath("login_at_start_over_the_main_window")));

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

// Every menu of the main window in every view, at two sizes: each letter
// that several enabled items of a menu bear, pressed twice, moves the mark
// from one of them to the next after it, round from the last to the first,
// and runs nothing. A transaction is selected in the transaction view, so
// that "Umsatzdetails anzeigen" shares its letter with "Aktualisieren", and
// "Gruppenstatistik" shares its own with "Grundeinstellungen" in "Pennaro".
TEST_F(StartProgramTest, ALetterSharedInAMenuMovesTheMarkWithEveryPress) {
  app::CurrentUser(1);
  banking::CBankKonto account;
  account.SetName("Girokonto");
  account.SetBankCode("10020030");
  account.SetAccountNumber("1234567");
  ASSERT_TRUE(account.Append());
  app::CUmsatz booking;
  booking.SetNummer(account.GetNummer());
  store::CDatum today;
  today.SetToday();
  booking.SetDate(today);
  booking.SetAmount(-500);
  booking.SetPartnerName("KIOSK");
  ASSERT_TRUE(booking.Append());
  RegisterProgramParts();
  program::CpennaroApp pennaro(options::LoginDialog());
  ASSERT_TRUE(pennaro.InitInstance());
  app::SetCurrentAccount(account.GetNummer());
  program::CMainFrame* frame = pennaro.main_frame();
  QMainWindow* w = frame->main_window();
  w->showNormal();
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
