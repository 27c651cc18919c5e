/*
 * Moves the fields of a record between variables and a byte buffer, in the direction the buffer is
 * set to. Each field method asks Take for its bytes; Take checks the room, moves the shared
 * position and unscrambles bytes just before their first use. A field that does not fit moves
 * nothing and keeps its value. The same calls in the same order must store and load a record,
 * because the bytes carry no field names or types.
 */
#include "store/record_buffer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <new>
#include <string>

#include "store/amount.h"

namespace store {
namespace {

// Starts at the highest byte, so the result does not depend on the machine's byte order: 34 12
// (hex) gives 0x1234.
uint64_t GetLe(const unsigned char* p, int w) {
  uint64_t v = 0;
  for (int i = w - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// Bits above the width are dropped; -1 in two bytes is FF FF.
void PutLe(unsigned char* p, int w, uint64_t v) {
  for (int i = 0; i < w; ++i, v >>= 8) p[i] = static_cast<unsigned char>(v & 0xFF);
}

// A double amount in whole cents, rounded half away from zero; clamped to the
// 32-bit range, where the conversion would otherwise be undefined.
int32_t ToCents(double amount) {
  // The cast below cuts toward zero, so the half is added away from it: 1.239 gives 124.4 and then
  // 124, -1.239 gives -124.
  const double c = amount >= 0 ? amount * 100 + 0.5 : amount * 100 - 0.5;
  // The negated comparison also catches not-a-number, for which every ordering test is false.
  if (!(c > -2147483648.0)) return c != c ? 0 : INT32_MIN;  // NaN gives 0
  if (!(c < 2147483648.0)) return INT32_MAX;
  return static_cast<int32_t>(c);
}

}  // namespace

CRecordBuffer::CRecordBuffer(int32_t capacity, int32_t direction) : direction_(direction) {
  if (capacity < 0) return;
  // With nothrow a failed allocation leaves data_ null, and Take then refuses every field.
  storage_.reset(new (std::nothrow) unsigned char[static_cast<size_t>(capacity) + 1]());
  data_ = storage_.get();
  if (data_) capacity_ = capacity;
}

// Works on the caller's bytes without owning them, so they must outlive the buffer; scrambled ones
// are changed in place.
CRecordBuffer::CRecordBuffer(unsigned char* bytes, int32_t length, bool scrambled) : direction_(kLoad) {
  if (bytes == nullptr || length < 0) return;
  data_ = bytes;
  capacity_ = length;
  // Bytes below plain_to_ are readable. Setting it to the full length keeps Take from unscrambling
  // plain input.
  plain_to_ = scrambled ? 0 : length;
}

bool CRecordBuffer::Take(int32_t w, unsigned char** at) {
  // Subtracting from the capacity avoids the overflow that position_ + w could have with a large
  // w.
  if (!data_ || w < 0 || position_ > capacity_ - w) return false;
  *at = data_ + position_;
  position_ += w;
  // Position 43 unscrambles up to 64, or up to the capacity if that is less. Moving plain_to_ to
  // the end of the run keeps a byte from being unscrambled twice.
  if (position_ > plain_to_) {
    // Whole words ahead, so that a record's fields unscramble in a few runs.
    const int32_t to = std::min(capacity_, (position_ + 63) / 64 * 64);
    UnscrambleBytes(data_ + plain_to_, to - plain_to_, plain_to_);
    plain_to_ = to;
  }
  return true;
}

void CRecordBuffer::Raw(void* value, int32_t w) {
  unsigned char* at;
  if (!Take(w, &at)) return;
  if (IsStoring())
    std::memcpy(at, value, static_cast<size_t>(w));
  else
    std::memcpy(value, at, static_cast<size_t>(w));
}

// The width equals the size of the type, so the cast back restores the sign: -1 is stored as all
// FF bytes and loads as -1.
#define PENNARO_LE_FIELD(Name, Type, Width)                            \
  void CRecordBuffer::Name(Type& v) {                                  \
    unsigned char* at;                                                 \
    if (!Take(Width, &at)) return;                                     \
    if (IsStoring())                                                   \
      PutLe(at, Width, static_cast<uint64_t>(v));                      \
    else                                                               \
      v = static_cast<Type>(GetLe(at, Width));                         \
  }

PENNARO_LE_FIELD(UInt, uint32_t, 4)
PENNARO_LE_FIELD(UInt, int32_t, 4)
PENNARO_LE_FIELD(Int, int32_t, 4)
PENNARO_LE_FIELD(Long, int32_t, 4)
PENNARO_LE_FIELD(DWord, uint32_t, 4)
PENNARO_LE_FIELD(Int64, int64_t, 8)
PENNARO_LE_FIELD(Word, uint16_t, 2)
PENNARO_LE_FIELD(Int16, int16_t, 2)
#undef PENNARO_LE_FIELD

void CRecordBuffer::Short(int32_t& v) {
  // Only the low 16 bits are stored and the sign is extended on loading, so 65535 comes back as
  // -1.
  unsigned char* at;
  if (!Take(2, &at)) return;
  if (IsStoring())
    PutLe(at, 2, static_cast<uint32_t>(v));
  else
    v = static_cast<int16_t>(GetLe(at, 2));
}

// Loads as a signed byte: 200 is stored as C8 (hex) and comes back as -56.
void CRecordBuffer::Byte(int32_t& v) {
  unsigned char* at;
  if (!Take(1, &at)) return;
  if (IsStoring())
    *at = static_cast<unsigned char>(v & 0xFF);
  else
    v = static_cast<signed char>(*at);
}

void CRecordBuffer::Double(double& v) {
  uint64_t bits;
  // The bits are copied, not converted, so the number keeps its exact value and still gets a fixed
  // byte order.
  std::memcpy(&bits, &v, 8);
  unsigned char* at;
  if (!Take(8, &at)) return;
  if (IsStoring()) {
    PutLe(at, 8, bits);
  } else {
    bits = GetLe(at, 8);
    std::memcpy(&v, &bits, 8);
  }
}

void CRecordBuffer::Char(char& v) { Raw(&v, 1); }
void CRecordBuffer::Bytes(char* p, int32_t n) { Raw(p, n); }
void CRecordBuffer::Bytes(unsigned char* p, int32_t n) { Raw(p, n); }

void CRecordBuffer::Amount(double& v) {
  int32_t cents = ToCents(v);
  // Int reports no failure, so an unmoved position is the sign of one.
  const int32_t before = position_;
  Int(cents);
  if (position_ == before) return;  // did not fit: the record keeps its value
  // Runs when storing too, so the variable then holds the rounded amount that the bytes hold.
  v = Round2(cents / 100.0);
}

void CRecordBuffer::Amount3(double& v) {
  unsigned char* at;
  if (!Take(3, &at)) return;
  if (IsStoring()) {
    const double r = Round2(v);
    const long long total = std::llround(r * 100);
    // Division and remainder both cut toward zero, so both parts carry the sign: -12.34 is stored
    // as -12 and -34, -0.50 as 0 and -50. The units have 16 bits.
    PutLe(at, 2, static_cast<uint64_t>(total / 100));
    at[2] = static_cast<unsigned char>((total % 100) & 0xFF);
    return;
  }
  const int units = static_cast<int16_t>(GetLe(at, 2));
  int cents = static_cast<signed char>(at[2]);
  // Zero units cannot show a sign, so it is taken from the cents: 0 and -50 give "-0.50". With
  // negative units the sign is already in their text.
  const bool minus = units == 0 && cents < 0;
  if (units <= 0 && cents < 0) cents = -cents;
  // The stored pair reads back as the text "<sign><units>.<cents, 2 digits>".
  std::string text = minus ? "-" : "";
  text += std::to_string(units) + ".";
  // Without the zero, 12 and 5 would read as 12.5 instead of 12.05.
  if (cents >= 0 && cents < 10) text += "0";
  text += std::to_string(cents);
  double x = 0;
  // from_chars takes "." as the point in any locale.
  std::from_chars(text.data(), text.data() + text.size(), x);
  v = Round2(x);
}

void CRecordBuffer::Date(CDatum& d) {
  unsigned char* at;
  if (!Take(4, &at)) return;
  if (IsStoring())
    PutLe(at, 4, d.ToInt());
  else
    d.FromInt(static_cast<uint32_t>(GetLe(at, 4)));
}

void CRecordBuffer::PackedDate(CDatum& d) {
  unsigned char* at;
  if (!Take(2, &at)) return;
  // Runs before the direction is looked at, so storing also changes the caller's date to the
  // nearest one that fits. January 2070 is month 2040 counted from 1900, which the 11 bits above
  // the day can hold.
  if (!d.IsEmpty()) {
    const CDatum first(1, 1, 1900), last(1, 1, 2070);
    if (d < first) d = first;
    if (d > last) d = last;
  }
  if (IsStoring()) {
    // The shift binds tighter than the "or", so it moves the months alone. 15 June 2010 is month
    // 110 * 12 + 5 = 1325, times 32 plus 15 gives 42415.
    const uint32_t v = d.IsEmpty() ? 0
                                   : static_cast<uint32_t>(d.GetDay()) |
                                         static_cast<uint32_t>((d.GetYear() - 1900) * 12 + d.GetMonth() - 1) << 5;
    PutLe(at, 2, v);
    return;
  }
  const uint32_t v = static_cast<uint32_t>(GetLe(at, 2));
  // No day is 0, so a zero day stands for the empty date.
  if ((v & 31) == 0) {
    d.Clear();
    return;
  }
  // 384 is 12 months of 32: 42415 gives day 15, month 1325 % 12 + 1 = 6 and year 110 + 1900.
  d.Set(static_cast<int>(v & 31), static_cast<int>((v / 32) % 12 + 1), static_cast<int>(v / 384 + 1900));
}

void CRecordBuffer::Time(CUhrzeit& t) {
  unsigned char* at;
  if (!Take(2, &at)) return;
  if (IsStoring())
    PutLe(at, 2, t.ToPacked());
  else
    t.FromPacked(static_cast<uint16_t>(GetLe(at, 2)));
}

void CRecordBuffer::Flags(int32_t* values, int32_t n) {
  if (n <= 0) return;
  // Rounds up to whole bytes, so 9 flags take 2; the sum is made in 64 bits so that it cannot
  // overflow.
  const auto w = static_cast<int32_t>((int64_t{n} + 7) / 8);
  unsigned char* at;
  if (!Take(w, &at)) return;
  if (IsStoring()) {
    // The loop only sets bits, so old ones must be cleared first.
    std::memset(at, 0, static_cast<size_t>(w));
    for (int32_t i = 0; i < n; ++i)
      if (values[i] != 0) at[i / 8] = static_cast<unsigned char>(at[i / 8] | (1u << (i % 8)));
  } else {
    // Value 10 is bit 2 of byte 1. A stored flag loads as 0 or 1, whatever nonzero number it was.
    for (int32_t i = 0; i < n; ++i) values[i] = (at[i / 8] >> (i % 8)) & 1;
  }
}

// Takes one whole byte for up to 8 flags and stores the unused bits as 0. Copying back is harmless
// when storing or out of room, as all is then unchanged.
void CRecordBuffer::FlagsN(int32_t* const* values, int32_t count) {
  int32_t all[8] = {};
  for (int32_t i = 0; i < count; ++i) all[i] = *values[i];
  Flags(all, 8);
  for (int32_t i = 0; i < count; ++i) *values[i] = all[i];
}

// The first argument is the lowest bit. Two calls of Flags1 take two bytes, so they cannot replace
// one Flags2.
void CRecordBuffer::Flags1(int32_t& a) {
  int32_t* const v[] = {&a};
  FlagsN(v, 1);
}
void CRecordBuffer::Flags2(int32_t& a, int32_t& b) {
  int32_t* const v[] = {&a, &b};
  FlagsN(v, 2);
}
void CRecordBuffer::Flags3(int32_t& a, int32_t& b, int32_t& c) {
  int32_t* const v[] = {&a, &b, &c};
  FlagsN(v, 3);
}
void CRecordBuffer::Flags4(int32_t& a, int32_t& b, int32_t& c, int32_t& d) {
  int32_t* const v[] = {&a, &b, &c, &d};
  FlagsN(v, 4);
}
void CRecordBuffer::Flags5(int32_t& a, int32_t& b, int32_t& c, int32_t& d, int32_t& e) {
  int32_t* const v[] = {&a, &b, &c, &d, &e};
  FlagsN(v, 5);
}
void CRecordBuffer::Flags6(int32_t& a, int32_t& b, int32_t& c, int32_t& d, int32_t& e, int32_t& f) {
  int32_t* const v[] = {&a, &b, &c, &d, &e, &f};
  FlagsN(v, 6);
}
void CRecordBuffer::Flags7(int32_t& a, int32_t& b, int32_t& c, int32_t& d, int32_t& e, int32_t& f,
                           int32_t& g) {
  int32_t* const v[] = {&a, &b, &c, &d, &e, &f, &g};
  FlagsN(v, 7);
}
void CRecordBuffer::Flags8(int32_t& a, int32_t& b, int32_t& c, int32_t& d, int32_t& e, int32_t& f,
                           int32_t& g, int32_t& h) {
  int32_t* const v[] = {&a, &b, &c, &d, &e, &f, &g, &h};
  FlagsN(v, 8);
}

void CRecordBuffer::Scramble() {
  // Covers the bytes up to the current position, so it belongs after the last stored field.
  if (data_) ScrambleBytes(data_, position_);
}

void CRecordBuffer::Unscramble(int32_t n) {
  if (!data_) return;
  // Works from the front, cut to the capacity, and leaves plain_to_ as it is.
  if (n > capacity_) n = capacity_;
  UnscrambleBytes(data_, n);
}

void CRecordBuffer::MakePlain() {
  if (!data_ || plain_to_ >= capacity_) return;
  // Begins where Take stopped, so fields already read are not unscrambled again; a second call
  // does nothing.
  UnscrambleBytes(data_ + plain_to_, capacity_ - plain_to_, plain_to_);
  plain_to_ = capacity_;
}

}  // namespace store
