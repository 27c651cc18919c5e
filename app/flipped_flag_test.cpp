// One flipped bit in the used flag of a record of the program's own files:
// the record stays, read by its position (as "Alle aktualisieren" reads the
// accounts) and in a walk (as every list reads them), the file gets its used
// flag back, one box names the file, and the next record saved takes a slot
// of its own. Only the flip that turns the flag into the free flag, as the
// file stores it, frees the slot.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/regel.h"
#include "app/test_user_folder.h"
#include "app/umsatz.h"
#include "app/user.h"
#include "banking/bank_daten.h"
#include "banking/bank_konto.h"
#include "store/base.h"
#include "store/fake_store_ui.h"
#include "store/record_buffer.h"

namespace app {
namespace {

// One record file of the program through its record class.
struct RecordFile {
  const char* name;
  std::function<store::CBase&()> base;
  std::function<bool(const std::string&)> append;        // a new record of that name
  std::function<std::vector<std::string>()> walk;         // the names a walk lists
  std::function<std::vector<std::string>()> by_position;  // the used ones, read slot by slot
};

template <typename Record>
RecordFile Of(const char* name) {
  auto base = []() -> store::CBase& { return *Record().GetBase(); };
  return {name, base,
          [](const std::string& text) {
            Record r;
            r.SetName(text);
            return r.Append();
          },
          [] {
            std::vector<std::string> names;
            for (Record r; r.Iterate(nullptr, false);) names.push_back(r.GetName());
            return names;
          },
          [base] {
            std::vector<std::string> names;
            Record r;
            for (int32_t slot = 0, n = base().GetCount(); slot < n; ++slot)
              if (r.Read(slot) && r.IsUsed()) names.push_back(r.GetName());
            return names;
          }};
}

std::string FilePath(const RecordFile& file) { return file.base().GetFileName(); }

std::string Read(const RecordFile& file) { return banking::TestUserFolder::ReadPath(FilePath(file)); }
void Write(const RecordFile& file, const std::string& bytes) { banking::TestUserFolder::WritePath(FilePath(file), bytes); }

TEST(FlippedFlag, EveryBitOfTheUsedFlagOfEachRecordFile) {
  const RecordFile kFiles[] = {
      Of<banking::CBankKonto>("bankkont.dat"), Of<CUmsatz>("umsatz.dat"), Of<CUser>("user.dat"),
      Of<banking::CBankDaten>("empfaenger.dat"), Of<CRegel>("regeln.dat"),
  };
  const std::vector<std::string> all{"Erster", "Zweiter", "Dritter"};
  const std::vector<std::string> without{"Erster", "Dritter"};
  for (const RecordFile& file : kFiles) {
    TestUserFolder folder;
    store::FakeStoreUi ui;
    for (const char* name : {"Erster", "Zweiter", "Dritter"}) ASSERT_TRUE(file.append(name)) << file.name;
    const std::string whole = Read(file);
    const size_t at = file.base().GetRecordSize();  // the used flag of "Zweiter"
    unsigned char stored_free = 0;
    if (file.base().IsScrambled()) store::ScrambleBytes(&stored_free, 1);
    int kept = 0;
    for (int bit = 0; bit < 8; ++bit) {
      SCOPED_TRACE(std::string(file.name) + ", bit " + std::to_string(bit));
      std::string flipped = whole;
      flipped[at] = static_cast<char>(flipped[at] ^ (1 << bit));
      const bool freed = static_cast<unsigned char>(flipped[at]) == stored_free;
      kept += freed ? 0 : 1;
      const std::vector<std::string> box{
          freed ? std::vector<std::string>{}
                : std::vector<std::string>{"In der Datei\n" + FilePath(file) +
                                           "\nwar ein Datensatz besch\xE4" "digt. Er wurde repariert und so "
                                           "gespeichert; Angaben, die sich nicht lesen lie\xDF" "en, sind dabei "
                                           "geleert oder gek\xFC" "rzt worden.\n\nBitte pr\xFC" "fen Sie diesen "
                                           "Datensatz."}};
      for (const bool by_position : {true, false}) {
        SCOPED_TRACE(by_position ? "read by position" : "walk");
        Write(file, flipped);
        ui.messages.clear();
        EXPECT_EQ(freed ? without : all, by_position ? file.by_position() : file.walk());
        EXPECT_TRUE((freed ? flipped : whole) == Read(file));
        EXPECT_EQ(box, ui.messages);
        // The other way of reading agrees, and has nothing more to repair.
        EXPECT_EQ(freed ? without : all, by_position ? file.walk() : file.by_position());
        EXPECT_EQ(box, ui.messages);
      }
      ASSERT_TRUE(file.append("Vierter"));
      std::vector<std::string> after = freed ? without : all;
      after.push_back("Vierter");
      std::vector<std::string> walked = file.walk();
      std::sort(walked.begin(), walked.end());
      std::sort(after.begin(), after.end());
      EXPECT_EQ(after, walked);
      Write(file, whole);
    }
    EXPECT_EQ(7, kept) << file.name;  // measured: one flip of the eight gives the free flag
  }
}

}  // namespace
}  // namespace app
