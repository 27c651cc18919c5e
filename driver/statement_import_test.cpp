// The statement import on its own: which lines count as stored twins, where a
// cancel stops it, and that many lines into many stored transactions take
// linear time.
#include "driver/statement_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/umsatz.h"
#include "banking/test_user_folder.h"
#include "driver/twin_reference.h"
#include "hbci/mt940.h"
#include "platform/clock.h"
#include "store/record_buffer.h"
#include "tests/support/memory_limit.h"

namespace {

using banking::CBankKonto;

CBankKonto Account() {
  CBankKonto account;
  account.SetNummer(1);
  account.SetBankCode("12030000");
  account.SetAccountNumber("0001234567");
  account.SetFetchFromDate(store::CDatum(1, 12, 2026));
  return account;
}

// Line i: a booking of its own for every i.
CHbciUmsatz Line(int i) {
  CHbciUmsatz u;
  u.SetKind(hbci::StatementEntryKind::kStatementLine);
  u.SetCredit(1);
  u.SetDateText(store::CDatum(1 + i % 28, 1 + i / 28 % 12, 2026).Format());
  u.SetAmount(100 + i);
  u.SetBalance(5000 + i);
  u.SetStatementNumber(7);
  u.SetTransactionCode(166);
  u.SetPartnerAccount("DE12345678");
  u.SetPartnerBankCode("BYLADEM1");
  u.SetPurpose("RECHNUNG " + std::to_string(i));
  u.SetPostingText("GUTSCHRIFT");
  u.SetPartnerName("MAX MUSTER");
  u.SetCurrency("");
  return u;
}

CHbciUmsatzListe List(const std::vector<CHbciUmsatz>& lines) {
  CHbciUmsatzListe list;
  list.SetSize(static_cast<int32_t>(lines.size()));
  for (size_t k = 0; k < lines.size(); ++k) *list.GetAt(static_cast<int32_t>(k)) = lines[k];
  return list;
}

std::vector<app::CUmsatz> Stored() {
  std::vector<app::CUmsatz> all;
  app::CUmsatz t;
  while (t.Iterate(nullptr, false)) all.push_back(t);
  return all;
}

// "umsatz.dat" written straight in the stored form: the transactions of the
// lines, none of them new.
void WriteStored(const std::string& path, int from, int to) {
  const CBankKonto account = Account();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  std::string bytes;
  for (int i = from; i < to; ++i) {
    app::CUmsatz t = driver::StatementLineToUmsatz(account, Line(i));
    t.SetFlag(app::kUmsatzFlagNew, 0);
    t.SetBelegt(1);
    t.Dnr = i - from;
    store::CRecordBuffer buf(576, store::CRecordBuffer::kStore);
    t.Serialize(buf);
    store::ScrambleBytes(buf.Data(), buf.GetLength());
    bytes.append(reinterpret_cast<const char*>(buf.Data()), static_cast<size_t>(buf.GetLength()));
    if (bytes.size() > (size_t{4} << 20) || i + 1 == to) {
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      bytes.clear();
    }
  }
}

class StatementImportTest : public ::testing::Test {
 protected:
  driver::ImportResult Import(const std::vector<CHbciUmsatz>& lines, CBankKonto& account,
                              const std::function<bool()>& cancelled = {}) {
    const driver::ImportOutcome imported = driver::ImportStatements(account, List(lines), cancelled);
    count_ = imported.count;
    unchecked_ = imported.unchecked;
    return imported.result;
  }

