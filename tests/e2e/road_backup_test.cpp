// Steps 10 to 12 of the road: the data saved into a backup file outside the
// program folder, restored into a fresh program folder after its first start,
// and the program started again there with everything the first folder had.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QMainWindow>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "accounts/home_dlg.h"
#include "banking/bank_konto.h"
#include "banking/dtaus_datei.h"
#include "boxes/file_dialogs.h"
#include "boxes/message_box.h"
#include "controls/list_view.h"
#include "frame/main_child_frame.h"
#include "options/option_dlg.h"
#include "platform/qt/win_constants.h"
#include "program/main_frame.h"
#include "program/pennaro_app.h"
#include "store/backup.h"
#include "store/datum.h"
#include "tests/e2e/drive.h"
#include "tests/e2e/modal_answers.h"
#include "tests/e2e/program_run.h"
#include "tests/e2e/road_support.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using ::testing::IsEmpty;

constexpr int kBackupDone = 295;
constexpr int kNoBackup = 296;
constexpr int kAskRestore = 299;
constexpr int kRestoreDone = 301;
constexpr char kRoadDate[] = "15.12.2026";

// The user keeps backups in a folder of their own beside the program folders.
fs::path BackupFolder() { return fs::current_path().parent_path() / "sicherung"; }
fs::path BackupFile() { return BackupFolder() / "banking.bkp"; }

// Answers the file dialogs with the given files in order (none left: the
// dialog is cancelled) and keeps what each dialog was asked.
class FileChoices {
 public:
  explicit FileChoices(std::deque<fs::path> files) : files_(std::move(files)) {
    SetFileDialogRunnerForTest([this](const FileDialogRequest& request, std::string* path) {
      requests.push_back(request);
      if (files_.empty()) return false;
      *path = files_.front().string();
      files_.pop_front();
      return true;
    });
  }
  ~FileChoices() { SetFileDialogRunnerForTest(nullptr); }
  FileChoices(const FileChoices&) = delete;
  FileChoices& operator=(const FileChoices&) = delete;

  std::vector<FileDialogRequest> requests;

 private:
  std::deque<fs::path> files_;
};

// The string's text with its "%s" filled in, as a box shows it.
std::string FilledText(int id, const std::string& value) {
  std::string text = StringText(id);
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, value);
  return text;
}

// The options view, opened as the user does: "&Pennaro", "&Grundeinstellungen".
options::COptionDlg* ShowOptions(program::CpennaroApp& pennaro) {
  if (!ChooseMenu(MainWindow(pennaro), "&Pennaro", "&Grundeinstellungen") || !SettleIdle()) return nullptr;
  return dynamic_cast<options::COptionDlg*>(pennaro.main_frame()->child_frame()->view());
}

// Clicks the options view's icon with that text; false when none has it.
bool ClickOption(options::COptionDlg& view, const std::string& text) {
  controls::CNewListCtrl3& list = view.list();
  for (int row = 0; row < list.GetItemCount(); ++row) {
    if (list.GetCellText(row, 0) != text) continue;
    const wnd::Rect cell = list.view()->IconCell(row);
    ClickAt(list.view()->viewport(), QPoint(cell.left + cell.Width() / 2, cell.top + cell.Height() / 3));
    return true;
  }
  return false;
}

// The first start in the fresh folder, as in the first one: user 1 made
// without a login, an empty overview.
void ExpectFirstStart(program::CpennaroApp& pennaro) {
  EXPECT_TRUE(fs::is_directory("daten/000001"));
  accounts::CHomeDlg* overview = Overview(pennaro);
  ASSERT_NE(nullptr, overview);
  EXPECT_EQ(0, overview->List.GetItemCount());
  EXPECT_EQ("<b><r>Summe:  0.00 EUR", OverviewSumLine(*overview));
}

int CountAccounts() {
  int count = 0;
  for (banking::CBankKonto walk; walk.Iterate();) ++count;
  return count;
}

// A file of the road that is no backup: a DTAUS transfer file of the
// unsynchronised account.
bool WriteDtausFile(const fs::path& path) {
  banking::CDtausDatei file;
  file.GetSender().SetBlz("10010010");
  file.GetSender().SetKonto("1122334455");
  file.GetSender().SetInhaber("Pennaro Haushalt");
  banking::CDtausItem item;
  item.GetBankVerbindung().SetBlz("10010010");
  item.GetBankVerbindung().SetKonto("9876543210");
  item.GetBankVerbindung().SetInhaber("Vermieter GmbH");
  item.SetAmount(75000);
  item.SetPurpose1("Miete Januar");
  return file.AddItem(item) && file.Write(path.string());
}

