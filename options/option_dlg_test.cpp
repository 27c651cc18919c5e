#include "options/option_dlg.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include <filesystem>
#include <map>
#include <functional>
#include <string>
#include <vector>

#include "app/data_folder.h"
#include "app/user.h"
#include "app/users.h"
#include "boxes/file_dialogs.h"
#include "boxes/layer_messages.h"
#include "options/backup_commands.h"
#include "options/benutzer_dlg.h"
#include "options/options_test_support.h"
#include "options/user_edit_dlg.h"
#include "banking/sammel_zahlung.h"
#include "banking/zahlung.h"
#include "payments/bank_daten_dlg.h"
#include "platform/clock.h"
#include "platform/cp1252.h"
#include "dialog/property_sheet.h"
#include "program/color_scheme_test_support.h"
#include "program/farben_dlg.h"
#include "reports/bericht_page.h"
#include "res/ids/commands.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/menus.h"
#include "settings/regeln_dlg.h"
#include "store/backup_test.h"
#include "store/daten_sicherung.h"
#include "store/paths.h"
#include "tests/support/config_home.h"
#include "tests/support/folder_snapshot.h"
#include "tests/support/render_path.h"
#include "ui/color_table.h"
#include "ui/html_page_layout.h"
#include "ui/text_measurer.h"
#include "wnd/dc.h"

namespace options {
namespace {

using options_test::AddUser;
using options_test::Boxes;
using options_test::Type;

// Stands in for the application: records the exit command.
class ExitTarget : public wnd::CommandTarget {
 public:
  ExitTarget() { wnd::SetAppCommandTarget(this); }
  ~ExitTarget() override { wnd::SetAppCommandTarget(nullptr); }
  bool OnCommand(uint32_t id, int) override {
    exits += id == ID_APP_EXIT ? 1 : 0;
    return true;
  }
  int exits = 0;
};

// The file dialogs answer with a fixed path (empty: cancelled) and keep what
// they were asked.
class FileChoice {
 public:
  explicit FileChoice(std::string path) : path_(std::move(path)) {
    boxes::SetFileDialogRunnerForTest([this](const boxes::FileDialogRequest& r, std::string* chosen) {
      requests.push_back(r);
      if (path_.empty()) return false;
      *chosen = path_;
      return true;
    });
  }
  ~FileChoice() { boxes::SetFileDialogRunnerForTest(nullptr); }
  std::vector<boxes::FileDialogRequest> requests;

 private:
  std::string path_;
};

// A collective order of one item, in sammel.dat and its item file.
void AddCollectiveOrder(const std::string& name) {
  banking::CSammelZahlung order;
  order.SetTyp(0);
  order.SetName(name);
  banking::CZahlung item;
  item.SetAmount(35000);
  ASSERT_TRUE(order.AddItem(item));
  ASSERT_TRUE(order.Append());
  ASSERT_TRUE(order.SaveItems());
}

// The collective orders and the users as the program reads them.
int CollectiveOrders() {
  int count = 0;
  for (banking::CSammelZahlung order; order.Iterate();) ++count;
  return count;
}
std::vector<std::string> UserNames() {
  std::vector<std::string> names;
  for (app::CUser user; user.Iterate();) names.push_back(user.GetName());
  return names;
}

class OptionViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_.resize(760, 520);
    host_.show();
    ASSERT_TRUE(view_->CreateView(IDD_OPTION, IDR_OPTION, &host_));
    view_->widget()->resize(760, 520);
    view_->widget()->show();
    QApplication::processEvents();
  }
  ~OptionViewTest() override {
    if (view_ && !view_->DestroyView()) delete view_;
  }
  bool Enabled(uint32_t id) {
    wnd::CmdUI ui(id);
    EXPECT_TRUE(view_->OnUpdateCommand(ui));
    return ui.enabled();
  }
  std::string BackupPath() const { return (folder_.Root() / "sicher" / "banking.bkp").string(); }
  // Backs the data folder up to BackupPath() while the user's "data.ini"
  // keeps 14 days, then sets 99 there, so that a restore shows; the backup's
  // bytes.
  std::string BackUpThenChangeTheSettings() {
    std::filesystem::create_directories(folder_.Root() / "sicher");
    banking::TestUserFolder::WritePath(folder_.UserFile("data.ini"), "[GLOBAL]\r\nANZEIGETAGE=14\r\n");
    store::CDatenSicherung backup;
    EXPECT_TRUE(backup.Backup(store::GetDataFilePath(""), BackupPath(), 11, nullptr, false));
    banking::TestUserFolder::WritePath(folder_.UserFile("data.ini"), "[GLOBAL]\r\nANZEIGETAGE=99\r\n");
    return banking::TestUserFolder::ReadPath(BackupPath());
  }
  // "Daten wiederherstellen" on the file path; the caller's answerer sees the
  // boxes. How often the restore asked the program to end.
  int RunRestore(const std::string& path) {
    ExitTarget app;
    FileChoice file(path);
    view_->OnCommand(ID_DATEN_WIEDERHERSTELLEN, 0);
    QTest::qWait(20);
    EXPECT_EQ(1u, file.requests.size());
    return app.exits;
  }

  // The folder of the last backup is kept in the profile.
  testsupport::ScratchConfigHome config_;
  app::TestUserFolder folder_;
  QWidget host_;
  COptionDlg* view_ = new COptionDlg;
};

TEST_F(OptionViewTest, EightCommandRowsAsIconsWithTheTextAfterTheLineBreak) {
  const std::vector<std::pair<std::string, uint32_t>> rows = {
      {"Grundeinstellungen", ID_OPTIONEN_GRUNDEINSTELLUNGEN},
      {"Regeln für Umsätze", ID_UMSATZREGELN},
      {"Umsatzberichte", ID_BERICHTE},
      {"Benutzerverwaltung", ID_BENUTZERVERWALTUNG},
      {"Empfängerdaten", ID_EMPFAENGERDATEN},
      {"Datensicherung", ID_DATEN_SICHERN},
      {"Daten wiederherstellen", ID_DATEN_WIEDERHERSTELLEN},
      {"Farbschema", ID_FARBSCHEMA_WECHSELN}};
  lists::CNewListCtrl3& list = view_->list();
  ASSERT_EQ(int(rows.size()), list.GetItemCount());
  const int images[] = {2, 3, 8, 9, 6, 18, 17, 19};
  for (int r = 0; r < list.GetItemCount(); ++r) {
    EXPECT_EQ(platform::Utf8ToCp1252(rows[size_t(r)].first), list.GetCellText(r, 0));
    EXPECT_EQ(int32_t(rows[size_t(r)].second), list.GetItemData(r));
    EXPECT_EQ(images[r], list.GetItemImage(r));
  }
  EXPECT_EQ("Nur Text", CommandRowText("Nur Text"));
  EXPECT_EQ("Ende\n", CommandRowText("Ende\n"));
  EXPECT_EQ("b\nc", CommandRowText("a\nb\nc"));
}

