/*
 * Checks the stored form byte by byte as well as the round trip. The round-trip tests store fields
 * into a small buffer, compare what it holds with literals, then turn the same buffer round and
 * run the same field operations in the same order. Turning round takes both Rewind and
 * SetDirection, since each leaves the other's state as it was. The scrambling tests take their
 * expected bytes from kScrambleTable, which has a test of its own.
 */
#include "store/record_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace store {
namespace {

// Covers only the bytes up to the current position, so call it before Rewind, which would make the
// result empty. Bytes widen to int to compare with the literals as 0 to 255 and to print as
// numbers.
std::vector<int> Bytes(const CRecordBuffer& buf) {
  return std::vector<int>(buf.Data(), buf.Data() + buf.GetLength());
}

TEST(RecordBuffer, FieldThatDoesNotFitIsSkippedAndASmallerOneStillLands) {
  CRecordBuffer buf(7, CRecordBuffer::kStore);
  int32_t a = 0x11223344, b = 0x55667788, c = 0x7F;
  buf.Int(a);
  buf.Int(b);  // 3 bytes left: nothing happens
  EXPECT_EQ(4, buf.GetLength());
  // The skipped Int left the position at 4, so this byte lands at offset 4, directly behind the
  // first field with no gap.
  buf.Byte(c);
  EXPECT_EQ((std::vector<int>{0x44, 0x33, 0x22, 0x11, 0x7F}), Bytes(buf));

  CRecordBuffer load(7, CRecordBuffer::kLoad);
  std::memcpy(load.Data(), buf.Data(), 5);
  int32_t x = 0, z = 0;
  int64_t y = -9;
  load.Int(x);
  load.Int64(y);  // 3 bytes left: 8 do not fit
  load.Byte(z);
  EXPECT_EQ(a, x);
  EXPECT_EQ(-9, y);
  EXPECT_EQ(0x7F, z);
}

TEST(RecordBuffer, IntegersAreLittleEndianAndNarrowOnesSignExtend) {
  CRecordBuffer buf(32, CRecordBuffer::kStore);
  // The first two have the top bit of their stored width set, so loading turns them negative: 200
  // is 0xC8 and comes back as 200 - 256 = -56, 40000 is 0x9C40 and comes back as 40000 - 65536 =
  // -25536.
  int32_t byte = 200, shrt = 40000, neg = -2;
  uint32_t u = 0xA1B2C3D4;
  uint16_t w = 0xBEEF;
  buf.Byte(byte);
  buf.Short(shrt);
  buf.Long(neg);
  buf.UInt(u);
  buf.Word(w);
  EXPECT_EQ((std::vector<int>{0xC8, 0x40, 0x9C, 0xFE, 0xFF, 0xFF, 0xFF, 0xD4, 0xC3, 0xB2, 0xA1, 0xEF, 0xBE}),
            Bytes(buf));
  buf.Rewind();
  buf.SetDirection(CRecordBuffer::kLoad);
  int32_t byte2 = 0, shrt2 = 0, neg2 = 0;
  uint32_t u2 = 0;
  uint16_t w2 = 0;
  buf.Byte(byte2);
  buf.Short(shrt2);
  buf.Long(neg2);
  buf.UInt(u2);
  buf.Word(w2);
  EXPECT_EQ(-56, byte2);
  EXPECT_EQ(-25536, shrt2);
  EXPECT_EQ(-2, neg2);
  EXPECT_EQ(u, u2);
  EXPECT_EQ(w, w2);
}

TEST(RecordBuffer, AmountsGoAsWholeCentsAndNormaliseTheRecord) {
  struct Case { double amount; int32_t cents; double after; };
  // Half a cent rounds away from zero: 0.125 is exact in binary, so 12.5 cents is a true tie and
  // becomes 13, and -12.5 becomes -13. The last case is the largest amount that fits, INT32_MAX
  // cents.
  constexpr Case kCases[] = {{0.125, 13, 0.13}, {-0.125, -13, -0.13}, {12.34, 1234, 12.34},
                             {-1234.565, -123457, -1234.57}, {0.0, 0, 0.0}, {21474836.47, 2147483647, 21474836.47}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.amount);
    CRecordBuffer buf(4, CRecordBuffer::kStore);
    double v = c.amount;
    buf.Amount(v);
    // Storing writes the rounded amount back into the field, so the record in memory equals what a
    // later load gives.
    EXPECT_DOUBLE_EQ(c.after, v);
    int32_t stored = 0;
    std::memcpy(&stored, buf.Data(), 4);
    EXPECT_EQ(c.cents, stored);
    buf.Rewind();
    buf.SetDirection(CRecordBuffer::kLoad);
    double back = 99;
    buf.Amount(back);
    EXPECT_DOUBLE_EQ(c.after, back);
  }
}

