// Feeds arbitrary text to every parser of typed values: dates in each date
// format, times, amounts and numbers. Whatever they accept must be a valid
// value that shows as a text reading back as the same value.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "store/ddx.h"
#include "store/split_string.h"
#include "store/text_helpers.h"
#include "text/lang_string.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (int code = 0; code <= 4; ++code) {
    SetDateFormatCode(code);
    store::CDatum date;
    if (date.Parse(text)) {
      Check(!date.IsEmpty() && date.IsValid());
      store::CDatum again;
      Check(again.Parse(date.Format()) && again == date);
    }
  }
  SetDateFormatCode(0);
  store::CDatum iso;
  if (iso.ParseIso(text)) Check(iso.IsValid());
  iso.ParseDotted(text);
  Check(iso.IsValid());

  store::CUhrzeit time;
  if (time.Parse(text)) Check(time.IsValid());
  store::CUhrzeit from_text = store::DdxTimeSave(text);
  Check(from_text.IsValid());

  const int32_t cents = store::DdxAmountSave(text);
  Check(store::DdxAmountSave(store::DdxAmountLoad(cents, "EUR")) == cents);
  const int32_t cents2 = store::DdxCentsSave(text);
  Check(store::DdxCentsSave(store::DdxAmountLoad(cents2, "EUR")) == cents2);
  store::DdxTenthsSave(text);
  store::DdxAmount4Save(text);
  store::DdxIntUnitSave(text);
  store::DdxDoubleOrEmptySave(text);
  store::ParseTrailingNumber(text);
  store::MakeUpperText(text);

  store::CSplitString split;
  Check(split.Split(text, ",") >= 1);
  Check(split.SplitQuoted(text, ';') >= 1);
  return 0;
}
