// Start-up end to end on a scratch program folder and configuration folder,
// the main window's placement over a restart, and the picture of the whole
// main window.
#include "program/pennaro_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QDockWidget>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <signal.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/current_user.h"
#include "boxes/box_answer_test.h"
#include "boxes/message_box.h"
#include "app/user.h"
#include "banking/sammel_zahlung.h"
#include "frame/ie4bar.h"
#include "frame/main_child_frame.h"
#include "frame/menu_item.h"
#include "frame/test_views.h"
#include "program/color_sets.h"
#include "program/kept_note_text.h"
#include "wnd/menu_build.h"
#include "program/main_frame.h"
#include "program/registry_profile.h"
#include "program/window_placement.h"
#include "res/ids/bitmaps.h"
#include "res/ids/controls.h"
#include "res/ids/commands.h"
#include "res/ids/dialogs.h"
#include "res/ids/menus.h"
#include "res/ids/strings.h"
#include "store/daten_sicherung.h"
#include "store/fake_store_ui.h"
#include "store/kill_at_step_test.h"
#include "store/paths.h"
#include "store/restore_note_test.h"
#include "tests/support/child_run.h"
#include "tests/support/folder_snapshot.h"
#include "tests/support/render_path.h"
#include "tests/support/testdata.h"
#include "text/lang_string.h"
#include "ui/color_table.h"
#include "wnd/win.h"

namespace program {
namespace {

namespace fs = std::filesystem;

class FakeLogin : public app::ILoginDialog {
 public:
  bool Run(int32_t, int32_t* chosen) override {
    ++runs;
    *chosen = 1;
    return accept;
  }
  int runs = 0;
  bool accept = false;
};

void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_test::RegisterTestResources();
    store::SetProgramFolder(dir_.path().string() + "/");
    old_config_ = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    setenv("XDG_CONFIG_HOME", (dir_.path() / "config").c_str(), 1);
    ui::ResetColorTable();
    ResetColorSetCache();
    app::SetLoginComplete(false);
  }
  void TearDown() override {
    SetViewFactory(view::kAccountOverview, nullptr);
    frame::CNewFrame::SetSideBarFactory(nullptr);
    app::SetLoginComplete(false);
    setenv("XDG_CONFIG_HOME", old_config_.c_str(), 1);
    ui::ResetColorTable();
    ResetColorSetCache();
  }
  fs::path Data() const { return dir_.path() / "daten"; }
  void AddUser(const char* name, const char* password) {
    fs::create_directories(Data() / "000001");
    app::CUser u;
    u.SetName(name);
    ASSERT_TRUE(u.SetNewPassword(password));
    ASSERT_TRUE(u.Append());
  }
  // A data folder in first and its backup, then the folder used on: a record
  // file changed, an order and a user's folder added, a file of the user's
  // own, and the lock file as the running program holds it.
  static void MakeUsedFolder(const fs::path& first, const std::string& backup) {
    Write(first / "000001" / "umsatz.dat", "Miete");
    Write(first / "000001" / "gruppen.txt", "0;Gehalt;0;0;0;-1\n");
    Write(first / "notizen.txt", "alt");
    store::CDatenSicherung made;
    ASSERT_TRUE(made.Backup(first.string(), backup, 11, nullptr, false));
    Write(first / "000001" / "umsatz.dat", "neu");
    Write(first / "000001" / "sammel.dat", "Auftrag");
    Write(first / "000002" / "data.ini", "[GLOBAL]\r\n");
    Write(first / "export.csv", "Datum;Betrag\r\n");
    Write(first / store::kDataFolderLockName, "");
  }
  // A program folder of run's own holding a copy of from as its data folder,
  // which it returns: a data folder a start held stays held in this process.
  fs::path FreshDataFolder(int run, const fs::path& from) const {
    const fs::path program = dir_.path() / ("lauf" + std::to_string(run));
    store::SetProgramFolder(program.string() + "/");
    fs::create_directories(program);
    fs::copy(from, program / "daten", fs::copy_options::recursive);
    return program / "daten";
  }
  // The account overview stands in as a small view with the overview's menu,
  // tool bar and side-bar menu.
  static void InstallOverview() {
    SetViewFactory(view::kAccountOverview, [](int32_t) {
      auto* v = new frame_test::TestView("overview", IDR_MAINFRAME, IDR_SIDEBAR);
      v->ToolbarId = IDR_MAINFRAME;
      v->ToolbarBitmapId = IDB_HOME_TOOLBAR;
      return v;
    });
  }

