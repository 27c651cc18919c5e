// The program end to end: each step of the road is a run of the real program
// in a child process (this test program started again with the step's switch),
// in a program folder of its own, so whatever a step leaves must be on disk
// for the next. The children share one configuration folder, as one user's
// runs do. Pictures of what the user sees go to "e2e-<step>-<name>.png".
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "accounts/home_dlg.h"
#include "accounts/neues_konto_dlg.h"
#include "banking/bank_konto.h"
#include "banking/driver/client_settings.h"
#include "boxes/about_dlg.h"
#include "boxes/message_box.h"
#include "frame/ie4bar.h"
#include "frame/main_child_frame.h"
#include "hbci/hbci_client.h"
#include "hbci/hbci_konto.h"
#include "hbci/testing/answers.h"
#include "hbci/testing/fake_bank.h"
#include "online/hbci_fehler_dlg.h"
#include "online/neue_pin_dlg.h"
#include "online/pin_dlg.h"
#include "online/tanliste_freischalten_dlg.h"
#include "platform/clock.h"
#include "platform/qt/german_ui.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/window.h"
#include "program/farben_dlg.h"
#include "program/main_frame.h"
#include "program/pennaro_app.h"
#include "tests/e2e/drive.h"
#include "tests/e2e/modal_answers.h"
#include "tests/e2e/program_run.h"
#include "tests/support/render_path.h"
#include "tests/support/testdata.h"
#include "ui/mail_link.h"
#include "ui/text/lang_string.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using ::testing::IsEmpty;

// A child run ends itself after this long; the parent waits a little longer.
constexpr int kChildLimitSeconds = 300;
constexpr int kParentWaitSeconds = 420;
constexpr int kBackCommand = 32974;
constexpr int kBankCode = 1016;
constexpr int kServer = 1007;
constexpr int kAccountNumber = 1003;
constexpr int kUserId = 1004;
constexpr int kCustomerId = 1006;
constexpr int kBankNotFound = 272;
constexpr int kSyncNow = 276;
constexpr int kSynchronised = 279;
constexpr int kPin = 1008;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The widget as the user sees it, saved as "e2e-<step>-<name>.png": its own
// size and at least three colours (a blank or half-painted grab has fewer).
::testing::AssertionResult Shot(QWidget* widget, const std::string& step, const std::string& name) {
  if (!widget || !widget->isVisible()) return ::testing::AssertionFailure() << name << ": nothing shown";
  const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
  if (image.size() != widget->size()) {
    return ::testing::AssertionFailure() << name << ": picture " << image.width() << "x" << image.height()
                                         << ", widget " << widget->width() << "x" << widget->height();
  }
  std::set<QRgb> colours;
  for (int y = 0; y < image.height() && colours.size() < 3; y += 2) {
    for (int x = 0; x < image.width() && colours.size() < 3; x += 2) colours.insert(image.pixel(x, y));
  }
  if (colours.size() < 3) return ::testing::AssertionFailure() << name << ": fewer than three colours";
  const std::string path = testsupport::RenderPath("e2e-" + step + "-" + name);
  if (!image.save(QString::fromStdString(path))) return ::testing::AssertionFailure() << "cannot write " << path;
  return ::testing::AssertionSuccess();
}

// The string table's text as a message box shows it.
std::string StringText(int id) { return wnd::ToQString(LangText(uint32_t(id))).toStdString(); }

accounts::CHomeDlg* Overview(const program::CpennaroApp& pennaro) {
  return dynamic_cast<accounts::CHomeDlg*>(pennaro.main_frame()->child_frame()->view());
}

std::string OverviewSumLine(const accounts::CHomeDlg& overview) {
  return wnd::GetWindowText(overview.GetDlgItem(accounts::kHomeSumLine));
}

// The next message box: its text is string id's, it is pictured, and the
// button for result ends it.
void ExpectBox(ModalAnswers& answers, int id, int result, const std::string& step, const std::string& name) {
  const std::string text = StringText(id);
  answers.Expect(CMyMessageBoxDlg::kTemplate, [=](wnd::Dialog& box) {
    EXPECT_EQ(text, MessageBoxText(box)) << name;
    EXPECT_TRUE(Shot(box.widget(), step, name));
    EXPECT_TRUE(ClickBoxButton(box, result)) << name;
  });
}

// Pictures the dialog as it opens and cancels it as its Cancel button does.
ModalAnswers::Handler ShotAndCancel(const std::string& step, const std::string& name) {
  return [=](wnd::Dialog& dialog) {
    EXPECT_TRUE(Shot(dialog.widget(), step, name));
    QWidget* cancel = dialog.GetDlgItem(wnd::IDCANCEL);
    if (cancel && cancel->isVisible()) {
      Click(cancel);
    } else {
      dialog.EndDialog(wnd::IDCANCEL);
    }
  };
}