  platform::ScopedFixedClock clock_{2026, 12, 15, 12, 0, 0};
  banking::TestUserFolder user_;
  int32_t count_ = -1;
  driver::UncheckedLines unchecked_;
};

// Texts of a line longer than the record's fields keep their leading bytes,
// zero-terminated within the field, in the stored form.
TEST(StatementLineToUmsatz, LongTextsAreCutToTheirFieldsInTheStoredForm) {
  CBankKonto account = Account();
  account.SetAccountNumber("9876543210");
  CHbciUmsatz line = Line(0);
  const std::string long_text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ" + std::string(200, 'x');
  line.SetPartnerName(long_text);
  line.SetPartnerAccount(long_text);
  line.SetPartnerBankCode(long_text);
  line.SetPurpose(long_text);
  line.SetCurrency(long_text);
  app::CUmsatz t = driver::StatementLineToUmsatz(account, line);
  store::CRecordBuffer buf(576, store::CRecordBuffer::kStore);
  t.Serialize(buf);
  const std::string stored(reinterpret_cast<const char*>(buf.Data()), static_cast<size_t>(buf.GetLength()));
  ASSERT_EQ(512u, stored.size());
  struct Field {
    const char* name;
    size_t offset, width;
    std::string text;
  };
  const Field fields[] = {
      {"own account no", 65, 11, "9876543210"},  {"partner account no", 85, 11, long_text},
      {"partner bank code", 96, 9, long_text},   {"partner name", 105, 55, long_text},
      {"purpose", 160, 170, long_text},          {"currency", 410, 4, long_text},
  };
  for (const Field& f : fields) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(f.text.substr(0, f.width - 1) + '\0', stored.substr(f.offset, f.width));
  }
  EXPECT_EQ(long_text.substr(0, 54), t.GetPartnerName());
  EXPECT_EQ(long_text.substr(0, 169), t.GetPurpose());
}

// A German IBAN in ?31 gives the partner's bank code and account number whole
// in place of a cut IBAN and BIC; any other text is cut as it was.
TEST(StatementLineToUmsatz, AGermanIbanGivesThePartnersBankCodeAndAccount) {
  struct Case {
    const char* account;  // ?31
    const char* bank;     // ?30
    const char* stored_account;
    const char* stored_bank;
  };
  const Case cases[] = {
      {"DE02100100100006820101", "DEUTDEFFXXX", "6820101", "10010010"},
      {"DE02100100100006820101", "", "6820101", "10010010"},
      {"DE03100100100006820101", "DEUTDEFFXXX", "DE03100100", "DEUTDEFF"},  // check digits that do not hold
      {"AT611904300234573201", "BKAUATWW", "AT61190430", "BKAUATWW"},
      {"0006820101", "10010010", "0006820101", "10010010"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.account);
    CHbciUmsatz line = Line(0);
    line.SetPartnerAccount(c.account);
    line.SetPartnerBankCode(c.bank);
    const app::CUmsatz t = driver::StatementLineToUmsatz(Account(), line);
    EXPECT_EQ(c.stored_account, t.GetPartnerAccountNo());
    EXPECT_EQ(c.stored_bank, t.GetPartnerBlz());
  }
}

// A stored line drops its twin whatever differs in what the duplicate test
// does not compare; a difference in what it compares makes a new line. Within
// one fetch each stored transaction drops one line only.
TEST_F(StatementImportTest, TwinsAreTheLinesTheDuplicateTestTakesAsTheSame) {
  struct Case {
    const char* name;
    void (*change)(CHbciUmsatz&);
    int32_t written;
  };
  const Case cases[] = {
      {"the same line", [](CHbciUmsatz&) {}, 0},
      {"another partner account", [](CHbciUmsatz& u) { u.SetPartnerAccount("DE99"); }, 0},
      // Stored before as a cut IBAN and BIC, now as the bank code and account.
      {"the partner's German IBAN",
       [](CHbciUmsatz& u) {
         u.SetPartnerAccount("DE02100100100006820101");
         u.SetPartnerBankCode("DEUTDEFFXXX");
       },
       0},
      {"another partner bank code", [](CHbciUmsatz& u) { u.SetPartnerBankCode("X"); }, 0},
      {"another balance after", [](CHbciUmsatz& u) { u.SetBalance(1); }, 0},
      {"another statement number", [](CHbciUmsatz& u) { u.SetStatementNumber(8); }, 0},
      {"another transaction code", [](CHbciUmsatz& u) { u.SetTransactionCode(105); }, 0},
      {"another posting text", [](CHbciUmsatz& u) { u.SetPostingText("UEBERWEISUNG"); }, 0},
      {"another amount", [](CHbciUmsatz& u) { u.SetAmount(u.GetAmount() + 1); }, 1},
      {"another day", [](CHbciUmsatz& u) { u.SetDateText(store::CDatum(2, 1, 2026).Format()); }, 1},
      {"another purpose", [](CHbciUmsatz& u) { u.SetPurpose("RECHNUNG X"); }, 1},
      {"another partner name", [](CHbciUmsatz& u) { u.SetPartnerName("ERIKA"); }, 1},
      {"another currency", [](CHbciUmsatz& u) { u.SetCurrency("EUR"); }, 1},
      {"another credit mark", [](CHbciUmsatz& u) { u.SetCredit(0); }, 1},
  };
  WriteStored(user_.UserFile("umsatz.dat"), 0, 1);
  const std::string stored = user_.ReadUserFile("umsatz.dat");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    banking::TestUserFolder::WritePath(user_.UserFile("umsatz.dat"), stored);
    CHbciUmsatz line = Line(0);
    c.change(line);
    CBankKonto account = Account();
    EXPECT_EQ(driver::ImportResult::kDone, Import({line}, account));
    EXPECT_EQ(c.written, count_);
  }
  // Three identical lines against two stored twins: one of them is new.
  WriteStored(user_.UserFile("umsatz.dat"), 0, 1);
  CBankKonto account = Account();
  ASSERT_EQ(driver::ImportResult::kDone, Import({Line(0), Line(5)}, account));
  EXPECT_EQ(1, count_);
  ASSERT_EQ(driver::ImportResult::kDone, Import({Line(5), Line(0), Line(5), Line(0), Line(5)}, account));
  EXPECT_EQ(3, count_);
  EXPECT_EQ(5u, Stored().size());
}

