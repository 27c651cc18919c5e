// Base64 with the RFC 2045 alphabet, for the bank's message bodies and the
// password digests. Nothing throws: a result that cannot be allocated is a
// false result. Pure functions; thread-safe.
#ifndef PENNARO_PLATFORM_BASE64_H_
#define PENNARO_PLATFORM_BASE64_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

inline constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Encodes the bytes; with pad the last group is filled up with "=". With a
// line length above 0, CR LF follows every complete line of that many
// characters (a shorter last line has none).
bool Base64Encode(std::string_view data, bool pad, size_t line_length, std::string* out);

// Decodes, skipping every character outside the alphabet (line breaks,
// padding, stray bytes); a lone trailing character is dropped.
bool Base64Decode(std::string_view text, std::string* out);

// The decoding of Base64Decode for a text that arrives in pieces: the bytes
// are the same wherever the pieces are cut. Feed and Finish append to out and
// may throw std::bad_alloc from it.
class Base64Decoder {
 public:
  void Feed(std::string_view piece, std::string* out);
  // The bytes of a last incomplete group; the decoder is then fresh again.
  void Finish(std::string* out);

 private:
  uint32_t acc_ = 0;
  int held_ = 0;
};

}  // namespace platform

#endif  // PENNARO_PLATFORM_BASE64_H_
