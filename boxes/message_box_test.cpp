/*
 * Opens the real box with ShowMessage or ShowMessageText and drives it while it is modal. The call
 * does not return before the box has closed, so each test first sets up an Answerer for the dialog
 * template; its callback receives the open box, examines it and brings it to an end. The return
 * value is then compared with the expected answer. Further tests cover a call from a worker
 * thread, an owner deleted under the box, and the drawn pixels. Two tests also save pictures under
 * the render path.
 */
#include "boxes/message_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "boxes/box_answer_test.h"
#include "wnd/qt_test_app.h"
#include "wnd/qt_text.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/strings.h"
#include "tests/support/render_path.h"

namespace {

using Answerer = boxes_test::DialogAnswerer<CMyMessageBoxDlg>;

// A copy of what the open box showed. The dialog no longer exists when the test compares these
// values, so nothing here may point into it.
struct Shown {
  std::vector<std::string> buttons;  // visible buttons, left to right
  int default_id = 0;
  // Stays -1 when the markup does not begin with an image tag.
  int image_in_markup = -1;
};

Shown Inspect(CMyMessageBoxDlg& box) {
  Shown s;
  // The x position comes first in the pair, so sorting puts the buttons in the order seen on
  // screen, whatever the order of their ids.
  std::vector<std::pair<int, std::string>> row;
  for (int id : boxes::kBoxButtons) {
    QWidget* b = box.GetDlgItem(id);
    if (b && b->isVisible()) row.emplace_back(b->x(), wnd::GetWindowText(b));
  }
  std::sort(row.begin(), row.end());
  for (auto& [x, text] : row) s.buttons.push_back(text);
  s.default_id = box.GetDefID();
  const std::string markup = box.view()->GetWindowText();
  // Reads the one digit behind "<img", which is enough for the image indexes 0 to 3.
  if (markup.rfind("<img", 0) == 0) s.image_in_markup = markup[4] - '0';
  return s;
}

enum class Act { kEnter, kEscape, kClose, kClickLast };

// Shows one box, records it in *shown, performs the act and returns the box's answer. The
// recording has to come first, because the act closes the box.
int RunBox(unsigned style, Act act, Shown* shown) {
  Answerer answerer(IDD_MESSAGE_BOX, [&](CMyMessageBoxDlg& box) {
    *shown = Inspect(box);
    switch (act) {
      case Act::kEnter: QTest::keyClick(box.widget(), Qt::Key_Return); break;
      case Act::kEscape: QTest::keyClick(box.widget(), Qt::Key_Escape); break;
      case Act::kClose: box.widget()->close(); break;
      case Act::kClickLast: {
        // Finds the rightmost visible button by position: Cancel in a box that has it, otherwise
        // No or OK.
        QWidget* last = nullptr;
        for (int id : boxes::kBoxButtons)
          if (QWidget* b = box.GetDlgItem(id); b && b->isVisible() && (!last || b->x() > last->x())) last = b;
        QTest::mouseClick(last, Qt::LeftButton);
        break;
      }
    }
  });
  const int result = ShowMessageText("<strong>Titel</strong><br>Text", style);
  // Exactly one box must have appeared for the call.
  EXPECT_EQ(answerer.seen(), 1);
  return result;
}

TEST(MessageBox, ButtonsDefaultImageAndAnswersByStyleWord) {
  using V = std::vector<std::string>;
  struct Case {
    unsigned style;
    V buttons;
    int default_id;
    int image;
    int enter, escape, close, click_last;
  };
  // The last four numbers are the answers to Enter, Escape, the close box and a click on the
  // rightmost button. Enter gives the default button's result, while Escape and closing give 2
  // even where no Cancel button is shown. In 0x213, 0x3 asks for Yes, No and Cancel, 0x10 for the
  // error image and 0x200 for the third button as default, so Enter gives 2 as well.
  const Case cases[] = {
      {0x0, V{"OK"}, IDC_BUTTON_FIRST, 3, 1, 2, 2, 1},
      {0x1, V{"OK", "&Abbrechen"}, IDC_BUTTON_FIRST, 3, 1, 2, 2, 2},
      {0x3, V{"&Ja", "&Nein", "Abbrechen"}, IDC_BUTTON_FIRST, 3, 6, 2, 2, 2},
      {0x21, V{"OK", "&Abbrechen"}, IDC_BUTTON_FIRST, 1, 1, 2, 2, 2},
      {0x24, V{"&Ja", "&Nein"}, IDC_BUTTON_FIRST, 1, 6, 2, 2, 7},
      {0x30, V{"OK"}, IDC_BUTTON_FIRST, 3, 1, 2, 2, 1},
      {0x40, V{"OK"}, IDC_BUTTON_FIRST, 0, 1, 2, 2, 1},
      {0x101, V{"OK", "&Abbrechen"}, IDC_BUTTON_SECOND, 3, 2, 2, 2, 2},
      {0x121, V{"OK", "&Abbrechen"}, IDC_BUTTON_SECOND, 1, 2, 2, 2, 2},
      {0x213, V{"&Ja", "&Nein", "Abbrechen"}, IDC_BUTTON_THIRD, 2, 2, 2, 2, 2},
      {0x2, V{"OK"}, IDC_BUTTON_FIRST, 3, 1, 2, 2, 1},
      {0x5, V{"&Ja", "&Nein", "Abbrechen"}, IDC_BUTTON_FIRST, 3, 6, 2, 2, 2},
      {0x6, V{"&Ja", "&Nein"}, IDC_BUTTON_FIRST, 3, 6, 2, 2, 7},
      {0x204, V{"&Ja", "&Nein"}, IDC_BUTTON_FIRST, 3, 6, 2, 2, 7},
  };
  // Each act ends its box, so a style takes four boxes; the looks are compared only for the first.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style 0x" << std::hex << c.style);
    Shown shown;
    EXPECT_EQ(RunBox(c.style, Act::kEnter, &shown), c.enter);
    EXPECT_EQ(shown.buttons, c.buttons);
    EXPECT_EQ(shown.default_id, c.default_id);
    EXPECT_EQ(shown.image_in_markup, c.image);
    EXPECT_EQ(RunBox(c.style, Act::kEscape, &shown), c.escape);
    EXPECT_EQ(RunBox(c.style, Act::kClose, &shown), c.close);
    EXPECT_EQ(RunBox(c.style, Act::kClickLast, &shown), c.click_last);
  }
}

