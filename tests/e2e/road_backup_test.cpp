// Steps 10 to 12 of the road: the data saved into a backup file outside the
// program folder, restored into a fresh program folder after its first start,
// and the program started again there with everything the first folder had.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "accounts/home_dlg.h"
#include "app/user_global_daten.h"
#include "banking/bank_konto.h"
#include "boxes/file_dialogs.h"
#include "boxes/message_box.h"
#include "frame/main_child_frame.h"
#include "lists/column_wnd.h"
#include "lists/new_list_ctrl2.h"
#include "options/option_dlg.h"
#include "payments/sammel_dlg.h"
#include "payments/ueberweisung_dlg.h"
#include "wnd/qt_text.h"
#include "program/main_frame.h"
#include "program/pennaro_app.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/strings.h"
#include "settings/regeln_dlg.h"
#include "store/daten_sicherung.h"
#include "store/datum.h"
#include "tests/e2e/drive.h"
#include "tests/e2e/list_clicks.h"
#include "tests/e2e/modal_answers.h"
#include "tests/e2e/program_run.h"
#include "tests/e2e/road_statements.h"
#include "tests/e2e/road_support.h"
#include "transactions/umsatz_dlg.h"
#include "wnd/win.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using ::testing::IsEmpty;

constexpr char kRoadDate[] = "15.12.2026";

// The user keeps backups in a folder of their own beside the program folders.
fs::path BackupFolder() { return fs::current_path().parent_path() / "sicherung"; }
fs::path BackupFile() { return BackupFolder() / "banking.bkp"; }

// Answers the file dialogs with the given files in order (none left: the
// dialog is cancelled) and keeps what each dialog was asked.
class FileChoices {
 public:
  explicit FileChoices(std::deque<fs::path> files) : files_(std::move(files)) {
    boxes::SetFileDialogRunnerForTest([this](const boxes::FileDialogRequest& request, std::string* path) {
      requests.push_back(request);
      if (files_.empty()) return false;
      *path = files_.front().string();
      files_.pop_front();
      return true;
    });
  }
  ~FileChoices() { boxes::SetFileDialogRunnerForTest(nullptr); }
  FileChoices(const FileChoices&) = delete;
  FileChoices& operator=(const FileChoices&) = delete;