TEST(RecordBuffer, ThreeByteAmounts) {
  struct Case { double amount; int units; int cents; };
  // Both parts carry the sign. For -0.34 the units are 0 and cannot show it, so only the cents,
  // -34, keep the amount negative. 32767 is the most the 16-bit units hold.
  constexpr Case kCases[] = {{-12.34, -12, -34}, {-0.34, 0, -34}, {12.05, 12, 5}, {32767.99, 32767, 99}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.amount);
    CRecordBuffer buf(3, CRecordBuffer::kStore);
    double v = c.amount;
    buf.Amount3(v);
    EXPECT_EQ(c.units, static_cast<int16_t>(buf.Data()[0] | buf.Data()[1] << 8));
    EXPECT_EQ(c.cents, static_cast<signed char>(buf.Data()[2]));
    buf.Rewind();
    buf.SetDirection(CRecordBuffer::kLoad);
    double back = 0;
    buf.Amount3(back);
    EXPECT_DOUBLE_EQ(c.amount, back);
  }
}

TEST(RecordBuffer, DatesAndTimes) {
  CRecordBuffer buf(16, CRecordBuffer::kStore);
  CDatum christmas(24, 12, 2010), empty;
  CUhrzeit quarter(13, 45), none;
  buf.Date(christmas);
  buf.Date(empty);
  buf.Time(quarter);
  buf.Time(none);
  EXPECT_EQ((std::vector<int>{0x18, 0x0C, 0xDA, 0x07, 0, 0, 0, 0, 0x0D, 0x2D, 0xFF, 0x00}), Bytes(buf));
  buf.Rewind();
  buf.SetDirection(CRecordBuffer::kLoad);
  // d2 and t2 start filled, so the stored empty values have to clear them; a load that skipped
  // them would fail the test.
  CDatum d1(1, 1, 2000), d2(1, 1, 2000);
  CUhrzeit t1, t2(8, 0);
  buf.Date(d1);
  buf.Date(d2);
  buf.Time(t1);
  buf.Time(t2);
  EXPECT_TRUE(d1 == christmas);
  EXPECT_TRUE(d2.IsEmpty());
  EXPECT_TRUE(t1 == quarter);
  EXPECT_TRUE(t2.IsEmpty());
}

TEST(RecordBuffer, StoredBytesThatAreNoDateOrTimeLeaveTheFieldAlone) {
  CRecordBuffer buf(6, CRecordBuffer::kLoad);
  const unsigned char bytes[] = {40, 13, 0xDA, 0x07, 25, 61};  // day 40 of month 13; 25:61
  std::memcpy(buf.Data(), bytes, sizeof bytes);
  CDatum d(5, 5, 2005);
  CUhrzeit t(7, 7);
  buf.Date(d);
  buf.Time(t);
  EXPECT_TRUE(d == CDatum(5, 5, 2005));
  EXPECT_TRUE(t == CUhrzeit(7, 7));
}

TEST(RecordBuffer, PackedDatesClampTheRecordToTheirRange) {
  // The 16 bits hold the day in 5 bits and the month count in 11. January 2070 is month 170 * 12 =
  // 2040, so its first day is 2040 * 32 + 1 = 65281. The date in 2080 clamps to that and the one
  // in 1850 to 1 January 1900, stored as 1. As no day is 0, the value 0 is left for the empty
  // date.
  struct Case { CDatum in; uint16_t stored; CDatum after; };
  const Case kCases[] = {{CDatum(1, 1, 2070), 65281, CDatum(1, 1, 2070)},
                         {CDatum(15, 3, 1850), 1, CDatum(1, 1, 1900)},
                         {CDatum(2, 2, 2080), 65281, CDatum(1, 1, 2070)},
                         {CDatum(31, 12, 1999), static_cast<uint16_t>(31 | (99 * 12 + 11) << 5), CDatum(31, 12, 1999)},
                         {CDatum(), 0, CDatum()}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.in.FormatGerman());
    CRecordBuffer buf(2, CRecordBuffer::kStore);
    CDatum d = c.in;
    buf.PackedDate(d);
    EXPECT_EQ(c.stored, buf.Data()[0] | buf.Data()[1] << 8);
    EXPECT_TRUE(d == c.after);
    buf.Rewind();
    buf.SetDirection(CRecordBuffer::kLoad);
    CDatum back(9, 9, 2009);
    buf.PackedDate(back);
    EXPECT_TRUE(back == c.after);
  }
}

