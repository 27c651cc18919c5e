// Displays that a caller may hand to the compressor and the backup besides the
// status-bar progress: a progress bar of the caller's own dialog and a text
// window for a status line or a percentage. The window layer implements them
// over its widgets; the store only calls them, on the thread that runs the
// operation. A null pointer means no such display.
#ifndef PENNARO_STORE_PROGRESS_CONTROL_H_
#define PENNARO_STORE_PROGRESS_CONTROL_H_

#include <cstdint>
#include <string>

namespace store {

class CProgressControl {
 public:
  virtual ~CProgressControl() = default;
  virtual void SetRange(int32_t lower, int32_t upper) = 0;
  virtual void SetPos(int32_t position) = 0;
  virtual int32_t GetPos() const = 0;
};

class CTextWindow {
 public:
  virtual ~CTextWindow() = default;
  // Windows-1252 text.
  virtual std::string GetText() const = 0;
  // Sets the text and repaints at once.
  virtual void SetText(const std::string& text) = 0;
};

}  // namespace store

#endif  // PENNARO_STORE_PROGRESS_CONTROL_H_
