// The statement reader against its own oracle (mt940_oracle.h): the
// fuzzer's bytes choose a fixture, its line ends, one change, where it falls
// and the byte it writes; a booking lost, changed or added without a word
// traps. Bytes: fixture, line ends, change, byte, then the place (little
// endian, as many bytes as given).
#include <cstddef>
#include <cstdint>

#include "hbci/fuzz/mt940_oracle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool whole = [] {
    for (size_t f = 0; f < mt940_oracle::kFixtures.size(); ++f) {
      if (!mt940_oracle::ReadsWhole(f)) return false;
    }
    return true;
  }();
  if (!whole) __builtin_trap();
  if (size < 4) return 0;
  mt940_oracle::Recipe recipe;
  recipe.fixture = data[0] % mt940_oracle::kFixtures.size();
  recipe.ends = static_cast<mt940_oracle::LineEnds>(data[1] % mt940_oracle::kLineEnds);
  recipe.change = static_cast<mt940_oracle::Change>(data[2] % mt940_oracle::kChanges);
  recipe.byte = data[3];
  for (size_t k = size; k > 4; --k) recipe.where = recipe.where * 256 + data[k - 1];
  if (mt940_oracle::Judge(recipe).verdict == mt940_oracle::Verdict::kFault) __builtin_trap();
  return 0;
}
