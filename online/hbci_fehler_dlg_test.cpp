#include "online/hbci_fehler_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QTest>
#include <QTextBrowser>
#include <QWheelEvent>
#include <QUrl>

#include <string>
#include <vector>

#include "hbci/protocol_log.h"
#include "hbci/statement_notice.h"
#include "online/dialog_test_support.h"
#include "wnd/gui_thread.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/strings.h"
#include "text/lang_string.h"
#include "ui/html_ctrl.h"
#include "ui/html_page_layout.h"
#include "ui/text_wnd.h"

namespace online {
namespace {

using ErrorAnswer = boxes_test::DialogAnswerer<CHbciFehlerDlg>;

std::string ViewText(CHbciFehlerDlg& dlg) {
  auto* view = dlg.GetControl<CNewHtmlCtrl>(IDC_VIEW);
  return view ? view->GetWindowText() : std::string();
}

// What the dialog showed for these lines (empty when none opened) and what
// ShowHbciErrors returned, called from a worker as the online driver does.
struct Shown {
  int dialogs = 0;
  std::string view;
  std::string caption;
  std::string head;
  bool result = true;
};

Shown ShowFromWorker(const std::vector<std::string>& lines) {
  Shown shown;
  ErrorAnswer answer(IDD_HBCI_FEHLER, [&](CHbciFehlerDlg& dlg) {
    EXPECT_TRUE(wnd::IsGuiThread());
    shown.view = ViewText(dlg);
    shown.caption = dlg.GetWindowText();
    auto* head = dlg.GetControl<CNewTextCtrl>(IDC_HBCI_FEHLER_HEADING);
    shown.head = head ? head->GetWindowText() : std::string();
    online_test::Click(dlg, wnd::IDOK);
  });
  CHbciKonto record;
  record.m_Messages = lines;
  boxes_test::RunOnWorker([&] { shown.result = ShowHbciErrors(record); });
  shown.dialogs = answer.seen();
  return shown;
}

TEST(BankErrors, OnlyAFirstLineOfNineThousandOrMoreOpensTheDialog) {
  struct Case {
    std::vector<std::string> lines;
    bool shown;
  };
  const Case cases[] = {
      {{"9050,Die Nachricht enthält Fehler.", "3060,Teilweise liegen Warnungen vor.", "9942,PIN falsch."}, true},
      {{"9000,Fehler"}, true},
      {{"10003,Keine Verbindung zum Server"}, true},
      {{"99999999999999999999,Fehler"}, true},
      {{"3060,Teilweise liegen Warnungen vor.", "9942,PIN falsch."}, false},
      {{"8999,Hinweis"}, false},
      {{"900,Fehler"}, false},
      {{",9050"}, false},
      {{}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.empty() ? std::string("none") : c.lines.front());
    EXPECT_EQ(HbciErrorsToShow(c.lines), c.shown);
    const Shown shown = ShowFromWorker(c.lines);
    EXPECT_EQ(shown.dialogs, c.shown ? 1 : 0);
    EXPECT_FALSE(shown.result);
  }
}

const std::string kUnbalancedText =
    "Der Kontoauszug Nr. 5 vom 02.01.2023 geht nicht auf: Anfangssaldo und gelesene Ums\xE4tze ergeben "
    "1,00 EUR weniger als der Schlusssaldo.";
const std::string kUnreadText =
    "Der Kontoauszug Nr. 6 konnte ab dem 03.01.2023 nicht vollst\xE4ndig gelesen werden: Das Lesen endete dort; "
    "die Ums\xE4tze danach fehlen.";
const std::string kNoticeFrame =
    "<strong>Kontoauszug pr\xFC" "fen</strong><br>Die Ums\xE4tze wurden abgerufen. Beim Lesen und Pr\xFC"
    "fen der Kontoausz\xFCge ist Folgendes aufgefallen; etwaige R\xFC" "ckmeldungen der Bank folgen darunter:<br><br>";

// A statement that does not add up, or was not read whole, is the client's
// own notice after a job that went through: its frame says so, and the
// bank's lines still follow.
TEST(BankErrors, TheClientsStatementNoticeFirstTakesTheNoticeFrame) {
  const std::string unbalanced = "10006," + kUnbalancedText;
  const std::string unread = "10007," + kUnreadText;
  const std::string unheld = hbci::UnheldAmountLines(true, -3000246783, {}).front();
  const std::string unreadable = hbci::UnreadableBalanceLine("C:-5,00");
  const std::string unchecked = hbci::UncheckedTwinsLine(3, store::CDatum(2, 1, 2023));
  struct Case {
    std::vector<std::string> lines;
    int frame;
  };
  const Case cases[] = {
      {{unbalanced, "0010,Nachricht entgegengenommen.", "3060,Teilweise liegen Warnungen vor."}, IDS_STATEMENT_NOTICE_TEXT},
      {{unbalanced, "10006,Weitere 5 Kontoausz\xFCge gehen ebenfalls nicht auf.", "9050,Die Nachricht enth\xE4lt Fehler."},
       IDS_STATEMENT_NOTICE_TEXT},
      {{unbalanced}, IDS_STATEMENT_NOTICE_TEXT},
      {{unread, unbalanced, "0010,Nachricht entgegengenommen."}, IDS_STATEMENT_NOTICE_TEXT},
      {{unread}, IDS_STATEMENT_NOTICE_TEXT},
      {{unheld, "0010,Nachricht entgegengenommen."}, IDS_STATEMENT_NOTICE_TEXT},
      {{unreadable, "0010,Nachricht entgegengenommen."}, IDS_STATEMENT_NOTICE_TEXT},
      {{unchecked, unbalanced, "0010,Nachricht entgegengenommen."}, IDS_STATEMENT_NOTICE_TEXT},
      {{"9050,Die Nachricht enth\xE4lt Fehler.", unbalanced}, IDS_ERROR_TEXT},
      {{"9942,PIN falsch."}, IDS_ERROR_TEXT},
      {{"10003,Keine Verbindung zum Server"}, IDS_ERROR_TEXT},
      {{"100060,Fehler"}, IDS_ERROR_TEXT},
      {{"1000,Hinweis"}, IDS_ERROR_TEXT},
      {{}, IDS_ERROR_TEXT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.empty() ? std::string("none") : c.lines.front());
    EXPECT_EQ(HbciMessageFrameText(c.lines), c.frame);
  }

  for (const std::string& first : {unbalanced, unread, unheld, unreadable, unchecked}) {
    SCOPED_TRACE(first);
    const Shown notice = ShowFromWorker({first, "3060,Teilweise liegen Warnungen vor."});
    ASSERT_EQ(notice.dialogs, 1);
    EXPECT_FALSE(notice.result);
    EXPECT_EQ(notice.caption, "Hinweis");
    EXPECT_EQ(notice.head, "<b> Hinweis zum Kontoauszug");
    EXPECT_EQ(notice.view, kNoticeFrame + first.substr(6) + "<br>3060,Teilweise liegen Warnungen vor.<br>");
  }
}

// The program's own lines (five-digit codes from 10001) show their text
// alone, a user has no use for the code; the bank's lines show as the bank
// sent them, code and all.
TEST(BankErrors, TheProgramsOwnLinesShowWithoutTheirCode) {
  struct Case {
    std::string line;
    std::string shown;
  };
  const Case cases[] = {
      {"10006," + kUnbalancedText, kUnbalancedText},
      {"10007," + kUnreadText, kUnreadText},
      {"10003,Es konnte keine Verbindung zum Bankrechner hergestellt werden.",
       "Es konnte keine Verbindung zum Bankrechner hergestellt werden."},
      {"10001,Fehler beim Erstellen der Saldo-Nachricht.", "Fehler beim Erstellen der Saldo-Nachricht."},
      {"10007,", ""},
      {"9050,Die Nachricht enth\xE4lt Fehler.", "9050,Die Nachricht enth\xE4lt Fehler."},
      {"0010,Nachricht entgegengenommen.", "0010,Nachricht entgegengenommen."},
      {"10000,Bank", "10000,Bank"},
      {"100060,Fehler", "100060,Fehler"},
      {"10006 Fehler", "10006 Fehler"},
      {"10006", "10006"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(HbciErrorMessage({c.line}), c.shown + "<br>");
  }

  // The notices as the user meets them: their text, and their pictures.
  auto show = [](const std::vector<std::string>& lines, const std::string& picture) {
    std::string view;
    ErrorAnswer answer(IDD_HBCI_FEHLER, [&](CHbciFehlerDlg& dlg) {
      view = ViewText(dlg);
      online_test::Render(dlg, picture);
      online_test::Click(dlg, wnd::IDOK);
    });
    CHbciKonto record;
    record.m_Messages = lines;
    EXPECT_FALSE(ShowHbciErrors(record));
    EXPECT_EQ(answer.seen(), 1);
    return view;
  };
  EXPECT_EQ(show({"10007," + kUnreadText, "10006," + kUnbalancedText, "0010,Nachricht entgegengenommen."},
                 "statement_notice_dialog"),
            kNoticeFrame + kUnreadText + "<br>" + kUnbalancedText + "<br>0010,Nachricht entgegengenommen.<br>");
  // A balance that is no amount, named as the bank sent it.
  const std::string unreadable = hbci::UnreadableBalanceLine("C:1.000,00");
  EXPECT_EQ(show({unreadable, "0010,Nachricht entgegengenommen."}, "unreadable_balance_notice_dialog"),
            kNoticeFrame + unreadable.substr(6) + "<br>0010,Nachricht entgegengenommen.<br>");
}

// The notice over a main window of 800 x 600 with more lines than its view
// holds: two statements not read whole, one that does not add up and the
// bank's lines. Tab takes the focus from OK to the text, which shows its focus
// frame; the keys bring the last line into view (End, and Page Down press by
// press from the top), and so does the wheel, notch by notch; Return still
// closes the dialog. The last line's place is checked in the pictures.
TEST(BankErrors, ANoticeLongerThanItsViewIsReadToItsLastLineByKeysAndWheel) {
  QWidget main;
  main.setGeometry(0, 0, 800, 600);
  main.show();
  main.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  CHbciKonto record;
  record.m_Messages = {"10007," + kUnreadText, "10007," + kUnreadText, "10006," + kUnbalancedText};
  for (int i = 1; i <= 12; ++i) record.m_Messages.push_back("3060,Hinweis der Bank Nummer " + std::to_string(i) + ".");
  record.m_Messages.push_back("0010,Letzte Zeile der Bank.");

  // The last word's rows in the dialog's picture at the view's scroll
  // position, and the ink there; -1 while the word lies outside the view.
  auto last_line_ink = [](CHbciFehlerDlg& dlg, CNewHtmlCtrl& view, const std::string& name) {
    const QImage shot = online_test::Render(dlg, name);
    const ui::HtmlPageLayout& layout = view.layout();
    wnd::Rect word;
    for (const ui::HtmlPageOp& op : layout.ops) {
      if (op.kind == ui::HtmlPageOp::kWord) word = op.rect;
    }
    const wnd::Rect client = view.GetClientRect();
    const int top = word.top - view.scroll_pos();
    const int bottom = top + view.base_line_height();
    if (top < client.top || bottom > client.bottom) return -1;
    const QPoint at = view.widget()->mapTo(dlg.widget(), QPoint(word.left, top));
    return online_test::Ink(shot, {at.x(), at.y(), at.x() + word.Width(), at.y() + bottom - top});
  };
  auto wheel = [](QWidget* w, int delta) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
  };

  bool closed_by_return = false;
  ErrorAnswer answer(IDD_HBCI_FEHLER, [&](CHbciFehlerDlg& dlg) {
    // As a window manager does with a new dialog over its active window.
    dlg.widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.widget()->isActiveWindow(); }, 2000));
    auto* view = dlg.GetControl<CNewHtmlCtrl>(IDC_VIEW);
    ASSERT_NE(view, nullptr);
    QWidget* text = view->widget();
    EXPECT_EQ(-1, last_line_ink(dlg, *view, "statement_notice_800x600_top"));
    ASSERT_GT(view->scroll_max(), 0);

