/*
 * Checks the margin arithmetic on fixed device values, then runs whole print jobs into PDF files
 * in a scratch folder and reads the results back. The PDF target and its page range are
 * process-wide, so each test sets the target it needs and clears it afterwards, often through a
 * small guard object. Where the real dialog is wanted, a timer queued beforehand inspects and
 * cancels it from within its own event loop. The markup view's printing is tested too, as a user
 * of the same target. The text and page checks depend on external PDF tools.
 */
#include "ui/printer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <QWidget>

#include <filesystem>

#include "wnd/fonts.h"
#include "ui/html_ctrl.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/testdata.h"

namespace {

// A job of this test written to the scratch folder without a dialog.
class PdfJob {
 public:
  // Takes effect for the whole process at once, so it has to be constructed before BeginPrint
  // reads the target.
  explicit PdfJob(const testsupport::ScratchDir& dir, const std::string& name = "job.pdf")
      : path_((dir.path() / name).string()) {
    CPrinter::SetPdfOutput(path_);
  }
  // Clears the target on every way out of the test, a failed ASSERT included, so that the next
  // test does not inherit this path.
  ~PdfJob() { CPrinter::SetPdfOutput(""); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// 600 dpi, 4 mm unprintable border all round on a 210 x 297 mm sheet.
constexpr ui::PrinterCaps kCaps{4772, 6827, 600, 600, 94, 94, 4960, 7015};

TEST(PrintableRect, MarginsInMillimetresLessTheUnprintableBorder) {
  struct Case {
    const char* name;
    ui::PrinterCaps caps;
    int l, t, r, b;
    wnd::Rect expected;
  };
  constexpr ui::PrinterCaps kNoBorder{4960, 7015, 600, 600, 0, 0, 4960, 7015};
  // The last case has a different resolution and border on each side. On the right, 15 mm at 300
  // dpi is 180 pixels and the border is 2480 - 50 - 2400 = 30; at the bottom, 10 mm at 600 dpi is
  // 240 and the border is 7015 - 94 - 6820 = 101.
  const Case cases[] = {
      {"10 mm at 600 dpi, no border", kNoBorder, 10, 10, 10, 10, {240, 240, 4960 - 240, 7015 - 240}},
      {"10 mm less a 94 px border", kCaps, 10, 10, 10, 10, {146, 146, 4772 - 146, 6827 - 146}},
      {"margin inside the border gives the edge", kCaps, 2, 3, 1, 0, {0, 0, 4772, 6827}},
      {"mixed, 300 by 600 dpi", {2400, 6820, 300, 600, 50, 94, 2480, 7015}, 20, 5, 15, 10,
       {190, 26, 2400 - (180 - 30), 6820 - (240 - 101)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ui::PrintableRect(c.caps, c.l, c.t, c.r, c.b), c.expected);
  }
}

TEST(PrintableRect, ExactMarginsUseTheRealInch) {
  constexpr ui::PrinterCaps kNoBorder{4960, 7015, 600, 600, 0, 0, 4960, 7015};
  // The result is four margins, not a rectangle: 10 x 600 x 10 / 254 gives 236 on each side, where
  // the division by 25 gives 240.
  EXPECT_EQ(ui::PrintableMarginsExact(kNoBorder, 10, 10, 10, 10), (wnd::Rect{236, 236, 236, 236}));
  // The physical offset is taken from each side; a small margin stops at 0.
  EXPECT_EQ(ui::PrintableMarginsExact(kCaps, 10, 5, 3, 20), (wnd::Rect{142, 24, 0, 378}));
}

// NewPage is left out on purpose: a job ended without it still has to succeed and leave a file.
TEST(CPrinter, PdfJobReportsThePageAndEndsAnEmptyDocument) {
  testsupport::ScratchDir dir;
  PdfJob job(dir);
  CPrinter printer;
  EXPECT_EQ(printer.GetPageIndex(), -1);
  EXPECT_EQ(printer.GetFontSize(), 10);
  EXPECT_EQ(printer.GetFitToPage(), 1);
  ASSERT_TRUE(printer.BeginPrint("Leer", CPrinter::kLandscape));
  ASSERT_NE(printer.GetPrintDC(), nullptr);
  const wnd::Dc& dc = *printer.GetPrintDC();
  EXPECT_EQ(dc.GetDeviceCaps(wnd::LOGPIXELSY), 600);
  // Landscape A4: the page is wider than high.
  EXPECT_GT(printer.GetPageRect().Width(), printer.GetPageRect().Height());
  EXPECT_EQ(printer.GetPageRect(), (wnd::Rect{0, 0, dc.GetDeviceCaps(wnd::HORZRES), dc.GetDeviceCaps(wnd::VERTRES)}));
  // Zero margins lie inside the unprintable border, so each side is held at 0 and the whole page
  // rectangle comes back.
  EXPECT_EQ(CPrinter::GetPrintableRect(dc, 0, 0, 0, 0), printer.GetPageRect());
  EXPECT_TRUE(printer.EndPrint());
  EXPECT_EQ(printer.GetPrintDC(), nullptr);
  EXPECT_TRUE(std::filesystem::exists(job.path()));
}

TEST(CPrinter, TargetThatCannotBeOpenedFailsAndLeavesNoFile) {
  testsupport::ScratchDir dir;
  // The subfolder is not created, so the PDF file cannot be opened and the context does not become
  // active.
  const std::string target = (dir.path() / "missing" / "job.pdf").string();
  CPrinter::SetPdfOutput(target);
  CPrinter printer;
  EXPECT_FALSE(printer.BeginPrint("Liste", 0));
  EXPECT_EQ(printer.GetPrintDC(), nullptr);
  // After the failed start there is no context, which is what makes both later calls return false.
  EXPECT_FALSE(printer.NewPage());
  EXPECT_FALSE(printer.EndPrint());
  // There is no guard object here, so the target is cleared by hand; the EXPECT checks above do
  // not leave the function, so this line is reached.
  CPrinter::SetPdfOutput("");
  EXPECT_FALSE(std::filesystem::exists(target));
}

TEST(CPrinter, AbandonedJobLeavesNoFile) {
  testsupport::ScratchDir dir;
  PdfJob job(dir);
  {
    // The inner scope destroys the printer without EndPrint while the guard and the folder still
    // exist, so the check below sees what the destructor left.
    CPrinter printer;
    ASSERT_TRUE(printer.BeginPrint("Abbruch", 0));
    ASSERT_TRUE(printer.NewPage());
  }
  EXPECT_FALSE(std::filesystem::exists(job.path()));
}

TEST(CPrinter, TextGridAndTheCallersFontAcrossPages) {
  testsupport::ScratchDir dir;
  PdfJob job(dir);
  CPrinter printer;
  ASSERT_TRUE(printer.BeginPrint("Raster", 0));
  // The reference holds across NewPage, which keeps the same context object, but not past
  // EndPrint, which destroys it.
  wnd::Dc& dc = *printer.GetPrintDC();
  const wnd::LogFont font = wnd::PointFont("Arial", 12, dc.LogPixelsY());
  // Selected before the first NewPage, since that call measures the cells with the current font.
  dc.SelectFont(font);
  ASSERT_TRUE(printer.NewPage());
  EXPECT_EQ(printer.GetPageIndex(), 0);
  const wnd::Size abq = dc.GetTextExtent("Abq");
  EXPECT_EQ(printer.GetCellWidth(), abq.cx / 3);
  EXPECT_EQ(printer.GetCellHeight(), abq.cy);
  EXPECT_EQ(printer.GetColumnsPerPage(), printer.GetPageRect().Width() / (abq.cx / 3));
  EXPECT_EQ(printer.GetRowsPerPage(), printer.GetPageRect().Height() / abq.cy);
  EXPECT_TRUE(printer.PrintCell(0, 0, "Erste Zelle", -1, wnd::DT_LEFT));
  EXPECT_TRUE(printer.DrawGridLine(1, 0, 20));
  // Outside the grid nothing is printed.
  EXPECT_FALSE(printer.PrintCell(printer.GetColumnsPerPage(), 0, "rechts daneben", -1, 0));
  EXPECT_FALSE(printer.PrintCell(0, printer.GetRowsPerPage(), "darunter", -1, 0));
  // The font is not selected again, so the checks below show that NewPage carried it over and
  // measured the same cell height.
  ASSERT_TRUE(printer.NewPage());
  EXPECT_EQ(printer.GetPageIndex(), 1);
  EXPECT_EQ(dc.CurrentFont(), font);
  EXPECT_EQ(printer.GetCellHeight(), abq.cy);
  // An end column cuts the cell: right-aligned text ends at column 30.
  EXPECT_TRUE(printer.PrintCell(2, 3, "Zweite Seite & <b>", 30, wnd::DT_RIGHT));
  // The file is complete only after the job has ended, so it has to end before the pages are read.
  ASSERT_TRUE(printer.EndPrint());

  const std::vector<std::string> pages = testsupport::PdfPages(job.path());
  ASSERT_EQ(pages.size(), 2u) << "pdftotext missing? run scripts/deps.sh";
  EXPECT_NE(pages[0].find("Erste Zelle"), std::string::npos);
  // The refused cells must leave no ink either, not just return false.
  EXPECT_EQ(pages[0].find("daneben"), std::string::npos);
  EXPECT_EQ(pages[0].find("darunter"), std::string::npos);
  EXPECT_NE(pages[1].find("Zweite Seite & <b>"), std::string::npos);
}

TEST(CPrinter, DocumentNameFromTheStringTable) {
  testsupport::ScratchDir dir;
  PdfJob job(dir);
  CPrinter printer;
  // An id without a string still prints, under an empty name.
  ASSERT_TRUE(printer.BeginPrintById(0xFFFF, 0));
  ASSERT_TRUE(printer.NewPage());
  EXPECT_TRUE(printer.EndPrint());
}

// Without a PDF target the real print dialog asks, in the orientation the
// caller wants; cancelling it ends the job before it starts.
TEST(CPrinter, DialogOpensInTheAskedOrientationAndCancelFails) {
  CPrinter::SetPdfOutput("");
  for (int mode : {CPrinter::kLandscape, 0}) {
    SCOPED_TRACE(mode);
    bool seen = false;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    // BeginPrint blocks in the dialog's event loop, so the callback has to be queued first and
    // then runs inside that loop.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
      // Without a dialog the flag stays false and the ASSERT after BeginPrint reports it.
      if (!dialog) return;
      seen = true;
      orientation = dialog->printer()->pageLayout().orientation();
      EXPECT_FALSE(dialog->testOption(QAbstractPrintDialog::PrintPageRange));
      // Ends the dialog's loop; without this the test would wait for a user.
      dialog->reject();
    });
    CPrinter printer;
    EXPECT_FALSE(printer.BeginPrint("Dialog", mode));
    ASSERT_TRUE(seen);
    EXPECT_EQ(orientation, mode == CPrinter::kLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  }
}

TEST(MarkupViewPrint, OnePortraitPageNamedTextAtTwelvePoints) {
  testsupport::ScratchDir dir;
  PdfJob job(dir);
  QWidget parent;
  CNewHtmlCtrl view;
  ASSERT_TRUE(view.CreateChild(&parent, wnd::Rect{0, 0, 300, 200}, 1, wnd::WS_VISIBLE));
  view.Render(view.GetClientRect(), "Bildschirm");
  // Kept to show that printing, which lays the text out for 600 dpi, leaves the line height used
  // on screen unchanged.
  const int screen_line = view.base_line_height();
  ASSERT_TRUE(view.Print("<b>Kontostand</b> am Monatsende\nzweite Zeile <unbekannt>"));
  EXPECT_EQ(view.base_line_height(), screen_line);
  const std::string info = testsupport::RunForOutput("pdfinfo " + testsupport::ShellQuote(job.path()));
  // The blanks after the label are pdfinfo's own column padding and have to match exactly.
  EXPECT_NE(info.find("Title:           Text"), std::string::npos) << info;
  EXPECT_NE(info.find("Pages:           1"), std::string::npos);
  EXPECT_NE(info.find("595 x 842 pts"), std::string::npos) << info;  // A4 upright
  const std::vector<testsupport::PdfWord> words = testsupport::PdfWords(job.path());
  std::string text;
  // Each word gets a blank after it, hence the trailing one in the expected text. The unknown tag
  // must not appear as a word.
  for (const auto& w : words) text += w.text + " ";
  EXPECT_EQ(text, "Kontostand am Monatsende zweite Zeile ");
  // 12-point type is about 12 points high on paper, whatever the resolution.
  ASSERT_FALSE(words.empty());
  // The second word is the first one outside the bold tag. The tolerance accepts 11 to 16 points,
  // whereas a size taken from the screen resolution would be far smaller.
  EXPECT_NEAR(words[1].y1 - words[1].y0, 13.5, 2.5);
}

TEST(MarkupViewPrint, JobThatCannotStartFails) {
  testsupport::ScratchDir dir;
  CPrinter::SetPdfOutput((dir.path() / "no" / "such.pdf").string());
  QWidget parent;
  CNewHtmlCtrl view;
  ASSERT_TRUE(view.CreateChild(&parent, wnd::Rect{0, 0, 300, 200}, 1, wnd::WS_VISIBLE));
  EXPECT_FALSE(view.Print("Text"));
  CPrinter::SetPdfOutput("");
}

}  // namespace

namespace {

TEST(CPrinter, PageRangeOnlyWhenAskedForAndWithinTheLimit) {
  struct Case {
    int limit, from, to;
    int want_from, want_to;
  };
  // In order: a range inside the limit, an end cut to the limit, an end before the start raised to
  // it, no limit so the range is ignored, and a start of 0 that stands for all pages.
  const Case cases[] = {{5, 2, 3, 2, 3}, {5, 4, 9, 4, 5}, {5, 3, 1, 3, 3}, {0, 2, 3, 0, 0}, {5, 0, 0, 0, 0}};
  testsupport::ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.limit) + ": " + std::to_string(c.from) + "-" + std::to_string(c.to));
    PdfJob job(dir);
    CPrinter::SetPdfPageRange(c.from, c.to);
    CPrinter printer;
    printer.SetPageRangeLimit(c.limit);
    ASSERT_TRUE(printer.BeginPrint("Bereich", 0));
    EXPECT_EQ(c.want_from, printer.GetFromPage());
    EXPECT_EQ(c.want_to, printer.GetToPage());
    EXPECT_TRUE(printer.EndPrint());
  }
  // The guard clears only the path, so the range has to be reset separately or it would reach
  // later tests.
  CPrinter::SetPdfPageRange(0, 0);

  CPrinter::SetPdfOutput("");
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    seen = true;
    EXPECT_TRUE(dialog->testOption(QAbstractPrintDialog::PrintPageRange));
    EXPECT_EQ(1, dialog->minPage());
    EXPECT_EQ(7, dialog->maxPage());
    dialog->reject();
  });
  CPrinter printer;
  // A limit of 7 is what makes the dialog offer page numbers, from 1 to 7.
  printer.SetPageRangeLimit(7);
  EXPECT_FALSE(printer.BeginPrint("Dialog", 0));
  EXPECT_TRUE(seen);
}

}  // namespace