TEST_F(OptionViewTest, IconsStandInLinesFromTheTopAndFollowTheWidth) {
  lists::ListView* v = view_->list().view();
  ASSERT_TRUE(v->IconMode());
  const wnd::Rect first = v->IconCell(0), second = v->IconCell(1);
  EXPECT_EQ(0, first.top);
  EXPECT_EQ(first.right, second.left);
  EXPECT_GE(first.Width(), 64);
  const int per_line = v->ItemsPerLine();
  EXPECT_EQ(v->viewport()->width() / first.Width(), per_line);
  ASSERT_LT(per_line, 8);
  EXPECT_EQ(first.Height(), v->IconCell(per_line).top);

  view_->widget()->resize(first.Width() * 2 + 40, 520);
  QApplication::processEvents();
  EXPECT_EQ(2, v->ItemsPerLine());
  EXPECT_EQ(first.Height() * 3, v->IconCell(7).top);
  EXPECT_EQ(7, v->HitItem(QPoint(v->IconCell(7).left + 5, v->IconCell(7).top + 5)));

  view_->widget()->resize(760, 520);
  QApplication::processEvents();
  QImage shot = view_->widget()->grab().toImage();
  ASSERT_TRUE(shot.save(QString::fromStdString(testsupport::RenderPath("options_view"))));
  // Each icon is a card with a dark frame on the view's white list; the cell
  // beside the last one in a line holds nothing.
  const QPoint list_origin = v->viewport()->mapTo(view_->widget(), QPoint(0, 0));
  const wnd::Rect cell = v->IconCell(0);
  const int image_left = cell.left + (cell.Width() - 64) / 2;
  EXPECT_EQ(QColor(40, 40, 60), shot.pixelColor(list_origin + QPoint(image_left + 8, 4 + 4 + 20)));
  EXPECT_EQ(QColor(Qt::white), shot.pixelColor(list_origin + QPoint(image_left + 2, 4 + 20)));
}

// The title band above the icons names the view: the eight white letters of
// "Optionen" beside the gear wheel, nothing of the placeholder's dashes, on
// the head colour of the scheme in force (blue by default, red under
// "Sparkassen"), the colour the other views' bands take; at a small and a
// large window.
TEST_F(OptionViewTest, TheTitleBandShowsTheViewsTitleInTheSchemesHeadColour) {
  struct Case {
    int scheme;
    QSize size;
    QRgb band;
  };
  const Case kCases[] = {{0, {800, 600}, qRgb(40, 77, 130)},
                         {0, {1600, 1000}, qRgb(40, 77, 130)},
                         {2, {800, 600}, qRgb(212, 12, 12)},
                         {2, {1600, 1000}, qRgb(212, 12, 12)}};
  for (const Case& c : kCases) {
    const std::string name = "options_view_title_scheme" + std::to_string(c.scheme) + "_" +
                             std::to_string(c.size.width()) + "x" + std::to_string(c.size.height());
    SCOPED_TRACE(name);
    if (view_ && !view_->DestroyView()) delete view_;
    program_test::SchemeInForce scheme(c.scheme);
    ASSERT_TRUE(scheme.written());
    ASSERT_EQ(c.band, wnd::ToQColor(GetColor(ui::ColorSlot::kHeadBack)).rgb());
    view_ = new COptionDlg;
    host_.resize(c.size);
    ASSERT_TRUE(view_->CreateView(IDD_OPTION, IDR_OPTION, &host_));
    view_->widget()->resize(c.size);
    view_->widget()->show();
    QApplication::processEvents();
    const QImage shot = view_->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_TRUE(shot.save(QString::fromStdString(testsupport::RenderPath(name))));
    // The band's picture stands at (8, 6); the title right of the wheel, and
    // the wheel's hub in the band's colour.
    const QRect title(8 + 40, 6 + 8, 200, 24);
    const QRgb dash = qRgb(120, 150, 190), ink = qRgb(250, 250, 250);
    int band_pixels = 0, dash_pixels = 0;
    std::vector<bool> inked(size_t(title.width()), false);
    for (int y = title.top(); y <= title.bottom(); ++y) {
      for (int x = title.left(); x <= title.right(); ++x) {
        const QRgb p = shot.pixel(x, y);
        band_pixels += p == c.band;
        dash_pixels += p == dash;
        if (p == ink) inked[size_t(x - title.left())] = true;
      }
    }
    EXPECT_GT(band_pixels, title.width() * title.height() / 2);
    EXPECT_EQ(0, dash_pixels);
    EXPECT_EQ(c.band, shot.pixel(8 + 20, 6 + 20));
    int letters = 0;
    for (size_t x = 0; x < inked.size(); ++x) letters += inked[x] && (x == 0 || !inked[x - 1]);
    EXPECT_EQ(8, letters);
    view_->DestroyView();
    view_ = nullptr;
  }
}

TEST_F(OptionViewTest, AClickOnAnIconRunsItsCommand) {
  lists::ListView* v = view_->list().view();
  int colour_dialogs = 0;
  boxes_test::DialogAnswerer<program::CFarbenDlg> answer(IDD_FARBEN,
                                                         [&](program::CFarbenDlg& dlg) {
                                                           ++colour_dialogs;
                                                           dlg.EndDialog(wnd::IDCANCEL);
                                                         });
  const wnd::Rect cell = v->IconCell(7);
  QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, QPoint(cell.left + cell.Width() / 2, cell.top + 20));
  QTest::qWait(50);
  EXPECT_EQ(1, colour_dialogs);
  // A click beside the icons runs nothing.
  QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, QPoint(v->viewport()->width() - 2, v->viewport()->height() - 2));
  QTest::qWait(50);
  EXPECT_EQ(1, colour_dialogs);
}

// By keyboard the selected icon runs its command with Return, as a click
// does. Tab into the list selects its ringed icon, so Return runs it at once.
TEST_F(OptionViewTest, ReturnOnTheSelectedIconRunsItsCommand) {
  lists::ListView* v = view_->list().view();
  int colour_dialogs = 0, sheets = 0;
  boxes_test::DialogAnswerer<program::CFarbenDlg> answer(IDD_FARBEN, [&](program::CFarbenDlg& dlg) {
    ++colour_dialogs;
    dlg.EndDialog(wnd::IDCANCEL);
  });
  boxes_test::DialogAnswerer<dialog::CBgPropertySheet> sheet(dialog::kSheetTemplateId, [&](dialog::CBgPropertySheet& dlg) {
    ++sheets;
    dlg.EndDialog(wnd::IDCANCEL);
  });
  QWidget before(&host_);
  before.setFocusPolicy(Qt::StrongFocus);
  before.show();
  QWidget::setTabOrder(&before, v);
  host_.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&host_));
  before.setFocus();
  QTest::keyClick(&before, Qt::Key_Tab);
  ASSERT_TRUE(v->hasFocus());
  EXPECT_EQ(0, view_->list().GetFocusedRow());
  EXPECT_TRUE(view_->list().IsRowSelected(0));
  // Drawn so: the ringed icon's text on the selection's fill.
  const QImage shot = v->viewport()->grab().toImage();
  shot.save(QString::fromStdString(testsupport::RenderPath("options_icons_after_tab")));
  const wnd::Rect cell = v->IconCell(0);
  int filled = 0;
  for (int y = cell.top + 48; y < cell.bottom; ++y)
    for (int x = cell.left; x < cell.right; ++x) filled += shot.pixelColor(x, y) == QColor(10, 36, 106);
  EXPECT_GT(filled, 100);
  QTest::keyClick(v, Qt::Key_Space);
  QTest::keyClick(v, Qt::Key_Return);  // "Grundeinstellungen"
  QTest::qWait(50);
  EXPECT_EQ(1, sheets);
  QTest::keyClick(v, Qt::Key_End);
  ASSERT_EQ(7, view_->list().GetFocusedRow());
  QTest::keyClick(v, Qt::Key_Return);
  QTest::qWait(50);
  EXPECT_EQ(1, colour_dialogs);
  EXPECT_EQ(1, sheets);
}