    ASSERT_EQ(online_test::FocusId(dlg), wnd::IDOK);
    QTest::keyClick(dlg.widget()->focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), text);
    // The focus frame: dots along the view's top edge.
    const QImage focused = online_test::Render(dlg, "statement_notice_800x600_focused");
    const QPoint corner = text->mapTo(dlg.widget(), QPoint(0, 1));
    EXPECT_GT(online_test::Ink(focused, {corner.x() + 2, corner.y(), corner.x() + text->width() - 20, corner.y() + 1}),
              text->width() / 4);

    QTest::keyClick(text, Qt::Key_End);
    EXPECT_EQ(view->scroll_max(), view->scroll_pos());
    EXPECT_GT(last_line_ink(dlg, *view, "statement_notice_800x600_end"), 20);
    QTest::keyClick(text, Qt::Key_Home);
    EXPECT_EQ(0, view->scroll_pos());
    QTest::keyClick(text, Qt::Key_Down);
    EXPECT_EQ(view->base_line_height(), view->scroll_pos());
    QTest::keyClick(text, Qt::Key_Up);
    EXPECT_EQ(0, view->scroll_pos());
    int presses = 0;
    for (int before = -1; view->scroll_pos() != before && presses < 40; ++presses) {
      before = view->scroll_pos();
      QTest::keyClick(text, Qt::Key_PageDown);
    }
    EXPECT_EQ(view->scroll_max(), view->scroll_pos());
    EXPECT_GT(presses, 2);
    EXPECT_GT(last_line_ink(dlg, *view, "statement_notice_800x600_page_down"), 20);

