// CRC-32 (the polynomial of zip and PNG, reflected, 0xEDB88320) over bytes
// given in pieces: Crc32Update(Crc32Update(0, a), b) is the CRC of a then b,
// and Crc32Update(0, "123456789") is 0xCBF43926. Thread-safe.
#ifndef PENNARO_STORE_CRC32_H_
#define PENNARO_STORE_CRC32_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace store {

uint32_t Crc32Update(uint32_t crc, const uint8_t* data, size_t n);

inline uint32_t Crc32Update(uint32_t crc, std::string_view bytes) {
  return Crc32Update(crc, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace store

#endif  // PENNARO_STORE_CRC32_H_
