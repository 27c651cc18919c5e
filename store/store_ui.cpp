/*
 * Routes messages and progress calls to the installed StoreUi, or to a built-in one that writes to
 * standard error. Messages raised too early wait in a queue guarded by a mutex; its released flag
 * decides whether a new one is kept or shown at once. ShowQueuedMessages sets that flag and
 * HoldQueuedMessages clears it.
 */
#include "store/store_ui.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#include "platform/cp1252.h"

namespace store {
namespace {

// A local static is built on first use, so callers running before main find it ready; Installed
// and TheQueue rely on the same.
StderrStoreUi& DefaultUi() {
  static StderrStoreUi ui;
  return ui;
}

std::atomic<StoreUi*>& Installed() {
  static std::atomic<StoreUi*> ui{nullptr};
  return ui;
}

struct Queued {
  std::string text;
  unsigned type;
};

struct Queue {
  std::mutex mutex;
  std::vector<Queued> items;
  bool released = false;
};

Queue& TheQueue() {
  static Queue queue;
  return queue;
}

}  // namespace

int DefaultButtonResult(unsigned type) {
  static constexpr int kSets[][3] = {
      {kIdOk, 0, 0},                    // kMbOk
      {kIdOk, kIdCancel, 0},            // kMbOkCancel
      {kIdAbort, kIdRetry, kIdIgnore},  // kMbAbortRetryIgnore
      {kIdYes, kIdNo, kIdCancel},       // kMbYesNoCancel
      {kIdYes, kIdNo, 0},               // kMbYesNo
      {kIdRetry, kIdCancel, 0},         // kMbRetryCancel
  };
  // The low four bits pick the row and bits 8 to 11 the button: kMbYesNo | kMbDefButton2 is 0x104,
  // so row 4, index 1, which gives kIdNo.
  const unsigned set = type & 0xF;
  if (set >= sizeof kSets / sizeof kSets[0]) return kIdOk;
  const unsigned index = (type >> 8) & 0xF;
  // A zero marks a button the set lacks; the first button answers instead.
  if (index < 3 && kSets[set][index] != 0) return kSets[set][index];
  return kSets[set][0];
}

int StderrStoreUi::MessageBox(const std::string& text, unsigned type) {
  const std::string utf8 = platform::Cp1252ToUtf8(text);
  std::fprintf(stderr, "Pennaro: %s\n", utf8.c_str());
  return DefaultButtonResult(type);
}

bool StderrStoreUi::ProgressBegin(int32_t, bool) { return false; }
void StderrStoreUi::ProgressSetPos(int32_t) {}
void StderrStoreUi::ProgressEnd() {}

StoreUi* SetStoreUi(StoreUi* ui) { return Installed().exchange(ui); }

StoreUi* GetStoreUi() {
  StoreUi* ui = Installed().load();
  return ui ? ui : &DefaultUi();
}

int StoreMessageBox(const std::string& text, unsigned type) { return GetStoreUi()->MessageBox(text, type); }

void QueueMessageBox(const std::string& text, unsigned type) {
  Queue& q = TheQueue();
  {
    // The lock ends before the message is shown: the mutex is not recursive, and a message box
    // that queued another message would otherwise block on it.
    std::lock_guard<std::mutex> lock(q.mutex);
    if (!q.released) {
      q.items.push_back({text, type});
      return;
    }
  }
  StoreMessageBox(text, type);
}

void ShowQueuedMessages() {
  Queue& q = TheQueue();
  std::vector<Queued> items;
  {
    std::lock_guard<std::mutex> lock(q.mutex);
    // Flag and swap share one lock, so no message can slip into the queue between them and stay
    // there unseen.
    q.released = true;
    items.swap(q.items);
  }
  for (const Queued& item : items) StoreMessageBox(item.text, item.type);
}

std::vector<std::string> QueuedMessages() {
  Queue& q = TheQueue();
  std::lock_guard<std::mutex> lock(q.mutex);
  std::vector<std::string> texts;
  for (const Queued& item : q.items) texts.push_back(item.text);
  return texts;
}

void HoldQueuedMessages() {
  Queue& q = TheQueue();
  std::lock_guard<std::mutex> lock(q.mutex);
  q.released = false;
}

bool StatusProgressBegin(int32_t total, bool smooth) { return GetStoreUi()->ProgressBegin(total, smooth); }
void StatusProgressSetPos(int32_t position) { GetStoreUi()->ProgressSetPos(position); }
void StatusProgressEnd() { GetStoreUi()->ProgressEnd(); }

}  // namespace store
