// Loads arbitrary bytes as one scrambled slot of a record with every field
// kind; after Repair the record must be valid and store again within its size.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "store/data.h"
#include "store/record_buffer.h"

namespace {

class FuzzRecord : public store::CDataSet {
 public:
  void Serialize(store::CRecordBuffer& buf) override {
    CDataSet::Serialize(buf);
    buf.Date(date);
    buf.PackedDate(packed);
    buf.Time(time);
    buf.Amount(amount);
    buf.Amount3(amount3);
    buf.Flags(flags, 11);
    buf.Flags3(f[0], f[1], f[2]);
    buf.Double(x);
    buf.Bytes(text, sizeof text);
  }
  store::CDatum date, packed;
  store::CUhrzeit time;
  double amount = 0, amount3 = 0, x = 0;
  int32_t flags[11] = {};
  int32_t f[3] = {};
  char text[17] = {};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr int32_t kSlot = 53 + 4 + 2 + 2 + 4 + 3 + 2 + 1 + 8 + 17;
  store::CRecordBuffer load(kSlot, store::CRecordBuffer::kLoad);
  std::memcpy(load.Data(), data, size < size_t{kSlot} ? size : size_t{kSlot});
  load.Unscramble(kSlot);
  FuzzRecord r;
  r.Serialize(load);
  if (load.GetLength() != kSlot) __builtin_trap();
  if (!r.IsValid() && r.Repair() == 0) __builtin_trap();
  if (!r.IsValid()) __builtin_trap();
  store::CRecordBuffer store(kSlot, store::CRecordBuffer::kStore);
  r.Serialize(store);
  store.Scramble();
  if (store.GetLength() != kSlot) __builtin_trap();
  return 0;
}