    QTest::keyClick(text, Qt::Key_Home);
    int notches = 0;
    for (; view->scroll_pos() < view->scroll_max() && notches < 60; ++notches) wheel(text, -wnd::WHEEL_DELTA);
    EXPECT_EQ(view->scroll_max(), view->scroll_pos());
    EXPECT_GT(notches, 1);
    EXPECT_GT(last_line_ink(dlg, *view, "statement_notice_800x600_wheel"), 20);
    wheel(text, wnd::WHEEL_DELTA);
    EXPECT_EQ(view->scroll_max() - 3 * view->base_line_height(), view->scroll_pos());

    QTest::keyClick(text, Qt::Key_Return);
    closed_by_return = !dlg.widget()->isVisible();
    if (!closed_by_return) online_test::Click(dlg, wnd::IDOK);
  });
  EXPECT_FALSE(ShowHbciErrors(record, &main));
  EXPECT_EQ(answer.seen(), 1);
  EXPECT_TRUE(closed_by_return);
}

TEST(BankErrors, EveryLineFollowsTheErrorTextWithItsBreak) {
  const Shown shown = ShowFromWorker({"9050,Die Nachricht enth\xE4lt Fehler.", "3060,Warnung", "9942,PIN falsch."});
  ASSERT_EQ(shown.dialogs, 1);
  EXPECT_EQ(shown.caption, "Fehlermeldung");
  EXPECT_EQ(shown.head, "<b> Fehler beim Onlinebanking");
  const std::string head = text::LangText(IDS_ERROR_TEXT).substr(0, text::LangText(IDS_ERROR_TEXT).find("%s"));
  EXPECT_EQ(shown.view,
            head + "9050,Die Nachricht enth\xE4lt Fehler.<br>3060,Warnung<br>9942,PIN falsch.<br>");
}

