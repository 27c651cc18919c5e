// StoreUi is how the record store, the backup and the other headless parts
// reach the user: a message of plain text with buttons and a result, and the one
// status-bar progress. The window layer installs its implementation with
// SetStoreUi once the application object exists; until then (and in programs
// without windows) a default writes each message to standard error and answers
// with the message's default button, and has no progress display.
//
// Texts are Windows-1252, "\n" breaks a line. The calls may come from the
// user-interface thread or from the online worker thread (while the interface
// thread only runs a modal loop); an implementation that owns widgets forwards
// them to its own thread. The instance pointer and the message queue are safe
// to use from any thread and before main.
#ifndef PENNARO_STORE_STORE_UI_H_
#define PENNARO_STORE_STORE_UI_H_

#include <cstdint>
#include <string>
#include <vector>

namespace store {

// Type word of a message box, with the Windows values: one button set,
// optionally an icon and a default button.
constexpr unsigned kMbOk = 0x0;
constexpr unsigned kMbOkCancel = 0x1;
constexpr unsigned kMbAbortRetryIgnore = 0x2;
constexpr unsigned kMbYesNoCancel = 0x3;
constexpr unsigned kMbYesNo = 0x4;
constexpr unsigned kMbRetryCancel = 0x5;
constexpr unsigned kMbIconStop = 0x10;
constexpr unsigned kMbIconQuestion = 0x20;
constexpr unsigned kMbIconExclamation = 0x30;
constexpr unsigned kMbIconInformation = 0x40;
constexpr unsigned kMbDefButton1 = 0x000;
constexpr unsigned kMbDefButton2 = 0x100;
constexpr unsigned kMbDefButton3 = 0x200;

// Result of a message box: the button pressed, Windows values.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
constexpr int kIdAbort = 3;
constexpr int kIdRetry = 4;
constexpr int kIdIgnore = 5;
constexpr int kIdYes = 6;
constexpr int kIdNo = 7;

class StoreUi {
 public:
  virtual ~StoreUi() = default;

  // Shows a message of plain text (the window layer escapes it for the
  // program's message box) and returns the id of the button pressed.
  virtual int MessageBox(const std::string& text, unsigned type) = 0;

  // The status-bar progress exactly as StatusProgressBegin, StatusProgressSetPos
  // and StatusProgressEnd below describe it; the implementation keeps the busy
  // flag and the 20 steps.
  virtual bool ProgressBegin(int32_t total, bool smooth) = 0;
  virtual void ProgressSetPos(int32_t position) = 0;
  virtual void ProgressEnd() = 0;
};

// The id of the default button of a type word (the first button unless the
// word names the second or third and the set has it).
int DefaultButtonResult(unsigned type);

// The implementation used without windows: messages to standard error,
// answered with the default button; no progress display.
class StderrStoreUi : public StoreUi {
 public:
  int MessageBox(const std::string& text, unsigned type) override;
  bool ProgressBegin(int32_t total, bool smooth) override;
  void ProgressSetPos(int32_t position) override;
  void ProgressEnd() override;
};

// Installs the instance (not owned; it must outlive its use); nullptr puts the
// default back. Returns the instance installed before (nullptr: the default).
// GetStoreUi never returns null.
StoreUi* SetStoreUi(StoreUi* ui);
StoreUi* GetStoreUi();

// A message box of plain text through the installed instance.
int StoreMessageBox(const std::string& text, unsigned type = kMbOk);

// A message raised where no window can show it yet (record-file objects are
// built before main): kept until ShowQueuedMessages, shown at once after it.
void QueueMessageBox(const std::string& text, unsigned type = kMbOk);
// Shows the kept messages through the installed instance, oldest first, and
// lets later ones through at once. The window layer calls it when its main
// window is up.
void ShowQueuedMessages();
// The texts still kept (for tests and for a program that ends before windows).
std::vector<std::string> QueuedMessages();
// Keeps later messages again until the next ShowQueuedMessages (the window
// layer going down; tests).
void HoldQueuedMessages();

// The one progress indicator of the program. Begin returns true when a progress
// bar now runs (false without a status bar or while another operation holds
// it); a caller that got true calls End. SetPos takes the caller's counter in
// the unit of the total given to Begin.
bool StatusProgressBegin(int32_t total, bool smooth);
void StatusProgressSetPos(int32_t position);
void StatusProgressEnd();

}  // namespace store

#endif  // PENNARO_STORE_STORE_UI_H_