// ---- The steps, each run in a child ----

// Step 1: the first start in an empty folder makes user 1 without asking who
// logs in; there is nothing to go back to yet; leaving saves user and account.
void FirstStart() {
  ModalAnswers answers;
  bool script_ran = false;
  const int code = RunProgramWithScript(
      [&](program::CpennaroApp& pennaro) {
        script_ran = true;
        QMainWindow* w = MainWindow(pennaro);
        ASSERT_NE(nullptr, w);
        ASSERT_TRUE(SettleIdle());
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(fs::is_directory("daten/000001"));
        EXPECT_EQ(QStringLiteral("Pennaro - [Kontenübersicht]"), w->windowTitle());
        accounts::CHomeDlg* overview = Overview(pennaro);
        ASSERT_NE(nullptr, overview);
        EXPECT_EQ(0, overview->List.GetItemCount());
        EXPECT_EQ("<b><r>Summe:  0.00 EUR", OverviewSumLine(*overview));
        frame::CIE4Bar* tools = pennaro.main_frame()->child_frame()->tool_bar();
        ASSERT_NE(nullptr, tools);
        ASSERT_NE(nullptr, tools->ButtonOf(kBackCommand));
        EXPECT_FALSE(tools->ButtonOf(kBackCommand)->isEnabled());
        EXPECT_TRUE(Shot(w, "1", "overview"));

        QMenu* menu = OpenMenu(w, "&Pennaro");
        ASSERT_NE(nullptr, menu);
        QAction* back_item = MenuItem(menu, "&Zurück");
        ASSERT_NE(nullptr, back_item);
        EXPECT_FALSE(back_item->isEnabled());
        EXPECT_TRUE(Shot(menu, "1", "menu_pennaro"));
        EXPECT_TRUE(ClickMenuItem(menu, "&Beenden"));
        EXPECT_TRUE(WaitUntil([&] { return !pennaro.main_frame()->HasWindow(); }));
      },
      kChildLimitSeconds);
  EXPECT_TRUE(script_ran);
  EXPECT_EQ(0, code);
  EXPECT_THAT(answers.unexpected(), IsEmpty());
  EXPECT_NE(std::string::npos, ReadFile("daten/000001/data.ini").find("AKTIV=-1\r\n"));
  EXPECT_NE(std::string::npos, ReadFile("daten/global.ini").find("user=1\r\n"));
}