TEST(BankErrors, ABanksTagsShowAsText) {
  const Shown shown = ShowFromWorker({"9999,Siehe <link>hier</link> oder <br>%s"});
  ASSERT_EQ(shown.dialogs, 1);
  EXPECT_NE(shown.view.find("9999,Siehe \x8Blink\x9Bhier\x8B/link\x9B oder \x8B" "br\x9B%s<br>"), std::string::npos);
  EXPECT_EQ(shown.view.find("<link>"), std::string::npos);
}

TEST(BankErrors, TheProtocolOpensAndTheDialogStays) {
  hbci::SetProtocolPath("");
  // A log that is there: a missing one is told in a box instead.
  WriteProtocol("log");
  // The desktop's handler of local files is replaced by one that only notes
  // the address: a text browser's setSource slot, which reads no file.
  struct UrlCatcher : QTextBrowser {
    QVariant loadResource(int, const QUrl&) override { return QString("log"); }
  } desktop;
  QDesktopServices::setUrlHandler("file", &desktop, "setSource");
  ErrorAnswer answer(IDD_HBCI_FEHLER, [&](CHbciFehlerDlg& dlg) {
    online_test::Click(dlg, IDC_SHOW_PROTOCOL);
    EXPECT_TRUE(dlg.widget()->isVisible());
    const QImage shot = online_test::Render(dlg, "bank_error_dialog");
    // The message's bold title stands at the top left of the view.
    const wnd::Rect v = wnd::GetWindowRectInParent(dlg.GetDlgItem(IDC_VIEW));
    EXPECT_GT(online_test::Ink(shot, {v.left, v.top, v.left + v.Width() / 2, v.top + 16}), 60);
    online_test::Click(dlg, wnd::IDOK);
  });
  CHbciKonto record;
  record.m_Messages = {"9800,Dialog abgebrochen", "9942,PIN falsch oder Zugang gesperrt."};
  EXPECT_FALSE(ShowHbciErrors(record));
  QDesktopServices::unsetUrlHandler("file");
  EXPECT_EQ(answer.seen(), 1);
  const QUrl opened = desktop.source();
  EXPECT_TRUE(opened.isLocalFile());
  EXPECT_EQ(opened.toLocalFile().toStdString(), hbci::ProtocolPath());
  EXPECT_TRUE(opened.toLocalFile().endsWith("/protokoll.txt"));
  hbci::DeleteProtocolFile();
}