  testsupport::ScratchDir dir_;
  std::string old_config_;
  FakeLogin login_;
};

TEST_F(StartupTest, FirstStartMakesUserOneShowsTheFrameAndClosingSavesAccountAndUser) {
  InstallOverview();
  CpennaroApp pennaro(&login_);
  ASSERT_TRUE(pennaro.InitInstance());
  EXPECT_EQ(0, login_.runs);
  EXPECT_TRUE(fs::is_directory(Data() / "000001"));
  QMainWindow* w = pennaro.main_frame()->main_window();
  ASSERT_NE(nullptr, w);
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
  EXPECT_EQ(QStringLiteral("&Pennaro"), w->menuBar()->actions().front()->menu()->title());
  EXPECT_EQ(view::kAccountOverview, pennaro.main_frame()->CurrentViewType);
  EXPECT_TRUE(pennaro.main_frame()->type_history().empty());
  EXPECT_EQ(2, store::UiStyleLevel(0));

  // "&Beenden" goes to the application, which closes the main window.
  EXPECT_TRUE(wnd::RouteCommand(w, ID_APP_EXIT, 0));
  EXPECT_FALSE(pennaro.main_frame()->HasWindow());
  EXPECT_NE(std::string::npos, ReadFile(Data() / "000001" / "data.ini").find("AKTIV=-1\r\n"));
  EXPECT_NE(std::string::npos, ReadFile(Data() / "global.ini").find("user=1\r\n"));
}

// Settings that cannot be written when the main window closes (made
// read-only while the program ran, which binds root too) are told, one
// file-error box for each file, and keep their bytes; the program ends.
TEST_F(StartupTest, SettingsThatCannotBeWrittenAtTheCloseAreTold) {
  InstallOverview();
  CpennaroApp pennaro(&login_);
  ASSERT_TRUE(pennaro.InitInstance());
  const fs::path data_ini = Data() / "000001" / "data.ini", global_ini = Data() / "global.ini";
  for (const fs::path& p : {data_ini, global_ini}) {
    std::ofstream(p, std::ios::binary) << "[GLOBAL]\r\n";
    fs::permissions(p, fs::perms::owner_read);
  }
  boxes_test::StoreMessagesAsBoxes store_boxes;
  std::vector<std::string> texts;
  boxes_test::DialogAnswerer<CMyMessageBoxDlg> box(IDD_MESSAGE_BOX, [&](CMyMessageBoxDlg& b) {
    texts.push_back(b.Text);
    b.EndDialog(wnd::IDOK);
  });
  EXPECT_TRUE(wnd::RouteCommand(pennaro.main_frame()->main_window(), ID_APP_EXIT, 0));
  EXPECT_FALSE(pennaro.main_frame()->HasWindow());
  EXPECT_EQ((std::vector<std::string>{boxes_test::FileErrorBoxText(data_ini.string(), platform::kFileAccessDenied),
                                      boxes_test::FileErrorBoxText(global_ini.string(), platform::kFileAccessDenied)}),
            texts);
  for (const fs::path& p : {data_ini, global_ini}) EXPECT_EQ("[GLOBAL]\r\n", ReadFile(p));
}

TEST_F(StartupTest, TheColourSchemeIsInPlaceBeforeTheFirstWindowIsBuilt) {
  fs::create_directories(dir_.path() / "config" / "dravelund");
  std::ofstream(dir_.path() / "config" / "dravelund" / "pennaro.ini") << "[Pennaro]\r\nColorSet=2\r\n";
  COLORREF side_bar_colour = 0;
  frame::CNewFrame::SetSideBarFactory([&](QWidget* parent, int) {
    side_bar_colour = GetColor(ui::ColorSlot::kSideBarBack);
    return frame::SideBar{new QWidget(parent), std::make_shared<frame_test::FakeSideBar>()};
  });
  CpennaroApp pennaro(&login_);
  ASSERT_TRUE(pennaro.InitInstance());
  EXPECT_EQ(wnd::RGB(0xF2, 0xF2, 0xF2), side_bar_colour);
  pennaro.main_frame()->Close();
}