// The loopback bank of a child that goes online: the account the road's
// bank knows (DKB's code, 1234567890, "kunde1", PIN "geheim"), every job's
// client sent to it. Its certificates lie in a folder of its own.
class RoadBank {
 public:
  RoadBank() : folder_(fs::temp_directory_path() / ("pennaro-e2e-bank-" + std::to_string(::getpid()))) {
    fs::create_directories(folder_);
    started_ = bank_.Start(hbcitest::BankAccount(), folder_);
    CHbciClientSettings settings;
    settings.http = bank_.ClientSettings();
    banking::SetOnlineClientSettings(settings);
  }
  ~RoadBank() {
    banking::ResetOnlineClientSettings();
    bank_.Stop();
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  bool started() const { return started_; }
  hbcitest::FakeBank& bank() { return bank_; }
  // One synchronisation: the bank gives a system ID and lists only the
  // road's account.
  void PushSynchronisation() {
    bank_.Push(hbcitest::Expect(),
               hbcitest::Hbci(hbcitest::InitOk("HIRMS:12:2:5+3920::Verfahren.:999'HISYN:13:4:5+SYSNEU'",
                                               bank_.account().account)));
    hbcitest::Expect end;
    end.job = hbcitest::Expect::kEnd;
    end.system_id = "SYSNEU";
    bank_.Push(end, hbcitest::Hbci(hbcitest::kEndOk));
  }

 private:
  fs::path folder_;
  hbcitest::FakeBank bank_;
  bool started_ = false;
};

// Step 3, the account at the road's bank: a bank code one digit short is
// refused (text 272), the full one fills DKB's address and FinTS 3.0; the IDs
// and PIN typed, the address replaced by the loopback bank's; "sync now"
// answered OK synchronises it against the bank (text 279).
void SynchronisedAccount() {
  RoadBank road_bank;
  ASSERT_TRUE(road_bank.started());
  road_bank.PushSynchronisation();
  ModalAnswers answers(30000);
  ExpectBox(answers, kBankNotFound, wnd::IDOK, "3", "bank_code_unknown");
  answers.Expect(accounts::CNeuesKontoDlg::kTemplate, [&](wnd::Dialog& dlg) {
    EXPECT_TRUE(Shot(dlg.widget(), "3", "new_account"));
    TypeInto(dlg.GetDlgItem(kBankCode), "1203000");
    Click(dlg.GetDlgItem(kAccountNumber));
    EXPECT_TRUE(WaitUntil([&] { return answers.answered(CMyMessageBoxDlg::kTemplate) == 1; }));
    TypeInto(dlg.GetDlgItem(kBankCode), "12030000");
    Click(dlg.GetDlgItem(kAccountNumber));
    EXPECT_EQ("https://banking-dkb.s-fints-pt-dkb.de/fints30", wnd::GetWindowText(dlg.GetDlgItem(kServer)));
    EXPECT_EQ("Fin TS 3.0 PIN/TAN", wnd::GetWindowText(dlg.GetDlgItem(1241)));
    TypeInto(dlg.GetDlgItem(kAccountNumber), "1234567890");
    TypeInto(dlg.GetDlgItem(kUserId), "kunde1");
    TypeInto(dlg.GetDlgItem(kCustomerId), "kunde1");
    TypeInto(dlg.GetDlgItem(kPin), "geheim");
    TypeInto(dlg.GetDlgItem(kServer), QString::fromStdString(road_bank.bank().Url()));
    EXPECT_TRUE(Shot(dlg.widget(), "3", "new_account_bank"));
    Click(dlg.GetDlgItem(wnd::IDOK));
  });
  ExpectBox(answers, kSyncNow, wnd::IDOK, "3", "synchronise_now_ok");
  ExpectBox(answers, kSynchronised, wnd::IDOK, "3", "synchronised");
  const int code = RunProgramWithScript(
      [&](program::CpennaroApp& pennaro) {
        QMainWindow* w = MainWindow(pennaro);
        ASSERT_TRUE(ChooseMenu(w, "&Konten", "&Neues Konto"));
        ASSERT_TRUE(WaitUntil([&] { return answers.pending() == 0; }, 120000));
        ASSERT_TRUE(WaitUntil([] { return QApplication::activeModalWidget() == nullptr; }, 60000));
        ASSERT_TRUE(SettleIdle());
        accounts::CHomeDlg* overview = Overview(pennaro);
        ASSERT_NE(nullptr, overview);
        ASSERT_EQ(1, overview->List.GetItemCount());
        EXPECT_NE(std::string::npos, overview->List.GetCellText(0, 0).find("Neues Konto"));
        EXPECT_EQ(std::string::npos, overview->List.GetCellText(0, 1).find("Synchronisieren"));
        EXPECT_TRUE(Shot(w, "3", "overview_synchronised"));
      },
      kChildLimitSeconds);
  EXPECT_EQ(0, code);
  EXPECT_EQ(0, answers.pending());
  EXPECT_THAT(answers.unexpected(), IsEmpty());
  EXPECT_THAT(road_bank.bank().problems(), IsEmpty());
  EXPECT_EQ(0u, road_bank.bank().pending());
  EXPECT_EQ(std::string::npos, ReadFile("daten/000001/bankkont.dat").find("geheim"));
  banking::CBankKonto stored;
  std::vector<std::string> accounts;
  while (stored.Iterate()) {
    accounts.push_back(stored.GetAccountNumber() + " " + stored.GetBankCode() + " " + stored.GetUserId() + " " +
                       stored.GetCustomerId() + " " + stored.GetUrl());
    EXPECT_TRUE(stored.GetJobFlag(banking::kJobSynchronised));
    EXPECT_EQ("geheim", stored.GetStoredPin());
  }
  EXPECT_EQ(std::vector<std::string>{"1234567890 12030000 kunde1 kunde1 " + road_bank.bank().Url()}, accounts);
}

// Step 3, the account that stays unsynchronised: its bank code fills the
// bank's address from the institute list, the account number becomes the
// user ID; Cancel on "sync now" (text 276) leaves a red "(Synchronisieren)" row.
void UnsynchronisedAccount() {
  ModalAnswers answers;
  answers.Expect(accounts::CNeuesKontoDlg::kTemplate, [&](wnd::Dialog& dlg) {
    TypeInto(dlg.GetDlgItem(kBankCode), "10010010");
    Click(dlg.GetDlgItem(kAccountNumber));
    EXPECT_EQ("https://hbci.postbank.de/banking/hbci.do", wnd::GetWindowText(dlg.GetDlgItem(kServer)));
    TypeInto(dlg.GetDlgItem(kAccountNumber), "1122334455");
    Click(dlg.GetDlgItem(kCustomerId));
    EXPECT_EQ("1122334455", wnd::GetWindowText(dlg.GetDlgItem(kUserId)));
    EXPECT_TRUE(Shot(dlg.widget(), "3", "new_account_filled"));
    Click(dlg.GetDlgItem(wnd::IDOK));
  });
  ExpectBox(answers, kSyncNow, wnd::IDCANCEL, "3", "synchronise_now");
  const int code = RunProgramWithScript(
      [&](program::CpennaroApp& pennaro) {
        QMainWindow* w = MainWindow(pennaro);
        ASSERT_TRUE(ChooseMenu(w, "&Konten", "&Neues Konto"));
        ASSERT_TRUE(WaitUntil([&] { return answers.pending() == 0; }));
        ASSERT_TRUE(SettleIdle());
        accounts::CHomeDlg* overview = Overview(pennaro);
        ASSERT_NE(nullptr, overview);
        ASSERT_EQ(2, overview->List.GetItemCount());
        int row = 0;
        while (row < 2 && overview->List.GetCellText(row, 1).find("1122334455") == std::string::npos) ++row;
        ASSERT_LT(row, 2);
        EXPECT_EQ("<red>1122334455 (Synchronisieren)", overview->List.GetCellText(row, 1));
        EXPECT_EQ("<b><r>Summe:  0.00 EUR", OverviewSumLine(*overview));
        EXPECT_TRUE(Shot(w, "3", "overview_unsynchronised"));
      },
      kChildLimitSeconds);
  EXPECT_EQ(0, code);
  EXPECT_EQ(0, answers.pending());
  EXPECT_THAT(answers.unexpected(), IsEmpty());
  // The record as stored: read back through the store, as the next run will.
  banking::CBankKonto stored;
  std::vector<std::string> accounts;
  while (stored.Iterate()) {
    accounts.push_back(stored.GetAccountNumber() + " " + stored.GetBankCode() + " " +
                       std::to_string(stored.GetJobFlag(banking::kJobSynchronised)));
  }
  EXPECT_EQ((std::vector<std::string>{"1234567890 12030000 1", "1122334455 10010010 0"}), accounts);
}

// The last run: the dialogs the road does not pass, each opened once.
void RemainingDialogs() {
  ModalAnswers answers;
  answers.Expect(CMyInfoDlg::kTemplate, [](wnd::Dialog& about) {
    const std::string text = wnd::GetWindowText(about.GetDlgItem(CMyInfoDlg::kView));
    EXPECT_NE(std::string::npos, text.find("2.03")) << text;
    EXPECT_NE(std::string::npos, text.find("2026")) << text;  // the year of the road's day
    EXPECT_TRUE(Shot(about.widget(), "13", "about"));
    Click(about.GetDlgItem(wnd::IDCANCEL));  // the box's one button, "OK"
  });
  std::vector<QUrl> opened;
  SetUrlOpenerForTest([&opened](const QUrl& url) {
    opened.push_back(url);
    return true;
  });
  const int code = RunProgramWithScript(
      [&](program::CpennaroApp& pennaro) {
        QMainWindow* w = MainWindow(pennaro);
        ASSERT_TRUE(ChooseMenu(w, "&Hilfe", "&Info über Pennaro..."));
        EXPECT_TRUE(WaitUntil([&] { return answers.pending() == 0; }));
        PressKey(w, Qt::Key_F1);
        EXPECT_TRUE(WaitUntil([&] { return !opened.empty(); }));

        // Dialogs the road does not reach, opened on their own.
        answers.Expect(program::CFarbenDlg::kTemplate, ShotAndCancel("13", "colour_scheme"));
        program::CFarbenDlg colours(w);
        EXPECT_EQ(wnd::IDCANCEL, colours.DoModal());

        // The online dialogs, for the account the road keeps unsynchronised.
        int32_t unsynchronised = -1;
        for (banking::CBankKonto walk; walk.Iterate();) {
          if (walk.GetAccountNumber() == "1122334455") unsynchronised = walk.GetNummer();
        }
        banking::CBankKonto account;
        ASSERT_TRUE(account.FindByNummer(unsynchronised));
        answers.Expect(online::CPinDlg::kTemplate, ShotAndCancel("13", "pin"));
        online::CPinDlg pin(w);
        pin.Account = &account;
        EXPECT_EQ(wnd::IDCANCEL, pin.DoModal());
        answers.Expect(online::CNeuePinDlg::kTemplate, ShotAndCancel("13", "pin_change"));
        online::CNeuePinDlg pin_change(w);
        pin_change.Account = &account;
        EXPECT_EQ(wnd::IDCANCEL, pin_change.DoModal());
        answers.Expect(online::CTanlisteFreischaltenDlg::kTemplate, ShotAndCancel("13", "tan_list"));
        online::CTanlisteFreischaltenDlg tan_list(w);
        tan_list.Account = &account;
        tan_list.ListNumberRequired = true;
        EXPECT_EQ(wnd::IDCANCEL, tan_list.DoModal());
        answers.Expect(online::CHbciFehlerDlg::kTemplate, ShotAndCancel("13", "bank_error"));
        CHbciKonto record;
        record.m_Messages = {"9800 Dialog abgebrochen", "9010 Nachricht fehlerhaft"};
        online::ShowHbciErrors(record, w);
        EXPECT_EQ(1, answers.answered(online::CHbciFehlerDlg::kTemplate));
      },
      kChildLimitSeconds);
  SetUrlOpenerForTest(nullptr);
  EXPECT_EQ(0, code);
  EXPECT_EQ(0, answers.pending());
  EXPECT_THAT(answers.unexpected(), IsEmpty());
  ASSERT_EQ(1u, opened.size());
  EXPECT_EQ(QUrl::fromLocalFile(QString::fromStdString(fs::absolute("handbuch/index.htm").string())), opened[0]);
}

struct Step {
  const char* name;
  void (*body)();
};
constexpr Step kSteps[] = {
    {"first_start", FirstStart},
    {"synchronised_account", SynchronisedAccount},
    {"unsynchronised_account", UnsynchronisedAccount},
    {"remaining_dialogs", RemainingDialogs},
};

class StepTest : public ::testing::Test {
 public:
  explicit StepTest(void (*body)()) : body_(body) {}
  void TestBody() override { body_(); }

