#include "store/lz_packer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

namespace store {

namespace {

constexpr int kMask = CLzPacker::kRingSize - 1;

int32_t ClampToInt32(int64_t v) {
  if (v < 0) return 0;
  return v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v);
}

}  // namespace

CLzPacker::CLzPacker() {
  ring_.fill(0);
  in_buf_.fill(0);
  out_buf_.fill(0);
}

void CLzPacker::SetFiles(CByteInput* input, CByteOutput* output) {
  input_ = input;
  output_ = output;
  in_pos_ = kBufferSize;
  in_fill_ = -1;
  out_len_ = 0;
  io_failed_ = false;
  end_mark_seen_ = false;
  consumed_ = 0;
}

// --- match search -------------------------------------------------------------

namespace {

// Bytes the compressor keeps before its cursor: the farthest a match may
// reach back (the decoder's ring less the look-ahead, as the format was first
// written) rounded up.
constexpr int kHistory = CLzPacker::kRingSize;
constexpr uint32_t kMaxDistance = CLzPacker::kRingSize - CLzPacker::kMaxMatch;
// A match farther back than the history kept would read outside the window.
static_assert(kHistory >= static_cast<int>(kMaxDistance));

inline uint32_t Load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// Equal leading bytes of the strings at x and y, at most m.
inline int MatchLength(const uint8_t* x, const uint8_t* y, int m) {
  int i = 0;
  while (i + 8 <= m) {
    uint64_t u;
    uint64_t v;
    std::memcpy(&u, x + i, 8);
    std::memcpy(&v, y + i, 8);
    if (u != v) {
      if constexpr (std::endian::native == std::endian::little) return i + __builtin_ctzll(u ^ v) / 8;
      break;
    }
    i += 8;
  }
  while (i < m && x[i] == y[i]) ++i;
  return i;
}

// The bytes an item of a match of len bytes covers (0: no match, a literal).
inline int CoveredBytes(int len) {
  if (len < 4) return 0;
  if (len == 64) return 64;
  if (len >= 32) return 32;
  if (len >= 16) return 15;
  return len;
}

}  // namespace

inline uint32_t CLzPacker::HashAt(uint32_t position) const {
  return (Load32(window_.data() + (position - base_)) * 2654435761u) >> (32 - kHashBits);
}

inline void CLzPacker::Insert(uint32_t position) {
  const uint32_t h = HashAt(position);
  prev_[position & kMask] = head_[h];
  head_[h] = position;
}

// Searches the chain of the 4-byte prefix at position (avail bytes of
// look-ahead, at least 4), then enters the position.
CLzPacker::Match CLzPacker::FindMatch(uint32_t position, int avail) {
  Match best;
  const uint8_t* at = window_.data() + (position - base_);
  const int m = std::min(avail, kMaxMatch);
  uint32_t candidate = head_[HashAt(position)];
  uint32_t distance = position - candidate;
  for (int steps = 0; steps < kChainLimit && distance >= 1 && distance <= kMaxDistance; ++steps) {
    if ((candidate & kMask) != 0) {
      const int len = MatchLength(at - distance, at, m);
      if (len > best.length) {
        best.length = len;
        best.position = candidate & kMask;
        if (len == m) break;
      }
    }
    const uint32_t next = prev_[candidate & kMask];
    // A chain only runs back in time; anything else is a stale link.
    if (position - next <= distance) break;
    candidate = next;
    distance = position - next;
  }
  Insert(position);
  return best;
}

// --- buffered input and output -----------------------------------------------

void CLzPacker::Refill() {
  int32_t got = input_ != nullptr ? input_->Read(in_buf_.data(), kBufferSize) : -1;
  if (got < 0 || got > kBufferSize) {
    io_failed_ = true;
    got = 0;
  }
  in_fill_ = got;
  in_pos_ = 0;
}

inline int CLzPacker::NextByte() {
  if (in_pos_ > kBufferSize - 1) Refill();
  if (in_pos_ < in_fill_) return in_buf_[in_pos_++];
  return -1;
}

// Delivers like NextByte for each byte, in blocks.
int CLzPacker::ReadBytes(uint8_t* buffer, int count) {
  int delivered = 0;
  while (delivered < count) {
    if (in_pos_ > kBufferSize - 1) Refill();
    const int available = in_fill_ - in_pos_;
    if (available <= 0) break;
    const int k = std::min(available, count - delivered);
    std::memcpy(buffer + delivered, in_buf_.data() + in_pos_, static_cast<size_t>(k));
    in_pos_ += k;
    delivered += k;
  }
  return delivered;
}