TEST_F(StartupTest, CancelledLoginEndsWithoutWritingAnything) {
  AddUser("Anna", "geheim");
  AddUser("Bernd", "auch");
  const auto before = fs::last_write_time(Data() / "user.dat");
  CpennaroApp pennaro(&login_);
  EXPECT_FALSE(pennaro.InitInstance());
  EXPECT_EQ(1, login_.runs);
  EXPECT_EQ(nullptr, pennaro.main_frame());
  EXPECT_FALSE(fs::exists(Data() / "global.ini"));
  EXPECT_FALSE(fs::exists(Data() / "000001" / "data.ini"));
  EXPECT_EQ(before, fs::last_write_time(Data() / "user.dat"));
}

// A data folder the program cannot have, or whose first user's folder it
// cannot make or keep its data in, ends the start with the file-error box
// naming the path and the cause, before any window or once it has closed
// again, and a non-zero exit code; nothing is left as if the program had run.
TEST_F(StartupTest, ADataFolderThatCannotBeHadSaysWhyAndEndsWithAnError) {
  struct Case {
    const char* what;
    const char* cause;
    const char* named;  // the path the box names, in daten/; "" for daten/ itself
  };
  const Case cases[] = {{"daten is a file", "Ung\xFCltiger Dateiname", ""},
                        {"fifo at the lock file", "Zugriff verweigert", store::kDataFolderLockName},
                        {"dangling link at the lock file", "Ung\xFCltiger Dateiname", store::kDataFolderLockName},
                        {"dangling link at the first user's folder", "Ung\xFCltiger Dateiname", "000001"},
                        {"a file at the first user's folder", "Ung\xFCltiger Dateiname", "000001"},
                        {"a folder at the accounts file", "Zugriff verweigert", "000001/bankkont.dat"},
                        {"a fifo at the accounts file", "Zugriff verweigert", "000001/bankkont.dat"},
                        {"a link at the settings file", "Zugriff verweigert", "000001/data.ini"},
                        {"a read-only settings file", "Zugriff verweigert", "000001/data.ini"},
                        {"a read-only global settings file", "Zugriff verweigert", "global.ini"},
                        {"a read-only item file", "Zugriff verweigert", "000001/sz000001.dat"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Answered from the start: a row made in a folder that a start which
    // should have ended still holds fails with a box instead of waiting.
    std::vector<std::string> boxes;
    boxes_test::DialogAnswerer<CMyMessageBoxDlg> answer(IDD_MESSAGE_BOX, [&](CMyMessageBoxDlg& box) {
      boxes.push_back(box.Text);
      box.EndDialog(wnd::IDOK);
    });
    fs::remove_all(Data());
    const std::string what = c.what;
    const fs::path lock_file = Data() / store::kDataFolderLockName;
    const fs::path user = Data() / "000001";
    if (what == "daten is a file") {
      std::ofstream(Data()) << "kein Ordner";
    } else {
      fs::create_directories(Data());
      if (what == "fifo at the lock file") {
        ASSERT_EQ(0, ::mkfifo(lock_file.c_str(), 0600));
      }
      if (what == "dangling link at the lock file") fs::create_symlink(dir_.path() / "ziel", lock_file);
      if (what == "dangling link at the first user's folder") fs::create_symlink(dir_.path() / "ziel", user);
      if (what == "a file at the first user's folder") std::ofstream(user) << "kein Ordner";
      if (what.find("accounts") != std::string::npos || what.find("settings") != std::string::npos) {
        fs::create_directories(user);
      }
      if (what == "a folder at the accounts file") fs::create_directories(user / "bankkont.dat");
      if (what == "a fifo at the accounts file") {
        ASSERT_EQ(0, ::mkfifo((user / "bankkont.dat").c_str(), 0600));
      }
      if (what == "a link at the settings file") fs::create_symlink(dir_.path() / "ziel", user / "data.ini");
      if (what == "a read-only settings file") {
        std::ofstream(user / "data.ini") << "[GLOBAL]\r\nAKTIV=3\r\n";
        fs::permissions(user / "data.ini", fs::perms::owner_read);
      }
      const fs::perms read_only = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
      if (what == "a read-only global settings file") {
        std::ofstream(Data() / "global.ini") << "[GLOBAL]\r\nuser=1\r\n";
        fs::permissions(Data() / "global.ini", read_only);
      }
      if (what == "a read-only item file") {
        fs::create_directories(user);
        banking::CSammelZahlung order;
        ASSERT_TRUE(order.Append());
        ASSERT_EQ(1, order.GetNummer());
        std::ofstream(user / "sz000001.dat") << "Posten";
        fs::permissions(user / "sz000001.dat", read_only);
      }
    }
    const auto before = fs::is_directory(user) ? testsupport::FolderSnapshot(user) : std::map<std::string, std::string>();
    CpennaroApp pennaro(&login_);
    // Should the program come up after all, it is closed again: the test then
    // fails instead of waiting in the program's loop.
    QTimer close_if_up;
    QObject::connect(&close_if_up, &QTimer::timeout, [&pennaro] {
      if (pennaro.main_frame() && pennaro.main_frame()->HasWindow()) pennaro.main_frame()->Close();
    });
    close_if_up.start(100);
    EXPECT_EQ(CpennaroApp::kExitDataFolder, pennaro.Run());
    EXPECT_EQ(nullptr, pennaro.main_frame());
    EXPECT_EQ(0, login_.runs);
    ASSERT_EQ(1u, boxes.size());
    const std::string path = *c.named ? (Data() / c.named).string() : Data().string();
    EXPECT_EQ("Der folgende Fehler ist aufgetreten:<br>" + std::string(c.cause) + "<br>" + path, boxes[0]);
    EXPECT_FALSE(fs::exists(dir_.path() / "ziel"));
    if (before.empty()) {
      EXPECT_FALSE(fs::exists(user / "data.ini"));
    } else {
      EXPECT_EQ(before, testsupport::FolderSnapshot(user));
    }
    if (what == "a read-only global settings file") {
      EXPECT_EQ("[GLOBAL]\r\nuser=1\r\n", ReadFile(Data() / "global.ini"));
    } else {
      EXPECT_FALSE(fs::exists(Data() / "global.ini"));
    }
  }
}

// A restore of the running program killed at any of its steps: the next start
// puts the data folder back as it was or completes the restore before the
// window opens or anything reads the data, and says which it did; nothing of
// the restore is left. Killed after its last step, there was nothing to do.
TEST_F(StartupTest, ARestoreKilledAtAnyStepIsUndoneOrCompletedAtTheNextStartAndTold) {
  InstallOverview();
  // Each start in a program folder of its own, as the user's folder that a
  // start holds stays held in this process.
  fs::path data;
  int run = 0;
  const fs::path first = dir_.path() / "vorher";
  const std::string backup = (dir_.path() / "sicherung.bkp").string();
  MakeUsedFolder(first, backup);
  auto fresh = [&] { data = FreshDataFolder(++run, first); };
  fresh();
  const auto before = testsupport::FolderSnapshot(data);
  {
    store::CDatenSicherung s;
    ASSERT_TRUE(s.Restore(backup, data.string(), nullptr, nullptr));
  }
  const auto after = testsupport::FolderSnapshot(data);
  ASSERT_NE(before, after);

  int undone = 0;
  int completed = 0;
  for (int kill_at = 1;; ++kill_at) {
    SCOPED_TRACE("killed after step " + std::to_string(kill_at));
    fresh();
    const testsupport::ChildRun restore = testsupport::RunInChild(60, [&] {
      store::FakeStoreUi quiet;
      app::DataFolderHold hold;
      if (hold.Open(data.string(), nullptr) != app::DataFolderHold::Result::kHeld) return 2;
      store::KillAt(kill_at);
      store::CDatenSicherung s;
      s.SetStepHook(&store::KillAtStep);
      return s.Restore(backup, data.string(), nullptr, nullptr) ? 0 : 1;
    });
    if (restore.exited) {
      ASSERT_EQ(0, restore.code);
      break;
    }
    ASSERT_EQ(SIGKILL, restore.signal) << restore.Describe();
    const bool cut_short = fs::exists(data / store::kRestoreNoteName);

    std::vector<std::string> boxes;
    std::map<std::string, std::string> at_box;
    boxes_test::DialogAnswerer<CMyMessageBoxDlg> answer(IDD_MESSAGE_BOX, [&](CMyMessageBoxDlg& box) {
      boxes.push_back(box.Text);
      at_box = testsupport::FolderSnapshot(data);
      const bool undo_box = box.Text == text::LangText(IDS_RESTORE_UNDONE);
      if ((undo_box ? undone : completed) == 0) {
        box.widget()->grab().save(QString::fromStdString(
            testsupport::RenderPath(undo_box ? "restore_undone_box" : "restore_completed_box")));
      }
      box.EndDialog(wnd::IDOK);
    });
    CpennaroApp pennaro(&login_);
    ASSERT_TRUE(pennaro.InitInstance());
    pennaro.main_frame()->Close();
    if (!cut_short) {
      EXPECT_TRUE(boxes.empty());
      continue;
    }
    ASSERT_EQ(1u, boxes.size());
    if (boxes[0] == text::LangText(IDS_RESTORE_UNDONE)) {
      ++undone;
      EXPECT_EQ(before, at_box);
    } else {
      ++completed;
      EXPECT_EQ(text::LangText(IDS_RESTORE_COMPLETED), boxes[0]);
      EXPECT_EQ(after, at_box);
    }
  }
  EXPECT_GT(undone, 5);
  EXPECT_GT(completed, 0);
}

// A restore stopped after it moved files aside, whose note the start cannot
// follow: cut at any of its lengths, emptied, changed, marked done too early,
// or leading through a link, of the earlier builds' form. The start changes
// nothing of the data and nothing outside the data folder, keeps the note and
// the work folder aside, says so in one box naming both and what the store
// finds the note to tell of the data, and the program starts; the next start
// finds no restore under way.
TEST_F(StartupTest, ARestoreNoteThatCannotBeFollowedIsKeptAsideToldAndTheProgramStarts) {
  InstallOverview();
  const fs::path first = dir_.path() / "vorher";
  const fs::path stopped = dir_.path() / "abgebrochen";
  const fs::path outside = dir_.path() / "aussen";
  const std::string backup = (dir_.path() / "sicherung.bkp").string();
  MakeUsedFolder(first, backup);
  ASSERT_TRUE(store::StopRestoreWithFilesAside(first, stopped, backup));
  const std::string note = ReadFile(stopped / store::kRestoreNoteName);
  Write(outside / "victim.txt", "fremd");
  Write(outside / "a0", "fremde Konten");
  const auto outside_before = testsupport::FolderSnapshot(outside);

  std::vector<std::pair<std::string, std::string>> notes;
  for (size_t length = 0; length < note.size(); ++length) {
    notes.emplace_back("cut at " + std::to_string(length), note.substr(0, length));
  }
  std::string changed = note;
  changed[changed.find("umsatz")] = 'U';
  const std::string head = "Pennaro-Wiederherstellung 1\narbeit .pennaro.Zz9yXw8vUt7S.tmp\n";
  notes.insert(notes.end(), {{"a byte changed", changed},
                             {"marked done too early", note + "fertig\n"},
                             {"a restored file through a link", head + "datei 0 link/victim.txt\nende\n"},
                             {"a work folder that is a link", head + "datei 1 000001/bankkont.dat\nende\n"}});
  int run = 0;
  for (const auto& [what, text] : notes) {
    SCOPED_TRACE(what);
    const fs::path data = FreshDataFolder(++run, stopped);
    Write(data / store::kRestoreNoteName, text);
    fs::create_directory_symlink(outside, data / "link");
    if (what == "a work folder that is a link") fs::create_directory_symlink(outside, data / ".pennaro.Zz9yXw8vUt7S.tmp");
    const auto found = testsupport::FolderSnapshot(data);
    // What the store finds in a copy is what the box tells of the data folder.
    const fs::path copy = dir_.path() / ("kopie" + std::to_string(run));
    fs::copy(data, copy, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    store::RestoreNoteKept told;
    ASSERT_EQ(store::RestoreRecovery::kKeptAside, store::RecoverRestore(copy.string(), nullptr, nullptr, &told));

    std::vector<std::string> boxes;
    std::map<std::string, std::string> at_box;
    boxes_test::DialogAnswerer<CMyMessageBoxDlg> answer(IDD_MESSAGE_BOX, [&](CMyMessageBoxDlg& box) {
      boxes.push_back(box.Text);
      at_box = testsupport::FolderSnapshot(data);
      box.EndDialog(wnd::IDOK);
    });
    CpennaroApp pennaro(&login_);
    ASSERT_TRUE(pennaro.InitInstance());
    EXPECT_TRUE(pennaro.main_frame()->main_window()->isVisible());
    pennaro.main_frame()->Close();
    auto kept = store::KeptAside(found);
    told.note = (data / "pennaro-wiederherstellung-1.txt").string();
    told.work_folders.clear();
    for (const char* name : {"pennaro-wiederherstellung-1", "pennaro-wiederherstellung-1-2"}) {
      if (kept.count(name) != 0) told.work_folders.push_back((data / name).string());
    }
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(KeptNoteText(told), boxes[0]);
    EXPECT_EQ(kept, at_box);
    EXPECT_EQ(outside_before, testsupport::FolderSnapshot(outside));
    EXPECT_EQ(store::RestoreRecovery::kNone, store::RecoverRestore(data.string(), nullptr));
  }
}

// The box as a user meets it, after a restore killed once a restored file
// was in place and another still waited, and a damaged note: it names the
// program's files missing and the one that is the backup's, fits a screen of
// 800 x 600 and closes by Return and by a click on OK; the kept folder shows
// each file under its own path.
TEST_F(StartupTest, TheBoxOfANoteKeptAsideNamesTheFilesMissingAndTheBackupsAndClosesByKeyOrMouse) {
  InstallOverview();
  const fs::path first = dir_.path() / "vorher";
  const fs::path stopped = dir_.path() / "abgebrochen";
  const std::string backup = (dir_.path() / "sicherung.bkp").string();
  MakeUsedFolder(first, backup);
  auto waiting = [&] {
    for (const auto& [path, bytes] : testsupport::FolderSnapshot(stopped)) {
      const size_t slash = path.find('/');
      if (slash != std::string::npos && store::IsRestoreWorkName(path.substr(0, slash)) && path[slash + 1] == 'n')
        return true;
    }
    return false;
  };
  for (int kill_at = 1;; ++kill_at) {
    fs::remove_all(stopped);
    fs::copy(first, stopped, fs::copy_options::recursive);
    ASSERT_EQ(SIGKILL, store::RestoreKilledAt(kill_at, backup, stopped.string()).signal);
    if (ReadFile(stopped / "000001" / "umsatz.dat") == "Miete" && waiting()) break;
  }
  std::string note = ReadFile(stopped / store::kRestoreNoteName);
  note[note.size() - 2] = note[note.size() - 2] == '0' ? '1' : '0';
  Write(stopped / store::kRestoreNoteName, note);

  int run = 0;
  for (const bool by_key : {true, false}) {
    SCOPED_TRACE(by_key ? "Return" : "a click on OK");
    const fs::path data = FreshDataFolder(++run, stopped);
    std::vector<std::string> boxes;
    bool closed = false;
    boxes_test::DialogAnswerer<CMyMessageBoxDlg> answer(IDD_MESSAGE_BOX, [&](CMyMessageBoxDlg& box) {
      boxes.push_back(box.Text);
      QWidget* w = box.widget();
      QApplication::processEvents();
      const QImage shot = w->grab().toImage();
      shot.save(QString::fromStdString(testsupport::RenderPath(by_key ? "restore_note_kept_box" : "restore_note_kept_box_ok")));
      const QRect screen = QGuiApplication::primaryScreen()->geometry();
      EXPECT_LE(w->frameGeometry().width(), 800);
      EXPECT_LE(w->frameGeometry().height(), 600);
      EXPECT_TRUE(screen.contains(w->frameGeometry())) << screen.width() << "x" << screen.height();
      // Text in the view, from its title down; the OK button with its label.
      const wnd::Rect v = wnd::GetWindowRectInParent(box.view()->widget());
      int title = 0, body = 0;
      for (int y = v.top; y < v.top + 16; ++y)
        for (int x = v.left + 40; x < v.right - 20; ++x) title += qGray(shot.pixel(x, y)) < 100;
      for (int y = v.top + 16; y < v.bottom; ++y)
        for (int x = v.left + 40; x < v.right - 20; ++x) body += qGray(shot.pixel(x, y)) < 100;
      EXPECT_GT(title, 150);
      EXPECT_GT(body, 2000);
      QWidget* ok = box.GetDlgItem(IDC_BUTTON_FIRST);
      ASSERT_TRUE(ok->isVisible());
      const QRect at(ok->mapTo(w, QPoint(0, 0)), ok->size());
      int label = 0;
      for (int y = at.top() + 4; y < at.bottom() - 4; ++y)
        for (int x = at.left() + 4; x < at.right() - 4; ++x) label += qGray(shot.pixel(x, y)) < 100;
      EXPECT_GT(label, 15);
      if (by_key) {
        QTest::keyClick(w, Qt::Key_Return);
      } else {
        QTest::mouseClick(ok, Qt::LeftButton);
      }
      closed = !w->isVisible();
      if (!closed) box.EndDialog(wnd::IDOK);
    });
    CpennaroApp pennaro(&login_);
    ASSERT_TRUE(pennaro.InitInstance());
    pennaro.main_frame()->Close();
    EXPECT_TRUE(closed);
    std::string told;
    FormatLangString(&told, IDS_RESTORE_NOTE_KEPT,
                     "Im Datenordner fehlen: 000001/sammel.dat, 000002. Nicht vom Stand vor der Wiederherstellung, "
                     "sondern aus der Datensicherung sind: 000001/umsatz.dat.",
                     (data / "pennaro-wiederherstellung-1").string(),
                     (data / "pennaro-wiederherstellung-1.txt").string());
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(told, boxes[0]);
    const auto kept = testsupport::FolderSnapshot(data / "pennaro-wiederherstellung-1");
    EXPECT_EQ("neu", kept.at("vorher/000001/umsatz.dat"));
    EXPECT_EQ("Miete", ReadFile(data / "000001" / "umsatz.dat"));
    EXPECT_EQ("Auftrag", kept.at("vorher/000001/sammel.dat"));
    EXPECT_EQ("[GLOBAL]\r\n", kept.at("vorher/000002/data.ini"));
    EXPECT_EQ("alt", kept.at("sicherung/notizen.txt"));
  }
}

TEST_F(StartupTest, PictureOfTheMainWindow) {
  InstallOverview();
  CpennaroApp pennaro(&login_);
  ASSERT_TRUE(pennaro.InitInstance());
  QMainWindow* w = pennaro.main_frame()->main_window();
  w->resize(1024, 700);
  QApplication::processEvents();
  const QImage shot = w->grab().toImage();
  ASSERT_TRUE(shot.save(QString::fromStdString(testsupport::RenderPath("main_window"))));

  const auto colour = [&](const QWidget* part, int x, int y) {
    const QPoint at = part->mapTo(w, QPoint(x, y));
    return wnd::FromQColor(shot.pixelColor(at));
  };
  QMenuBar* bar = w->menuBar();
  ASSERT_GT(bar->height(), 0);
  EXPECT_EQ(frame::kSystemMenuColor, colour(bar, bar->width() - 5, bar->height() / 2));
  frame::CIE4Bar* tools = pennaro.main_frame()->child_frame()->tool_bar();
  ASSERT_NE(nullptr, tools);
  EXPECT_TRUE(tools->isVisible());
  EXPECT_EQ(GetColor(ui::ColorSlot::kToolBarBack), colour(tools, tools->width() - 5, tools->height() / 2));
  QWidget* side = pennaro.main_frame()->side_bar_dock()->widget();
  EXPECT_EQ(IDR_SIDEBAR, pennaro.main_frame()->side_bar()->ShownMenuId());  // the view's side-bar groups
  EXPECT_EQ(GetColor(ui::ColorSlot::kSideBarBack), colour(side, side->width() / 2, side->height() - 5));
  QStatusBar* status = w->statusBar();
  EXPECT_TRUE(status->isVisible());
  EXPECT_GT(status->height(), 10);
  EXPECT_GT(status->y(), side->mapTo(w, QPoint(0, 0)).y());
  pennaro.main_frame()->Close();
}

TEST_F(StartupTest, TheWindowPlacementIsMaximisedAtFirstAndThenAsStored) {
  const WindowPlacement first = ReadWindowPlacement(QRect(0, 0, 1600, 1000));
  EXPECT_TRUE(first.maximized);
  EXPECT_EQ(QRect(80, 50, 1440, 900), first.normal);

  ASSERT_TRUE(WriteWindowPlacement(WindowPlacement{QRect(10, 20, 900, 600), false}));
  const WindowPlacement read = ReadWindowPlacement(QRect(0, 0, 1600, 1000));
  EXPECT_FALSE(read.maximized);
  EXPECT_EQ(QRect(10, 20, 900, 600), read.normal);
  EXPECT_EQ(900, GetProfileInt("Fenster", "Breite", 0));
}

// Where the user puts the window: lower than the centre, 560 pixels high.
QRect Moved(const QRect& screen) {
  return QRect(screen.left(), screen.top() + 30, std::min(screen.width(), 900), 560);
}

// The user un-maximises the main window, moves it and ends the program; the
// next start shows it there, not maximised. Maximised again, it keeps that
// normal rectangle for the next un-maximising.
TEST_F(StartupTest, TheMainWindowComesBackWhereTheUserLeftIt) {
  InstallOverview();
  QRect left_at;
  {
    CpennaroApp pennaro(nullptr);
    ASSERT_TRUE(pennaro.InitInstance());
    QMainWindow* w = pennaro.main_frame()->main_window();
    EXPECT_TRUE(w->isMaximized());
    const QRect screen = w->screen()->availableGeometry();
    w->showNormal();
    QTest::qWait(50);
    // The default rectangle, no larger than leaves the frame on the screen.
    EXPECT_EQ(FitNormalRect(DefaultNormalRect(screen), screen, w->windowHandle()->frameMargins()).size(), w->size());
    EXPECT_TRUE(screen.contains(w->frameGeometry()));
    w->setGeometry(Moved(screen));
    QTest::qWait(50);
    left_at = w->geometry();
    pennaro.main_frame()->Close();
  }
  EXPECT_EQ(0, GetProfileInt("Fenster", "Maximiert", 1));
  {
    CpennaroApp pennaro(nullptr);
    ASSERT_TRUE(pennaro.InitInstance());
    QMainWindow* w = pennaro.main_frame()->main_window();
    EXPECT_FALSE(w->isMaximized());
    QTest::qWait(50);
    // Where the platform's frame put it over the edge, it stands on the screen.
    EXPECT_EQ(FitNormalRect(left_at, w->screen()->availableGeometry(), w->windowHandle()->frameMargins()),
              w->geometry());
    w->showMaximized();
    QApplication::processEvents();
    pennaro.main_frame()->Close();
  }
  EXPECT_EQ(1, GetProfileInt("Fenster", "Maximiert", 0));
  EXPECT_EQ(560, GetProfileInt("Fenster", "Hoehe", 0));
}

}  // namespace
}  // namespace program
