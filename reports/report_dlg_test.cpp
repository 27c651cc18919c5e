// The report view as the user meets it: built from its template inside a
// window, switched by its combo, printed and exported, closed.
#include "reports/report_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <filesystem>

#include "app/user_global_daten.h"
#include "boxes/box_answer_test.h"
#include "boxes/file_dialogs.h"
#include "boxes/message_box.h"
#include "controls/tab_ctrl.h"
#include "dialog/property_sheet.h"
#include "lists/list_test_support.h"
#include "lists/new_list_ctrl3.h"
#include "wnd/list_boxes.h"
#include "wnd/qt_test_app.h"
#include "reports/bericht_page.h"
#include "reports/report_test_support.h"
#include "res/ids/commands.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/menus.h"
#include "settings/zeitraum_dlg.h"
#include "tests/support/page_grid.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/render_path.h"
#include "ui/mail_link.h"
#include "ui/printer.h"

namespace reports {
namespace {

// Gives each test two categories, one account and two bookings, and a main window to hold the
// view. The base class fixes today at 15.08.2024, which is why the expected titles end on that
// date. Open makes the view, and the tests close it themselves with DestroyView.
class ReportViewTest : public ReportFolder {
 protected:
  void SetUp() override {
    WriteCategories({{0, "Gehalt", 0}, {1, "Miete", 1, -1, 1900}});
    AddAccount("Giro", "12345");
    // Amounts are in cents, so this is 2500.00 EUR. Both bookings lie inside the period 01.08. to
    // 15.08. that the reports start with.
    AddBooking(store::CDatum(2, 8, 2024), 250000, 0, 1, "Arbeitgeber GmbH", "Lohn August");
    // The line break in the purpose matters: the detail report shows the second line in a row of
    // its own, which a test below looks for.
    AddBooking(store::CDatum(3, 8, 2024), -80000, 1, 1, "Vermieter", "Miete August\nWohnung 3");
    main_.resize(1000, 700);
  }
  // Builds the view from its template as a child of main_ and shows both at the given size.
  // Visibility checks and keyboard focus depend on the parent being shown as well.
  CReportDlg* Open(int type, QSize size = QSize(1000, 700)) {
    auto* view = new CReportDlg(type);
    EXPECT_TRUE(view->CreateView(IDD_REPORT, IDR_REPORT, &main_));
    main_.resize(size);
    view->widget()->resize(size);
    main_.show();
    view->widget()->show();
    return view;
  }
  // Returns the raw cell texts with their markup, so tests can tell a group row such as
  // "<group>Gehalt" from a plain one.
  std::vector<std::string> Column0(const CReportDlg& view) const {
    std::vector<std::string> out;
    for (int r = 0; r < view.list()->GetItemCount(); ++r) out.push_back(view.list()->GetCellText(r, 0));
    return out;
  }
  QWidget main_;
};

TEST_F(ReportViewTest, SummaryReportShowsCategoriesAndTotals) {
  CReportDlg* view = Open(0);
  ASSERT_NE(nullptr, view->list());
  EXPECT_EQ(7, view->list()->model().ColumnCount());
  const std::vector<std::string> rows = Column0(*view);
  // Stops the test before rows[11] is read below, which needs at least twelve rows.
  ASSERT_GE(rows.size(), 12u);
  EXPECT_EQ("<group>Ausgewertete Bankkonten:", rows[0]);
  EXPECT_EQ("<subgroup>    Giro 12345", rows[1]);
  EXPECT_EQ("<group>Gehalt", rows[3]);
  EXPECT_EQ("<b>Miete Gesamt:", rows[11]);
  // The VAT contained in the rent: 800.00 gross at 19 percent (rate 1900) is 800 * 19 / 119 =
  // 127.73, negative as an expense.
  EXPECT_EQ("<b>-127.73 EUR", view->list()->GetCellText(11, 4));
  EXPECT_EQ("Umsatzbericht  01.08.2024 - 15.08.2024", view->print_title());
  auto* tabs = view->GetControl<controls::CMyTabCtrl>(IDC_TAB);
  ASSERT_NE(nullptr, tabs);
  EXPECT_EQ(0, tabs->GetCurSel());
  // The combo exists in the template for each report type, but OnInitDialog shows it only for own
  // reports.
  EXPECT_FALSE(view->GetDlgItem(IDC_REPORT_COMBO)->isVisible());

  QImage picture = main_.grab().toImage();
  ASSERT_TRUE(picture.save(QString::fromStdString(testsupport::RenderPath("report_view"))));
  EXPECT_EQ(1, view->DestroyView());
  EXPECT_EQ(3, app::GetLastReport());  // a predefined report leaves it alone
}

TEST_F(ReportViewTest, OwnReportsSwitchByComboAndStoreTheLastOne) {
  app::CUserGlobalDaten settings;
  // Written before the view opens, because FillCombo reads the stored names while the dialog is
  // being initialised.
  ASSERT_TRUE(settings.WriteString("BerichtName7", "Nur Miete"));
  ASSERT_TRUE(settings.WriteString("BerichtOption7", "0,1,0,1,2,1,30,0"));
  CReportDlg* view = Open(3);
  QWidget* combo = view->GetDlgItem(IDC_REPORT_COMBO);
  ASSERT_NE(nullptr, combo);
  EXPECT_TRUE(combo->isVisible());
  // Types 3 to 12 make ten entries. Entry 4 is therefore type 7, the one named above.
  EXPECT_EQ(10, wnd::GetCount(combo));
  EXPECT_EQ("Nur Miete", wnd::GetItemText(combo, 4));
  EXPECT_EQ(3, view->GetControl<controls::CMyTabCtrl>(IDC_TAB)->GetCurSel());

  wnd::SetCurSel(combo, 4);
  // The selection is set by code, so the notification a user's choice would cause is passed in by
  // hand.
  view->OnCommand(IDC_REPORT_COMBO, wnd::CBN_SELCHANGE);
  EXPECT_EQ(7, view->type());
  EXPECT_EQ(5, view->list()->model().ColumnCount());
  const std::vector<std::string> rows = Column0(*view);
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ("<group>Miete", rows[0]);
  EXPECT_EQ("03.08.2024", rows[1]);
  EXPECT_EQ("<red>-800.00 EUR", view->list()->GetCellText(1, 3));
  // The second purpose line of the booking in row 1, continued in the row below it.
  EXPECT_EQ("Wohnung 3", view->list()->GetCellText(2, 2));

  EXPECT_EQ(1, view->DestroyView());
  // The destructor writes the type, so this can only be checked after DestroyView. It is 7, the
  // report chosen in the combo, not the 3 the view was opened with.
  EXPECT_EQ(7, app::GetLastReport());
}

TEST_F(ReportViewTest, PrintsAndExportsTheList) {
  CReportDlg* view = Open(0);
  const std::string pdf = (user_.Root() / "bericht.pdf").string();
  CPrinter::SetPdfOutput(pdf);
  view->OnCommand(ID_DRUCKEN, 0);
  CPrinter::SetPdfOutput("");
  const std::string text = testsupport::PdfText(pdf);
  // The title has two spaces between name and period, but the text taken from the PDF has one. The
  // HTML check further down expects both spaces.
  EXPECT_NE(std::string::npos, text.find("Umsatzbericht 01.08.2024 - 15.08.2024")) << text;
  EXPECT_NE(std::string::npos, text.find("Miete Gesamt:")) << text;
  EXPECT_NE(std::string::npos, text.find("-800.00 EUR")) << text;

  const std::string html = (user_.Root() / "out.html").string();
  std::string asked;
  QStringList filters;
  // Stands in for the save dialog: it records the suggested name and the filters, then answers
  // with a path in the scratch folder.
  boxes::SetFileDialogRunnerForTest([&](const boxes::FileDialogRequest& request, std::string* path) {
    asked = request.file_name;
    filters = request.filters;
    *path = html;
    return true;
  });
  std::vector<QUrl> opened;
  // Catches the request to open the exported file, so no viewer is started, and reports success.
  ui::SetUrlOpenerForTest([&](const QUrl& url) {
    opened.push_back(url);
    return true;
  });
  view->OnCommand(ID_HTML_DATEI, 0);
  // Both hooks hold references to local variables, so they are removed before the ASSERT below,
  // which could leave the function early.
  boxes::SetFileDialogRunnerForTest(nullptr);
  ui::SetUrlOpenerForTest(nullptr);
  ASSERT_EQ(1u, opened.size());
  EXPECT_EQ(html, opened[0].toLocalFile().toStdString());
  EXPECT_EQ("bericht.html", asked);
  EXPECT_EQ(QStringList{"Htmldokumente (*.html)"}, filters);
  const std::string page = banking::TestUserFolder::ReadPath(html);
  EXPECT_NE(std::string::npos, page.find("Umsatzbericht  01.08.2024 - 15.08.2024"));
  EXPECT_NE(std::string::npos, page.find("2500.00 EUR"));
  view->DestroyView();
}

// Without a viewer on the machine the written report is named with its full
// path in the one box, as saved, not as perhaps missing.
TEST_F(ReportViewTest, AnExportWithoutAViewerSaysWhereTheSavedReportLies) {
  CReportDlg* view = Open(0);
  const std::string html = (user_.Root() / "bericht.html").string();
  boxes::SetFileDialogRunnerForTest([&](const boxes::FileDialogRequest&, std::string* path) {
    *path = html;
    return true;
  });
  // Returning false plays a machine on which nothing can open the file.
  ui::SetUrlOpenerForTest([](const QUrl&) { return false; });
  std::vector<std::string> texts;
  {
    // Has to exist before the command runs, since the box appears during the export and is
    // answered from inside it. The enclosing block ends its life right after.
    boxes_test::DialogAnswerer<CMyMessageBoxDlg> box(IDD_MESSAGE_BOX, [&](CMyMessageBoxDlg& dlg) {
      texts.push_back(dlg.Text);
      dlg.EndDialog(wnd::IDOK);
    });
    view->OnCommand(ID_HTML_DATEI, 0);
  }
  boxes::SetFileDialogRunnerForTest(nullptr);
  ui::SetUrlOpenerForTest(nullptr);
  view->DestroyView();
  // The file is complete although opening it failed, because the export is written first.
  EXPECT_NE(std::string::npos, banking::TestUserFolder::ReadPath(html).find("Umsatzbericht"));
  ASSERT_EQ(1u, texts.size());
  EXPECT_NE(std::string::npos, texts[0].find("gespeichert unter:<br>" + html + "<br>")) << texts[0];
  EXPECT_EQ(std::string::npos, texts[0].find("fehlt")) << texts[0];
}

// The printed report is one grid: the column titles, the blue bands
// ("Ausgewertete Bankkonten:", "Gesamt") and the rows between them begin and
// end at the same edges.
TEST_F(ReportViewTest, ThePrintedReportIsOneGrid) {
  CReportDlg* view = Open(0);
  const std::string pdf = (user_.Root() / "bericht.pdf").string();
  CPrinter::SetPdfOutput(pdf);
  view->OnCommand(ID_DRUCKEN, 0);
  CPrinter::SetPdfOutput("");
  view->DestroyView();
  const std::string png = testsupport::RenderPath("report_print_page1");
  // Page 1 is rendered at 150 dots per inch. The conversion of word positions below relies on the
  // same figure.
  ASSERT_TRUE(testsupport::PdfPageToPng(pdf, 1, 150, png));
  const QImage image = QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
  const std::vector<testsupport::InkSpan> rules = testsupport::HorizontalRules(image);
  ASSERT_GE(rules.size(), 15u);
  for (const testsupport::InkSpan& rule : rules) {
    SCOPED_TRACE(rule.y);
    // Each rule is compared with the first one, with one pixel allowed for rounding when the page
    // is rendered.
    EXPECT_NEAR(rules.front().left, rule.left, 1);
    EXPECT_NEAR(rules.front().right, rule.right, 1);
  }
  int bands = 0;
  for (const testsupport::PdfWord& w : testsupport::PdfWords(pdf)) {
    // The whole word must match, so "Gesamt:" with its colon, as in "Miete Gesamt:", is passed
    // over.
    if (w.text != "Ausgewertete" && w.text != "Gesamt") continue;
    SCOPED_TRACE(w.text);
    // Takes the pixel row through the middle of the word. PDF positions are in points, 72 to the
    // inch, so a middle at 144 points is row 300 at 150 dots per inch.
    const testsupport::InkSpan band = testsupport::InkSpanOf(image, int((w.y0 + w.y1) / 2 * 150 / 72));
    EXPECT_NEAR(rules.front().left, band.left, 1);
    EXPECT_NEAR(rules.front().right, band.right, 1);
    ++bands;
  }
  // Without this the test would also pass if no band had been found and the loop had checked
  // nothing.
  EXPECT_GE(bands, 2);
}

TEST_F(ReportViewTest, PeriodLinkAndOptionsRebuildTheReport) {
  CReportDlg* view = Open(3);
  {
    boxes_test::DialogAnswerer<settings::CZeitraumDlg> period(IDD_ZEITRAUM,
                                                              [](settings::CZeitraumDlg& dlg) {
      // Moving the start from 1 to 3 August leaves out the salary of 2 August but keeps the rent
      // of 3 August. That is why the group "Gehalt" must be gone afterwards.
      wnd::SetWindowText(dlg.GetDlgItem(IDC_FROM_EDIT), "03.08.2024");
      dlg.OnOK();
    });
    view->OnCommand(IDC_REPORT_HEADER, 0);  // the header's link
  }
  EXPECT_EQ(store::CDatum(3, 8, 2024), view->definition().period.from);
  EXPECT_NE(std::string::npos, view->print_title().find("03.08.2024 - 15.08.2024"));
  const std::vector<std::string> rows = Column0(*view);
  EXPECT_EQ(rows.end(), std::find(rows.begin(), rows.end(), "<group>Gehalt"));

  boxes_test::DialogAnswerer<dialog::CBgPropertySheet> sheet(dialog::kSheetTemplateId,
                                                            [](dialog::CBgPropertySheet& s) {
    auto& page = static_cast<CBerichtOptionPage&>(*s.GetPage(0));
    wnd::SetWindowText(page.GetDlgItem(IDC_NAME_EDIT), "Wohnen");
    // Mode 2 is the detail form. Moving to it from another mode makes OnOptions set up the columns
    // again, not just the rows.
    wnd::SetCurSel(page.GetDlgItem(IDC_MODE_COMBO), 2);
    s.OnOK();
  });
  view->OnCommand(ID_BERICHTOPTIONEN, 0);
  // The new name must appear in the combo at once. Type 3 is entry 0, and refilling must leave it
  // selected.
  EXPECT_EQ("Wohnen", wnd::GetItemText(view->GetDlgItem(IDC_REPORT_COMBO), 0));
  EXPECT_EQ(0, wnd::GetCurSel(view->GetDlgItem(IDC_REPORT_COMBO)));
  EXPECT_EQ(4, view->list()->model().ColumnCount());  // own reports show no VAT at first
  // Read through a new settings object, so it shows that the options were saved and not merely
  // kept in the view.
  EXPECT_EQ("Wohnen", app::CUserGlobalDaten().GetString("BerichtName3", ""));
  // The period stays what the user chose; it is not stored.
  EXPECT_EQ(store::CDatum(3, 8, 2024), view->definition().period.from);
  view->DestroyView();
}

// A period of bookings in many categories, chosen by the header's link: the
// report's last row is reached by End, the wheel and the scroll bar; a
// shorter period's few rows then stand at the top, at the sizes people use.
TEST_F(ReportViewTest, APeriodOfManyRowsIsReachedToItsEndAndAShortOneShown) {
  std::vector<Category> categories;
  std::vector<std::string> names;
  // All names are stored before the next loop takes pointers to them. If the vector grew after
  // that, its strings could move and leave the pointers dangling.
  for (int slot = 0; slot < 30; ++slot) names.push_back("Kategorie " + std::to_string(10 + slot));
  for (int slot = 0; slot < 30; ++slot) categories.push_back({slot, names[size_t(slot)].c_str(), 1});
  // Replaces the two categories of SetUp. Its bookings stay and now count for slots 0 and 1,
  // "Kategorie 10" and "Kategorie 11".
  WriteCategories(categories);
  // One booking for each category, on days 1 to 28 of July. Slots 28 and 29 start again at days 1
  // and 2, so no date is invalid.
  for (int slot = 0; slot < 30; ++slot) AddBooking(store::CDatum(1 + slot % 28, 7, 2024), -1000 - slot, slot);
  // Makes an answerer that enters the given start date. It answers as long as the returned pointer
  // lives, so each use below has its own block.
  auto choose = [](const char* from) {
    return std::make_unique<boxes_test::DialogAnswerer<settings::CZeitraumDlg>>(
        IDD_ZEITRAUM, [from](settings::CZeitraumDlg& dlg) {
          wnd::SetWindowText(dlg.GetDlgItem(IDC_FROM_EDIT), from);
          dlg.OnOK();
        });
  };
  for (const QSize size : {QSize(800, 600), QSize(1280, 800)}) {
    const std::string at = "report_scroll_" + std::to_string(size.width()) + "x" + std::to_string(size.height());
    SCOPED_TRACE(at);
    CReportDlg* view = Open(0, size);
    auto* list = view->list();
    ASSERT_NE(nullptr, list);
    // The row count of the starting period, the measure for the long and the short report.
    const int august = list->GetItemCount();
    {
      auto period = choose("01.07.2024");
      view->OnCommand(IDC_REPORT_HEADER, 0);
    }
    // Thirty more categories with bookings must add more than thirty rows to the August report.
    ASSERT_GT(list->GetItemCount(), august + 30);
    lists_test::ExpectTheLastRowReached(*list, &main_, list->HighlightBkColor, at + "_july");
    {
      auto period = choose("10.08.2024");
      // This start lies after the bookings of 2 and 3 August too, so none of the test's bookings
      // falls into the period.
      view->OnCommand(IDC_REPORT_HEADER, 0);
    }
    ASSERT_LT(list->GetItemCount(), august + 30);
    lists_test::ExpectAllRowsShown(*list, &main_, list->HighlightBkColor, at + "_august");
    view->DestroyView();
  }
}

TEST_F(ReportViewTest, TabsAskTheMainWindowForAnotherReport) {
  CReportDlg* view = Open(1);
  // Plays the main window: it records the commands it receives and does not switch the view, so
  // the view under test stays open.
  struct MainWindow : wnd::Window {
    bool OnCommand(uint32_t id, int) override {
      commands.push_back(id);
      return true;
    }
    std::vector<uint32_t> commands;
  } main_hook;
  ASSERT_TRUE(main_hook.Attach(&main_));
  auto* tabs = view->GetControl<controls::CMyTabCtrl>(IDC_TAB);
  EXPECT_EQ(1, tabs->GetCurSel());
  tabs->SetCurSel(3);
  view->OnCommand(IDC_TAB, 0);
  // OnTab posts its command, so nothing reaches the recorder until the events are processed.
  QCoreApplication::processEvents();
  EXPECT_EQ((std::vector<uint32_t>{ID_EIGENE_BERICHTE}), main_hook.commands);
  // main_ belongs to the fixture and outlives this local object, so the hook is taken off before
  // it goes out of scope.
  main_hook.Detach();
  view->DestroyView();
}

TEST_F(ReportViewTest, TheReportTabsAndTheOwnReportsByKeyboard) {
  struct MainWindow : wnd::Window {
    bool OnCommand(uint32_t id, int) override {
      commands.push_back(id);
      return true;
    }
    std::vector<uint32_t> commands;
  } main_hook;
  ASSERT_TRUE(main_hook.Attach(&main_));
  // Sends the key to whatever has the focus at that moment, then processes events so that posted
  // commands arrive before the next key.
  auto press = [](int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), mods);
    QCoreApplication::processEvents();
  };
  CReportDlg* view = Open(1);
  main_.activateWindow();
  // Focus changes by key only work in an active window, so the test waits for that first.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main_));
  view->widget()->setFocus();
  press(Qt::Key_Tab);  // the hidden combo is passed by: the tabs come first
  EXPECT_EQ(view->GetDlgItem(IDC_TAB), QApplication::focusWidget());
  // Moves the strip from tab 1 to tab 2, which asks for ID_BERICHT_AUSGABEN.
  press(Qt::Key_Right);
  press(Qt::Key_Tab);  // the list
  EXPECT_EQ(view->list()->view(), QApplication::focusWidget());
  // With the focus in the list, Ctrl+Tab still moves the tabs on, from 2 to 3, and Ctrl+PageUp
  // goes back to 2.
  press(Qt::Key_Tab, Qt::ControlModifier);
  press(Qt::Key_PageUp, Qt::ControlModifier);
  // Return on the strip is the view's Enter, which does nothing.
  view->GetDlgItem(IDC_TAB)->setFocus();
  press(Qt::Key_Return);
  // Three commands for three tab changes; Return has added none.
  EXPECT_EQ((std::vector<uint32_t>{ID_BERICHT_AUSGABEN, ID_EIGENE_BERICHTE, ID_BERICHT_AUSGABEN}), main_hook.commands);
  view->DestroyView();

  // An own report: the tabs keep the first stop of Tab, its combo is the
  // next, and the arrows there choose another own report.
  CReportDlg* own = Open(3);
  own->widget()->show();  // the window shows already: a new child must be shown
  own->widget()->setFocus();
  press(Qt::Key_Tab);
  EXPECT_EQ(own->GetDlgItem(IDC_TAB), QApplication::focusWidget());
  press(Qt::Key_Tab);
  EXPECT_EQ(own->GetDlgItem(IDC_REPORT_COMBO), QApplication::focusWidget());
  press(Qt::Key_Down);
  // One step down goes from entry 0 to entry 1, which is type 4. Here the combo's own notification
  // reaches the view, without a call by hand.
  EXPECT_EQ(4, own->type());
  main_hook.Detach();
  own->DestroyView();
}

}  // namespace
}  // namespace reports

