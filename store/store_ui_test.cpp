/*
 * Checks the default-button table, the change between an installed StoreUi and the default, the
 * message queue, and the texts of the file error box. FakeStoreUi records the calls, and the tests
 * compare its lists with what was sent. The installed pointer and the queue belong to the whole
 * process, so the order of calls and the scope of each fake matter.
 */
#include "store/store_ui.h"

#include <gtest/gtest.h>

#include "store/fake_store_ui.h"
#include "store/file_error_box.h"

namespace store {
namespace {

TEST(StoreUi, DefaultButtonOfEachSet) {
  struct Case { unsigned type; int result; };
  constexpr Case kCases[] = {{kMbOk, kIdOk},
                             {kMbOkCancel | kMbIconQuestion, kIdOk},
                             {kMbOkCancel | kMbDefButton2, kIdCancel},
                             {kMbYesNo, kIdYes},
                             {kMbYesNo | kMbDefButton2, kIdNo},
                             {kMbYesNoCancel | kMbDefButton3, kIdCancel},
                             {kMbAbortRetryIgnore | kMbDefButton2, kIdRetry},
                             {kMbRetryCancel, kIdRetry},
                             {kMbOk | kMbDefButton3, kIdOk}};  // no third button: the first
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(c.result, DefaultButtonResult(c.type));
  }
  StderrStoreUi plain;
  EXPECT_EQ(kIdNo, plain.MessageBox("Frage?", kMbYesNo | kMbDefButton2));
  EXPECT_FALSE(plain.ProgressBegin(10, false));
}

TEST(StoreUi, InstalledInstanceTakesTheCallsUntilRemoved) {
  {
    // The fake takes the calls only inside this block; the check after it relies on the default
    // being back.
    FakeStoreUi ui;
    ui.answer = kIdCancel;
    EXPECT_EQ(kIdCancel, StoreMessageBox("Text", kMbOkCancel));
    EXPECT_TRUE(StatusProgressBegin(5, false));
    StatusProgressSetPos(3);
    StatusProgressEnd();
    EXPECT_EQ((std::vector<std::string>{"Text"}), ui.messages);
    EXPECT_EQ((std::vector<int32_t>{3}), ui.positions);
    EXPECT_EQ(1, ui.ends);
  }
  EXPECT_FALSE(StatusProgressBegin(5, false));  // the default has no status bar
}

TEST(StoreUi, QueuedMessagesWaitUntilWindowsAreUp) {
  // The released flag outlives a test, so holding is set first; otherwise "eins" would be shown at
  // once if an earlier test had released the queue.
  HoldQueuedMessages();
  FakeStoreUi ui;
  QueueMessageBox("eins");
  QueueMessageBox("zwei");
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ((std::vector<std::string>{"eins", "zwei"}), QueuedMessages());
  ShowQueuedMessages();
  EXPECT_EQ((std::vector<std::string>{"eins", "zwei"}), ui.messages);
  QueueMessageBox("drei");  // now shown at once
  EXPECT_EQ(3u, ui.messages.size());
  EXPECT_TRUE(QueuedMessages().empty());
  // Leaves the queue holding again for whatever test runs next.
  HoldQueuedMessages();
}

TEST(FileErrorBox, CauseTextsAndLayout) {
  struct Case { int cause; const char* text; };
  // Causes without a text of their own, here 15 and -3, are expected to give a text with the
  // number, blanks at both ends included.
  constexpr Case kCases[] = {{0, "Keine Fehlerinformation"},
                             {2, "Datei nicht gefunden"},
                             {3, "Ung\xFCltiger Dateiname"},
                             {5, "Zugriff verweigert"},
                             {11, "mehrere Zugriffe auf den gleichen Bereich"},
                             {13, "Festplatte voll"},
                             {14, "Zugriff hinter Dateiende"},
                             {15, " Diskerror : 15 "},
                             {-3, " Diskerror : -3 "}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.cause);
    EXPECT_EQ(c.text, FileCauseText(c.cause));
  }
  FakeStoreUi ui;
  platform::FileError error;
  error.cause = platform::kFileDiskFull;
  error.path = "/x/daten/umsatz.dat";
  FileExceptionBox("/x/daten/umsatz.dat", error);
  ASSERT_EQ(1u, ui.messages.size());
  // The path stands on a last line of its own here, while FileErrorText puts cause and path on one
  // line.
  EXPECT_EQ("Der folgende Fehler ist aufgetreten:\nFestplatte voll\n/x/daten/umsatz.dat", ui.messages[0]);
  EXPECT_EQ(kMbOk | kMbIconExclamation, ui.types[0]);
  EXPECT_EQ("Festplatte voll: /x/daten/umsatz.dat", FileErrorText(error));
}

}  // namespace
}  // namespace store