// Step 10: the options view with its backup and restore icons; "Datensicherung"
// into "banking.bkp" in the backups' folder, text 295 names the file.
void Backup() {
  fs::create_directories(BackupFolder());
  FileChoices files({BackupFile()});
  ModalAnswers answers;
  ExpectBoxText(answers, FilledText(kBackupDone, BackupFile().string()), wnd::IDOK, "10", "backup_done");
  const int code = RunProgramWithScript(
      [&](program::CpennaroApp& pennaro) {
        options::COptionDlg* view = ShowOptions(pennaro);
        ASSERT_NE(nullptr, view);
        const controls::CNewListCtrl3& list = view->list();
        std::vector<std::string> rows;
        for (int row = 0; row < list.GetItemCount(); ++row) rows.push_back(list.GetCellText(row, 0));
        EXPECT_THAT(rows, ::testing::IsSupersetOf({"Datensicherung", "Daten wiederherstellen"}));
        EXPECT_TRUE(Shot(MainWindow(pennaro), "10", "options"));
        ASSERT_TRUE(ClickOption(*view, "Datensicherung"));
        EXPECT_TRUE(WaitUntil([&] { return answers.pending() == 0; }));
      },
      kChildLimitSeconds);
  EXPECT_EQ(0, code);
  EXPECT_EQ(0, answers.pending());
  EXPECT_THAT(answers.unexpected(), IsEmpty());
  ASSERT_EQ(1u, files.requests.size());
  EXPECT_TRUE(files.requests[0].save);
  EXPECT_EQ("banking.bkp", files.requests[0].file_name);
  store::CDatenSicherung backup;
  int32_t format = 0;
  store::CDatum date;
  ASSERT_TRUE(backup.ReadInfo(BackupFile().string(), &format, &date));
  EXPECT_EQ(11, format);
  EXPECT_EQ(kRoadDate, date.Format());
}

// Step 11: a first start in the fresh folder; "Daten wiederherstellen" offered
// a DTAUS file first (its head refused, text 296, nothing restored), then the backup: text 299
// names its day, OK restores, text 301, and the program ends by itself.
void Restore() {
  const fs::path wrong_file = BackupFolder() / "ueberweisung.dta";
  ASSERT_TRUE(WriteDtausFile(wrong_file));
  FileChoices files({wrong_file, BackupFile()});
  ModalAnswers answers;
  // The store's own word on the head comes before the options' refusal.
  ExpectBoxText(answers, "Backup-Head falsch", wnd::IDOK, "11", "backup_head_wrong");
  ExpectBox(answers, kNoBackup, wnd::IDOK, "11", "no_backup");
  ExpectBoxText(answers, FilledText(kAskRestore, kRoadDate), wnd::IDOK, "11", "restore_question");
  ExpectBox(answers, kRestoreDone, wnd::IDOK, "11", "restored");
  bool ended_by_itself = false;
  const int code = RunProgramWithScript(
      [&](program::CpennaroApp& pennaro) {
        ASSERT_TRUE(SettleIdle());
        ExpectFirstStart(pennaro);
        EXPECT_TRUE(Shot(MainWindow(pennaro), "11", "overview"));
        options::COptionDlg* view = ShowOptions(pennaro);
        ASSERT_NE(nullptr, view);
        ASSERT_TRUE(ClickOption(*view, "Daten wiederherstellen"));
        ASSERT_TRUE(WaitUntil([&] { return answers.answered(CMyMessageBoxDlg::kTemplate) == 2; }));
        ASSERT_TRUE(SettleIdle());
        EXPECT_EQ(0, CountAccounts());
        ASSERT_TRUE(ClickOption(*view, "Daten wiederherstellen"));
        ended_by_itself = WaitUntil([&] { return !pennaro.main_frame()->HasWindow(); });
      },
      kChildLimitSeconds);
  EXPECT_TRUE(ended_by_itself);
  EXPECT_EQ(0, code);
  EXPECT_EQ(0, answers.pending());
  EXPECT_THAT(answers.unexpected(), IsEmpty());
  ASSERT_EQ(2u, files.requests.size());
  for (const FileDialogRequest& request : files.requests) {
    EXPECT_FALSE(request.save);
    EXPECT_EQ("*.bkp", request.file_name);
    EXPECT_EQ(QStringList{"Sicherungen (*.bkp)"}, request.filters);
  }
  EXPECT_EQ(2, CountAccounts());
}

// Step 12: the program started again in the restored folder shows what the
// first folder had (its files were compared before this run).
void Restart() {
  ModalAnswers answers;
  const int code = RunProgramWithScript(
      [&](program::CpennaroApp& pennaro) {
        ASSERT_TRUE(SettleIdle());
        accounts::CHomeDlg* overview = Overview(pennaro);
        ASSERT_NE(nullptr, overview);
        ASSERT_EQ(2, overview->List.GetItemCount());
        std::vector<std::string> accounts;
        for (int row = 0; row < 2; ++row) accounts.push_back(overview->List.GetCellText(row, 1));
        EXPECT_THAT(accounts, ::testing::Contains(::testing::HasSubstr("1234567890")));
        EXPECT_THAT(accounts, ::testing::Contains("<red>1122334455 (Synchronisieren)"));
        EXPECT_TRUE(Shot(MainWindow(pennaro), "12", "overview"));
      },
      kChildLimitSeconds);
  EXPECT_EQ(0, code);
  EXPECT_THAT(answers.unexpected(), IsEmpty());
}

const bool kRegistered = AddStep("backup", Backup) && AddStep("restore", Restore) && AddStep("restart", Restart);

}  // namespace
}  // namespace e2e