// J and N answer a Yes/No box from its focused button, with or without Alt,
// as on Windows; in a box without those buttons the letters do nothing.
TEST(MessageBox, YesAndNoAnswerToJAndN) {
  struct Case {
    unsigned style;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    int result;  // 0: the key leaves the box open
  };
  const Case cases[] = {
      {0x24, Qt::Key_J, Qt::NoModifier, 6},  {0x24, Qt::Key_N, Qt::NoModifier, 7},
      {0x124, Qt::Key_J, Qt::NoModifier, 6},  // from "Nein", the default button
      {0x3, Qt::Key_N, Qt::AltModifier, 7},  {0x3, Qt::Key_J, Qt::AltModifier, 6},
      {0x21, Qt::Key_J, Qt::NoModifier, 0},  {0x21, Qt::Key_N, Qt::NoModifier, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style 0x" << std::hex << c.style << " key " << char(c.key));
    bool open_after_key = false;
    Answerer answerer(IDD_MESSAGE_BOX, [&](CMyMessageBoxDlg& box) {
      box.widget()->activateWindow();
      // Keyboard focus needs an active window. If activation fails, the box is ended with -1, a
      // result no row expects, because returning without an end would leave the modal loop
      // running.
      if (!QTest::qWaitForWindowActive(box.widget())) {
        ADD_FAILURE() << "the box did not become active";
        box.EndDialog(-1);
        return;
      }
      // The key goes to the focused button, as a user's key would, or to the dialog when nothing
      // has the focus.
      QWidget* focus = QApplication::focusWidget();
      QTest::keyClick(focus ? focus : box.widget(), c.key, c.mods);
      open_after_key = box.widget()->isVisible();
      // No button has the result 0, so it marks the rows in which the letter must leave the box
      // open.
      if (open_after_key) box.EndDialog(0);
    });
    EXPECT_EQ(c.result, ShowMessageText("Weiter?", c.style));
    EXPECT_EQ(c.result == 0, open_after_key);
  }
}

TEST(MessageBox, ButtonsSitCentredWithEightPixelGaps) {
  // These styles give one, two and three buttons.
  for (unsigned style : {0x0u, 0x1u, 0x3u}) {
    SCOPED_TRACE(style);
    Answerer answerer(IDD_MESSAGE_BOX, [&](CMyMessageBoxDlg& box) {
      std::vector<wnd::Rect> rects;
      for (int id : boxes::kBoxButtons)
        if (QWidget* b = box.GetDlgItem(id); b->isVisible()) rects.push_back(wnd::GetWindowRectInParent(b));
      std::sort(rects.begin(), rects.end(), [](const wnd::Rect& a, const wnd::Rect& b) { return a.left < b.left; });
      const int width = box.GetClientRect().Width();
      // The two margins may differ by one pixel because the left edge is truncated: two buttons of
      // 75 in 411 leave 126 on the left and 127 on the right.
      EXPECT_LE(std::abs(rects.front().left - (width - rects.back().right)), 1);
      for (size_t i = 1; i < rects.size(); ++i) {
        EXPECT_EQ(rects[i].left - rects[i - 1].right, 8);
        EXPECT_EQ(rects[i].top, rects[0].top);
      }
      box.EndDialog(2);
    });
    ShowMessageText("Text", style);
  }
}

TEST(MessageBox, TheBoxGrowsToItsText) {
  struct Case {
    std::string text;
    int min_view;  // the view is at least this high
    int growth;    // exact growth, or -1 when only the minimum counts
    bool scrolls;
  };
  std::string tall;
  // Sixty lines need more than 200 extra pixels, so the growth becomes 300 and the rest has to
  // scroll.
  for (int i = 0; i < 60; ++i) tall += "Zeile<br>";
  const Case cases[] = {
      {"Eine Zeile", 60, -1, false},
      {"<strong>Titel</strong><br>eins<br>zwei<br>drei<br>vier<br>f\xFCnf<br>sechs<br>sieben", 60, -1, false},
      {tall, 60, 300, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 20));
    // Set inside the callback; a value above 0 at the end proves that the callback ran and
    // measured the view.
    int view_before = 0;
    Answerer answerer(IDD_MESSAGE_BOX, [&](CMyMessageBoxDlg& box) {
      CNewHtmlCtrl& view = *box.view();
      const int client = view.GetClientRect().Height();
      EXPECT_GE(client, c.min_view);
      // A text that fits leaves at least 20 pixels spare. The large deduction switches this check
      // off for the scrolling row, whose view is lower than its text.
      EXPECT_GE(client, std::max(view.GetTextHeight(), 40) + 20 - (c.scrolls ? 100000 : 0));
      view_before = client;
      // Only the scrolling row has a fixed growth: 102 + 300 = 402 pixels. The others depend on
      // the measured text height.
      if (c.growth >= 0) {
        // Template height 63 units = 102 pixels.
        EXPECT_EQ(box.widget()->height(), 102 + c.growth);
      }
      // The text that does not fit scrolls once the view has painted.
      EXPECT_EQ(view.GetTextHeight() > client, c.scrolls);
      view.widget()->repaint();
      // A slow build may show the box a few events later than it asks.
      EXPECT_TRUE(QTest::qWaitFor([&] { return (view.scroll_max() > 0) == c.scrolls; }, 2000));
      // Buttons stay below the view.
      const wnd::Rect ok = wnd::GetWindowRectInParent(box.GetDlgItem(IDC_BUTTON_FIRST));
      EXPECT_GT(ok.top, wnd::GetWindowRectInParent(view.widget()).bottom);
      EXPECT_LE(ok.bottom, box.GetClientRect().bottom);
      box.EndDialog(1);
    });
    ShowMessageText(c.text, 0x40);
    EXPECT_GT(view_before, 0);
  }
}

