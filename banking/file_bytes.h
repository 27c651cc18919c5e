// Whole files as bytes, for the payment files the program reads and writes in
// one piece (DTAUS files, line files, the bank-code table). Reading is bounded
// so that a huge or endless file cannot exhaust memory; writing goes to a
// temporary file beside the target, is synced and renamed over it, so a failed
// write leaves the previous file whole. Both return false on failure; nothing
// throws. Thread-safe (no shared state).
#ifndef PENNARO_BANKING_FILE_BYTES_H_
#define PENNARO_BANKING_FILE_BYTES_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace banking {

// Files above this size are refused by ReadFileBytes.
constexpr size_t kMaxPaymentFileBytes = size_t{256} << 20;

// The whole file; false when it cannot be opened or read, or is larger than
// max_bytes.
bool ReadFileBytes(const std::string& path, std::string* bytes, size_t max_bytes = kMaxPaymentFileBytes);

// Replaces the file at path by the bytes (created when missing).
bool WriteFileReplacing(const std::string& path, std::string_view bytes);

}  // namespace banking

#endif  // PENNARO_BANKING_FILE_BYTES_H_
