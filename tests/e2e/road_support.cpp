/*
 * Gives the steps their common ground: a table of steps by name, pictures of windows, ready-made
 * answers to dialogs and a local fake bank. The step files enter themselves through AddStep during
 * static initialisation, and FindStep looks them up later. The dialog helpers build handlers that
 * run while a dialog is open, take its picture with Shot and then close it. A RoadBank directs the
 * online client to its fake bank for as long as it lives; answers are pushed before the program
 * asks, and BankDone tells afterwards whether they were used up without problems.
 */
#include "res/ids/dialogs.h"
#include "tests/e2e/road_support.h"

#include <QImage>
#include <QTest>

#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include <unistd.h>

#include "accounts/home_dlg.h"
#include "driver/client_settings.h"
#include "boxes/message_box.h"
#include "boxes/message_box_layout.h"
#include "dialog/property_sheet.h"
#include "frame/main_child_frame.h"
#include "hbci/hbci_client.h"
#include "hbci/testing/answers.h"
#include "wnd/qt_text.h"
#include "wnd/window.h"
#include "program/main_frame.h"
#include "program/pennaro_app.h"
#include "res/ids/controls.h"
#include "tests/e2e/drive.h"
#include "tests/support/render_path.h"
#include "text/lang_string.h"

namespace e2e {

namespace fs = std::filesystem;

namespace {

// The map is created on the first call, so AddStep works from static initialisers in other files
// whatever order they run in.
std::map<std::string, StepBody>& Steps() {
  static std::map<std::string, StepBody> steps;
  return steps;
}

}  // namespace

bool AddStep(const char* name, StepBody body) {
  // A second step with the same name replaces the first. The result is there so that a constant
  // can be initialised with the call.
  Steps()[name] = body;
  return true;
}

StepBody FindStep(const std::string& name) {
  const auto it = Steps().find(name);
  return it == Steps().end() ? nullptr : it->second;
}

std::string ReadFile(const fs::path& path) {
  // Binary mode keeps carriage returns. A file that cannot be opened gives an empty string.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Lies beside the working directory, not in it. The path follows the current directory, so writer
// and reader have to start from the same one.
fs::path RoadDtausFile() { return fs::current_path().parent_path() / "sammel_road.dta"; }

::testing::AssertionResult Shot(QWidget* widget, const std::string& step, const std::string& name) {
  if (!widget || !widget->isVisible()) return ::testing::AssertionFailure() << name << ": nothing shown";
  const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // The grabbed image counts device pixels and the widget its own units, so the sizes agree only
  // at a pixel ratio of 1.
  if (image.size() != widget->size()) {
    return ::testing::AssertionFailure() << name << ": picture " << image.width() << "x" << image.height()
                                         << ", widget " << widget->width() << "x" << widget->height();
  }
  // A window that was not painted shows one or two colours. Looking at every second pixel both
  // ways and stopping at the third colour keeps the test quick.
  std::set<QRgb> colours;
  for (int y = 0; y < image.height() && colours.size() < 3; y += 2) {
    for (int x = 0; x < image.width() && colours.size() < 3; x += 2) colours.insert(image.pixel(x, y));
  }
  if (colours.size() < 3) return ::testing::AssertionFailure() << name << ": fewer than three colours";
  const std::string path = testsupport::RenderPath("e2e-" + step + "-" + name);
  if (!image.save(QString::fromStdString(path))) return ::testing::AssertionFailure() << "cannot write " << path;
  return ::testing::AssertionSuccess();
}

std::string StringText(int id) { return wnd::ToQString(text::LangText(uint32_t(id))).toStdString(); }

frame::CMainChildDlg* ShownView(const program::CpennaroApp& pennaro) {
  return pennaro.main_frame() ? pennaro.main_frame()->child_frame()->view() : nullptr;
}

accounts::CHomeDlg* Overview(const program::CpennaroApp& pennaro) {
  return dynamic_cast<accounts::CHomeDlg*>(ShownView(pennaro));
}

std::string OverviewSumLine(const accounts::CHomeDlg& overview) {
  return wnd::GetWindowText(overview.GetDlgItem(IDC_HOME_SUM_LINE));
}

void ExpectBox(ModalAnswers& answers, int id, int result, const std::string& step, const std::string& name,
               int image) {
  // The string is looked up now, not when the box opens, so it is in the language that is set at
  // this moment.
  ExpectBoxText(answers, StringText(id), result, step, name, image);
}

void ExpectBoxText(ModalAnswers& answers, const std::string& text, int result, const std::string& step,
                   const std::string& name, int image) {
  // The handler runs after this function has returned, so it captures copies.
  answers.Expect(IDD_MESSAGE_BOX, [=](wnd::Dialog& box) {
    EXPECT_EQ(text, MessageBoxText(box)) << name;
    // A negative image leaves the icon unchecked. Otherwise a box of another class counts as -1
    // and fails the comparison.
    if (image >= 0) {
      const auto* shown = dynamic_cast<const CMyMessageBoxDlg*>(&box);
      EXPECT_EQ(image, shown ? boxes::SetupFromStyle(shown->Style).image : -1) << name;
    }
    EXPECT_TRUE(Shot(box.widget(), step, name));
    EXPECT_TRUE(ClickBoxButton(box, result)) << name;
  });
}

ModalAnswers::Handler ShotAndCancel(const std::string& step, const std::string& name) {
  return [=](wnd::Dialog& dialog) {
    EXPECT_TRUE(Shot(dialog.widget(), step, name));
    QWidget* cancel = dialog.GetDlgItem(wnd::IDCANCEL);
    // Some dialogs have no visible cancel button; these are ended directly with the same result.
    if (cancel && cancel->isVisible()) {
      Click(cancel);
    } else {
      dialog.EndDialog(wnd::IDCANCEL);
    }
  };
}

ModalAnswers::Handler ShotPagesAndCancel(const std::string& step, const std::string& caption,
                                         const std::vector<std::string>& names) {
  return [=](wnd::Dialog& dialog) {
    auto* sheet = dynamic_cast<dialog::CBgPropertySheet*>(&dialog);
    ASSERT_NE(nullptr, sheet);
    EXPECT_EQ(caption, dialog.widget()->windowTitle().toStdString());
    // There has to be one name for each page, because the loop below uses the page number as the
    // index of the name.
    ASSERT_EQ(int(names.size()), sheet->GetPageCount());
    for (int page = 0; page < int(names.size()); ++page) {
      const wnd::Rect tab = sheet->TabCtrl.GetItemRect(page);
      // Clicks the middle of the tab: one that reaches from 10 to 50 is hit at 30.
      QTest::mouseClick(sheet->TabCtrl.widget(), Qt::LeftButton, {},
                        QPoint((tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2));
      EXPECT_TRUE(WaitUntil([&] { return sheet->GetActiveIndex() == page; }, 5000)) << names[size_t(page)];
      EXPECT_TRUE(Shot(dialog.widget(), step, names[size_t(page)]));
    }
    Click(dialog.GetDlgItem(wnd::IDCANCEL));
  };
}

// The process ID in the folder's name keeps test processes that run at the same time apart.
RoadBank::RoadBank() : folder_(fs::temp_directory_path() / ("pennaro-e2e-bank-" + std::to_string(::getpid()))) {
  fs::create_directories(folder_);
  // A constructor cannot return a failure, so the result is kept for the caller to check with
  // started().
  started_ = bank_.Start(hbcitest::BankAccount(), folder_);
  CHbciClientSettings settings;
  settings.http = bank_.ClientSettings();
  driver::SetOnlineClientSettings(settings);
}

RoadBank::~RoadBank() {
  // The client's settings go back first, so that they never name a bank that has stopped. The
  // folder goes last, when the bank no longer uses it.
  driver::ResetOnlineClientSettings();
  bank_.Stop();
  std::error_code ec;
  // With an error code the removal does not throw, which a destructor must not do.
  fs::remove_all(folder_, ec);
}

void RoadBank::PushSynchronisation(const std::vector<std::string>& further_accounts, int upd_version) {
  std::string segments = "HIRMS:12:2:5+3920::Verfahren.:999'HISYN:13:4:5+SYSNEU'";
  // The fixed segments end with number 13, so the first further account becomes segment 14 and the
  // next one 15.
  int number = 14;
  for (const std::string& account : further_accounts) {
    segments += "HIUPD:" + std::to_string(number++) + ":6:4+" + account + "::280:12030000++kunde1+1+EUR+MUSTER'";
  }
  hbcitest::Expect init;
  init.upd_version = upd_version;
  bank_.Push(init, hbcitest::Hbci(hbcitest::InitOk(segments, bank_.account().account)));
  hbcitest::Expect end;
  end.job = hbcitest::Expect::kEnd;
  // The opening is expected without this ID, which its answer hands out; the end of the same
  // dialog already has to carry it.
  end.system_id = "SYSNEU";
  bank_.Push(end, hbcitest::Hbci(hbcitest::kEndOk));
}

::testing::AssertionResult BankDone(RoadBank& bank) {
  // Both conditions are needed: a program that never connected causes no problems but leaves its
  // answers pending.
  if (bank.bank().problems().empty() && bank.bank().pending() == 0) return ::testing::AssertionSuccess();
  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  for (const std::string& problem : bank.bank().problems()) failure << problem << "\n";
  return failure << bank.bank().pending() << " answer(s) never asked for";
}

}  // namespace e2e
