// The HBCI segment syntax: "'" ends a segment, "+" separates data-element groups,
// ":" the elements of a group, "?" escapes the next byte and "@n@" introduces n
// bytes of binary data. CHbciSegmentReader turns a stream of such bytes into
// CHbciSegment objects; CHbciSegmentListe holds the segments of one message and
// finds one by name and reference.
//
// Bank bytes are untrusted: a binary length must be a decimal number no larger
// than the bytes that remain, a segment keeps at most 500 elements and grows its
// element list only as it reads, and every read is bounds-checked. A message
// holds at most kMaxSegments segments and kMaxMessageElements elements, and
// each element costs a few bytes beside its own, so the segments of a message
// never take more than its bytes and a fixed amount. Each escape is removed
// exactly once, by the reader, so a text holding "?" before a special
// character reaches the program as the bank meant it. Nothing throws; failures
// are false. Not thread-safe.
#ifndef PENNARO_HBCI_SEGMENT_H_
#define PENNARO_HBCI_SEGMENT_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "hbci/hbci_variable.h"
#include "hbci/mem_stream.h"

class CHbciSegment {
 public:
  static constexpr int kMaxElements = 500;

  CHbciSegment() = default;
  CHbciSegment(CHbciSegment&&) noexcept = default;
  CHbciSegment& operator=(CHbciSegment&&) noexcept = default;

  void Clear();

  // The p-th element (from 1) of group g (the head is group 1, data from 2),
  // kind 0 for text and 1 for binary data with its group set; the sentinel
  // (kind 2) when there is none. Made afresh for each call, so that looking
  // at an element costs nothing that stays.
  CHbciVariable GetElement(int32_t g, int32_t p) const;
  bool HasElement(int32_t g, int32_t p) const;
  // The text or data of the element without making a variable of it; empty
  // when there is none.
  std::string_view GetElementBytes(int32_t g, int32_t p) const;
  // The element's kind without making a variable of it; kMissing when there
  // is none.
  int32_t GetElementKind(int32_t g, int32_t p) const;
  // The bytes of the element moved out of the segment, which is cleared: the
  // megabytes of a binary element go on without a copy.
  std::string TakeElementBytes(int32_t g, int32_t p);

  const std::string& GetName() const { return name_; }
  int32_t GetVersion() const { return version_; }
  int32_t GetNumber() const { return number_; }
  int32_t GetReference() const { return reference_; }
  int32_t GetElementCount() const { return static_cast<int32_t>(refs_.size()); }

 private:
  friend class CHbciSegmentReader;
  // Elements are kept compactly, as places in one byte block, since an answer
  // holds up to a million of them: an element's bytes end where the next one's
  // begin (the last one's at the block's end), and as every group holds an
  // element, the 500 elements of a segment keep its group numbers below 503.
  struct ElementRef {
    uint32_t offset;
    uint16_t group;
    uint16_t kind;
  };
  int Locate(int32_t g, int32_t p) const;
  std::string_view BytesAt(int at) const;

  std::string name_;
  int32_t version_ = 0;
  int32_t number_ = 0;
  int32_t reference_ = 0;
  std::string bytes_;
  std::vector<ElementRef> refs_;
};

class CHbciSegmentListe {
 public:
  // Empties the list; then n cleared segments.
  bool SetSize(int32_t n);
  // The segment, or a cleared sentinel segment for an index outside the list.
  const CHbciSegment& GetAt(int32_t index) const;
  int32_t GetCount() const { return static_cast<int32_t>(items_.size()); }
  // Reference below 0: the first segment of that name (without case); else the
  // first with that name and exactly that reference; -1 when none.
  int32_t FindSegment(std::string_view name, int32_t reference) const;
  // The segment found by FindSegment, or the sentinel.
  const CHbciSegment& Find(std::string_view name, int32_t reference = -1) const;

  void Append(CHbciSegment&& segment) { items_.push_back(std::move(segment)); }
  void Clear() { items_.clear(); }
  // CHbciSegment::TakeElementBytes of the segment at the index; empty outside
  // the list.
  std::string TakeElementBytes(int32_t index, int32_t g, int32_t p);

 private:
  std::vector<CHbciSegment> items_;
  CHbciSegment sentinel_;
};

class CHbciSegmentReader {
 public:
  // The most one message may hold, far above what any bank sends (a full set
  // of parameter data is a few hundred segments of some thousand elements).
  static constexpr int32_t kMaxSegments = 100000;
  static constexpr int32_t kMaxMessageElements = 1000000;

  // Attaches the stream (not owned) and rewinds it. Escapes are removed once,
  // for the envelope and the inner message alike. cancelled, when given, is
  // asked every few hundred segments; true stops the reading.
  void Init(CMemStream* stream, std::function<bool()> cancelled = {});
  // The next segment from the stream's position; false past the bounds of the
  // message (counted since the last rewind) or on a cancel, and Stopped() then
  // says so.
  bool ReadSegment(CHbciSegment& segment);
  // Whether reading stopped at a bound of the message or on a cancel rather
  // than at its end or at a segment that cannot be read.
  bool Stopped() const { return stopped_; }
  // How many segments ReadSegment reads one after another until it first fails;
  // rewinds before and after.
  int32_t CountSegments();
  // Rewinds and reads every segment up to the first one that cannot be read into
  // the list. False (the list empty) without a stream, when the list cannot
  // hold them, or when the reading stopped.
  bool ReadAll(CHbciSegmentListe& list);

 private:
  void Rewind();
  // Bytes up to one of the stop bytes; the stop byte read is stored in *stop
  // (0 when the stream ended first).
  std::string ReadUntil(std::string_view stops, char* stop);
  bool ReadInto(CHbciSegment& segment);
  // The bytes from the stream's position to the end of the segment whose
  // elements begin there, walked by the rules of ReadInto: at least what the
  // segment still stores.
  size_t SegmentExtent() const;

  // The elements of the segment being read, grown as it reads (at most 500)
  // and reused; each segment then takes one block of the exact size, or the
  // block itself when it is large, so that binary data are never held twice.
  std::vector<CHbciSegment::ElementRef> refs_;
  std::string bytes_;
  size_t kept_ = 0;  // the bytes of the elements completed

  CMemStream* stream_ = nullptr;
  std::function<bool()> cancelled_;
  int32_t segments_ = 0;  // read since the last rewind
  int32_t elements_ = 0;
  bool stopped_ = false;
};

#endif  // PENNARO_HBCI_SEGMENT_H_
