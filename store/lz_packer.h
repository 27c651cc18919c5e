// CLzPacker is the program's own dictionary compressor: it turns the rest of one
// input into a compressed stream and back. The backup stores every file as such
// a stream behind its entry record.
//
// Stream format, read byte by byte:
//   a byte other than 0x01     a literal, the next output byte
//   0x01, W low, W high        a code word; L = W & 0x0F, P = W >> 4 (0..4095)
//     L 0        end of stream (W 0x0000); every stream ends with 01 00 00
//     L 1        the literal byte 0x01 (W 0x0001)
//     L 2..13    copy L + 2 bytes (4..15) from ring position P
//     L 14, 15   copy 32, 64 bytes from ring position P
// Output byte k sits at ring position k mod 4096; a copy of n bytes takes
// ring[P + i] into ring[r + i] for i = 0..n-1 in order, so it may overlap what
// it produces. Nothing else marks a stream's length.
//
// The compressor looks for matches the way zlib does: chains of earlier
// positions by the hash of their first 4 bytes, every position entered, the
// most recent kChainLimit candidates within 4032 bytes tried, the longest
// kept (ties: the more recent), ring position 0 never used; a match shorter
// than kLazyLimit is dropped for a literal when the next position has a longer
// one. Matches of 16..31 bytes are cut to 15 and 33..63 to 32. The same input
// always gives the same bytes. The reader takes any valid stream, so streams
// of the earlier exhaustive tree search restore alike.
//
// One object serves one stream: construct, SetFiles, then Compress or Decompress
// once. It neither opens, closes nor seeks its input or output; input is read
// ahead in blocks of 10000 bytes, so after Decompress the caller positions the
// input at its start plus BytesConsumed. Not thread-safe. The object is about
// 170 KB; keep it on the heap.
//
// Failures: Compress returns false, writing nothing, for an empty input. Both
// return false when the input or output reports an error (IoFailed; the file
// object holds the cause). A stream cut short decodes up to the cut and returns
// true, as the format defines; EndMarkSeen() is false then.
#ifndef PENNARO_STORE_LZ_PACKER_H_
#define PENNARO_STORE_LZ_PACKER_H_

#include <array>
#include <cstdint>

#include "store/byte_stream.h"
#include "store/progress_control.h"

namespace store {

class CLzPacker {
 public:
  static constexpr int kRingSize = 4096;
  static constexpr int kMaxMatch = 64;
  static constexpr int kBufferSize = 10000;
  static constexpr uint8_t kEscape = 0x01;

  CLzPacker();
  CLzPacker(const CLzPacker&) = delete;
  CLzPacker& operator=(const CLzPacker&) = delete;

  // Binds both sides at their current positions and empties both buffers.
  void SetFiles(CByteInput* input, CByteOutput* output);

  // Compresses the rest of the input. With a progress control, its range is the
  // input length in kilobytes (bytes below 1024) and its position follows.
  bool Compress(CProgressControl* progress);

  // Decodes one stream up to its end mark. bytes_consumed (may be null) gets the
  // compressed bytes taken, end mark included. Without whole-length progress a
  // given control is advanced by every compressed byte read; with it, its range
  // is the input length and its position the bytes consumed.
  bool Decompress(CProgressControl* progress, int64_t* bytes_consumed, bool whole_length_progress);

  // Decodes like Decompress and adds every compressed byte read to
  // *running_count; the percentage running_count * 100 / total goes to the
  // percent window as "%d%%" and to the percent control, both only when given.
  // The progress control shows the bytes consumed by this call.
  bool DecompressWithPercent(CProgressControl* progress, int64_t* running_count, int64_t total,
                             CTextWindow* percent_window, CProgressControl* percent_control);

  bool EndMarkSeen() const { return end_mark_seen_; }
  bool IoFailed() const { return io_failed_; }
  int64_t BytesConsumed() const { return consumed_; }

 private:
  static constexpr int kHashBits = 14;
  static constexpr int kChainLimit = 32;
  static constexpr int kLazyLimit = 32;
  static constexpr int kWindowBytes = 1 << 16;  // input the compressor holds

  struct Match {
    int length = 0;
    int position = 0;  // ring position
  };
  uint32_t HashAt(uint32_t position) const;
  void Insert(uint32_t position);
  Match FindMatch(uint32_t position, int avail);

  int ReadBytes(uint8_t* buffer, int count);
  int NextByte();
  void Refill();
  bool PutByte(int b);
  void PutBytes(const uint8_t* data, int count);

  // Shared decoder; percent mode when running_count is given.
  bool Decode(CProgressControl* progress, bool whole_length_progress, int64_t* running_count,
              int64_t total, CTextWindow* percent_window, CProgressControl* percent_control);

  // The decoder's ring.
  std::array<uint8_t, kRingSize> ring_;
  // The compressor's input from the history on (window_[0] is input byte
  // base_), the newest position of each hash, and each position's previous
  // one with the same hash (by ring position). Positions are counted modulo
  // 2^32; a link is trusted only within the reach of a match.
  std::array<uint8_t, kWindowBytes> window_;
  uint32_t base_ = 0;
  std::array<uint32_t, 1 << kHashBits> head_;
  std::array<uint32_t, kRingSize> prev_;

  CByteInput* input_ = nullptr;
  CByteOutput* output_ = nullptr;
  std::array<uint8_t, kBufferSize> in_buf_;
  int in_pos_ = kBufferSize;  // kBufferSize: empty, forces a read
  int in_fill_ = -1;          // -1 before the first read
  std::array<uint8_t, kBufferSize> out_buf_;
  int out_len_ = 0;

  bool io_failed_ = false;
  bool end_mark_seen_ = false;
  int64_t consumed_ = 0;
};

}  // namespace store

#endif  // PENNARO_STORE_LZ_PACKER_H_
