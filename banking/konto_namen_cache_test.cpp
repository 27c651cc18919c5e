/*
 * Checks the texts the cache gives for accounts appended to the account file, and the size of the
 * serialised item. The Texts test adds its accounts before the first lookup, because that lookup
 * fixes what a cache knows. A second cache then shows the account added later.
 */
#include "banking/konto_namen_cache.h"

#include <gtest/gtest.h>

#include "banking/bank_konto.h"
#include "banking/test_user_folder.h"
#include "store/record_buffer.h"

namespace banking {
namespace {

TEST(KontoNamenItem, SerialisesItsSize) {
  CKontoNamenItem item;
  // Larger than the 73 bytes expected, so the length shows what Serialize wrote.
  store::CRecordBuffer buf(128, store::CRecordBuffer::kStore);
  item.Serialize(buf);
  EXPECT_EQ(73, buf.GetLength());
}

class KontoNamenCacheTest : public ::testing::Test {
 protected:
  int32_t Add(const char* name, const char* number, const char* blz) {
    CBankKonto k;
    k.SetName(name);
    k.SetAccountNumber(number);
    k.SetBankCode(blz);
    // EXPECT is used because ASSERT does not compile in a function that returns a value.
    EXPECT_TRUE(k.Append());
    return k.GetNummer();
  }
  TestUserFolder user_;
};

TEST_F(KontoNamenCacheTest, Texts) {
  const int32_t giro = Add("Giro", "9876543210", "10020030");
  const int32_t spar = Add("Sparbuch Oma", "42", "50010060");
  CKontoNamenCache cache;
  EXPECT_EQ("Giro 9876543210", cache.GetText(giro));
  EXPECT_EQ("Giro   Kto:9876543210   BLZ:10020030", cache.GetLongText(giro));
  EXPECT_EQ("Sparbuch Oma 42", cache.GetText(spar));
  // -1 must not reach the set, which would read it as any account.
  for (int32_t n : {0, -1, 999}) {
    SCOPED_TRACE(n);
    EXPECT_EQ("", cache.GetText(n));
    EXPECT_EQ("", cache.GetLongText(n));
  }
  // Loaded once: an account added later shows only in a new cache.
  const int32_t later = Add("Neu", "1", "2");
  EXPECT_EQ("", cache.GetText(later));
  CKontoNamenCache fresh;
  EXPECT_EQ("Neu 1", fresh.GetText(later));
}

TEST_F(KontoNamenCacheTest, NoAccountsGiveEmptyTexts) {
  CKontoNamenCache cache;
  EXPECT_EQ(1, cache.Load());
  EXPECT_EQ("", cache.GetText(1));
  EXPECT_EQ("", cache.GetLongText(1));
}

}  // namespace
}  // namespace banking
