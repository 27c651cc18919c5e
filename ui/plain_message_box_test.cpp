/*
 * Checks which buttons, icon and default a type word gives, and which result the box returns for
 * keys, clicks, a vanished owner and a call from another thread. Apart from the wrapping test,
 * which never shows its box, the tests block in a modal loop; the BoxAnswerer made beforehand
 * receives the open box, checks it and has to end it. Type words and results are written as plain
 * numbers, so a changed constant in the store's header would show up here.
 */
#include "ui/plain_message_box.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

#include "ui/message_box_answer_test.h"

namespace {

using ui::MessageBoxIcon;
using ui::PlainMessageBox;

std::vector<std::string> TextsOf(const PlainMessageBox& box) {
  std::vector<std::string> texts;
  for (const QPushButton* b : box.buttons()) texts.push_back(b->text().toStdString());
  return texts;
}

// One type word and what the box must make of it. The results are those of Windows: 1 OK, 2
// Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No.
struct Case {
  unsigned type;
  std::vector<std::string> texts;
  int default_index;
  int enter;   // result of Enter on the box as it opens
  int escape;  // result of Escape; 0: the box stays open
  MessageBoxIcon icon;
};

// Row 0x121 reads as kind 1 (OK/Cancel), icon 0x20 (question) and default 0x100 (second button),
// so Enter gives 2 as Escape does. Words outside the known values are covered too: 0x6 falls back
// to an OK box and 0x50 to no icon.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {0x0, {"OK"}, 0, 1, 1, MessageBoxIcon::kNone},
      {0x100, {"OK"}, 0, 1, 1, MessageBoxIcon::kNone},
      {0x1, {"OK", "&Abbrechen"}, 0, 1, 2, MessageBoxIcon::kNone},
      {0x101, {"OK", "&Abbrechen"}, 1, 2, 2, MessageBoxIcon::kNone},
      {0x121, {"OK", "&Abbrechen"}, 1, 2, 2, MessageBoxIcon::kQuestion},
      {0x201, {"OK", "&Abbrechen"}, 0, 1, 2, MessageBoxIcon::kNone},  // no third button
      {0x2, {"&Abbrechen", "&Wiederholen", "&Ignorieren"}, 0, 3, 0, MessageBoxIcon::kNone},
      {0x212, {"&Abbrechen", "&Wiederholen", "&Ignorieren"}, 2, 5, 0, MessageBoxIcon::kError},
      {0x3, {"Ja", "Nein", "Abbrechen"}, 0, 6, 2, MessageBoxIcon::kNone},
      {0x203, {"Ja", "Nein", "Abbrechen"}, 2, 2, 2, MessageBoxIcon::kNone},
      {0x4, {"Ja", "Nein"}, 0, 6, 0, MessageBoxIcon::kNone},
      {0x24, {"Ja", "Nein"}, 0, 6, 0, MessageBoxIcon::kQuestion},
      {0x124, {"Ja", "Nein"}, 1, 7, 0, MessageBoxIcon::kQuestion},
      {0x5, {"&Wiederholen", "Abbrechen"}, 0, 4, 2, MessageBoxIcon::kNone},
      {0x6, {"OK"}, 0, 1, 1, MessageBoxIcon::kNone},
      {0x30, {"OK"}, 0, 1, 1, MessageBoxIcon::kWarning},
      {0x40, {"OK"}, 0, 1, 1, MessageBoxIcon::kInformation},
      {0x50, {"OK"}, 0, 1, 1, MessageBoxIcon::kNone},
  };
  return cases;
}

// Opens the box for the case, lets act answer it and returns its result.
int RunBox(unsigned type, const std::function<void(PlainMessageBox&)>& act) {
  // Has to exist before Run, which blocks until act has ended the box.
  ui_test::BoxAnswerer answerer(act);
  PlainMessageBox box("Zeile eins\nZeile zwei", type);
  const int result = box.Run();
  EXPECT_EQ(answerer.seen(), 1);
  return result;
}

TEST(PlainMessageBox, ButtonsDefaultAndKeysByTypeWord) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(testing::Message() << "type 0x" << std::hex << c.type);
    EXPECT_EQ(RunBox(c.type,
                     [&](PlainMessageBox& box) {
                       EXPECT_EQ(TextsOf(box), c.texts);
                       EXPECT_EQ(box.icon(), c.icon);
                       EXPECT_EQ(box.icon_label() != nullptr, c.icon != MessageBoxIcon::kNone);
                       EXPECT_EQ(box.windowTitle().toStdString(), "Pennaro");
                       for (size_t i = 0; i < box.buttons().size(); ++i)
                         EXPECT_EQ(box.buttons()[i]->isDefault(), int(i) == c.default_index) << i;
                       EXPECT_EQ(box.focusWidget(), box.buttons()[size_t(c.default_index)]);
                       // The key goes to the box and not to a button, so it is the box's own key
                       // handling that finds the target.
                       QTest::keyClick(&box, Qt::Key_Return);
                     }),
              c.enter);
    EXPECT_EQ(RunBox(c.type,
                     [&](PlainMessageBox& box) {
                       // Where Escape has a result, this key already ends the box and the close
                       // that follows finds it gone. Otherwise the box must survive both.
                       QTest::keyClick(&box, Qt::Key_Escape);
                       box.close();  // the close box acts like Escape
                       if (c.escape == 0) {
                         EXPECT_TRUE(box.isVisible());
                         // The last button ends a box that ignored Escape: No (7) where there are
                         // two buttons, Ignore (5) where there are three.
                         box.buttons().back()->click();
                       }
                     }),
              c.escape != 0 ? c.escape : c.texts.size() == 2 ? 7 : 5);
  }
}