bool CLzPacker::PutByte(int b) {
  if (out_len_ == kBufferSize || b < 0) {
    if (out_len_ > 0 && !io_failed_ && (output_ == nullptr || !output_->Write(out_buf_.data(), out_len_))) {
      io_failed_ = true;
    }
    out_len_ = 0;
  }
  if (b >= 0) out_buf_[out_len_++] = static_cast<uint8_t>(b);
  return !io_failed_;
}

// The same as PutByte for each byte, in fewer steps.
void CLzPacker::PutBytes(const uint8_t* data, int count) {
  while (count > 0) {
    if (out_len_ == kBufferSize) PutByte(-1);
    const int k = std::min(count, kBufferSize - out_len_);
    std::memcpy(out_buf_.data() + out_len_, data, static_cast<size_t>(k));
    out_len_ += k;
    data += k;
    count -= k;
  }
}

// --- compression --------------------------------------------------------------

bool CLzPacker::Compress(CProgressControl* progress) {
  const int64_t length = input_ != nullptr ? input_->Length() : 0;
  const bool in_kilobytes = length >= 1024;
  const int32_t full = ClampToInt32(in_kilobytes ? length / 1024 : length);
  if (progress != nullptr) {
    progress->SetRange(0, full);
    progress->SetPos(0);
  }

  head_.fill(0);
  prev_.fill(0);
  base_ = 0;
  int fill = ReadBytes(window_.data(), kWindowBytes);
  if (fill <= 0) return false;
  bool input_left = fill == kWindowBytes;
  // Keeps at least this much look-ahead (the next position's, for the lazy
  // step) in the window while input remains.
  constexpr int kLookAhead = kMaxMatch + 1;

  auto put_literal = [this](uint8_t b) {
    if (b == kEscape) {
      PutByte(kEscape);
      PutByte(0x01);
      PutByte(0x00);
    } else {
      PutByte(b);
    }
  };
  auto put_copy = [this](const Match& match, int size) {
    const int code = size == 64 ? 15 : size == 32 ? 14 : size - 2;
    const uint32_t w = (static_cast<uint32_t>(match.position) << 4) | static_cast<uint32_t>(code);
    PutByte(kEscape);
    PutByte(static_cast<int>(w & 0xFF));
    PutByte(static_cast<int>(w >> 8));
  };

  put_literal(window_[0]);
  uint32_t cur = 1;  // absolute input position of the next item
  int64_t done = 1;
  int32_t kilobytes = 0;
  Match pending;  // the match found at cur by the previous lazy step
  bool have_pending = false;
  while (!io_failed_) {
    int at = static_cast<int>(cur - base_);
    if (input_left && fill - at < kLookAhead) {
      // Slides the window so that the history stays, then tops it up.
      const int keep_from = std::max(0, at - kHistory);
      std::memmove(window_.data(), window_.data() + keep_from, static_cast<size_t>(fill - keep_from));
      base_ += static_cast<uint32_t>(keep_from);
      fill -= keep_from;
      at -= keep_from;
      const int got = ReadBytes(window_.data() + fill, kWindowBytes - fill);
      fill += got;
      input_left = fill == kWindowBytes;
    }
    const int avail = fill - at;
    if (avail <= 0) break;

    Match match;
    if (have_pending) {
      match = pending;
      have_pending = false;
    } else if (avail >= 4) {
      match = FindMatch(cur, avail);
    }
    int size = CoveredBytes(match.length);
    // Lazy step: a longer match one byte on is worth a literal here.
    if (size > 0 && size < kLazyLimit && avail >= 5) {
      pending = FindMatch(cur + 1, avail - 1);
      if (CoveredBytes(pending.length) > size) {
        have_pending = true;
        size = 0;
      }
    }
    if (size == 0) {
      put_literal(window_[static_cast<size_t>(at)]);
      size = 1;
    } else {
      put_copy(match, size);
      // The rest of the copy enters the chains too (the first byte after the
      // lazy step already did).
      const uint32_t entered = (size < kLazyLimit && avail >= 5) ? 2 : 1;
      const int insertable = std::min(size, avail - 3);
      for (uint32_t k = entered; static_cast<int>(k) < insertable; ++k) Insert(cur + k);
    }

    done += size;
    if (progress != nullptr) {
      if (in_kilobytes) {
        const int32_t before = kilobytes;
        while (done >= 1024) {
          ++kilobytes;
          done -= 1024;
        }
        if (kilobytes != before) progress->SetPos(kilobytes);
      } else {
        progress->SetPos(ClampToInt32(done));
      }
    }
    cur += static_cast<uint32_t>(size);
  }
  if (progress != nullptr) progress->SetPos(full);

  PutByte(kEscape);
  PutByte(0x00);
  PutByte(0x00);
  PutByte(-1);
  return !io_failed_;
}