TEST_F(OptionViewTest, EveryRowsCommandIsEnabled) {
  for (uint32_t id : {32938u, 32940u, 32942u, 32944u, 32946u, 32948u, 32950u, 32970u})
    EXPECT_TRUE(Enabled(id)) << id;
}

TEST_F(OptionViewTest, TheReportListAndThePayeeBookOpen) {
  int managers = 0, payee_books = 0;
  boxes_test::DialogAnswerer<reports::CBerichtVerwaltenDlg> manager(IDD_BERICHT_VERWALTEN,
                                                                     [&](reports::CBerichtVerwaltenDlg& dlg) {
                                                                       ++managers;
                                                                       dlg.EndDialog(wnd::IDCANCEL);
                                                                     });
  boxes_test::DialogAnswerer<payments::CBankDatenDlg> payees(IDD_BANK_DATEN,
                                                              [&](payments::CBankDatenDlg& dlg) {
                                                                ++payee_books;
                                                                dlg.EndDialog(wnd::IDCANCEL);
                                                              });
  view_->OnCommand(ID_BERICHTE, 0);
  view_->OnCommand(ID_EMPFAENGERDATEN, 0);
  EXPECT_EQ(1, managers);
  EXPECT_EQ(1, payee_books);
}

TEST_F(OptionViewTest, ANormalUserIsRefusedTheUserManagementAndTheRestoreButBacksUp) {
  AddUser("Administrator", "");
  const int32_t kind = AddUser("Kind", "");
  app::CurrentUser(kind);
  Boxes boxes;
  FileChoice file(BackupPath());
  std::filesystem::create_directories(folder_.Root() / "sicher");
  view_->OnCommand(ID_BENUTZERVERWALTUNG, 0);
  view_->OnCommand(ID_DATEN_WIEDERHERSTELLEN, 0);
  ASSERT_EQ(2u, boxes.texts.size());
  EXPECT_TRUE(boxes.Saw("Um die Benutzerverwaltung zu öffnen"));
  EXPECT_TRUE(boxes.Saw("Diese Funktion kann nur von einem Benutzer"));
  EXPECT_TRUE(file.requests.empty());  // the restore asked for no file
  view_->OnCommand(ID_DATEN_SICHERN, 0);
  EXPECT_TRUE(std::filesystem::exists(BackupPath()));
  app::CurrentUser(1);
}

TEST_F(OptionViewTest, TheRulesAndTheBasicSettingsOpenTheirDialogs) {
  int rules = 0, sheets = 0;
  boxes_test::DialogAnswerer<settings::CRegelnDlg> rule_list(IDD_REGELN,
                                                              [&](settings::CRegelnDlg& dlg) {
                                                                ++rules;
                                                                dlg.EndDialog(wnd::IDOK);
                                                              });
  boxes_test::DialogAnswerer<dialog::CBgPropertySheet> sheet(dialog::kSheetTemplateId,
                                                              [&](dialog::CBgPropertySheet& dlg) {
                                                                ++sheets;
                                                                dlg.EndDialog(wnd::IDCANCEL);
                                                              });
  view_->OnCommand(ID_UMSATZREGELN, 0);
  view_->OnCommand(ID_OPTIONEN_GRUNDEINSTELLUNGEN, 0);
  EXPECT_EQ(1, rules);
  EXPECT_EQ(1, sheets);
}

TEST_F(OptionViewTest, UserOneOpensTheUserManagementWithoutAnyRecord) {
  int shown = 0;
  boxes_test::DialogAnswerer<CBenutzerDlg> answer(IDD_BENUTZER, [&](CBenutzerDlg& dlg) {
    ++shown;
    dlg.EndDialog(wnd::IDOK);
  });
  view_->OnCommand(ID_BENUTZERVERWALTUNG, 0);
  EXPECT_EQ(1, shown);
  app::CUser admin;
  EXPECT_TRUE(admin.FindByNummer(1));
}

TEST_F(OptionViewTest, TheBackupReadsBackWithFormatElevenAndToday) {
  platform::ScopedFixedClock today(2025, 1, 15);
  std::filesystem::create_directories(folder_.Root() / "sicher");
  Boxes boxes;
  FileChoice file(BackupPath());
  view_->OnCommand(ID_DATEN_SICHERN, 0);
  ASSERT_EQ(1u, file.requests.size());
  EXPECT_TRUE(file.requests[0].save);
  EXPECT_EQ("banking.bkp", file.requests[0].file_name);
  EXPECT_EQ("bkp", file.requests[0].default_extension);
  EXPECT_EQ(QStringList{"Backup-Datei (*.bkp)"}, file.requests[0].filters);
  ASSERT_EQ(1u, boxes.texts.size());
  EXPECT_NE(std::string::npos, boxes.texts[0].find("Daten erfolgreich gesichert"));
  EXPECT_NE(std::string::npos, boxes.texts[0].find(BackupPath()));

  store::CDatenSicherung info;
  int32_t format = 0;
  store::CDatum date;
  ASSERT_TRUE(info.ReadInfo(BackupPath(), &format, &date));
  EXPECT_EQ(11, format);
  EXPECT_EQ(11, BackupDataFormat());
  EXPECT_EQ("15.01.2025", date.Format());
}

TEST_F(OptionViewTest, ThePathOfTheBackupIsShownAsTextNeverAsMarkup) {
  const std::filesystem::path folder = folder_.Root() / "<b>sicher";
  std::filesystem::create_directories(folder);
  Boxes boxes;
  FileChoice file((folder / "banking.bkp").string());
  view_->OnCommand(ID_DATEN_SICHERN, 0);
  ASSERT_EQ(1u, boxes.texts.size());
  EXPECT_TRUE(boxes.Saw("Daten erfolgreich gesichert"));
  EXPECT_NE(std::string::npos, boxes.texts[0].find("\x8b" "b\x9b" "sicher/banking.bkp"));
  EXPECT_EQ(std::string::npos, boxes.texts[0].find("<b>sicher"));
  EXPECT_TRUE(std::filesystem::exists(folder / "banking.bkp"));
}

TEST_F(OptionViewTest, AFailedBackupSays294) {
  Boxes boxes;
  FileChoice file((folder_.Root() / "fehlt" / "banking.bkp").string());
  view_->OnCommand(ID_DATEN_SICHERN, 0);
  EXPECT_TRUE(boxes.Saw("Fehler beim Sichern"));
}

