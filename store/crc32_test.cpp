#include "store/crc32.h"

#include <gtest/gtest.h>

#include <string>

namespace store {
namespace {

// Bit by bit, as the polynomial defines it.
uint32_t BitwiseCrc32(std::string_view bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (char c : bytes) {
    crc ^= static_cast<uint8_t>(c);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

TEST(Crc32, GivesTheCheckValueAndTheSameInAnyPieces) {
  EXPECT_EQ(0xCBF43926u, Crc32Update(0, "123456789"));
  EXPECT_EQ(0u, Crc32Update(0, ""));
  std::string bytes;
  for (int i = 0; i < 100; ++i) bytes += static_cast<char>(i * 37 + 11);
  // Every cut, so that both the eight-byte steps and the single bytes run on
  // either side of it.
  for (size_t cut = 0; cut <= bytes.size(); ++cut) {
    SCOPED_TRACE(cut);
    const std::string_view all(bytes);
    EXPECT_EQ(BitwiseCrc32(all), Crc32Update(Crc32Update(0, all.substr(0, cut)), all.substr(cut)));
  }
}

}  // namespace
}  // namespace store
