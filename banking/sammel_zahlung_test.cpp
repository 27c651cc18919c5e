/*
 * Checks the order's 128-byte record, the totals derived from its items and the separate item
 * file. The layout tests compare bytes at fixed offsets, so a moved field fails even if loading
 * and storing still agree with each other. Tests that touch files create a PaymentTestFolder
 * first, because it sets the paths that GetItemFilePath and the record base depend on. The file
 * cases cover gaps, a missing file, a truncated one and a save that fails part-way.
 */
#include "banking/sammel_zahlung.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "banking/payment_test_support.h"
#include "platform/clock.h"
#include "tests/support/file_size_limit.h"

namespace banking {
namespace {

// Leaves the payment unmarked as used; only the copy that AddItem stores is in use.
CZahlung Item(int32_t cents, const char* holder) {
  CZahlung z;
  z.GetAccountRef().SetBlz("33334444");
  z.GetAccountRef().SetKonto("13579000");
  z.GetAccountRef().SetInhaber(holder);
  z.SetAmount(cents);
  z.SetPurpose1("Rechnung");
  return z;
}

TEST(SammelZahlung, SerialisesExactlyItsControlSize) {
  CSammelZahlung s;
  // The fields add up as 53 + 4 + 2 + 4 + 4 + 10 + 4 + 4 + 43 = 128.
  EXPECT_EQ(CSammelZahlung::kRecordSize, StoredBytes(s).size());
  EXPECT_EQ(CSammelZahlung::kRecordSize, GetSammelZahlungBase().GetRecordSize());
  EXPECT_EQ(GetSammelZahlungBase().GetControlSize(), GetSammelZahlungBase().GetRecordSize());
}

TEST(SammelZahlung, StoredLayout) {
  // Fixes the clock so that MarkExecutedNow stores a known date and time.
  platform::ScopedFixedClock clock(2026, 12, 15, 9, 30);
  CSammelZahlung s;
  const std::string fresh = StoredBytes(s);
  EXPECT_EQ(0, Le32(fresh, 59));  // total
  EXPECT_EQ(0, Le32(fresh, 63));  // count
  EXPECT_EQ(0, Le32(fresh, 77));  // status
  EXPECT_EQ(0, Le32(fresh, 81));  // own account
  EXPECT_EQ(std::string(43, '\0'), fresh.substr(85));

  s.SetName("Sammelauftrag 3");
  s.SetKind(PaymentKind::kDirectDebit);
  // Thirteen digits on purpose: the field holds nine and a terminating zero, as checked below.
  s.SetTan("1234567890123");
  s.SetAccountId(5);
  s.SetStatus(CSammelZahlung::kPartlyExecuted);
  s.MarkExecutedNow();
  CZahlung a = Item(1000, "A");
  ASSERT_TRUE(s.AddItem(a));
  const std::string b = StoredBytes(s);
  ASSERT_EQ(128u, b.size());
  EXPECT_EQ("Sammelauftrag 3", b.substr(9, 15));
  // The kind is kept in Typ, inside the common part; 1 is kDirectDebit.
  EXPECT_EQ(1, b[49]);
  // Day in the lowest byte, month in the next, year in the upper two: the stored bytes are 0F 0C
  // EA 07.
  EXPECT_EQ(15 + 12 * 256 + 2026 * 65536, Le32(b, 53));
  // Hour 9 and minute 30, one byte each.
  EXPECT_EQ(std::string("\x09\x1E", 2), b.substr(57, 2));
  EXPECT_EQ(1000, Le32(b, 59));
  EXPECT_EQ(1, Le32(b, 63));
  EXPECT_EQ(std::string("123456789\0", 10), b.substr(67, 10));
  EXPECT_EQ(2, Le32(b, 77));
  EXPECT_EQ(5, Le32(b, 81));

  CSammelZahlung back;
  LoadBytes(back, b);
  EXPECT_EQ(b, StoredBytes(back));
  EXPECT_EQ(0, back.GetItemPositions());  // items are not part of the record
  EXPECT_EQ(1000, back.GetTotal());
}

TEST(SammelZahlung, TotalsFollowTheItemsAndTheItemFileDropsDeletedOnes) {
  PaymentTestFolder folder;
  CSammelZahlung s;
  s.SetNummer(7);
  CZahlung a = Item(1000, "A"), b = Item(250, "B"), c = Item(1, "C");
  ASSERT_TRUE(s.AddItem(a));
  ASSERT_TRUE(s.AddItem(b));
  ASSERT_TRUE(s.AddItem(c));
  EXPECT_EQ(1251, s.GetTotal());
  EXPECT_EQ(3, s.GetCount());
  EXPECT_FALSE(a.IsUsed());  // the caller's payment keeps its own state

  CZahlung second;
  ASSERT_TRUE(s.ReadItem(1, second));
  EXPECT_EQ("B", second.GetAccountRef().GetInhaber());
  // Writing the item back with Belegt 0 frees its position without moving C, so 1251 loses 250 and
  // the count drops to 2.
  second.SetBelegt(0);
  ASSERT_TRUE(s.WriteItem(1, second));
  EXPECT_EQ(1001, s.GetTotal());
  EXPECT_EQ(2, s.GetCount());

  ASSERT_TRUE(s.SaveItems());
  EXPECT_EQ(folder.UserFile("sz000007.dat"), s.GetItemFilePath());
  const std::string file = PaymentTestFolder::Read(folder.UserFile("sz000007.dat"));
  // Two records of 304 bytes: the freed position is not written.
  ASSERT_EQ(2u * 304, file.size());
  CZahlung first = Item(1000, "A"), third = Item(1, "C");
  first.SetBelegt(1);
  third.SetBelegt(1);
  // C sits at position 2 in memory but second in the file, so the expected record carries Dnr 1.
  third.SetDnr(1);
  EXPECT_EQ(StoredBytes(first), file.substr(0, 304));
  EXPECT_EQ(StoredBytes(third), file.substr(304, 304));
  EXPECT_FALSE(std::filesystem::exists(folder.UserFile("sz000007.dat.tmp")));
  EXPECT_EQ(3, s.GetItemPositions());  // memory keeps the free position until the next load

  CSammelZahlung loaded;
  loaded.SetNummer(7);
  ASSERT_TRUE(loaded.LoadItems());
  EXPECT_EQ(2, loaded.GetItemPositions());
  EXPECT_EQ(1001, loaded.GetTotal());
  CZahlung walked;
  std::string holders;
  while (loaded.NextItem(walked)) holders += walked.GetAccountRef().GetInhaber();
  // The order of the holders shows that closing the gap kept the sequence.
  EXPECT_EQ("AC", holders);
}

TEST(SammelZahlung, WalkSurvivesAWriteInsideIt) {
  CSammelZahlung s;
  for (int32_t cents : {1, 2, 3}) {
    CZahlung z = Item(cents, "X");
    ASSERT_TRUE(s.AddItem(z));
  }
  CZahlung z;
  int seen = 0;
  // Each WriteItem recomputes the totals over all items. If that moved the walk's own place, items
  // would be skipped or repeated and seen would not be 3.
  while (s.NextItem(z)) {
    ++seen;
    z.SetAmount(z.GetAmount() * 10);
    ASSERT_TRUE(s.WriteItem(z.GetDnr(), z));
  }
  EXPECT_EQ(3, seen);
  // 10 + 20 + 30 after each amount is multiplied by ten.
  EXPECT_EQ(60, s.GetTotal());
}

TEST(SammelZahlung, MissingOrDamagedItemFiles) {
  PaymentTestFolder folder;
  CSammelZahlung s;
  s.SetNummer(12);
  CZahlung z = Item(500, "A");
  ASSERT_TRUE(s.AddItem(z));
  // Stored count and total stay when the file is missing.
  CSammelZahlung stored;
  LoadBytes(stored, StoredBytes(s));
  stored.SetNummer(12);
  // No item file was saved for number 12 while the record counts one item, so loading must fail
  // rather than pass as an empty order.
  EXPECT_FALSE(stored.LoadItems());
  EXPECT_EQ(500, stored.GetTotal());
  EXPECT_EQ(1, stored.GetCount());
  EXPECT_EQ(0, stored.GetItemPositions());

  // A file cut inside its second record, and a slot with a stray occupied byte:
  // the whole records load, the stray slot does not count.
  ASSERT_TRUE(s.AddItem(z));
  ASSERT_TRUE(s.SaveItems());
  std::string bytes = PaymentTestFolder::Read(folder.UserFile("sz000012.dat"));
  bytes[0] = 7;
  // Leaves 404 bytes: one whole record and 100 bytes of the second, which is dropped.
  bytes.resize(304 + 100);
  PaymentTestFolder::Write(folder.UserFile("sz000012.dat"), bytes);
  ASSERT_TRUE(stored.LoadItems());
  // The position exists in memory, yet its occupied byte is not a valid mark, so total and count
  // ignore it.
  EXPECT_EQ(1, stored.GetItemPositions());
  EXPECT_EQ(0, stored.GetCount());
  EXPECT_EQ(0, stored.GetTotal());
}

TEST(SammelZahlung, FailedSaveKeepsThePreviousFile) {
  PaymentTestFolder folder;
  CSammelZahlung s;
  s.SetNummer(3);
  CZahlung z = Item(500, "A");
  ASSERT_TRUE(s.AddItem(z));
  ASSERT_TRUE(s.SaveItems());
  const std::string before = PaymentTestFolder::Read(folder.UserFile("sz000003.dat"));
  ASSERT_TRUE(s.AddItem(z));
  // The second item's bytes pass the file-size limit: the write fails half-way.
  bool saved = true;
  {
    // The limit is the size of the one-item file, 304 bytes, while this save needs 608.
    testsupport::FileSizeLimit limit(before.size());
    ASSERT_TRUE(limit.IsSet());
    saved = s.SaveItems();
  }
  EXPECT_FALSE(saved);
  EXPECT_EQ(before, PaymentTestFolder::Read(folder.UserFile("sz000003.dat")));
  // Nothing is left beside it.
  size_t files = 0;
  // Counts by part of the name, so a leftover temporary file such as "sz000003.dat.tmp" would make
  // it 2.
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(folder.UserFile("x")).parent_path()))
    files += e.path().filename().string().find("sz000003") != std::string::npos ? 1 : 0;
  EXPECT_EQ(1u, files);
}

TEST(SammelZahlungFile, AppendGivesNumbers) {
  PaymentTestFolder folder;
  CSammelZahlung first, second;
  first.SetName("eins");
  ASSERT_TRUE(first.Append());
  ASSERT_TRUE(second.Append());
  // Neither order was given a number, so both come from Append, and the second must be the higher.
  EXPECT_GT(first.GetNummer(), 0);
  EXPECT_GT(second.GetNummer(), first.GetNummer());
  CSammelZahlung found;
  // Looks the first order up after the second was appended, showing that the later one did not
  // overwrite it.
  ASSERT_TRUE(found.FindByNummer(first.GetNummer()));
  EXPECT_EQ("eins", found.GetName());
}

}  // namespace
}  // namespace banking