// The backup stands whatever becomes of the profile: when the folder of the
// backup cannot be kept there (a folder at the name of "pennaro.ini", which
// root cannot write either), the file-error box names the profile, beside
// "Daten erfolgreich gesichert".
TEST_F(OptionViewTest, AProfileThatCannotKeepTheBackupsFolderIsToldBesideTheSuccess) {
  const std::filesystem::path profile = config_.path() / "dravelund" / "pennaro.ini";
  std::filesystem::create_directories(profile);
  std::filesystem::create_directories(folder_.Root() / "sicher");
  boxes_test::StoreMessagesAsBoxes store_boxes;
  Boxes boxes;
  FileChoice file(BackupPath());
  view_->OnCommand(ID_DATEN_SICHERN, 0);
  ASSERT_EQ(2u, boxes.texts.size());
  EXPECT_EQ(boxes_test::FileErrorBoxText(profile.string(), platform::kFileAccessDenied), boxes.texts[0]);
  EXPECT_NE(std::string::npos, boxes.texts[1].find("Daten erfolgreich gesichert"));
  EXPECT_TRUE(std::filesystem::exists(BackupPath()));
  EXPECT_TRUE(std::filesystem::is_directory(profile));
}

// Backups the user keeps in the data folder, under any name, are passed over
// by the next backup: none refuses it by its name, and none is carried in it.
// A file that is refused by its name shows only the box that names it.
TEST_F(OptionViewTest, BackupsInTheDataFolderBlockNoLaterOneAndARefusalIsTheOnlyBox) {
  std::filesystem::create_directories(folder_.Root() / "sicher");
  banking::TestUserFolder::WritePath(folder_.UserFile("data.ini"), "[GLOBAL]\r\nANZEIGETAGE=14\r\n");
  boxes::InstallLayerMessages();
  const std::string kept[] = {folder_.DataFile("Sicherung-Dez.bkp"), folder_.UserFile("sicherung1.bkp"),
                              folder_.UserFile("sicherung2.bkp")};
  for (const std::string& path : kept) {
    SCOPED_TRACE(path);
    Boxes boxes;
    FileChoice file(path);
    view_->OnCommand(ID_DATEN_SICHERN, 0);
    ASSERT_EQ(1u, boxes.texts.size());
    ASSERT_TRUE(boxes.Saw("Daten erfolgreich gesichert")) << boxes.texts[0];
  }
  // The last one holds the data alone.
  const testsupport::ScratchDir restored;
  store::CDatenSicherung check;
  ASSERT_TRUE(check.Restore(kept[2], restored.path().string(), nullptr, nullptr));
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(restored.path())) {
    if (entry.is_regular_file()) files.push_back(std::filesystem::relative(entry.path(), restored.path()).string());
  }
  EXPECT_EQ(std::vector<std::string>{"000001/data.ini"}, files);

  const std::string refused = folder_.UserFile("Export.CSV");
  banking::TestUserFolder::WritePath(refused, "Datum;Betrag\r\n");
  Boxes boxes;
  FileChoice file(BackupPath());
  view_->OnCommand(ID_DATEN_SICHERN, 0);
  boxes::UninstallLayerMessages();
  ASSERT_EQ(1u, boxes.texts.size());
  EXPECT_TRUE(boxes.Saw("Diese Datei lässt sich unter ihrem Namen nicht wiederherstellen"));
  EXPECT_NE(std::string::npos, boxes.texts[0].find(refused));
  EXPECT_FALSE(std::filesystem::exists(BackupPath()));
}

// The refusal of a long path shows all of it, broken over the lines of the box
// so that the file to rename can be read: every part of it lies inside the
// view's text area, and the box is tall enough to show it without scrolling.
// The picture: "backup_refused_long_path.png".
TEST_F(OptionViewTest, TheRefusalOfALongPathShowsTheWholePathInsideTheBox) {
  const std::filesystem::path long_folder =
      folder_.Root() / "daten" / "000001" / "Archiv" / "kontoauszuege_girokonto_januar_bis_dezember_2024";
  std::filesystem::create_directories(long_folder);
  const std::string refused = (long_folder / "auszug_dezember_2024_mit_allen_buchungen.pdf").string();
  banking::TestUserFolder::WritePath(refused, "%PDF-1.4");
  boxes::InstallLayerMessages();
  int seen = 0;
  boxes_test::DialogAnswerer<CMyMessageBoxDlg> answerer(IDD_MESSAGE_BOX, [&](CMyMessageBoxDlg& box) {
    ++seen;
    QImage shot(box.widget()->size(), QImage::Format_RGB32);
    box.widget()->render(&shot);
    shot.save(QString::fromStdString(testsupport::RenderPath("backup_refused_long_path")));
    CNewHtmlCtrl& view = *box.view();
    const wnd::Rect content = view.GetContentRect();
    EXPECT_LE(view.GetTextHeight(), view.GetClientRect().Height());
    EXPECT_EQ(0, view.scroll_max());

    // The words as drawn, measured as the view measures them.
    QImage scratch(1, 1, QImage::Format_RGB32);
    wnd::Dc dc(&scratch);
    ui::DcMeasurer measurer(dc);
    std::string drawn;
    std::vector<wnd::Rect> path_lines;
    for (const ui::HtmlPageOp& op : view.layout().ops) {
      if (op.kind != ui::HtmlPageOp::kWord) continue;
      EXPECT_LE(op.rect.left + measurer.Measure(op.text, op.font).cx, content.right) << op.text;
      if (op.text.find('/') != std::string::npos) path_lines.push_back(op.rect);
      drawn += op.text;
    }
    EXPECT_NE(std::string::npos, drawn.find(refused)) << drawn;
    ASSERT_GE(path_lines.size(), 2u);  // the path takes more than one line

    // In the picture: ink on every line of the path, none in the view's
    // margin right of the text area.
    const wnd::Rect v = wnd::GetWindowRectInParent(view.widget());
    const QRgb back = shot.pixel(v.left + content.right + 1, v.top + 1);
    auto ink = [&](int left, int top, int right, int bottom) {
      int n = 0;
      for (int y = v.top + top; y < v.top + bottom; ++y)
        for (int x = v.left + left; x < v.left + right; ++x) n += shot.pixel(x, y) != back;
      return n;
    };
    for (const wnd::Rect& line : path_lines) EXPECT_GT(ink(line.left, line.top, content.right, line.bottom), 20);
    EXPECT_EQ(0, ink(content.right, 0, view.GetClientRect().right, view.GetClientRect().bottom));
    box.EndDialog(1);
  });
  FileChoice file(BackupPath());
  view_->OnCommand(ID_DATEN_SICHERN, 0);
  boxes::UninstallLayerMessages();
  EXPECT_EQ(1, seen);
}

// The restore's file dialog opens in the folder the last backup went to, in
// the program folder before any backup or when that folder is gone.
TEST_F(OptionViewTest, TheRestoreDialogOpensInTheFolderOfTheLastBackup) {
  Boxes boxes;
  const auto restore_dialog_folder = [&] {
    FileChoice cancel("");
    view_->OnCommand(ID_DATEN_WIEDERHERSTELLEN, 0);
    EXPECT_EQ(1u, cancel.requests.size());
    return cancel.requests.empty() ? std::string("(no dialog)") : cancel.requests[0].folder;
  };
  const auto back_up_into = [&](const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    FileChoice file((folder / "banking.bkp").string());
    view_->OnCommand(ID_DATEN_SICHERN, 0);
  };
  EXPECT_EQ("", restore_dialog_folder());
  back_up_into(folder_.Root() / "sicher");
  EXPECT_EQ((folder_.Root() / "sicher").string() + "/", restore_dialog_folder());
  back_up_into(folder_.Root() / "Sicherung 2024 ");
  EXPECT_EQ((folder_.Root() / "Sicherung 2024 ").string() + "/", restore_dialog_folder());
  // A failed backup keeps the folder of the last one.
  {
    FileChoice file((folder_.Root() / "fehlt" / "banking.bkp").string());
    view_->OnCommand(ID_DATEN_SICHERN, 0);
  }
  EXPECT_EQ((folder_.Root() / "Sicherung 2024 ").string() + "/", restore_dialog_folder());
  std::filesystem::remove_all(folder_.Root() / "Sicherung 2024 ");
  EXPECT_EQ("", restore_dialog_folder());
  EXPECT_EQ(3u, boxes.texts.size());  // two backups saved, one failed
}

