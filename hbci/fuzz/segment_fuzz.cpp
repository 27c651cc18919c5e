// Feeds arbitrary bytes to the segment reader; every segment it reads keeps the
// element limit, its elements lie within the input, and a message that is read
// gives as many segments as are counted.
#include <cstddef>
#include <cstdint>
#include <string>

#include "hbci/segment.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CMemStream stream(std::string(reinterpret_cast<const char*>(data), size));
  CHbciSegmentReader reader;
  reader.Init(&stream);
  CHbciSegmentListe list;
  const bool read = reader.ReadAll(list);
  for (int32_t i = 0; i < list.GetCount(); ++i) {
    const CHbciSegment& seg = list.GetAt(i);
    if (seg.GetElementCount() > CHbciSegment::kMaxElements) __builtin_trap();
    for (int32_t g = 1; g < 8; ++g) {
      const CHbciVariable e = seg.GetElement(g, 1);
      if (e.Data().size() > size || seg.GetElementBytes(g, 1).size() > size) __builtin_trap();
    }
  }
  if (read && reader.CountSegments() != list.GetCount()) __builtin_trap();
  return 0;
}
