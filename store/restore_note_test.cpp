// The note's text stays what earlier builds wrote and read: a start of this
// build follows a note an earlier one left, and the other way round.
#include "store/restore_note.h"

#include <gtest/gtest.h>

#include <string>

namespace store {
namespace {

// A note as the builds before wrote it, its end line's check included, with a
// path of each escaped kind ("%", a line feed, DEL).
constexpr char kWrittenBefore[] =
    "Pennaro-Wiederherstellung 1\n"
    "arbeit .pennaro.K3v9QxZ20aBc.tmp\n"
    "ordner 000003\n"
    "ordner 000003/archiv\n"
    "datei 1 000001/umsatz.dat\n"
    "datei 0 000003/archiv/auszug%25 2024%0A.txt\n"
    "rest 000004\n"
    "rest notizen%7F.txt\n"
    "ende 965C8BDA\n";

RestorePlan PlanWrittenBefore() {
  RestorePlan plan;
  plan.folders = {"000003", "000003/archiv"};
  plan.files = {{"000001/umsatz.dat", true}, {"000003/archiv/auszug% 2024\n.txt", false}};
  plan.leftovers = {"000004", "notizen\x7F.txt"};
  return plan;
}

TEST(RestoreNoteTest, ANoteOfTheBuildsBeforeIsWrittenAndReadAsThenWithItsCheck) {
  const RestorePlan plan = PlanWrittenBefore();
  EXPECT_EQ(kWrittenBefore, RestoreNoteText(".pennaro.K3v9QxZ20aBc.tmp", plan));

  for (const bool marked : {false, true}) {
    SCOPED_TRACE(marked ? "marked done" : "not marked");
    RestoreNote note;
    ASSERT_TRUE(ParseRestoreNote(std::string(kWrittenBefore) + (marked ? "fertig\n" : ""), &note));
    EXPECT_EQ(".pennaro.K3v9QxZ20aBc.tmp", note.work_name);
    EXPECT_EQ(plan.folders, note.plan.folders);
    ASSERT_EQ(plan.files.size(), note.plan.files.size());
    for (size_t i = 0; i < plan.files.size(); ++i) {
      EXPECT_EQ(plan.files[i].target, note.plan.files[i].target);
      EXPECT_EQ(plan.files[i].existed, note.plan.files[i].existed);
    }
    EXPECT_EQ(plan.leftovers, note.plan.leftovers);
    EXPECT_EQ(marked, note.done);
  }

  // Each digit of the check, and a byte it covers, changed: no whole note.
  std::string text = kWrittenBefore;
  const size_t check = text.rfind(' ') + 1;
  for (size_t at : {check, check + 7, text.find("umsatz")}) {
    SCOPED_TRACE(at);
    std::string changed = text;
    changed[at] = changed[at] == '9' ? '8' : '9';
    RestoreNote note;
    EXPECT_FALSE(ParseRestoreNote(changed, &note));
  }
}

// What the start can read of a note cut at any length: nothing before its
// first line of the plan, a part up to its end line and within it (the box
// then says so), the whole only with the end line ended.
TEST(RestoreNoteTest, ANoteCutAtAnyLengthIsReadAsFarAsItsWholeLines) {
  const std::string text = kWrittenBefore;
  const size_t first_plan_line_end = text.find("\nordner ") + std::string("\nordner 000003\n").size();
  for (size_t length = 0; length <= text.size(); ++length) {
    SCOPED_TRACE(length);
    const RestoreNoteReading expected = length == text.size()            ? RestoreNoteReading::kWhole
                                        : length < first_plan_line_end ? RestoreNoteReading::kNothing
                                                                       : RestoreNoteReading::kPart;
    RestoreNote note;
    EXPECT_EQ(expected, ReadRestoreNoteLines(text.substr(0, length), &note));
  }
}

}  // namespace
}  // namespace store