TEST_F(OptionViewTest, ARestoreAsksWithTheDateThenReportsAndEndsTheProgram) {
  platform::ScopedFixedClock today(2025, 1, 15);
  BackUpThenChangeTheSettings();

  ExitTarget app;
  Boxes boxes;
  FileChoice file(BackupPath());
  view_->OnCommand(ID_DATEN_WIEDERHERSTELLEN, 0);
  QTest::qWait(20);
  ASSERT_EQ(1u, file.requests.size());
  EXPECT_FALSE(file.requests[0].save);
  EXPECT_EQ("*.bkp", file.requests[0].file_name);
  ASSERT_EQ(2u, boxes.texts.size());
  EXPECT_NE(std::string::npos, boxes.texts[0].find("aus der Sicherung vom 15.01.2025 wiederherstellen"));
  EXPECT_NE(std::string::npos, boxes.texts[1].find("Daten wiederhergestellt"));
  EXPECT_EQ(1, app.exits);
  EXPECT_EQ("[GLOBAL]\r\nANZEIGETAGE=14\r\n", folder_.ReadUserFile("data.ini"));
}

// A backup cut anywhere, inside its first 72 bytes too, or a byte longer, is
// refused by the check of its head and record before the question, with the
// text of a cut backup only, and one damaged in its head with the text of a
// damaged one: neither "Backup-Head falsch", "Keine Datensicherungs-Datei"
// nor the question, and no "Fehler beim Wiederherstellen" after it (these
// hold over the steps of the restore command, which ask first and show that
// text after any failure). A refusal after the question is the only box too
// (a damaged name or kind, a size that disagrees with its stream); a failure
// that nothing else told (a file error) is followed by that text. Nothing
// changes in any case.
TEST_F(OptionViewTest, ARefusedRestoreShowsOneBoxAndACutBackupIsRefusedBeforeTheQuestion) {
  std::filesystem::create_directories(folder_.Root() / "sicher");
  banking::TestUserFolder::WritePath(folder_.UserFile("data.ini"), std::string(4000, 'a'));
  std::filesystem::create_directories(folder_.Root() / "daten" / "000002");
  banking::TestUserFolder::WritePath(folder_.DataFile("000002/data.ini"), "[GLOBAL]\r\n");
  store::CDatenSicherung backup;
  ASSERT_TRUE(backup.Backup(store::GetDataFilePath(""), BackupPath(), 11, nullptr, false));
  const std::string bytes = banking::TestUserFolder::ReadPath(BackupPath());
  banking::TestUserFolder::WritePath(folder_.UserFile("data.ini"), "[GLOBAL]\r\nANZEIGETAGE=99\r\n");
  // Newer than the backup, and kept by the failed restore.
  AddCollectiveOrder("NACH DER SICHERUNG");
  const std::string without_record = store::WithoutRecord(bytes);

  struct Case {
    const char* name;
    std::string bytes;
    std::vector<const char*> boxes;  // in order
    std::function<void()> prepare;
    std::function<void()> undo;
  };
  const char* const kCut = "Die Sicherung ist unvollständig oder beschädigt";
  const char* const kDamaged = "Die Sicherungsdatei ist beschädigt oder unvollständig";
  const char* const kAsk = "Wollen Sie wirklich";
  // Damaged in one byte: its date, a name, a kind; and an entry whose size
  // disagrees with its stream, which only a backup without the check shows.
  const std::vector<size_t> entry_at = store::EntryEnds(bytes);
  auto changed = [](std::string b, size_t at, uint8_t with) {
    b[at] = static_cast<char>(b[at] ^ with);
    return b;
  };
  const size_t other_user = bytes.find(std::string("000002\\data.ini") + '\0') - 4;
  ASSERT_NE(std::string::npos, other_user + 4);
  std::string wrong_size = store::WithoutCheck(bytes);
  wrong_size[other_user + 268] = 28;  // "[GLOBAL]\r\n" has 10
  const std::string linked = folder_.DataFile("000002");
  const std::string moved = (folder_.Root() / "sicher" / "000002").string();
  const std::string read_only = folder_.DataFile("000002/data.ini");
  const Case cases[] = {
      {"cut 20 bytes short", bytes.substr(0, bytes.size() - 20), {kCut}, {}, {}},
      {"cut inside its head", bytes.substr(0, 40), {kCut}, {}, {}},
      {"empty", "", {kCut}, {}, {}},
      {"its head alone", bytes.substr(0, 72), {kCut}, {}, {}},
      {"a byte longer", bytes + "x", {kCut}, {}, {}},
      {"its date changed", changed(bytes, 16, 0x01), {kDamaged}, {}, {}},
      {"an entry's name changed", changed(bytes, entry_at[1] + 4, 0x01), {kAsk, kDamaged}, {}, {}},
      {"an entry's kind changed", changed(bytes, entry_at[1] + 264, 0x01), {kAsk, kDamaged}, {}, {}},
      {"an entry's size disagreeing with its stream, without the check", wrong_size,
       {kAsk, "Die Datei 000002\\data.ini in der Sicherung hat 10 statt 28 Bytes."}, {}, {}},
      {"without the record, cut in an entry", without_record.substr(0, without_record.size() - 20),
       {kAsk, "Die Sicherungsdatei ist beschädigt oder unvollständig"}, {}, {}},
      {"a user's folder that is a link", bytes, {kAsk, "ist eine Verknüpfung auf einen anderen Ordner"},
       [&] {
         std::filesystem::rename(linked, moved);
         std::filesystem::create_directory_symlink(moved, linked);
       },
       [&] {
         std::filesystem::remove(linked);
         std::filesystem::rename(moved, linked);
       }},
      {"a read-only file", bytes, {kAsk, "Zugriff verweigert", "Fehler beim Wiederherstellen"},
       [&] { std::filesystem::permissions(read_only, std::filesystem::perms::owner_read); },
       [&] { std::filesystem::permissions(read_only, std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::owner_write); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    banking::TestUserFolder::WritePath(BackupPath(), c.bytes);
    if (c.prepare) c.prepare();
    const auto before = testsupport::FolderSnapshot(folder_.Root() / "daten");
    boxes::InstallLayerMessages();
    Boxes boxes;
    EXPECT_EQ(0, RunRestore(BackupPath()));
    boxes::UninstallLayerMessages();
    EXPECT_EQ(before, testsupport::FolderSnapshot(folder_.Root() / "daten"));
    if (c.undo) c.undo();
    ASSERT_EQ(c.boxes.size(), boxes.texts.size()) << (boxes.texts.empty() ? "no box" : boxes.texts.back());
    for (size_t i = 0; i < c.boxes.size(); ++i) {
      EXPECT_NE(std::string::npos, boxes.texts[i].find(platform::Utf8ToCp1252(c.boxes[i]))) << boxes.texts[i];
    }
  }
  EXPECT_EQ("[GLOBAL]\r\nANZEIGETAGE=99\r\n", folder_.ReadUserFile("data.ini"));
  EXPECT_EQ(1, CollectiveOrders());
}

// A backup with one byte of a stored file changed (its length and record
// intact) asks before it writes that entry, naming the backup and the entry
// and what going on does ("restore_checksum_question.png"). Return and Escape stop it, with nothing written and
// no further box (Cancel as the default holds over the question's first
// button); only OK writes the damaged entry.
TEST_F(OptionViewTest, TheChecksumQuestionStopsOnReturnAndEscapeAndNamesTheBackupsEntry) {
  std::filesystem::create_directories(folder_.Root() / "sicher");
  banking::TestUserFolder::WritePath(folder_.UserFile("umsatz.dat"), "Buchung 12.12. Miete 750,00");
  store::CDatenSicherung backup;
  ASSERT_TRUE(backup.Backup(store::GetDataFilePath(""), BackupPath(), 11, nullptr, false));
  std::string bytes = banking::TestUserFolder::ReadPath(BackupPath());
  const size_t at = bytes.find("Miete 750");
  ASSERT_NE(std::string::npos, at);
  bytes[at + 6] = '9';  // "Miete 950": its length the same, its sum not
  banking::TestUserFolder::WritePath(BackupPath(), bytes);
  const std::string current = "Buchung 17.12. Strom 80,00";
  banking::TestUserFolder::WritePath(folder_.UserFile("umsatz.dat"), current);

  struct Case {
    const char* name;
    Qt::Key key;  // Qt::Key_unknown: a click on OK
  };
  for (const Case& c : {Case{"Return", Qt::Key_Return}, Case{"Escape", Qt::Key_Escape}, Case{"OK", Qt::Key_unknown}}) {
    SCOPED_TRACE(c.name);
    boxes::InstallLayerMessages();
    std::vector<std::string> texts;
    int default_id = 0;
    boxes_test::DialogAnswerer<CMyMessageBoxDlg> answerer(IDD_MESSAGE_BOX, [&](CMyMessageBoxDlg& box) {
      texts.push_back(box.Text);
      if (texts.size() != 2) {  // the confirmation and the result
        box.EndDialog(wnd::IDOK);
      } else if (c.key == Qt::Key_unknown) {
        default_id = box.GetDefID();
        QTest::mouseClick(box.GetDlgItem(IDC_BUTTON_FIRST), Qt::LeftButton);
      } else {
        default_id = box.GetDefID();
        if (c.key == Qt::Key_Return) {
          EXPECT_TRUE(box.widget()->grab().save(QString::fromStdString(testsupport::RenderPath("restore_checksum_question"))));
        }
        QTest::keyClick(box.widget(), c.key);
      }
    });
    const bool ok = c.key == Qt::Key_unknown;
    EXPECT_EQ(ok ? 1 : 0, RunRestore(BackupPath()));
    boxes::UninstallLayerMessages();
    ASSERT_EQ(ok ? 3u : 2u, texts.size());
    EXPECT_NE(std::string::npos, texts[0].find("Wollen Sie wirklich"));
    const std::string& question = texts[1];
    EXPECT_EQ(IDC_BUTTON_SECOND, default_id);
    for (const std::string& part : {std::string("Checksumme stimmt nicht überein"), "Die Sicherung " + BackupPath(),
                                    std::string("ihr Eintrag 000001\\umsatz.dat"),
                                    "beschädigt über die aktuelle Datei " + folder_.UserFile("umsatz.dat"),
                                    std::string("Trotzdem fortsetzen?")}) {
      EXPECT_NE(std::string::npos, question.find(platform::Utf8ToCp1252(part))) << part << "\n" << question;
    }
    EXPECT_EQ(ok ? "Buchung 12.12. Miete 950,00" : current, folder_.ReadUserFile("umsatz.dat"));
    if (ok) {
      EXPECT_NE(std::string::npos, texts[2].find("Daten wiederhergestellt"));
    }
  }
}

// After OK at the checksum question for each of two damaged files, one a
// folder deeper, the result names every file written damaged, each on a line
// of its own (this holds over "Die Daten wurden erfolgreich
// wiederhergestellt", which named none), by keys (Shift+Tab to OK, Return)
// and by mouse, over a main window of 800 x 600 and of 1280 x 800
// ("restore_damaged_named_<w>x<h>_<keys|mouse>.png").
TEST_F(OptionViewTest, AfterOkAtTheChecksumQuestionTheResultNamesEveryFileWrittenDamaged) {
  std::filesystem::create_directories(folder_.Root() / "sicher");
  const std::string deeper = (folder_.Root() / "daten" / "000001" / "archiv" / "auszug.txt").string();
  banking::TestUserFolder::WritePath(folder_.UserFile("umsatz.dat"), "Buchung 12.12. Miete 750,00");
  std::filesystem::create_directories(folder_.Root() / "daten" / "000001" / "archiv");
  banking::TestUserFolder::WritePath(deeper, "Auszug Dezember: Gehalt 2.345,67");
  store::CDatenSicherung backup;
  ASSERT_TRUE(backup.Backup(store::GetDataFilePath(""), BackupPath(), 11, nullptr, false));
  std::string bytes = banking::TestUserFolder::ReadPath(BackupPath());
  for (const char* text : {"Miete 750", "Gehalt 2.345"}) {
    const size_t at = bytes.find(text);
    ASSERT_NE(std::string::npos, at) << text;
    bytes[at + 7] = static_cast<char>(bytes[at + 7] + 1);  // its length the same, its checks not
  }
  const std::vector<std::string> damaged = {deeper, folder_.UserFile("umsatz.dat")};

  for (const QSize size : {QSize(800, 600), QSize(1280, 800)}) {
    for (const bool by_keys : {true, false}) {
      const std::string at = std::to_string(size.width()) + "x" + std::to_string(size.height()) +
                             (by_keys ? "_keys" : "_mouse");
      SCOPED_TRACE(at);
      host_.resize(size);
      view_->widget()->resize(size);
      banking::TestUserFolder::WritePath(BackupPath(), bytes);
      boxes::InstallLayerMessages();
      std::vector<std::string> texts;
      boxes_test::DialogAnswerer<CMyMessageBoxDlg> answerer(IDD_MESSAGE_BOX, [&](CMyMessageBoxDlg& box) {
        texts.push_back(box.Text);
        if (texts.size() == 4) {
          // The result: its picture, and each damaged file's path drawn, with ink on its line.
          QImage shot(box.widget()->size(), QImage::Format_RGB32);
          box.widget()->render(&shot);
          shot.save(QString::fromStdString(testsupport::RenderPath("restore_damaged_named_" + at)));
          CNewHtmlCtrl& view = *box.view();
          EXPECT_EQ(0, view.scroll_max());
          const wnd::Rect v = wnd::GetWindowRectInParent(view.widget());
          const QRgb back = shot.pixel(v.left + view.GetContentRect().right + 1, v.top + 1);
          for (const std::string& path : damaged) {
            const std::string name = std::filesystem::path(path).filename().string();
            int lines = 0;
            for (const ui::HtmlPageOp& op : view.layout().ops) {
              if (op.kind != ui::HtmlPageOp::kWord || op.text.find(name) == std::string::npos) continue;
              ++lines;
              int ink = 0;
              for (int y = v.top + op.rect.top; y < v.top + op.rect.bottom; ++y) {
                for (int x = v.left + op.rect.left; x < v.left + op.rect.right; ++x) ink += shot.pixel(x, y) != back;
              }
              EXPECT_GT(ink, 20) << name;
            }
            EXPECT_EQ(1, lines) << name;
          }
        }
        if (by_keys) {
          // The questions' default is Abbrechen: Shift+Tab goes to OK; the result has OK alone.
          const auto focus = [&] { return box.widget()->focusWidget() ? box.widget()->focusWidget() : box.widget(); };
          if (texts.size() < 4) QTest::keyClick(focus(), Qt::Key_Tab, Qt::ShiftModifier);
          EXPECT_EQ(box.GetDlgItem(IDC_BUTTON_FIRST), focus());
          QTest::keyClick(focus(), Qt::Key_Return);
        } else {
          QTest::mouseClick(box.GetDlgItem(IDC_BUTTON_FIRST), Qt::LeftButton);
        }
      });
      EXPECT_EQ(1, RunRestore(BackupPath()));
      boxes::UninstallLayerMessages();
      ASSERT_EQ(4u, texts.size());  // the confirmation, two questions, the result
      EXPECT_NE(std::string::npos, texts[1].find("Checksumme stimmt nicht"));
      EXPECT_NE(std::string::npos, texts[2].find("Checksumme stimmt nicht"));
      const std::string& result = texts[3];
      EXPECT_EQ(0u, result.find(platform::Utf8ToCp1252(
                        "<strong>Daten wiederhergestellt</strong><br>Die Daten wurden wiederhergestellt, diese Dateien "
                        "aber beschädigt, wie Sie es bei der Frage nach ihrer Checksumme gewählt haben:<br>" +
                        damaged[0] + "<br>" + damaged[1] + "<br><br>Damit die neuen Daten geladen werden")))
          << result;
      EXPECT_EQ(std::string::npos, result.find("erfolgreich"));
      EXPECT_EQ("Buchung 12.12. Miete 760,00", folder_.ReadUserFile("umsatz.dat"));
      EXPECT_EQ("Auszug Dezember: Gehalt 3.345,67", banking::TestUserFolder::ReadPath(deeper));
    }
  }
}

// The restore gives the program's data back as the backup held them: a
// collective order and a user with a folder of their own, both made after the
// backup, are gone when the program reads the folder again; the held folder's
// lock file stays.
TEST_F(OptionViewTest, ARestoreLeavesNothingNewerThanTheBackup) {
  app::DataFolderHold hold;
  platform::FileError error;
  ASSERT_EQ(app::DataFolderHold::Result::kHeld, hold.Open(store::GetDataFilePath(""), &error));
  std::filesystem::create_directories(folder_.Root() / "sicher");
  AddUser("Anna", "geheim1", true);
  banking::TestUserFolder::WritePath(folder_.UserFile("data.ini"), "[GLOBAL]\r\nANZEIGETAGE=14\r\n");
  {
    Boxes boxes;
    FileChoice file(BackupPath());
    view_->OnCommand(ID_DATEN_SICHERN, 0);
    QTest::qWait(20);
    ASSERT_TRUE(boxes.Saw("Daten erfolgreich gesichert"));
  }

  AddCollectiveOrder("NACH DER SICHERUNG");
  ASSERT_TRUE(std::filesystem::exists(folder_.UserFile("sz000001.dat")));
  AddUser("Otto", "geheim2");
  std::filesystem::create_directories(folder_.Root() / "daten" / "000002");
  banking::TestUserFolder::WritePath(folder_.DataFile("000002/data.ini"), "[GLOBAL]\r\n");
  banking::TestUserFolder::WritePath(folder_.UserFile("data.ini"), "[GLOBAL]\r\nANZEIGETAGE=99\r\n");
  ASSERT_EQ(1, CollectiveOrders());
  ASSERT_EQ((std::vector<std::string>{"Anna", "Otto"}), UserNames());

  Boxes boxes;
  EXPECT_EQ(1, RunRestore(BackupPath()));
  ASSERT_EQ(2u, boxes.texts.size());
  EXPECT_TRUE(boxes.Saw("Daten wiederhergestellt"));

  EXPECT_EQ(0, CollectiveOrders());
  EXPECT_EQ(std::vector<std::string>{"Anna"}, UserNames());
  EXPECT_EQ("[GLOBAL]\r\nANZEIGETAGE=14\r\n", folder_.ReadUserFile("data.ini"));
  EXPECT_FALSE(std::filesystem::exists(folder_.UserFile("sz000001.dat")));
  EXPECT_FALSE(std::filesystem::exists(folder_.Root() / "daten" / "000002"));
  EXPECT_TRUE(std::filesystem::exists(folder_.DataFile(store::kDataFolderLockName)));
  EXPECT_TRUE(hold.IsHeld());
  // Nothing beside the data is left of the restore.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_.Root() / "daten")) {
    EXPECT_EQ(std::string::npos, entry.path().filename().string().find(".tmp")) << entry.path();
  }
}

// A backup made before its head recorded what it holds removes nothing it
// lacks: a user made after it keeps a folder of its own that the restored
// "user.dat" no longer lists. The question says that such files stay, and the
// next new user, made through the users' dialog, takes the next number whose
// folder holds nothing, never that folder (this holds over the record store's
// next number as the user's number), so it sees no accounts of the other.
TEST_F(OptionViewTest, ANewUserAfterTheRestoreOfAnOlderBackupTakesNoFolderThatHoldsFiles) {
  std::filesystem::create_directories(folder_.Root() / "sicher");
  ASSERT_EQ(1, AddUser("Administrator", "", true));
  ASSERT_EQ(2, AddUser("Anna", "geheim1"));
  store::CDatenSicherung backup;
  ASSERT_TRUE(backup.Backup(store::GetDataFilePath(""), BackupPath(), 11, nullptr, false));
  // As every backup of older builds.
  banking::TestUserFolder::WritePath(BackupPath(), store::WithoutRecord(banking::TestUserFolder::ReadPath(BackupPath())));
  ASSERT_EQ(3, AddUser("Bernd", "geheim2"));
  std::filesystem::create_directories(folder_.Root() / "daten" / "000003");
  banking::TestUserFolder::WritePath(folder_.DataFile("000003/bankkont.dat"), "Bernds Giro;Bernds Depot");
  std::filesystem::create_directories(folder_.Root() / "daten" / "000005");  // empty: free to take

  {
    Boxes boxes;
    EXPECT_EQ(1, RunRestore(BackupPath()));
    ASSERT_EQ(2u, boxes.texts.size());
    EXPECT_TRUE(boxes.Saw("Diese Sicherung verzeichnet nicht, welche Dateien sie enthält: Dateien, die sie nicht "
                          "enthält, bleiben im Datenordner"));
    EXPECT_TRUE(boxes.Saw("Wollen Sie wirklich die Daten aus der Sicherung vom"));
    EXPECT_TRUE(boxes.Saw("Daten wiederhergestellt"));
  }
  ASSERT_EQ((std::vector<std::string>{"Administrator", "Anna"}), UserNames());
  ASSERT_EQ("Bernds Giro;Bernds Depot", folder_.ReadDataFile("000003/bankkont.dat"));

  // "Neuer Benutzer" in the users' dialog, the name typed into the user's data.
  const auto new_user = [&](const char* name) {
    boxes_test::DialogAnswerer<CUserEditDlg> edit(IDD_USER_EDIT, [name](CUserEditDlg& dlg) {
      Type(dlg, IDC_NAME_EDIT, name);
      QTest::keyClick(dlg.widget(), Qt::Key_Return);
    });
    boxes_test::DialogAnswerer<CBenutzerDlg> users(IDD_BENUTZER, [&](CBenutzerDlg& dlg) {
      QTest::mouseClick(dlg.GetDlgItem(IDC_NEW_USER), Qt::LeftButton);
      QTest::mouseClick(dlg.GetDlgItem(wnd::IDOK), Qt::LeftButton);
    });
    view_->OnCommand(ID_BENUTZERVERWALTUNG, 0);
    EXPECT_EQ(1, users.seen());
    EXPECT_EQ(1, edit.seen());
  };
  new_user("Carla");
  app::CUser carla;
  ASSERT_TRUE(carla.FindByNummer(4));
  EXPECT_EQ("Carla", carla.GetName());
  EXPECT_FALSE(carla.FindByNummer(3));
  EXPECT_TRUE(testsupport::FolderSnapshot(folder_.Root() / "daten" / "000004").empty());
  EXPECT_EQ((std::map<std::string, std::string>{{"bankkont.dat", "Bernds Giro;Bernds Depot"}}),
            testsupport::FolderSnapshot(folder_.Root() / "daten" / "000003"));

  // The next one takes the empty folder, not its number's successor.
  new_user("Dora");
  app::CUser dora;
  ASSERT_TRUE(dora.FindByNummer(5));
  EXPECT_EQ("Dora", dora.GetName());
}

// The question says what a backup cannot do: one of the builds before its
// check cannot be checked whole, and one of the builds before its record also
// removes nothing it lacks; a backup with both gets the plain question.
// Abbrechen changes nothing.
TEST_F(OptionViewTest, TheQuestionSaysWhenABackupCannotBeCheckedWhole) {
  platform::ScopedFixedClock today(2025, 1, 15);
  const std::string bytes = BackUpThenChangeTheSettings();
  const std::string unchecked =
      "Diese Sicherung wurde mit einer früheren Version des Programms angelegt und lässt sich nicht ganz prüfen: "
      "eine Beschädigung in den Namen oder Größen ihrer Dateien wird nicht erkannt.<br>";
  struct Case {
    const char* name;
    std::string bytes;
    std::string text;  // UTF-8
  };
  const Case cases[] = {
      {"with the check", bytes,
       "<strong>Daten wiederherstellen</strong><br>Achtung, wenn Sie die Wiederherstellungsfunktion ausführen werden "
       "alle aktuellen Daten im Programm unwiderruflich überschrieben.<br>Wollen Sie wirklich die Daten aus der "
       "Sicherung vom 15.01.2025 wiederherstellen?"},
      {"without the check", store::WithoutCheck(bytes),
       "<strong>Daten wiederherstellen</strong><br>Achtung, wenn Sie die Wiederherstellungsfunktion ausführen werden "
       "alle aktuellen Daten im Programm unwiderruflich überschrieben.<br>" + unchecked +
           "Wollen Sie wirklich die Daten aus der Sicherung vom 15.01.2025 wiederherstellen?"},
      {"without the record", store::WithoutRecord(bytes),
       "Diese Sicherung verzeichnet nicht, welche Dateien sie enthält: Dateien, die sie nicht enthält, bleiben im "
       "Datenordner, auch solche, die nach der Sicherung angelegt wurden, etwa die Ordner später angelegter Benutzer. "
       "Sie lässt sich auch nicht ganz prüfen: eine Beschädigung in den Namen oder Größen ihrer Dateien wird nicht "
       "erkannt.<br>Wollen Sie wirklich"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    banking::TestUserFolder::WritePath(BackupPath(), c.bytes);
    const auto before = testsupport::FolderSnapshot(folder_.Root() / "daten");
    Boxes cancel(2);
    EXPECT_EQ(0, RunRestore(BackupPath()));
    ASSERT_EQ(1u, cancel.texts.size());
    EXPECT_NE(std::string::npos, cancel.texts[0].find(platform::Utf8ToCp1252(c.text))) << cancel.texts[0];
    EXPECT_EQ(before, testsupport::FolderSnapshot(folder_.Root() / "daten"));
  }
}

TEST_F(OptionViewTest, RestoreRefusalsComeBeforeAnyQuestionAndChangeNothing) {
  std::filesystem::create_directories(folder_.Root() / "sicher");
  banking::TestUserFolder::WritePath(folder_.UserFile("data.ini"), "[GLOBAL]\r\nANZEIGETAGE=14\r\n");
  const std::string other = (folder_.Root() / "sicher" / "alt.bkp").string();
  store::CDatenSicherung backup;
  ASSERT_TRUE(backup.Backup(store::GetDataFilePath(""), other, 10, nullptr, false));
  const std::string no_backup = (folder_.Root() / "sicher" / "brief.txt").string();
  banking::TestUserFolder::WritePath(no_backup, "Lieber Otto");
  banking::TestUserFolder::WritePath(folder_.UserFile("data.ini"), "[GLOBAL]\r\nANZEIGETAGE=99\r\n");

  struct Case {
    std::string path;
    const char* text;
  };
  for (const Case& c : {Case{other, "Sicherung falsch"}, Case{no_backup, "Keine Datensicherungs-Datei"}}) {
    Boxes boxes;
    EXPECT_EQ(0, RunRestore(c.path));
    ASSERT_EQ(1u, boxes.texts.size()) << c.text;
    EXPECT_NE(std::string::npos, boxes.texts[0].find(c.text));
  }
  // Cancel at the question restores nothing either.
  {
    ExitTarget app;
    Boxes cancel(2);
    const std::string good = (folder_.Root() / "sicher" / "gut.bkp").string();
    ASSERT_TRUE(backup.Backup(store::GetDataFilePath(""), good, 11, nullptr, false));
    banking::TestUserFolder::WritePath(folder_.UserFile("data.ini"), "[GLOBAL]\r\nANZEIGETAGE=77\r\n");
    FileChoice file(good);
    view_->OnCommand(ID_DATEN_WIEDERHERSTELLEN, 0);
    QTest::qWait(20);
    EXPECT_EQ(1u, cancel.texts.size());
    EXPECT_EQ(0, app.exits);
  }
  EXPECT_EQ("[GLOBAL]\r\nANZEIGETAGE=77\r\n", folder_.ReadUserFile("data.ini"));
}

}  // namespace
}  // namespace options
