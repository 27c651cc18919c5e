// A StoreUi for tests: installs itself for its lifetime, records every message
// and progress call, and answers messages with a set result (the default
// button unless told otherwise). Header only; used by test programs.
#ifndef PENNARO_STORE_FAKE_STORE_UI_H_
#define PENNARO_STORE_FAKE_STORE_UI_H_

#include <cstdint>
#include <string>
#include <vector>

#include "store/store_ui.h"

namespace store {

class FakeStoreUi : public StoreUi {
 public:
  FakeStoreUi() : previous_(SetStoreUi(this)) {}
  ~FakeStoreUi() override { SetStoreUi(previous_); }
  FakeStoreUi(const FakeStoreUi&) = delete;
  FakeStoreUi& operator=(const FakeStoreUi&) = delete;

  int MessageBox(const std::string& text, unsigned type) override {
    messages.push_back(text);
    types.push_back(type);
    return answer != 0 ? answer : DefaultButtonResult(type);
  }
  bool ProgressBegin(int32_t total, bool) override {
    ++begins;
    progress_total = total;
    return has_progress;
  }
  void ProgressSetPos(int32_t position) override { positions.push_back(position); }
  void ProgressEnd() override { ++ends; }

  std::vector<std::string> messages;
  std::vector<unsigned> types;
  int answer = 0;
  bool has_progress = true;
  int begins = 0;
  int ends = 0;
  int32_t progress_total = -1;
  std::vector<int32_t> positions;

 private:
  StoreUi* previous_;
};

}  // namespace store

#endif  // PENNARO_STORE_FAKE_STORE_UI_H_