  std::vector<boxes::FileDialogRequest> requests;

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

template <typename View>
View* ViewShown(const program::CpennaroApp& pennaro) {
  return dynamic_cast<View*>(pennaro.main_frame()->child_frame()->view());
}

// The options view, opened as the user does: "&Pennaro", "&Grundeinstellungen".
options::COptionDlg* ShowOptions(program::CpennaroApp& pennaro) {
  if (!ChooseMenu(MainWindow(pennaro), "&Pennaro", "&Grundeinstellungen") || !SettleIdle()) return nullptr;
  return ViewShown<options::COptionDlg>(pennaro);
}

// Clicks the options view's icon with that text; false when none has it.
bool ClickOption(options::COptionDlg& view, const std::string& text) {
  return ClickRow(view.list(), FindRow(view.list(), 0, text));
}

// A list's cell as the user reads it (UTF-8).
std::string Cell(const lists::CNewListCtrl2& list, int row, int column) {
  return wnd::ToQString(list.GetCellText(row, column)).toStdString();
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

// Step 10: the options view with its backup and restore icons; "Datensicherung"
// into "banking.bkp" in the backups' folder, IDS_DATEN_ERFOLGREICH_GESICHERT
// names the file.
void Backup() {
  fs::create_directories(BackupFolder());
  FileChoices files({BackupFile()});
  ModalAnswers answers;
  ExpectBoxText(answers, FilledText(IDS_DATEN_ERFOLGREICH_GESICHERT, BackupFile().string()), wnd::IDOK, "10",
                "backup_done");
  const int code = RunProgramWithScript(
      [&](program::CpennaroApp& pennaro) {
        options::COptionDlg* view = ShowOptions(pennaro);
        ASSERT_NE(nullptr, view);
        const lists::CNewListCtrl3& list = view->list();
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

// Step 11: a first start in the fresh folder; "Daten wiederherstellen" opens
// in the backups' folder, where step 10 saved, and is offered a DTAUS file
// first (its head refused, IDS_KEINE_DATENSICHERUNGS_DATEI, nothing
// restored), then the backup: IDS_DATEN_WIEDERHERSTELLEN_ACHTUNG names its
// day, OK restores, IDS_DATEN_WIEDERHERGESTELLT_DIE, and the program ends by
// itself.
void Restore() {
  ASSERT_TRUE(fs::is_regular_file(RoadDtausFile()));
  FileChoices files({RoadDtausFile(), BackupFile()});
  ModalAnswers answers;
  // The store's own word on the head comes before the options' refusal.
  ExpectBoxText(answers, "Backup-Head falsch", wnd::IDOK, "11", "backup_head_wrong");
  ExpectBox(answers, IDS_KEINE_DATENSICHERUNGS_DATEI, wnd::IDOK, "11", "no_backup");
  ExpectBoxText(answers, FilledText(IDS_DATEN_WIEDERHERSTELLEN_ACHTUNG, kRoadDate), wnd::IDOK, "11",
                "restore_question");
  ExpectBox(answers, IDS_DATEN_WIEDERHERGESTELLT_DIE, wnd::IDOK, "11", "restored");
  bool ended_by_itself = false;
  const int code = RunProgramWithScript(
      [&](program::CpennaroApp& pennaro) {
        ASSERT_TRUE(SettleIdle());
        ExpectFirstStart(pennaro);
        EXPECT_TRUE(Shot(MainWindow(pennaro), "11", "overview"));
        options::COptionDlg* view = ShowOptions(pennaro);
        ASSERT_NE(nullptr, view);
        ASSERT_TRUE(ClickOption(*view, "Daten wiederherstellen"));
        ASSERT_TRUE(WaitUntil([&] { return answers.answered(IDD_MESSAGE_BOX) == 2; }));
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
  for (const boxes::FileDialogRequest& request : files.requests) {
    EXPECT_FALSE(request.save);
    EXPECT_EQ("*.bkp", request.file_name);
    EXPECT_EQ(QStringList{"Sicherungen (*.bkp)"}, request.filters);
    // In the folder the backup of the first folder's run went to.
    EXPECT_EQ(BackupFolder().string() + "/", request.folder);
  }
  EXPECT_EQ(2, CountAccounts());
}

// ---- Step 12: what the restarted program shows of the road ----

// The overview: both accounts, the second still to be synchronised.
void ExpectAccounts(program::CpennaroApp& pennaro) {
  accounts::CHomeDlg* overview = Overview(pennaro);
  ASSERT_NE(nullptr, overview);
  ASSERT_EQ(2, overview->List.GetItemCount());
  std::vector<std::string> numbers;
  for (int row = 0; row < 2; ++row) numbers.push_back(overview->List.GetCellText(row, 1));
  EXPECT_THAT(numbers, ::testing::UnorderedElementsAre(::testing::StartsWith("1234567890"),
                                                        "<red>1122334455 (Synchronisieren)"));
  EXPECT_TRUE(Shot(MainWindow(pennaro), "12", "overview"));
}

// The transfers view: the open transfer of the rent.
void ExpectOpenTransfer(program::CpennaroApp& pennaro) {
  ASSERT_TRUE(ClickSideBarEntry(pennaro, "Überweisungen"));
  ASSERT_TRUE(WaitUntil([&] { return ViewShown<payments::CUeberweisungDlg>(pennaro) != nullptr; }));
  ASSERT_TRUE(SettleIdle());
  lists::CNewListCtrl2* list =
      ViewShown<payments::CUeberweisungDlg>(pennaro)->GetListCtrl(IDC_LIST);
  ASSERT_NE(nullptr, list);
  ASSERT_EQ(1, list->GetItemCount());
  EXPECT_EQ("VERMIETER GMBH", Cell(*list, 0, 1));
  EXPECT_EQ("750.00 EUR", Cell(*list, 0, 3));
  ASSERT_NE(nullptr, list->Footer);
  EXPECT_EQ("Gesamt: 750.00 EUR", wnd::ToQString(list->Footer->GetColumnText(3)).toStdString());
  EXPECT_TRUE(Shot(MainWindow(pennaro), "12", "transfers"));
}

// The collective transfers: the order of two items from the DTAUS file.
void ExpectCollectiveOrder(program::CpennaroApp& pennaro) {
  ASSERT_TRUE(ClickSideBarEntry(pennaro, "Sammelüberweisung"));
  ASSERT_TRUE(WaitUntil([&] { return ViewShown<payments::CSammelDlg>(pennaro) != nullptr; }));
  ASSERT_TRUE(SettleIdle());
  lists::CNewListCtrl2* list = ViewShown<payments::CSammelDlg>(pennaro)->GetListCtrl(IDC_LIST);
  ASSERT_NE(nullptr, list);
  ASSERT_EQ(1, list->GetItemCount());
  EXPECT_EQ("2", Cell(*list, 0, 2));
  EXPECT_EQ("350.00 EUR", Cell(*list, 0, 3));
  EXPECT_TRUE(Shot(MainWindow(pennaro), "12", "collective_transfers"));
}

// The rules list of the options holds the rent rule; the basic settings show
// the last 30 days.
void ExpectRuleAndSettings(program::CpennaroApp& pennaro, ModalAnswers& answers) {
  answers.Expect(IDD_REGELN, [](wnd::Dialog& dialog) {
    auto& rules = dynamic_cast<settings::CRegelnDlg&>(dialog);
    EXPECT_EQ(1, rules.list()->GetItemCount());
    EXPECT_EQ(0, FindRow(*rules.list(), 0, "Miete"));
    EXPECT_TRUE(Shot(rules.widget(), "12", "rules"));
    Click(rules.GetDlgItem(wnd::IDOK));  // "&Schließen"
  });
  ASSERT_NE(nullptr, ShowOptions(pennaro));
  ASSERT_TRUE(ChooseMenu(MainWindow(pennaro), "&Optionen", "Umsatz&regeln"));
  ASSERT_TRUE(WaitUntil([&] { return answers.answered(IDD_REGELN) == 1; }));
  ASSERT_TRUE(WaitUntil([] { return QApplication::activeModalWidget() == nullptr; }));
  app::CUserGlobalDaten settings;
  EXPECT_EQ(1, settings.GetListPeriodMode());
  EXPECT_EQ(30, settings.GetListDays());
}

// The account's transactions, opened from its row: the three the bank sent,
// the salary filed by hand and the rent by the rule.

void ExpectFiledTransactions(program::CpennaroApp& pennaro) {
  accounts::CHomeDlg* overview = Overview(pennaro);
  ASSERT_NE(nullptr, overview);
  ASSERT_TRUE(DoubleClickRow(overview->List, FindRow(overview->List, 1, "1234567890")));
  ASSERT_TRUE(WaitUntil([&] { return ViewShown<transactions::CUmsatzDlg>(pennaro) != nullptr; }));
  ASSERT_TRUE(SettleIdle());
  const lists::CNewListCtrl2& list = ViewShown<transactions::CUmsatzDlg>(pennaro)->list();
  ASSERT_EQ(3, list.GetItemCount());
  // Each booking's row holds its category as a cell of its own, wherever the
  // user's columns put it.
  const auto row_of = [&](const std::string& purpose) {
    std::vector<std::string> cells;
    for (int r = 0; r < list.GetItemCount(); ++r) {
      std::vector<std::string> row;
      for (int c = 0; c < list.model().ColumnCount(); ++c) row.push_back(Cell(list, r, c));
      for (const std::string& cell : row) {
        if (cell.find(purpose) != std::string::npos) cells = row;
      }
    }
    return cells;
  };
  EXPECT_THAT(row_of("GEHALT DEZEMBER"), ::testing::Contains("Gehalt"));
  EXPECT_THAT(row_of("MIETE DEZEMBER"), ::testing::Contains("Miete"));
  EXPECT_TRUE(Shot(MainWindow(pennaro), "12", "transactions"));
}

// Step 12: the program started again in the restored folder shows what the
// first folder had (its files were compared before this run).
void Restart() {
  ModalAnswers answers;
  const int code = RunProgramWithScript(
      [&](program::CpennaroApp& pennaro) {
        ASSERT_TRUE(SettleIdle());
        ExpectAccounts(pennaro);
        ExpectUpdatedAccount(pennaro);
        ExpectFiledTransactions(pennaro);
        ExpectOpenTransfer(pennaro);
        ExpectCollectiveOrder(pennaro);
        ExpectRuleAndSettings(pennaro, answers);
      },
      kChildLimitSeconds);
  EXPECT_EQ(0, code);
  EXPECT_EQ(0, answers.pending());
  EXPECT_THAT(answers.unexpected(), IsEmpty());
}

const bool kRegistered = AddStep("backup", Backup) && AddStep("restore", Restore) && AddStep("restart", Restart);

}  // namespace
}  // namespace e2e