TEST(BankErrors, AWorkersDialogStandsAboveTheModalJobWindow) {
  QWidget* owner = nullptr;
  bool topmost = false;
  ErrorAnswer answer(IDD_HBCI_FEHLER, [&](CHbciFehlerDlg& dlg) {
    owner = dlg.widget()->parentWidget();
    topmost = QApplication::activeModalWidget() == dlg.widget();
    // Return closes it: the focus starts on OK, not on the protocol button.
    EXPECT_TRUE(QTest::qWaitForWindowActive(dlg.widget()));
    EXPECT_EQ(online_test::FocusId(dlg), wnd::IDOK);
    QTest::keyClick(dlg.widget()->focusWidget() ? dlg.widget()->focusWidget() : dlg.widget(), Qt::Key_Return);
    if (dlg.widget()->isVisible()) online_test::Click(dlg, wnd::IDOK);
  });
  CHbciKonto record;
  record.m_Messages = {"9942,PIN falsch."};
  QWidget* job_window = nullptr;
  bool result = true;
  online_test::RunOnWorkerUnderModal([&](QWidget* window) {
    job_window = window;
    result = ShowHbciErrors(record);
  });
  EXPECT_EQ(answer.seen(), 1);
  EXPECT_FALSE(result);
  ASSERT_NE(job_window, nullptr);
  EXPECT_EQ(owner, job_window);
  EXPECT_TRUE(topmost);
}

}  // namespace
}  // namespace online
