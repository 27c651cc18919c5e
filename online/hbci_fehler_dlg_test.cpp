#include "online/hbci_fehler_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QTextBrowser>
#include <QUrl>

#include <string>
#include <vector>

#include "hbci/protocol_log.h"
#include "online/dialog_test_support.h"
#include "wnd/gui_thread.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/strings.h"
#include "text/lang_string.h"
#include "ui/html_ctrl.h"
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

  for (const std::string& first : {unbalanced, unread}) {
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

  // The notice as the user meets it: its text, and its picture.
  std::string view;
  ErrorAnswer answer(IDD_HBCI_FEHLER, [&](CHbciFehlerDlg& dlg) {
    view = ViewText(dlg);
    online_test::Render(dlg, "statement_notice_dialog");
    online_test::Click(dlg, wnd::IDOK);
  });
  CHbciKonto record;
  record.m_Messages = {"10007," + kUnreadText, "10006," + kUnbalancedText, "0010,Nachricht entgegengenommen."};
  EXPECT_FALSE(ShowHbciErrors(record));
  ASSERT_EQ(answer.seen(), 1);
  EXPECT_EQ(view, kNoticeFrame + kUnreadText + "<br>" + kUnbalancedText + "<br>0010,Nachricht entgegengenommen.<br>");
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