TEST(MessageBox, EveryLineStartsRightOfTheImage) {
  Answerer answerer(IDD_MESSAGE_BOX, [&](CMyMessageBoxDlg& box) {
    // The text given has no tabs and no image; both must have been added on the way to the view.
    EXPECT_EQ(box.view()->GetWindowText(),
              "<img0><tab40>eins<br><tab40>zwei<br><tab40>drei<br><tab40>vier");
    QImage image(box.widget()->size(), QImage::Format_ARGB32);
    box.widget()->render(&image);
    // The picture is for looking at; nothing is compared with it.
    image.save(QString::fromStdString(testsupport::RenderPath("message_box_lines")));
    box.EndDialog(1);
  });
  ShowMessageText("eins<br>zwei<br>drei<br>vier", 0x40);
}

TEST(MessageBox, AWorkerThreadsBoxRunsOnTheGuiThreadInsideAModalLoop) {
  // The GUI thread runs another modal dialog, as it runs the job dialog while
  // the online worker asks.
  int answer = 0;
  std::thread::id box_thread;
  std::thread worker;
  Answerer answerer(IDD_MESSAGE_BOX, [&](CMyMessageBoxDlg& box) {
    box_thread = std::this_thread::get_id();
    if (box.Style == 0x24) {
      QTest::mouseClick(box.GetDlgItem(IDC_BUTTON_SECOND), Qt::LeftButton);  // Nein
    }
  });
  QDialog job;
  // The timer fires only once job.exec() handles events, so the worker asks while the modal loop
  // is already running.
  QTimer::singleShot(0, [&] {
    worker = std::thread([&] {
      answer = ShowMessageText("Weiter?", 0x24);
      // Queued to the GUI thread, because the worker must not touch the dialog itself. It is
      // posted after answer has been written, and it ends job.exec().
      QMetaObject::invokeMethod(&job, [&] { job.accept(); }, Qt::QueuedConnection);
    });
  });
  job.exec();
  // Joining before answer is read makes the worker's write visible here and keeps the thread
  // object from being destroyed while joinable.
  worker.join();
  EXPECT_EQ(answer, 7);
  // The test body runs on the GUI thread, so the box must have recorded the same thread id.
  EXPECT_EQ(box_thread, std::this_thread::get_id());
}

