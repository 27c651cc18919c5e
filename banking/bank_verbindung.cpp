/*
 * Filters, cuts, checks and stores the four texts of a bank connection. Loaded bytes go straight
 * into the fields and bypass the digit filter of the setters, so IsValid and CheckLengths have to
 * look at the contents again.
 */
#include "banking/bank_verbindung.h"

#include <algorithm>

#include "store/field_list.h"
#include "store/number_text.h"
#include "store/record_buffer.h"

namespace banking {
namespace {

// The digits among the first 11 characters.
std::string DigitsOfFirst11(std::string_view text) {
  std::string digits;
  // The limit counts characters before filtering, so separators use up places: "1605 0000 123"
  // gives "160500001".
  for (char c : text.substr(0, std::min<size_t>(text.size(), 11))) {
    if (c >= '0' && c <= '9') digits.push_back(c);
  }
  return digits;
}

template <size_t N>
void Cut(FixedText<N>& field, size_t length) {
  // A copy, so that Set does not read from the field it is overwriting.
  const std::string text = field.Get();
  field.Set(std::string_view(text).substr(0, std::min(text.size(), length)));
}

}  // namespace

void CBankVerbindung::Clear() {
  Blz.Clear();
  Kto.Clear();
  Inhaber.Clear();
  Bank.Clear();
}

void CBankVerbindung::SetBlz(std::string_view text) { Blz.Set(DigitsOfFirst11(text)); }

void CBankVerbindung::SetKonto(std::string_view text) { Kto.Set(DigitsOfFirst11(text)); }

void CBankVerbindung::Serialize(store::CRecordBuffer& buf) {
  // Loading and storing share these calls, so a changed order or width also changes how existing
  // records are read.
  buf.Bytes(Blz.Data(), 10);
  buf.Bytes(Kto.Data(), 12);
  buf.Bytes(Inhaber.Data(), 30);
  buf.Bytes(Bank.Data(), 28);
  buf.Bytes(Blz.Data() + 10, 2);
}

bool CBankVerbindung::IsValid() const {
  const std::string_view blz = Blz.View();
  const std::string_view kto = Kto.View();
  // The size test is needed because seven digits alone would pass AllDigits.
  return blz.size() >= 8 && store::AllDigits(blz.substr(0, 8)) && store::AllDigits(kto) && !Inhaber.Empty();
}

bool CBankVerbindung::CheckLengths() const {
  return Blz.View().size() <= 10 && Kto.View().size() <= 10 && Inhaber.View().size() <= 27 &&
         Bank.View().size() <= 27;
}

bool CBankVerbindung::TruncateFields() {
  Cut(Blz, 10);
  Cut(Kto, 10);
  Cut(Inhaber, 27);
  Cut(Bank, 27);
  return true;
}

void CBankVerbindung::DescribeFields(store::CFieldList& list) {
  list.String("Blz", Blz.Data(), 12);
  list.String("Kto", Kto.Data(), 12);
  list.String("Inhaber", Inhaber.Data(), 30);
  list.String("Bank", Bank.Data(), 28);
}

}  // namespace banking