// --- decompression ------------------------------------------------------------

bool CLzPacker::Decompress(CProgressControl* progress, int64_t* bytes_consumed, bool whole_length_progress) {
  const bool ok = Decode(progress, whole_length_progress, nullptr, 0, nullptr, nullptr);
  if (bytes_consumed != nullptr) *bytes_consumed = consumed_;
  return ok;
}

bool CLzPacker::DecompressWithPercent(CProgressControl* progress, int64_t* running_count, int64_t total,
                                      CTextWindow* percent_window, CProgressControl* percent_control) {
  int64_t dummy = 0;
  return Decode(progress, false, running_count != nullptr ? running_count : &dummy, total, percent_window,
                percent_control);
}

bool CLzPacker::Decode(CProgressControl* progress, bool whole_length_progress, int64_t* running_count,
                       int64_t total, CTextWindow* percent_window, CProgressControl* percent_control) {
  const bool percent_mode = running_count != nullptr;
  const int32_t input_length = ClampToInt32(input_ != nullptr ? input_->Length() : 0);
  if (progress != nullptr && (whole_length_progress || percent_mode)) {
    progress->SetRange(0, input_length);
    progress->SetPos(0);
  }
  const bool track = progress != nullptr || percent_mode;
  int last_percent = -1;
  // Accounts for compressed bytes read; only called when something is shown.
  auto account = [&](int read) {
    if (percent_mode) {
      *running_count += read;
      if (total > 0) {
        const int percent = static_cast<int>(*running_count * 100 / total);
        if (percent != last_percent) {
          last_percent = percent;
          if (progress != nullptr) progress->SetPos(ClampToInt32(consumed_));
          if (percent_window != nullptr && percent_control != nullptr) {
            const std::string text = std::to_string(percent) + "%";
            if (percent_window->GetText() != text) percent_window->SetText(text);
            if (percent_control->GetPos() != percent) percent_control->SetPos(percent);
          }
        }
      }
    } else if (whole_length_progress) {
      progress->SetPos(ClampToInt32(consumed_));
    } else {
      progress->SetPos(progress->GetPos() + read);
    }
  };

  consumed_ = 0;
  end_mark_seen_ = false;
  // A damaged stream may copy from positions no byte was written to; they read
  // as zero, never as leftovers.
  ring_.fill(0);
  int r = 0;
  while (!io_failed_) {
    const int c = NextByte();
    if (c < 0) break;
    ++consumed_;
    if (track) account(1);
    if (c != kEscape) {
      ring_[r] = static_cast<uint8_t>(c);
      if (out_len_ == kBufferSize) PutByte(-1);
      out_buf_[out_len_++] = static_cast<uint8_t>(c);
      r = (r + 1) & kMask;
      continue;
    }
    const int lo = NextByte();
    if (lo < 0) break;
    ++consumed_;
    const int hi = NextByte();
    if (hi < 0) {
      if (track) account(1);
      break;
    }
    ++consumed_;
    if (track) account(2);
    const int w = lo | (hi << 8);
    const int code = w & 0x0F;
    if (code == 0) {
      end_mark_seen_ = true;
      break;
    }
    if (code == 1) {
      ring_[r] = kEscape;
      PutByte(kEscape);
      r = (r + 1) & kMask;
      continue;
    }
    const int from = w >> 4;
    const int size = code <= 13 ? code + 2 : (code == 14 ? 32 : 64);
    if (from + size <= kRingSize && r + size <= kRingSize && (from + size <= r || r + size <= from)) {
      std::memcpy(ring_.data() + r, ring_.data() + from, static_cast<size_t>(size));
    } else {
      for (int i = 0; i < size; ++i) ring_[(r + i) & kMask] = ring_[(from + i) & kMask];
    }
    if (r + size <= kRingSize) {
      PutBytes(ring_.data() + r, size);
    } else {
      PutBytes(ring_.data() + r, kRingSize - r);
      PutBytes(ring_.data(), r + size - kRingSize);
    }
    r = (r + size) & kMask;
  }
  if (progress != nullptr && (whole_length_progress || percent_mode)) progress->SetPos(input_length);
  PutByte(-1);
  return !io_failed_;
}

}  // namespace store
