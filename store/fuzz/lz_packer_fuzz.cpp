// Feeds arbitrary bytes to the decompressor. Whatever it decodes must compress
// and decode again to the same bytes, and it never takes more than it was given.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "store/lz_packer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using store::CLzPacker;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  store::CMemoryInput in(bytes);
  store::CStringOutput decoded(4u << 20);
  auto packer = std::make_unique<CLzPacker>();
  packer->SetFiles(&in, &decoded);
  int64_t consumed = 0;
  const bool ok = packer->Decompress(nullptr, &consumed, false);
  if (consumed < 0 || static_cast<size_t>(consumed) > size) __builtin_trap();
  if (!ok || decoded.bytes().empty()) return 0;

  store::CMemoryInput plain(decoded.bytes());
  store::CStringOutput stream;
  auto again = std::make_unique<CLzPacker>();
  again->SetFiles(&plain, &stream);
  if (!again->Compress(nullptr)) __builtin_trap();
  store::CMemoryInput packed(stream.bytes());
  store::CStringOutput round;
  auto back = std::make_unique<CLzPacker>();
  back->SetFiles(&packed, &round);
  int64_t used = 0;
  back->Decompress(nullptr, &used, false);
  if (!back->EndMarkSeen() || round.bytes() != decoded.bytes() ||
      static_cast<size_t>(used) != stream.bytes().size()) {
    __builtin_trap();
  }
  return 0;
}