TEST(PlainMessageBox, EnterPressesTheFocusedButtonAndClicksGiveTheirResult) {
  EXPECT_EQ(RunBox(0x3,
                   [](PlainMessageBox& box) {
                     // Moves the focus from the default "Ja" to "Nein"; Enter must follow the
                     // focus and give 7, not 6.
                     box.buttons()[1]->setFocus();
                     QTest::keyClick(&box, Qt::Key_Return);
                   }),
            7);
  EXPECT_EQ(RunBox(0x2, [](PlainMessageBox& box) { QTest::mouseClick(box.buttons()[1], Qt::LeftButton); }), 4);
}

TEST(PlainMessageBox, TextIsShownFromWindows1252AsPlainText) {
  ui_test::BoxAnswerer answerer([](PlainMessageBox& box) {
    // The byte 80 is the euro sign in Windows-1252 but a control character in Latin-1, so it tells
    // the two apart. The tags must come through as written.
    EXPECT_EQ(box.text_label()->text().toStdString(), "Gr\xC3\xB6\xC3\x9F" "e 5 \xE2\x82\xAC\n<b>kein Fett</b>");
    EXPECT_EQ(box.text_label()->textFormat(), Qt::PlainText);
    box.buttons()[0]->click();
  });
  EXPECT_EQ(ui::ShowPlainMessageBox("Gr\xF6\xDF" "e 5 \x80\n<b>kein Fett</b>", 0x30), 1);
  EXPECT_EQ(answerer.seen(), 1);
}

TEST(PlainMessageBox, LongLinesWrapAndTheBoxStaysOnScreen) {
  std::string text;
  // Makes a single line of 300 characters with blanks but no line break, far wider than the 520
  // pixels at which the label starts to wrap.
  for (int i = 0; i < 60; ++i) text += "Wort ";
  PlainMessageBox box(text, 0);
  box.adjustSize();
  EXPECT_TRUE(box.text_label()->wordWrap());
  EXPECT_LT(box.width(), 700);
  EXPECT_GT(box.text_label()->height(), 2 * box.text_label()->fontMetrics().height());
}

TEST(PlainMessageBox, AnOwnerGoingAwayEndsTheBoxWithTheAnswerThatChangesNothing) {
  struct Gone {
    unsigned type;
    int result;
  };
  // Each type gives its most cautious answer: No, Cancel, Abort, Cancel, and OK where there is
  // nothing else.
  const Gone cases[] = {{0x4, 7}, {0x1, 2}, {0x2, 3}, {0x3, 2}, {0x0, 1}};
  for (const Gone& c : cases) {
    SCOPED_TRACE(c.type);
    auto* owner = new QDialog;
    // Only a visible modal dialog is found as the active modal widget and so becomes the owner of
    // the box.
    owner->setModal(true);
    owner->show();
    ui_test::BoxAnswerer answerer([&](PlainMessageBox& box) {
      EXPECT_EQ(box.parentWidget(), owner);
      // The box dies here while its own modal loop is still running, so nothing after this line
      // may use it.
      delete owner;  // and the box with it
    });
    EXPECT_EQ(ui::ShowPlainMessageBox("Frage", c.type), c.result);
    EXPECT_EQ(answerer.seen(), 1);
  }
}

TEST(PlainMessageBox, WorkerBoxRunsOnTheGuiThreadInsideAnotherModalLoop) {
  QDialog outer;
  outer.setModal(true);
  std::atomic<int> answer{0};
  std::thread worker;
  ui_test::BoxAnswerer answerer([&](PlainMessageBox& box) {
    EXPECT_EQ(box.thread(), QApplication::instance()->thread());
    EXPECT_EQ(box.parentWidget(), &outer);  // owned by the dialog whose loop runs
    box.buttons()[1]->click();
  });
  // Started from a timer, so the worker asks its question when the loop of outer is already
  // running.
  QTimer::singleShot(0, [&] { worker = std::thread([&] { answer = ui::ShowPlainMessageBox("Weiter?", 0x24); }); });
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    // Zero stands for no answer yet; ending outer any earlier would stop the loop that the
    // worker's box runs in.
    if (answer != 0) outer.done(0);
  });
  poll.start(2);
  outer.exec();
  worker.join();
  EXPECT_EQ(answer, 7);
  EXPECT_EQ(answerer.seen(), 1);
}

}  // namespace