TEST(MessageBox, ShowMessageLoadsItsText) {
  Answerer answerer(IDD_MESSAGE_BOX, [&](CMyMessageBoxDlg& box) {
    EXPECT_EQ(box.Text, "Pennaro");
    EXPECT_EQ(box.view()->GetWindowText(), "<img3><tab40>Pennaro");
    box.EndDialog(1);
  });
  // Style 0 gives the warning image, index 3, and a single OK button.
  EXPECT_EQ(ShowMessage(IDS_APP_TITLE, 0), 1);
}

}  // namespace

namespace {

// Counts the pixels in r that satisfy pred. QRect's right and bottom are the last column and row
// inside it, hence the inclusive loops; r must lie within the image.
int Count(const QImage& image, const QRect& r, const std::function<bool(QRgb)>& pred) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) n += pred(image.pixel(x, y));
  return n;
}

TEST(MessageBox, RendersImageTextAndButtons) {
  struct Case {
    unsigned style;
    const char* text;
    std::function<bool(QRgb)> image_colour;
  };
  // The colour tests match the images by style: red for the error, yellow for the warning, blue
  // for the question.
  const Case cases[] = {
      {0x10, "<strong>Fehler</strong><br>Die Datei ist besch\xE4" "digt.",
       [](QRgb p) { return qRed(p) > 180 && qGreen(p) < 90; }},
      {0x30, "<strong>Achtung</strong><br>Zeile zwei<br>Zeile drei",
       [](QRgb p) { return qRed(p) > 200 && qGreen(p) > 160 && qBlue(p) < 90; }},
      {0x24, "Sollen die \xC4nderungen gespeichert werden?", [](QRgb p) { return qBlue(p) > 120 && qRed(p) < 120; }},
  };
  std::vector<QImage> shots;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Answerer answerer(IDD_MESSAGE_BOX, [&](CMyMessageBoxDlg& box) {
      QImage shot(box.widget()->size(), QImage::Format_ARGB32);
      box.widget()->render(&shot);
      const wnd::Rect v = wnd::GetWindowRectInParent(box.view()->widget());
      // The image in the first 32 pixels of the view, in its own colours.
      EXPECT_GT(Count(shot, QRect(v.left, v.top, 36, 36), c.image_colour), 60);
      // Text ink only right of the 40-pixel tab.
      const QRgb back = shot.pixel(v.left + 36, v.bottom - 4);
      // Columns 35 to 38 must be background on all lines; a line without its tab would put ink
      // here.
      EXPECT_EQ(Count(shot, QRect(v.left + 35, v.top, 4, v.Height() - 2), [&](QRgb p) { return p != back; }), 0);
      EXPECT_GT(Count(shot, QRect(v.left + 40, v.top, 120, 40), [](QRgb p) { return qGray(p) < 100; }), 30);
      shots.push_back(shot);
      box.EndDialog(1);
    });
    ShowMessageText(c.text, c.style);
  }
  // The sheet stacks the shots with 10 pixels around and between them, as wide as the widest one.
  int width = 0, height = 10;
  for (const QImage& s : shots) width = std::max(width, s.width()), height += s.height() + 10;
  QImage sheet(width + 20, height, QImage::Format_RGB32);
  sheet.fill(QColor(90, 90, 90));
  QPainter painter(&sheet);
  int y = 10;
  for (const QImage& s : shots) {
    painter.drawImage(10, y, s);
    y += s.height() + 10;
  }
  // Painting has to end before the image is saved.
  painter.end();
  sheet.save(QString::fromStdString(testsupport::RenderPath("message_boxes")));
}

TEST(MessageBox, AnOwnerGoingAwayEndsTheBoxWithCancel) {
  // Created on the heap because the callback deletes it while its own exec() is running.
  auto* owner = new QDialog;
  int answer = 0;
  Answerer answerer(IDD_MESSAGE_BOX, [&](CMyMessageBoxDlg& box) {
    // The call names no parent, yet the box belongs to the running dialog, so deleting that dialog
    // takes the box's window with it.
    EXPECT_EQ(box.widget()->parentWidget(), owner);
    delete owner;
  });
  // With owner as context the call starts inside owner's loop. The answer goes to a local variable
  // that outlives both dialogs.
  QTimer::singleShot(0, owner, [&] { answer = ShowMessageText("Frage", 0x24); });
  // Becomes null when the dialog is deleted; the raw pointer must not be used after exec()
  // returns.
  QPointer<QDialog> guard = owner;
  owner->exec();
  EXPECT_TRUE(guard.isNull());
  // The result is 2, Cancel, although a Yes/No box shows no such button.
  EXPECT_EQ(answer, 2);
}

}  // namespace
