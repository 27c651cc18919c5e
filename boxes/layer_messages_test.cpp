/*
 * Checks that messages and progress from the store and the online client reach the real message
 * box and status bar, from the GUI thread and from workers. The fixture installs the layer for
 * each test and takes it out afterwards. An answerer presses a button in each box that opens, and
 * the test then compares the returned button or the collected texts.
 */
#include "boxes/layer_messages.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

#include "hbci/hbci_nachricht.h"
#include "wnd/gui_thread.h"
#include "boxes/box_answer_test.h"
#include "boxes/message_box.h"
#include "res/ids/dialogs.h"
#include "ui/status_ctrl.h"

namespace {

class LayerMessagesTest : public testing::Test {
 protected:
  void SetUp() override {
    // MainWindowReady in an earlier test lets messages through at once; holding them again gives
    // each test the state before start-up.
    store::HoldQueuedMessages();
    boxes::InstallLayerMessages();
  }
  void TearDown() override { boxes::UninstallLayerMessages(); }
};

using Answerer = boxes_test::DialogAnswerer<CMyMessageBoxDlg>;

std::string TextOf(const CMyMessageBoxDlg& box) { return box.Text; }

// Presses the visible button at position i of the row (0 the left one).
void Press(CMyMessageBoxDlg& box, size_t i) {
  QTest::mouseClick(box.GetDlgItem(boxes::kBoxButtons[i]), Qt::LeftButton);
}

TEST_F(LayerMessagesTest, StoreMessagesShowInTheBoxAndUninstallRestoresTheDefault) {
  boxes::InstallLayerMessages();  // a second install changes nothing
  EXPECT_NE(dynamic_cast<boxes::LayerMessages*>(store::GetStoreUi()), nullptr);
  Answerer answerer(IDD_MESSAGE_BOX, [](CMyMessageBoxDlg& box) {
    EXPECT_EQ(box.view()->GetWindowText().substr(0, 6), "<img3>");
    // Position 1 is the second button of the OK and Cancel pair, so the call must return Cancel.
    Press(box, 1);
  });
  EXPECT_EQ(store::StoreMessageBox("Weiter?", store::kMbOkCancel | store::kMbIconExclamation), store::kIdCancel);
  EXPECT_EQ(answerer.seen(), 1);

  boxes::UninstallLayerMessages();
  EXPECT_FALSE(boxes::LayerMessagesInstalled());
  EXPECT_EQ(dynamic_cast<boxes::LayerMessages*>(store::GetStoreUi()), nullptr);
  // The default answers without a window.
  EXPECT_EQ(store::StoreMessageBox("ohne Fenster", store::kMbYesNo | store::kMbDefButton2), store::kIdNo);
  // The count has not moved, so the last message opened no box.
  EXPECT_EQ(answerer.seen(), 1);
}

TEST_F(LayerMessagesTest, WorkerMessageReturnsTheButtonWhileTheGuiThreadRunsAModalLoop) {
  QDialog job_dialog;
  // 0 means no answer yet; the poll below relies on Yes having another value.
  std::atomic<int> answer{0};
  std::thread worker;
  Answerer answerer(IDD_MESSAGE_BOX, [&](CMyMessageBoxDlg& box) {
    // The message is sent by the worker, yet its box has to run on the GUI thread.
    EXPECT_TRUE(wnd::IsGuiThread());
    // Plain text of the store: its angle brackets stay text, its line breaks.
    EXPECT_EQ(TextOf(box), "Umsatz \x8B" "1\x9B<br>\xFC" "bernehmen?");
    Press(box, 0);
  });
  // The timer fires only inside the event loop, so the worker starts once the job dialog is
  // running its modal loop.
  QTimer::singleShot(0, [&] {
    // The literal is split after \xFC because the following b and e are hex digits and would be
    // read into the escape.
    worker = std::thread([&] { answer = store::StoreMessageBox("Umsatz <1>\n\xFC" "bernehmen?", store::kMbYesNoCancel); });
  });
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (answer != 0) job_dialog.done(0);
  });
  poll.start(2);
  job_dialog.exec();
  // Joined only after the modal loop has ended: the worker's box needs the GUI thread, and a join
  // before that would leave both waiting for each other.
  worker.join();
  EXPECT_EQ(answer, store::kIdYes);
}