 private:
  void (*body_)();
};

// Registers the named step as test "E2EStep.<name>"; false for an unknown name.
bool RegisterStep(const std::string& name) {
  for (const Step& step : kSteps) {
    if (name != step.name) continue;
    ::testing::RegisterTest("E2EStep", step.name, nullptr, nullptr, __FILE__, __LINE__,
                            [body = step.body]() -> ::testing::Test* { return new StepTest(body); });
    return true;
  }
  return false;
}

// ---- The road, in the test program itself ----

class Road {
 public:
  explicit Road(const fs::path& root) : root_(root) { fs::create_directories(root_ / "config"); }

  // A program folder as installed: the files the program ships, no data yet.
  void Install(const std::string& folder) {
    fs::create_directories(root_ / folder);
    fs::copy_file(PENNARO_INSTITUTE_LIST, root_ / folder / "fints_institute.csv");
  }

  // Runs the step in the program folder (made when missing); a failure
  // carries the child's whole output.
  ::testing::AssertionResult Run(const std::string& step, const std::string& folder) {
    fs::create_directories(root_ / folder);
    const ChildResult child = RunChild(step, (root_ / folder).string(), (root_ / "config").string(), kParentWaitSeconds);
    if (child.finished && child.exit_code == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "step " << step << (child.finished ? " failed (exit code " : " hung (")
                                         << child.exit_code << "):\n"
                                         << child.output;
  }
  fs::path Folder(const std::string& folder) const { return root_ / folder; }

 private:
  fs::path root_;
};

TEST(Road, FromTheFirstStartInAnEmptyFolder) {
  testsupport::ScratchDir dir;
  Road road(dir.path());
  road.Install("first");
  ASSERT_TRUE(road.Run("first_start", "first"));
  EXPECT_TRUE(fs::is_directory(road.Folder("first") / "daten" / "000001"));
  ASSERT_TRUE(road.Run("synchronised_account", "first"));
  ASSERT_TRUE(road.Run("unsynchronised_account", "first"));
  ASSERT_TRUE(road.Run("remaining_dialogs", "first"));
}

}  // namespace
}  // namespace e2e

int main(int argc, char** argv) {
  const std::string step = e2e::StepOfCommandLine(argc, argv);
  if (step.empty()) {
    QCoreApplication core(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
  }
  platform::ScopedFixedClock road_day(e2e::kRoadYear, e2e::kRoadMonth, e2e::kRoadDay, e2e::kRoadHour);
  QApplication qt(argc, argv);
  wnd::StartGermanUi(&qt);
  ::testing::InitGoogleTest(&argc, argv);
  if (!e2e::RegisterStep(step)) {
    std::fprintf(stderr, "e2e: no step \"%s\"\n", step.c_str());
    return 2;
  }
  GTEST_FLAG_SET(filter, "E2EStep." + step);
  return RUN_ALL_TESTS();
}