TEST(RecordBuffer, FlagsPackLeastSignificantFirst) {
  CRecordBuffer buf(8, CRecordBuffer::kStore);
  // Any value but 0 counts as set. Flags 0 and 2 give 1 + 4 = 0x05 in the first byte, and flag 9
  // is bit 1 of the second, 0x02. The Flags3 call below starts a new byte: b and c are bits 1 and
  // 2, 0x06.
  int32_t ten[10] = {1, 0, 5, 0, 0, 0, 0, 0, 0, -1};
  buf.Flags(ten, 10);
  int32_t a = 0, b = 7, c = 1;
  buf.Flags3(a, b, c);
  EXPECT_EQ((std::vector<int>{0x05, 0x02, 0x06}), Bytes(buf));
  buf.Rewind();
  buf.SetDirection(CRecordBuffer::kLoad);
  int32_t back[10] = {};
  buf.Flags(back, 10);
  int32_t x = 9, y = 9, z = 9;
  buf.Flags3(x, y, z);
  // Loading gives 0 or 1, not the value stored: the 5 and the -1 both come back as 1.
  EXPECT_EQ((std::vector<int32_t>{1, 0, 1, 0, 0, 0, 0, 0, 0, 1}), std::vector<int32_t>(back, back + 10));
  EXPECT_EQ(0, x);
  EXPECT_EQ(1, y);
  EXPECT_EQ(1, z);
}

TEST(RecordBuffer, DoublesAndBytesRoundTrip) {
  CRecordBuffer buf(20, CRecordBuffer::kStore);
  double x = -2.5;
  char text[5] = {'a', 'b', 0, 'd', '\xFC'};
  buf.Double(x);
  buf.Bytes(text, 5);
  EXPECT_EQ((std::vector<int>{0, 0, 0, 0, 0, 0, 4, 0xC0, 'a', 'b', 0, 'd', 0xFC}), Bytes(buf));
  buf.Rewind();
  buf.SetDirection(CRecordBuffer::kLoad);
  double y = 0;
  char back[5] = {};
  buf.Double(y);
  buf.Bytes(back, 5);
  EXPECT_EQ(x, y);
  EXPECT_EQ(0, std::memcmp(text, back, 5));
}

TEST(ScrambleTables, EightDifferentPermutationsWithoutFixedPoints) {
  std::set<std::vector<unsigned char>> rows;
  for (const auto& row : kScrambleTable) {
    std::set<int> values(row, row + 256);
    EXPECT_EQ(256u, values.size());
    for (int v = 0; v < 256; ++v) EXPECT_NE(v, row[v]);
    rows.insert(std::vector<unsigned char>(row, row + 256));
  }
  EXPECT_EQ(8u, rows.size());
  // The format is fixed forever: a few known entries guard against a change.
  EXPECT_EQ(0x97, kScrambleTable[0][0]);
  EXPECT_EQ(0x17, kScrambleTable[0][1]);
}

TEST(ScrambleTables, ScrambleByPositionAndUnscrambleRestores) {
  CRecordBuffer buf(600, CRecordBuffer::kStore);
  std::string text(600, 'A');
  buf.Bytes(text.data(), 600);
  buf.Scramble();
  for (int i = 0; i < 600; ++i) ASSERT_EQ(kScrambleTable[i % 8][uint8_t{'A'}], buf.Data()[i]) << i;
  // The same byte comes out differently in each of the eight positions.
  EXPECT_EQ(8u, std::set<int>(buf.Data(), buf.Data() + 8).size());
  buf.Unscramble(600);
  EXPECT_EQ(text, std::string(reinterpret_cast<char*>(buf.Data()), 600));
  // A leading part scrambles exactly as the whole slot does.
  unsigned char lead[9];
  std::memset(lead, 'A', 9);
  ScrambleBytes(lead, 9);
  CRecordBuffer again(600, CRecordBuffer::kStore);
  again.Bytes(text.data(), 600);
  again.Scramble();
  EXPECT_EQ(0, std::memcmp(lead, again.Data(), 9));
}

