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
  InitTree();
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

// --- match tree -------------------------------------------------------------

void CLzPacker::InitTree() {
  nodes_.fill(Node{kNone, kNone, kNone});
  right(kHead) = 0;
  parent(0) = kHead;
}

void CLzPacker::StoreRing(int position, uint8_t byte) {
  ring_[position] = byte;
  if (position < kMaxMatch) ring_[kRingSize + position] = byte;
}

// Equal leading bytes of the strings at node and a, at most m. The mirror
// behind the ring lets both run past 4095 without wrapping.
inline __attribute__((always_inline)) int CLzPacker::MatchLength(int node, int a, int m) const {
  const uint8_t* x = ring_.data() + node;
  const uint8_t* y = ring_.data() + a;
  int i = 0;
  while (i + 8 <= m) {
    uint64_t u;
    uint64_t v;
    std::memcpy(&u, x + i, 8);
    std::memcpy(&v, y + i, 8);
    if (u != v) {
      uint64_t d = u ^ v;
      if constexpr (std::endian::native == std::endian::little) {
        return i + __builtin_ctzll(d) / 8;
      } else {
        break;
      }
    }
    i += 8;
  }
  while (i < m && x[i] == y[i]) ++i;
  return i;
}

int CLzPacker::InsertNode(int a, int m, int* match_position) {
  int node = right(kHead);
  int best = 0;
  *match_position = kNone;
  left(a) = kNone;
  right(a) = kNone;
  if (node == kNone) {  // never happens while compressing; keeps the tree sound
    right(kHead) = a;
    parent(a) = kHead;
    return 0;
  }
  int direction = 0;  // -1 left, +1 right, 0 all m bytes equal
  for (;;) {
    const int i = MatchLength(node, a, m);
    direction = 0;
    if (i < m) direction = ring_[node + i] < ring_[a + i] ? 1 : -1;
    if (i > best && node > 0) {
      best = i;
      *match_position = node;
    }
    if (direction < 0 && left(node) != kNone) {
      node = left(node);
    } else if (direction > 0 && right(node) != kNone) {
      node = right(node);
    } else {
      break;
    }
  }
  if (direction < 0) {
    left(node) = a;
    parent(a) = node;
  } else if (direction > 0) {
    right(node) = a;
    parent(a) = node;
  } else {  // a takes node's place; node leaves the tree
    const int p = parent(node);
    if (left(p) == node) {
      left(p) = a;
    } else {
      right(p) = a;
    }
    parent(a) = p;
    left(a) = left(node);
    right(a) = right(node);
    if (left(a) != kNone) parent(left(a)) = a;
    if (right(a) != kNone) parent(right(a)) = a;
    parent(node) = kNone;
  }
  return best;
}

// Most positions never entered the tree (they lay inside a copy): the test
// for that stays inline in the compression loop.
inline void CLzPacker::DeleteNode(int p) {
  if (parent(p) != kNone) DeleteTreeNode(p);
}

void CLzPacker::DeleteTreeNode(int p) {
  int q;
  if (right(p) == kNone) {
    q = left(p);
  } else if (left(p) == kNone) {
    q = right(p);
  } else {
    q = left(p);
    while (right(q) != kNone) q = right(q);
    DeleteNode(q);  // q has no right child: at most one level of recursion
    left(q) = left(p);
    right(q) = right(p);
    if (left(q) != kNone) parent(left(q)) = q;
    parent(right(q)) = q;
  }
  const int pp = parent(p);
  if (q != kNone) parent(q) = pp;
  if (left(pp) == p) {
    left(pp) = q;
  } else {
    right(pp) = q;
  }
  parent(p) = kNone;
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

  InitTree();
  uint8_t chunk[kMaxMatch + 1];
  const int first = ReadBytes(chunk, kMaxMatch + 1);
  if (first <= 0) return false;
  for (int k = 0; k < first; ++k) StoreRing(k, chunk[k]);

  auto put_literal = [this](uint8_t b) {
    if (b == kEscape) {
      PutByte(kEscape);
      PutByte(0x01);
      PutByte(0x00);
    } else {
      PutByte(b);
    }
  };

  put_literal(ring_[0]);
  int r = 1;
  int n = first - 1;  // bytes of look-ahead from r on
  int64_t done = 1;
  int32_t kilobytes = 0;
  while (n > 0 && !io_failed_) {
    int p = kNone;
    const int len = InsertNode(r, n, &p);
    int size;
    if (len < 4) {
      put_literal(ring_[r]);
      size = 1;
    } else {
      int code;
      if (len == 64) {
        code = 15;
        size = 64;
      } else if (len >= 32) {
        code = 14;
        size = 32;
      } else if (len >= 16) {
        code = 13;
        size = 15;
      } else {
        code = len - 2;
        size = len;
      }
      const uint32_t w = (static_cast<uint32_t>(p) << 4) | static_cast<uint32_t>(code);
      PutByte(kEscape);
      PutByte(static_cast<int>(w & 0xFF));
      PutByte(static_cast<int>(w >> 8));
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

    for (int k = 0; k < size; ++k) DeleteNode((r + kMaxMatch + k) & kMask);
    n -= size;
    const int got = ReadBytes(chunk, size);
    for (int k = 0; k < got; ++k) StoreRing((r + kMaxMatch + k) & kMask, chunk[k]);
    n += got;
    r = (r + size) & kMask;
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