TEST_F(LayerMessagesTest, QueuedMessagesAppearAfterTheMainWindowInOrder) {
  std::vector<std::string> shown;
  Answerer answerer(IDD_MESSAGE_BOX, [&](CMyMessageBoxDlg& box) {
    shown.push_back(TextOf(box));
    Press(box, 0);
  });
  store::QueueMessageBox("eins");
  store::QueueMessageBox("zwei", store::kMbOkCancel);
  EXPECT_TRUE(shown.empty());
  // Nothing has been shown so far, and the queue holds the texts in the order they were sent.
  EXPECT_EQ(store::QueuedMessages(), (std::vector<std::string>{"eins", "zwei"}));
  boxes::MainWindowReady();
  EXPECT_EQ(shown, (std::vector<std::string>{"eins", "zwei"}));
  EXPECT_TRUE(store::QueuedMessages().empty());
  store::QueueMessageBox("drei");  // after start-up at once
  EXPECT_EQ(shown.size(), 3u);
  // Going down keeps later messages again.
  boxes::UninstallLayerMessages();
  store::QueueMessageBox("vier");
  EXPECT_EQ(store::QueuedMessages(), (std::vector<std::string>{"vier"}));
  // The message kept after uninstalling survives the new install and appears when the main window
  // is reported ready again.
  boxes::InstallLayerMessages();
  boxes::MainWindowReady();
  EXPECT_EQ(shown.back(), "vier");
}

TEST_F(LayerMessagesTest, MissingHbciVariableShowsAWarningFromTheWorker) {
  std::vector<std::string> shown;
  Answerer answerer(IDD_MESSAGE_BOX, [&](CMyMessageBoxDlg& box) {
    shown.push_back(TextOf(box));
    EXPECT_EQ(box.view()->GetWindowText().substr(0, 6), "<img3>");
    // Only the first place holds a button, so OK is the single answer.
    EXPECT_EQ(box.Results, (std::array<int, 3>{1, 0, 0}));
    Press(box, 0);
  });
  // Starts as true so that the check below can pass only if Substitute really returned false.
  bool built = true;
  boxes_test::RunOnWorker([&] {
    CHbciVariablen vars;
    CMemStream out;
    // The variable list is empty, so the name in angle brackets can't be resolved and the report
    // is raised on the worker.
    built = CHbciNachricht().Substitute("HKSAL:3:5+<kontonummer>'", vars, out);
  });
  EXPECT_FALSE(built);
  EXPECT_EQ(shown, (std::vector<std::string>{"Variable nicht gefunden:<br>kontonummer"}));
}

TEST_F(LayerMessagesTest, StoreProgressReachesTheStatusBar) {
  CNewStatusBar bar;
  bar.resize(400, 20);
  ASSERT_EQ(bar.CreateStatusCtrl(), 1);
  ASSERT_TRUE(store::StatusProgressBegin(1000, false));
  QProgressBar* p = bar.status_ctrl().progress_bar();
  ASSERT_NE(p, nullptr);
  // The refused second operation must leave the first one running, as the positions below show.
  EXPECT_FALSE(store::StatusProgressBegin(10, false));  // one operation at a time
  store::StatusProgressSetPos(500);
  // The bar counts in steps of its own: 500 of 1000 gives 10 and 750 gives 15, in line with 20
  // steps for the whole.
  EXPECT_EQ(p->value(), 10);
  boxes_test::RunOnWorker([] { store::StatusProgressSetPos(750); });
  // A position set by a worker may still be waiting as an event, so events are processed before
  // the value is read.
  QCoreApplication::processEvents();
  EXPECT_EQ(p->value(), 15);
  store::StatusProgressEnd();
  EXPECT_EQ(bar.status_ctrl().progress_bar(), nullptr);
  // With no status control registered, a new operation has nowhere to show and must be refused.
  ui::RegisterStatusCtrl(nullptr);
  EXPECT_FALSE(store::StatusProgressBegin(10, false));  // no status bar: no progress
}

}  // namespace
