/*
 * Sends the store's messages and progress through the installed UI layer and checks both what
 * appears on screen and what the caller gets back. A message call blocks until its box is
 * answered, so a BoxAnswerer is made beforehand; its timer fires inside the box's modal loop and
 * clicks a button. Where the call comes from a worker thread, the GUI thread must keep an event
 * loop running meanwhile, or the box could not open and the worker would wait for good.
 */
#include "ui/layer_messages.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include <string>
#include <vector>

#include "hbci/hbci_nachricht.h"
#include "platform/qt/gui_thread.h"
#include "ui/message_box_answer_test.h"
#include "ui/status_progress.h"

namespace {

class LayerMessagesTest : public testing::Test {
 protected:
  // Puts the queue back into its start-up state, in which queued messages wait for
  // MainWindowReady.
  void SetUp() override {
    store::HoldQueuedMessages();
    ui::InstallLayerMessages();
  }
  void TearDown() override { ui::UninstallLayerMessages(); }
};

std::string TextOf(const ui::PlainMessageBox& box) { return box.text_label()->text().toStdString(); }

TEST_F(LayerMessagesTest, StoreMessagesShowInTheBoxAndUninstallRestoresTheDefault) {
  ui::InstallLayerMessages();  // a second install changes nothing
  EXPECT_NE(dynamic_cast<ui::LayerMessages*>(store::GetStoreUi()), nullptr);
  // Button 1 of an OK/Cancel box is Cancel, so the click must come back as kIdCancel.
  ui_test::BoxAnswerer answerer([](ui::PlainMessageBox& box) {
    EXPECT_EQ(box.icon(), ui::MessageBoxIcon::kWarning);
    box.buttons()[1]->click();
  });
  EXPECT_EQ(store::StoreMessageBox("Weiter?", store::kMbOkCancel | store::kMbIconExclamation), store::kIdCancel);
  EXPECT_EQ(answerer.seen(), 1);

  ui::UninstallLayerMessages();
  EXPECT_FALSE(ui::LayerMessagesInstalled());
  EXPECT_EQ(dynamic_cast<ui::LayerMessages*>(store::GetStoreUi()), nullptr);
  // The default answers without a window.
  EXPECT_EQ(store::StoreMessageBox("ohne Fenster", store::kMbYesNo | store::kMbDefButton2), store::kIdNo);
  // The answerer is still alive and would have counted a second box.
  EXPECT_EQ(answerer.seen(), 1);
}

TEST_F(LayerMessagesTest, WorkerMessageReturnsTheButtonWhileTheGuiThreadRunsAModalLoop) {
  QDialog job_dialog;
  // Zero means no answer yet; that works because no button has the result 0.
  std::atomic<int> answer{0};
  std::thread worker;
  ui_test::BoxAnswerer answerer([&](ui::PlainMessageBox& box) {
    EXPECT_TRUE(wnd::IsGuiThread());
    // The single byte FC of Windows-1252 arrives as the UTF-8 pair C3 BC. The literals are split
    // because the "be" after the escape would be read as more hex digits.
    EXPECT_EQ(TextOf(box), "Umsatz \xC3\xBC" "bernehmen?");
    box.buttons()[0]->click();
  });
  // The timer fires only once job_dialog's loop runs, so the worker's message finds a modal loop
  // already in progress.
  QTimer::singleShot(0, [&] {
    worker = std::thread([&] { answer = store::StoreMessageBox("Umsatz \xFC" "bernehmen?", store::kMbYesNoCancel); });
  });
  QTimer poll;
  // The dialog is ended here on the GUI thread, since the worker must not touch a widget.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (answer != 0) job_dialog.done(0);
  });
  poll.start(2);
  job_dialog.exec();
  worker.join();
  EXPECT_EQ(answer, store::kIdYes);
}

TEST_F(LayerMessagesTest, QueuedMessagesAppearAfterTheMainWindowInOrder) {
  std::vector<std::string> shown;
  ui_test::BoxAnswerer answerer([&](ui::PlainMessageBox& box) {
    shown.push_back(TextOf(box));
    box.buttons()[0]->click();
  });
  store::QueueMessageBox("eins");
  store::QueueMessageBox("zwei", store::kMbOkCancel);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(store::QueuedMessages(), (std::vector<std::string>{"eins", "zwei"}));
  // Both held boxes are answered before this call returns, which the check right after it relies
  // on.
  ui::MainWindowReady();
  EXPECT_EQ(shown, (std::vector<std::string>{"eins", "zwei"}));
  EXPECT_TRUE(store::QueuedMessages().empty());
  store::QueueMessageBox("drei");  // after start-up at once
  EXPECT_EQ(shown.size(), 3u);
  // Going down keeps later messages again.
  ui::UninstallLayerMessages();
  store::QueueMessageBox("vier");
  EXPECT_EQ(store::QueuedMessages(), (std::vector<std::string>{"vier"}));
  ui::InstallLayerMessages();
  ui::MainWindowReady();
  // The held message outlives the new install and shows at the next MainWindowReady.
  EXPECT_EQ(shown.back(), "vier");
}

TEST_F(LayerMessagesTest, MissingHbciVariableShowsAWarningFromTheWorker) {
  std::vector<std::string> shown;
  ui_test::BoxAnswerer answerer([&](ui::PlainMessageBox& box) {
    shown.push_back(TextOf(box));
    EXPECT_EQ(box.icon(), ui::MessageBoxIcon::kWarning);
    EXPECT_EQ(box.buttons().size(), 1u);
    box.buttons()[0]->click();
  });
  bool built = true;
  ui_test::RunOnWorker([&] {
    // vars is empty, so the placeholder cannot be filled: Substitute warns in a box and gives
    // false.
    CHbciVariablen vars;
    CMemStream out;
    built = CHbciNachricht().Substitute("HKSAL:3:5+<kontonummer>'", vars, out);
  });
  EXPECT_FALSE(built);
  EXPECT_EQ(shown, (std::vector<std::string>{"Variable nicht gefunden:\nkontonummer"}));
}

TEST_F(LayerMessagesTest, StoreProgressReachesTheStatusBar) {
  CNewStatusBar bar;
  bar.resize(400, 20);
  ASSERT_EQ(bar.CreateStatusCtrl(), 1);
  ASSERT_TRUE(store::StatusProgressBegin(1000, false));
  QProgressBar* p = bar.status_ctrl().progress_bar();
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(store::StatusProgressBegin(10, false));  // one operation at a time
  store::StatusProgressSetPos(500);
  // One step of the bar stands for 50 positions: 500 / 50 = 10, and 750 / 50 = 15 further down.
  EXPECT_EQ(p->value(), 10);
  ui_test::RunOnWorker([] { store::StatusProgressSetPos(750); });
  // The worker's position may still be waiting in the GUI thread's event queue, so the queue is
  // emptied before the value is read.
  QCoreApplication::processEvents();
  EXPECT_EQ(p->value(), 15);
  store::StatusProgressEnd();
  EXPECT_EQ(bar.status_ctrl().progress_bar(), nullptr);
  RegisterStatusCtrl(nullptr);
  EXPECT_FALSE(store::StatusProgressBegin(10, false));  // no status bar: no progress
}

}  // namespace