// The word-wise unscrambling against the byte-wise rule: every byte value in
// every slot position, and every length, so the tail after the last whole
// word is covered too.
TEST(ScrambleTables, UnscrambleUndoesTheTableOfEachPositionForEveryByte) {
  auto byte_wise = [](std::vector<unsigned char> v) {
    for (size_t i = 0; i < v.size(); ++i) {
      const unsigned char* row = kScrambleTable[i % 8];
      // The plain byte is the index at which its row holds the scrambled one. The search finds it
      // because every row is a permutation.
      v[i] = static_cast<unsigned char>(std::find(row, row + 256, v[i]) - row);
    }
    return v;
  };
  std::vector<unsigned char> all(256 * 8 + 7);
  // Within one position i % 8, the term i / 8 runs through 0 to 255 and i % 8 * 31 only shifts the
  // start, so modulo 256 each position meets every byte value. The 7 extra bytes leave a part word
  // at the end.
  for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<unsigned char>(i / 8 + i % 8 * 31);
  for (size_t n : {size_t{0}, size_t{1}, size_t{7}, size_t{8}, size_t{9}, size_t{15}, size_t{512}, all.size()}) {
    SCOPED_TRACE(n);
    std::vector<unsigned char> v(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n));
    const std::vector<unsigned char> expected = byte_wise(v);
    UnscrambleBytes(v.data(), static_cast<int32_t>(n));
    EXPECT_EQ(expected, v);
  }
  // From a position inside the slot: the rows follow the slot position.
  for (size_t from : {1, 3, 7, 8, 61}) {
    SCOPED_TRACE(from);
    std::vector<unsigned char> v = all;
    // Worked out over the whole slot, so the byte at index from uses row from % 8, as the call
    // below must when told its position; for 61 that is row 5.
    const std::vector<unsigned char> expected = byte_wise(v);
    UnscrambleBytes(v.data() + from, static_cast<int32_t>(v.size() - from), static_cast<int32_t>(from));
    EXPECT_TRUE(std::equal(v.begin() + static_cast<std::ptrdiff_t>(from), v.end(),
                           expected.begin() + static_cast<std::ptrdiff_t>(from)));
    EXPECT_TRUE(std::equal(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(from), all.begin()));
  }
}

TEST(RecordBuffer, LoadsFromTheCallersBytesWithoutCopying) {
  // The same slot plain and scrambled; the scrambled view leaves the bytes no
  // field took as they were.
  unsigned char plain[12] = {1, 0x2A, 0, 0, 0, 9, 'x', 'y', 'z', 0, 0, 0};
  unsigned char scrambled[12];
  std::memcpy(scrambled, plain, 12);
  ScrambleBytes(scrambled, 12);
  for (bool is_scrambled : {false, true}) {
    SCOPED_TRACE(is_scrambled);
    unsigned char bytes[12];
    std::memcpy(bytes, is_scrambled ? scrambled : plain, 12);
    CRecordBuffer buf(bytes, 9, is_scrambled);
    EXPECT_TRUE(buf.IsAllocated());
    EXPECT_EQ(bytes, buf.Data());
    int32_t belegt = 0, number = 0, flag = 0, beyond = 7;
    char text[3] = {};
    buf.Byte(belegt);
    buf.Int(number);
    buf.Byte(flag);
    buf.Bytes(text, 3);
    buf.Byte(beyond);  // past the length: nothing happens
    EXPECT_EQ(1, belegt);
    EXPECT_EQ(42, number);
    EXPECT_EQ(9, flag);
    EXPECT_EQ(std::string("xyz"), std::string(text, 3));
    EXPECT_EQ(7, beyond);
    EXPECT_EQ(9, buf.GetLength());
    EXPECT_EQ(0, std::memcmp(bytes, plain, 9));
    // Unscrambling goes in 64-byte steps but has to end at the length of 9: bytes 9 to 11 keep
    // what they held.
    EXPECT_EQ(0, std::memcmp(bytes + 9, is_scrambled ? scrambled + 9 : plain + 9, 3));
  }
}

TEST(RecordBuffer, NoStorageMeansEveryOperationDoesNothing) {
  CRecordBuffer buf(-1, CRecordBuffer::kStore);
  EXPECT_FALSE(buf.IsAllocated());
  int32_t v = 5;
  buf.Int(v);
  // With no storage these two have no result to check; the test is that they return.
  buf.Scramble();
  buf.Unscramble(10);
  EXPECT_EQ(0, buf.GetLength());
}

}  // namespace
}  // namespace store