// The statement lines of MT940 data as the reader gives them now.
std::vector<CHbciUmsatz> ReadNow(const std::string& mt940) {
  CMemStream stream(mt940);
  std::vector<CMt940Umsatz> entries;
  CMt940Parser().Parse(stream, entries);
  CHbciUmsatzListe list;
  list.FillFrom(entries);
  std::vector<CHbciUmsatz> lines;
  for (const CHbciUmsatz& u : list.Items()) {
    if (u.GetKind() == hbci::StatementEntryKind::kStatementLine) lines.push_back(u);
  }
  return lines;
}

// A statement line of 2 January 2023 as the former reading filed it.
CHbciUmsatz FiledBefore(int32_t amount, const char* purpose, const char* partner = "") {
  CHbciUmsatz u;
  u.SetKind(hbci::StatementEntryKind::kStatementLine);
  u.SetDateText(store::CDatum(2, 1, 2023).Format());
  u.SetAmount(amount);
  u.SetPurpose(purpose);
  u.SetPartnerName(partner);
  return u;
}

// Bookings filed from the former reading, whose texts it cut, are the twins of
// the same statement read whole now: fetched again, it adds only the lines the
// former reading lost. Two identical bookings of one day stay two, whichever
// reading filed them.
TEST_F(StatementImportTest, BookingsFiledFromTheFormerReadingAreTwinsOfTheLinesReadNow) {
  const std::string head = ":20:X\r\n:25:12030000/1234567\r\n:60F:C230101EUR100,00\r\n";
  const std::string line = ":61:2301020102C5,00NTRFNONREF\r\n";
  const std::string line2 = ":61:2301020102C7,00NTRFNONREF\r\n";
  struct Case {
    const char* name;
    std::string mt940;
    std::vector<CHbciUmsatz> filed;  // as the former reading filed the statement
    int32_t added;                   // by the fetch read now
  };
  const Case cases[] = {
      {"a ? in a text", head + line + ":86:166?00GUTSCHRIFT?20Fragen? Anruf?21C?32Erika? M\r\n",
       {FiledBefore(500, "Fragen\nC", "Erika")}, 0},
      {"a text without a code", head + line + ":86:basically some information\r\n",
       {FiledBefore(500, "ically some information")}, 0},
      {"a text of two characters", head + line + ":86:OK\r\n", {FiledBefore(500, "")}, 0},
      {"a free text that begins with digits", head + line + ":86:2023 Nebenkosten\r\n",
       {FiledBefore(500, "3 Nebenkosten")}, 0},
      {"CR LF LF after a line", head + line + "\n" + line2 + ":86:166?20B\r\n", {FiledBefore(500, "B")}, 1},
      {"a - inside a text", head + line + ":86:166?20Teil eins\r\n-\r\nTeil zwei\r\n" + line2,
       {FiledBefore(500, "Teil eins")}, 1},
      {"two twins of one day", head + line + ":86:Miete\r\n" + line + ":86:Miete\r\n",
       {FiledBefore(500, "te"), FiledBefore(500, "te")}, 0},
      {"two twins of one day, one filed", head + line + ":86:Miete\r\n" + line + ":86:Miete\r\n",
       {FiledBefore(500, "te")}, 1},
      {"two twins of one day read now", head + line + ":86:Miete\r\n" + line + ":86:Miete\r\n",
       {FiledBefore(500, "Miete"), FiledBefore(500, "Miete")}, 0},
      {"a line read alike", head + line + ":86:166?20Miete\r\n", {FiledBefore(500, "Miete")}, 0},
      {"another booking", head + line + ":86:166?20Miete\r\n", {FiledBefore(500, "Pacht")}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    banking::TestUserFolder::WritePath(user_.UserFile("umsatz.dat"), "");
    CBankKonto account = Account();
    ASSERT_EQ(driver::ImportResult::kDone, Import(c.filed, account));
    ASSERT_EQ(static_cast<int32_t>(c.filed.size()), count_);
    account.SetFetchFromDate(store::CDatum(2, 1, 2023));
    const std::vector<CHbciUmsatz> now = ReadNow(c.mt940);
    ASSERT_EQ(driver::ImportResult::kDone, Import(now, account));
    EXPECT_EQ(c.added, count_);
    EXPECT_EQ(c.filed.size() + size_t(c.added), Stored().size());
    // Fetched once more, nothing comes again.
    ASSERT_EQ(driver::ImportResult::kDone, Import(now, account));
    EXPECT_EQ(0, count_);
  }
  // Read now into an empty account, the two twins are two bookings.
  banking::TestUserFolder::WritePath(user_.UserFile("umsatz.dat"), "");
  CBankKonto account = Account();
  ASSERT_EQ(driver::ImportResult::kDone, Import(ReadNow(head + line + ":86:Miete\r\n" + line + ":86:Miete\r\n"), account));
  EXPECT_EQ(2, count_);
}

// A line read now (amount, purpose) that the former reading gave as `before`
// (a purpose), or the same in both readings when before is null.
CHbciUmsatz Read(int32_t amount, const char* purpose, const char* before = nullptr) {
  CHbciUmsatz line = FiledBefore(amount, purpose);
  if (before != nullptr) line.SetAsReadBefore(FiledBefore(amount, before));
  return line;
}

// A stored transaction that more than one line may be the twin of takes the
// line that leaves the most lines twins, whatever the order of "umsatz.dat":
// the bookings filed before (by either reading) are filed in their order,
// reversed and shuffled, and each time the lines read now add the same, none
// of them a second time; two real twins stay two.
TEST_F(StatementImportTest, TwinsAreFoundWhateverTheOrderOfTheStoredTransactions) {
  struct Case {
    const char* name;
    std::vector<CHbciUmsatz> filed;
    std::vector<CHbciUmsatz> now;
    int32_t added;
  };
  const Case cases[] = {
      // "Freier Text" met first takes line 1, which "" needs under its former
      // form, and line 2 would come again.
      {"a line that one stored booking meets under its former form only",
       {FiledBefore(9900, "Freier Text"), FiledBefore(9900, "")},
       {Read(9900, "Freier Text", ""), Read(9900, "Freier Text")},
       0},
      {"a chain of former forms",
       {FiledBefore(500, "B"), FiledBefore(500, "C"), FiledBefore(500, "A")},
       {Read(500, "A", "B"), Read(500, "B", "C"), Read(500, "C")},
       0},
      {"two stored bookings meet the same two lines under both forms",
       {FiledBefore(500, "te"), FiledBefore(500, "Miete")},
       {Read(500, "Miete", "te"), Read(500, "Miete", "te")},
       0},
      {"three lines for two stored bookings",
       {FiledBefore(500, "te"), FiledBefore(500, "Miete")},
       {Read(500, "Miete", "te"), Read(500, "Miete", "te"), Read(500, "Miete", "te")},
       1},
      {"two real twins against one stored", {FiledBefore(500, "Miete")}, {Read(500, "Miete"), Read(500, "Miete")}, 1},
      {"two real twins against two stored",
       {FiledBefore(500, "Miete"), FiledBefore(500, "Miete")},
       {Read(500, "Miete"), Read(500, "Miete")},
       0},
      {"a former form that is another line's booking",
       {FiledBefore(700, "Pacht"), FiledBefore(700, "Pacht Garage")},
       {Read(700, "Pacht"), Read(700, "Pacht Garage", "Pacht"), Read(700, "Nebenkosten", "Pacht Garage")},
       1},
      {"new lines beside twins",
       {FiledBefore(500, "A"), FiledBefore(600, "B")},
       {Read(500, "A"), Read(800, "D", "A"), Read(600, "B"), Read(900, "E")},
       2},
      // Each line to the first booking with room leaves one line new: the
      // line matched first must move to its former form.
      {"a line matched first moves to its other form",
       {FiledBefore(500, "1"), FiledBefore(500, "2"), FiledBefore(500, "3")},
       {Read(500, "1", "2"), Read(500, "1", "3"), Read(500, "3")},
       0},
      {"two lines move out of one booking",
       {FiledBefore(500, "1"), FiledBefore(500, "1"), FiledBefore(500, "2"), FiledBefore(500, "3"),
        FiledBefore(500, "4"), FiledBefore(500, "5")},
       {Read(500, "1", "2"), Read(500, "1", "3"), Read(500, "1", "4"), Read(500, "1", "5"), Read(500, "4"),
        Read(500, "5")},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::vector<CHbciUmsatz>> orders = {c.filed, {c.filed.rbegin(), c.filed.rend()}};
    std::mt19937 random(4711);
    for (int k = 0; k < 6; ++k) {
      orders.push_back(c.filed);
      std::shuffle(orders.back().begin(), orders.back().end(), random);
    }
    for (size_t order = 0; order < orders.size(); ++order) {
      SCOPED_TRACE(order == 0 ? "filing order" : order == 1 ? "reversed" : "shuffled");
      banking::TestUserFolder::WritePath(user_.UserFile("umsatz.dat"), "");
      CBankKonto account = Account();
      ASSERT_EQ(driver::ImportResult::kDone, Import(orders[order], account));
      account.SetFetchFromDate(store::CDatum(2, 1, 2023));
      ASSERT_EQ(driver::ImportResult::kDone, Import(c.now, account));
      EXPECT_EQ(c.added, count_);
      EXPECT_EQ(c.filed.size() + size_t(c.added), Stored().size());
      ASSERT_EQ(driver::ImportResult::kDone, Import(c.now, account));
      EXPECT_EQ(0, count_);
    }
  }
}

// Random fetches of a few bookings of one day, some of them read otherwise
// before, against bookings filed in random order: as many lines are twins as
// a plain maximum matching finds, whatever that order.
TEST_F(StatementImportTest, RandomTwinsAreFoundAlikeInEveryOrder) {
  const char* const purposes[] = {"A", "B", "C", "D"};
  std::mt19937 random(20260115);
  auto any = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    std::vector<CHbciUmsatz> filed, now;
    for (int k = any(6); k >= 0; --k) filed.push_back(FiledBefore(500, purposes[any(4)]));
    for (int k = any(6); k >= 0; --k) {
      now.push_back(any(2) == 0 ? Read(500, purposes[any(4)]) : Read(500, purposes[any(4)], purposes[any(4)]));
    }
    const int twins = driver_test::ReferenceTwins(now.size(), filed.size(), [&](size_t line, size_t s) {
      const CHbciUmsatz* before = now[line].AsReadBefore();
      return filed[s].GetPurpose() == now[line].GetPurpose() ||
             (before != nullptr && filed[s].GetPurpose() == before->GetPurpose());
    });
    const int32_t added = static_cast<int32_t>(now.size()) - twins;
    for (int order = 0; order < 6; ++order) {
      if (order == 1) std::reverse(filed.begin(), filed.end());
      if (order > 1) std::shuffle(filed.begin(), filed.end(), random);
      banking::TestUserFolder::WritePath(user_.UserFile("umsatz.dat"), "");
      CBankKonto account = Account();
      ASSERT_EQ(driver::ImportResult::kDone, Import(filed, account));
      account.SetFetchFromDate(store::CDatum(2, 1, 2023));
      ASSERT_EQ(driver::ImportResult::kDone, Import(now, account));
      EXPECT_EQ(added, count_) << "order " << order;
    }
  }
}

// Lines whose twins the matching's bound of work left undecided are not
// filed, since they may be twins (here every one is): the import says how
// many and from which day, and the next fetch asks from there again, while a
// new line of a later day is filed. The matching asks the cancel too. Bookings
// named by their purpose, in the shape of driver_test::HubShape, once of
// 3 January 2023 and, after it, once of 2 January: the day told is the
// earlier one.
TEST_F(StatementImportTest, LinesTheMatchingLeftUndecidedAreNotFiledAndAskedForAgain) {
  std::vector<uint64_t> stored;
  const auto shape = driver_test::HubShape(60, &stored);
  std::vector<std::string> names(stored.size() + 4);
  for (size_t b = 0; b < names.size(); ++b) names[b] = "B" + std::to_string(b);
  auto on = [](int day, CHbciUmsatz u) {
    u.SetDateText(store::CDatum(day, 1, 2023).Format());
    return u;
  };
  std::vector<CHbciUmsatz> filed, now;
  auto add_shape = [&](int day) {
    for (uint64_t b : stored) filed.push_back(on(day, FiledBefore(500, names[b].c_str())));
    for (const auto& [read, before] : shape) {
      CHbciUmsatz line = on(day, FiledBefore(500, names[read].c_str()));
      line.SetAsReadBefore(on(day, FiledBefore(500, names[before].c_str())));
      now.push_back(line);
    }
  };
  // The shape alone: the lines it leaves unchecked, which each of its two
  // days leaves below.
  add_shape(3);
  CBankKonto alone = Account();
  ASSERT_EQ(driver::ImportResult::kDone, Import(filed, alone));
  ASSERT_EQ(driver::ImportResult::kDone, Import(now, alone));
  const int32_t unchecked_of_one = unchecked_.count;
  EXPECT_GT(unchecked_of_one, 1);
  banking::TestUserFolder::WritePath(user_.UserFile("umsatz.dat"), "");
  add_shape(2);
  CHbciUmsatz later = Line(1);
  later.SetDateText(store::CDatum(5, 1, 2023).Format());
  now.push_back(later);
  CBankKonto account = Account();
  ASSERT_EQ(driver::ImportResult::kDone, Import(filed, account));
  // A cancel seen by the matching, the first look after the walk, ends the
  // import there: no line of an unfinished matching is filed.
  const int walk_looks = static_cast<int>(filed.size() + 63) / 64;
  int looks = 0;
  account.SetFetchFromDate(store::CDatum(1, 1, 2023));
  EXPECT_EQ(driver::ImportResult::kCancelled, Import(now, account, [&] { return ++looks == walk_looks + 1; }));
  EXPECT_EQ(walk_looks + 1, looks);
  EXPECT_EQ(0, count_);
  EXPECT_EQ(filed.size(), Stored().size());
  for (int fetch = 0; fetch < 2; ++fetch) {
    SCOPED_TRACE(fetch);
    account.SetFetchFromDate(store::CDatum(1, 1, 2023));
    ASSERT_EQ(driver::ImportResult::kDone, Import(now, account));
    EXPECT_EQ(fetch == 0 ? 1 : 0, count_);
    EXPECT_EQ(2 * unchecked_of_one, unchecked_.count);
    EXPECT_EQ(store::CDatum(2, 1, 2023), unchecked_.first_day);
    EXPECT_EQ(store::CDatum(2, 1, 2023), account.GetFetchFromDate());
    EXPECT_EQ(filed.size() + 1, Stored().size());
  }
}

// The from-date stays at the first day of a part of the statements that the
// reader passed over or stopped at, as at a statement that does not add up,
// but never goes back before the day the fetch asked from.
TEST_F(StatementImportTest, TheFromDateStaysAtTheFirstDayNotRead) {
  using Kind = hbci::UnreadStatementPart::Kind;
  struct Case {
    const char* name;
    std::vector<hbci::UnreadStatementPart> unread;
    std::vector<hbci::UnbalancedStatement> unbalanced;
    store::CDatum from;
  };
  const Case cases[] = {
      {"read whole", {}, {}, {10, 12, 2026}},
      {"a stop", {{Kind::kStopped, 1, {5, 12, 2026}}}, {}, {5, 12, 2026}},
      {"a part passed over", {{Kind::kPassedOver, 1, {4, 12, 2026}}}, {}, {4, 12, 2026}},
      {"the earlier of two",
       {{Kind::kPassedOver, 1, {7, 12, 2026}}, {Kind::kStopped, 2, {6, 12, 2026}}},
       {},
       {6, 12, 2026}},
      {"before the day asked", {{Kind::kStopped, 1, {20, 11, 2026}}}, {}, {1, 12, 2026}},
      {"a part without a day", {{Kind::kPassedOver, 0, {}}}, {}, {1, 12, 2026}},
      {"after the latest line", {{Kind::kStopped, 3, {12, 12, 2026}}}, {}, {10, 12, 2026}},
      {"a statement that does not add up before it",
       {{Kind::kStopped, 3, {8, 12, 2026}}},
       {{2, {9, 12, 2026}, {3, 12, 2026}, 100, "EUR"}},
       {3, 12, 2026}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    banking::TestUserFolder::WritePath(user_.UserFile("umsatz.dat"), "");
    CHbciUmsatz line = Line(0);
    line.SetDateText(store::CDatum(10, 12, 2026).Format());
    CHbciUmsatzListe list = List({line});
    list.SetUnread(c.unread);
    list.SetUnbalanced(c.unbalanced);
    CBankKonto account = Account();  // asks from 1 December
    const driver::ImportOutcome imported = driver::ImportStatements(account, list);
    ASSERT_EQ(driver::ImportResult::kDone, imported.result);
    EXPECT_EQ(1, imported.count);
    EXPECT_EQ(c.from, account.GetFetchFromDate());
  }
}

// A cancel in the walk over the stored transactions writes nothing and ends
// the walk there, so that the next import sees every stored twin; a cancel
// between the writes leaves the transactions written so far whole, and the
// next import adds only the rest. The from-date stays after either.
TEST_F(StatementImportTest, ACancelStopsBetweenTwoRecords) {
  WriteStored(user_.UserFile("umsatz.dat"), 0, 300);
  std::vector<CHbciUmsatz> lines;
  for (int i = 0; i < 310; ++i) lines.push_back(Line(i));
  CBankKonto account = Account();
  int asked = 0;
  EXPECT_EQ(driver::ImportResult::kCancelled, Import(lines, account, [&asked] { return ++asked == 2; }));
  EXPECT_EQ(0, count_);
  EXPECT_EQ(2, asked);  // the second look comes inside the walk
  EXPECT_EQ(300u, Stored().size());
  EXPECT_EQ(store::CDatum(1, 12, 2026), account.GetFetchFromDate());
  ASSERT_EQ(driver::ImportResult::kDone, Import(lines, account));
  EXPECT_EQ(10, count_);

  std::vector<CHbciUmsatz> fresh;
  for (int i = 1000; i < 1050; ++i) fresh.push_back(Line(i));
  account.SetFetchFromDate(store::CDatum(1, 12, 2026));
  EXPECT_EQ(driver::ImportResult::kCancelled,
            Import(fresh, account, [] { return app::GetUmsatzBase().GetCount() >= 310 + 20; }));
  EXPECT_EQ(20, count_);
  EXPECT_EQ(store::CDatum(1, 12, 2026), account.GetFetchFromDate());
  const std::vector<app::CUmsatz> after = Stored();
  ASSERT_EQ(330u, after.size());
  for (int k = 0; k < 20; ++k) {
    EXPECT_EQ(1100 + k, after[310 + size_t(k)].GetAmount());
    EXPECT_EQ("RECHNUNG " + std::to_string(1000 + k), after[310 + size_t(k)].GetPurpose());
  }
  ASSERT_EQ(driver::ImportResult::kDone, Import(fresh, account));
  EXPECT_EQ(30, count_);
  EXPECT_EQ(360u, Stored().size());
}

// 200,000 lines into an account that holds 200,000, half of them twins: a
// comparison of every line with every stored transaction took hours; looked
// up by hash it takes seconds. Run in a child that is ended after four
// minutes.
TEST_F(StatementImportTest, ManyLinesIntoManyStoredTransactionsFinishInTime) {
  constexpr int kLines = 200000;
  WriteStored(user_.UserFile("umsatz.dat"), 0, kLines);
  CHbciUmsatzListe list;
  list.SetSize(kLines);
  for (int k = 0; k < kLines; ++k) *list.GetAt(k) = Line(k % 2 == 0 ? k : kLines + k);
  const testsupport::LimitedRun run =
      testsupport::RunUnderMemoryLimit(size_t{8} << 30, 240, [&list] {
        CBankKonto account = Account();
        const driver::ImportOutcome imported = driver::ImportStatements(account, list);
        return imported.result == driver::ImportResult::kDone && imported.count == kLines / 2 ? 0 : 1;
      });
  EXPECT_TRUE(run.exited && run.code == 0) << run.Describe();
  EXPECT_EQ(kLines + kLines / 2, app::GetUmsatzBase().GetCount());
}

}  // namespace
