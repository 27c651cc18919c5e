// Step 7 of the road: the report of December, printed to a PDF file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <string>

#include "frame/main_child_frame.h"
#include "lists/new_list_ctrl3.h"
#include "wnd/window.h"
#include "program/main_frame.h"
#include "program/pennaro_app.h"
#include "reports/report_dlg.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "settings/zeitraum_dlg.h"
#include "tests/e2e/drive.h"
#include "tests/e2e/list_clicks.h"
#include "tests/e2e/modal_answers.h"
#include "tests/e2e/program_run.h"
#include "tests/e2e/road_support.h"
#include "tests/support/pdf_tools.h"
#include "ui/printer.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

reports::CReportDlg* ReportView(const program::CpennaroApp& pennaro) {
  return dynamic_cast<reports::CReportDlg*>(pennaro.main_frame()->child_frame()->view());
}

// Whether one line of the text holds both parts, the first before the second.
bool HasLineWith(const std::string& text, const std::string& first, const std::string& second) {
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string line = text.substr(start, end - start);
    const size_t at = line.find(first);
    if (at != std::string::npos && line.find(second, at + first.size()) != std::string::npos) return true;
    start = end + 1;
  }
  return false;
}

// The period dialog's month button opens its menu of months, which runs a
// loop of its own: a watcher picks "Dezember 2026" from it as it shows.
void ChooseDecember(wnd::Dialog& period) {
  EXPECT_TRUE(Shot(period.widget(), "7", "period"));
  bool picked = false;
  QTimer watcher;
  watcher.setInterval(5);
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    auto* months = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (picked || !months || !months->isVisible()) return;
    picked = true;
    EXPECT_TRUE(Shot(months, "7", "months"));
    EXPECT_TRUE(ClickMenuItem(months, "Dezember 2026"));
  });
  watcher.start();
  Click(period.GetDlgItem(IDC_MONTH_BUTTON));
  EXPECT_TRUE(WaitUntil([&] { return picked; }));
}

// Step 7: "&Auswertung" shows the report of income and expenses; the period
// December 2026 from its month menu; "&Drucken" writes the PDF, whose text
// has the groups, the amounts and the result.
void Report() {
  const std::string pdf = fs::absolute("bericht.pdf").string();
  CPrinter::SetPdfOutput(pdf);
  ModalAnswers answers;
  answers.Expect(IDD_ZEITRAUM, ChooseDecember);
  const int code = RunProgramWithScript(
      [&](program::CpennaroApp& pennaro) {
        QMainWindow* w = MainWindow(pennaro);
        ASSERT_TRUE(ChooseMenu(w, "&Pennaro", "&Auswertung"));
        ASSERT_TRUE(WaitUntil([&] { return ReportView(pennaro) != nullptr; }));
        ASSERT_TRUE(SettleIdle());
        EXPECT_TRUE(Shot(w, "7", "report"));
        ASSERT_TRUE(ChooseMenu(w, "&Bericht", "&Zeitraum wählen..."));
        ASSERT_TRUE(WaitUntil([&] { return answers.pending() == 0; }));
        ASSERT_TRUE(WaitUntil([] { return QApplication::activeModalWidget() == nullptr; }));
        ASSERT_TRUE(SettleIdle());
        reports::CReportDlg* view = ReportView(pennaro);
        ASSERT_NE(nullptr, view);
        ASSERT_NE(nullptr, view->list());
        EXPECT_GE(FindRowInAnyColumn(*view->list(), "Gehalt"), 0);
        EXPECT_GE(FindRowInAnyColumn(*view->list(), "Miete"), 0);
        EXPECT_TRUE(Shot(w, "7", "report_december"));
        ASSERT_TRUE(ChooseMenu(w, "&Bericht", "&Drucken"));
        ASSERT_TRUE(SettleIdle());
      },
      kChildLimitSeconds);
  CPrinter::SetPdfOutput("");
  EXPECT_EQ(0, code);
  EXPECT_EQ(0, answers.pending());
  EXPECT_THAT(answers.unexpected(), IsEmpty());
  ASSERT_TRUE(fs::exists(pdf));
  const std::string text = testsupport::PdfText(pdf);
  EXPECT_THAT(text, HasSubstr("Umsatzbericht Dezember 2026"));
  EXPECT_TRUE(HasLineWith(text, "Gehalt", "2500.00 EUR")) << text;
  EXPECT_TRUE(HasLineWith(text, "Miete", "-750.00 EUR")) << text;
  EXPECT_TRUE(HasLineWith(text, "Keine Gruppe", "-42.17 EUR")) << text;
  EXPECT_TRUE(HasLineWith(text, "Ergebnis:", "1707.83 EUR")) << text;
}

const bool kRegistered = AddStep("report", Report);

}  // namespace
}  // namespace e2e
