// CRecordBuffer is the byte buffer through which every record is stored and
// loaded. A record class has one Serialize routine that lists its fields in
// stored order; in store direction each field operation copies the value into
// the buffer, in load direction it copies the stored bytes back into the field.
// All multi-byte values are little-endian.
//
// The buffer owns one zero-filled block of a fixed capacity, or loads from bytes
// its caller holds (a slot in a walk's read window) without copying them; over
// scrambled bytes it unscrambles them in place as far as its field operations
// reach (in 64-byte steps), so a reader of a record's first fields leaves the
// rest alone. A field operation
// that would pass the capacity does nothing at all (no bytes, the field keeps
// its value, the position stays); a later, smaller one may still fit. When the
// block could not be allocated every operation does nothing: owners check
// IsAllocated. Nothing is reported and nothing throws. One buffer, one thread.
//
// Scrambling replaces each byte through one of eight fixed substitution tables
// chosen by its position within the slot modulo 8; the record-file engine uses
// it for files stored scrambled.
#ifndef PENNARO_STORE_RECORD_BUFFER_H_
#define PENNARO_STORE_RECORD_BUFFER_H_

#include <cstdint>
#include <memory>

#include "store/datum.h"
#include "store/uhrzeit.h"

namespace store {

class CRecordBuffer {
 public:
  enum Direction : int32_t { kLoad = 0, kStore = 1 };

  CRecordBuffer(int32_t capacity, int32_t direction);
  // Over the caller's length bytes of a slot, which must outlive the buffer;
  // load direction.
  CRecordBuffer(unsigned char* bytes, int32_t length, bool scrambled);
  CRecordBuffer(const CRecordBuffer&) = delete;
  CRecordBuffer& operator=(const CRecordBuffer&) = delete;

  bool IsAllocated() const { return data_ != nullptr; }
  int32_t GetLength() const { return position_; }
  int32_t GetCapacity() const { return capacity_; }
  bool IsStoring() const { return direction_ == kStore; }
  void SetDirection(int32_t direction) { direction_ = direction; }
  // Back to the start, position 0; the direction stays.
  void Rewind() { position_ = 0; }

  // The storage, capacity bytes (null when not allocated).
  unsigned char* Data() { return data_; }
  const unsigned char* Data() const { return data_; }

  // Field operations (see the stored widths beside each).
  void UInt(uint32_t& v);   // 4
  void UInt(int32_t& v);    // 4, a signed field stored as its unsigned bytes
  void Int(int32_t& v);     // 4
  void Long(int32_t& v);    // 4
  void DWord(uint32_t& v);  // 4
  void Int64(int64_t& v);   // 8
  void Double(double& v);   // 8, the IEEE 754 bytes
  void Word(uint16_t& v);   // 2
  void Int16(int16_t& v);   // 2
  void Short(int32_t& v);   // 2, low 16 bits; sign-extended on load
  void Byte(int32_t& v);    // 1, low 8 bits; sign-extended on load
  void Char(char& v);       // 1
  void Bytes(char* p, int32_t n);           // n raw bytes
  void Bytes(unsigned char* p, int32_t n);  // n raw bytes
  void Amount(double& v);   // 4, signed cents
  void Amount3(double& v);  // 3, signed 16-bit units, signed 8-bit cents
  void Date(CDatum& d);     // 4, day + month * 256 + year * 65536; 0 = empty
  void PackedDate(CDatum& d);  // 2, day in bits 0-4, months since 1900 above
  void Time(CUhrzeit& t);   // 2, hour (FF when empty), minute
  void Flags(int32_t* values, int32_t n);  // ceil(n / 8), flag i in bit i % 8 of byte i / 8
  void Flags1(int32_t& a);  // 1 byte each, the missing flags 0
  void Flags2(int32_t& a, int32_t& b);
  void Flags3(int32_t& a, int32_t& b, int32_t& c);
  void Flags4(int32_t& a, int32_t& b, int32_t& c, int32_t& d);
  void Flags5(int32_t& a, int32_t& b, int32_t& c, int32_t& d, int32_t& e);
  void Flags6(int32_t& a, int32_t& b, int32_t& c, int32_t& d, int32_t& e, int32_t& f);
  void Flags7(int32_t& a, int32_t& b, int32_t& c, int32_t& d, int32_t& e, int32_t& f, int32_t& g);
  void Flags8(int32_t& a, int32_t& b, int32_t& c, int32_t& d, int32_t& e, int32_t& f, int32_t& g,
              int32_t& h);

  // Scrambles the first GetLength bytes in place; Unscramble the first n
  // (clamped to the capacity).
  void Scramble();
  void Unscramble(int32_t n);
  // Over a walk's scrambled bytes: unscrambles the rest of them in place, so
  // that all of them are plain. Nothing for a buffer of its own storage.
  void MakePlain();

 private:
  // Whether w more bytes fit; when they do, *at receives their address.
  bool Take(int32_t w, unsigned char** at);
  void Raw(void* value, int32_t w);  // copies w bytes in the buffer's direction
  void FlagsN(int32_t* const* values, int32_t count);

  std::unique_ptr<unsigned char[]> storage_;
  unsigned char* data_ = nullptr;  // storage_, or the caller's bytes
  int32_t capacity_ = 0;
  int32_t position_ = 0;
  int32_t direction_ = kStore;
  // The bytes before this one are plain; from here on the caller's bytes are
  // still scrambled.
  int32_t plain_to_ = INT32_MAX;
};

// The substitution tables, row r for the bytes at positions r, r + 8, ...;
// every row is a permutation of 0..255 with no fixed point. Part of the stored
// file format: they never change.
extern const unsigned char kScrambleTable[8][256];

// Scrambles or unscrambles n bytes in place as slot bytes from position 0;
// the three-argument form as slot bytes from that position on.
void ScrambleBytes(unsigned char* p, int32_t n);
void UnscrambleBytes(unsigned char* p, int32_t n);
void UnscrambleBytes(unsigned char* p, int32_t n, int32_t position);

}  // namespace store

#endif  // PENNARO_STORE_RECORD_BUFFER_H_
