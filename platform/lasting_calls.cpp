/*
 * Holds one process-wide recorder and passes reported calls on to it while one is set.
 */
#include "platform/lasting_calls.h"

#include <atomic>

namespace platform {
namespace {

std::atomic<LastingCallRecorder> g_recorder{nullptr};

}  // namespace

void SetLastingCallRecorder(LastingCallRecorder recorder) { g_recorder.store(recorder); }

void RecordLastingCall(LastingCall call, const std::string& path, const std::string& to) {
  // Loaded once, so the pointer tested is the pointer called even if another thread clears it
  // meanwhile.
  if (const LastingCallRecorder recorder = g_recorder.load()) recorder(call, path, to);
}

}  // namespace platform
