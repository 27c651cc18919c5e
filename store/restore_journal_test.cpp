// A restore goes into its folder all or nothing: cut short by a kill at any of
// its steps, or failing at a rename into place, the folder comes back either
// as it was or as the backup has it, with nothing of the restore left.
#include "store/restore_journal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "store/daten_sicherung.h"
#include "store/fake_store_ui.h"
#include "store/kill_at_step_test.h"
#include "tests/support/child_run.h"
#include "tests/support/folder_snapshot.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/testdata.h"

namespace store {
namespace {

namespace fs = std::filesystem;
using FolderState = std::map<std::string, std::string>;

void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

class RestoreJournalTest : public ::testing::Test {
 protected:
  // A backup of a small data folder, and the folder used on afterwards: a
  // record file changed, one deleted, a user's folder deleted (the restore
  // makes it again), the program's data grown (an order, its items, a new
  // user's folder) and a file of the user's own put beside them.
  void MakeUsedFolder(const fs::path& data, const std::string& backup) {
    WriteFile(data / "user.dat", "Benutzer");
    WriteFile(data / "notizen.txt", "alt");
    WriteFile(data / "000001" / "umsatz.dat", "Miete");
    WriteFile(data / "000001" / "data.ini", "[GLOBAL]\r\nAKTIV=1\r\n");
    WriteFile(data / "000003" / "data.ini", "[GLOBAL]\r\nAKTIV=2\r\n");
    CDatenSicherung s;
    ASSERT_TRUE(s.Backup(data.string(), backup, 11, nullptr, false));
    WriteFile(data / "000001" / "umsatz.dat", "neu");
    fs::remove(data / "000001" / "data.ini");
    fs::remove_all(data / "000003");
    WriteFile(data / "000001" / "sammel.dat", "Auftrag");
    WriteFile(data / "000001" / "sz000001.dat", "Posten");
    WriteFile(data / "000002" / "data.ini", "[GLOBAL]");
    WriteFile(data / "eigene.txt", "eigene");
  }

  FakeStoreUi ui_;
};

// Killed after any step, the restore's next start gives back one whole state:
// the start's recovery running to its end, and also killed at its own steps
// in turn and run again until it ends.
TEST_F(RestoreJournalTest, ARestoreKilledAtAnyStepComesBackWholeAtTheNextStart) {
  testsupport::ScratchDir dir;
  const fs::path data = dir.path() / "daten";
  const fs::path template_folder = dir.path() / "vorlage";
  const fs::path killed = dir.path() / "abgebrochen";
  const std::string backup = (dir.path() / "sicherung.bkp").string();
  MakeUsedFolder(template_folder, backup);
  auto copy = [](const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    fs::copy(from, to, fs::copy_options::recursive);
  };
  copy(template_folder, data);
  const FolderState before = testsupport::FolderSnapshot(data);
  {
    CDatenSicherung s;
    ASSERT_TRUE(s.Restore(backup, data.string(), nullptr, nullptr));
  }
  const FolderState after = testsupport::FolderSnapshot(data);
  ASSERT_EQ("Miete", after.at("000001/umsatz.dat"));
  ASSERT_EQ(0u, after.count("000001/sammel.dat"));
  ASSERT_EQ(1u, after.count("000003/data.ini"));
  ASSERT_EQ(1u, after.count("eigene.txt"));

  // Which of the two states the folder is in; a mix fails. Killed after its
  // note was gone, the restore had ended and there is nothing to recover.
  auto state_of = [&](RestoreRecovery result) {
    const FolderState now = testsupport::FolderSnapshot(data);
    if (now == before && result == RestoreRecovery::kUndone) return RestoreRecovery::kUndone;
    if (now == after && (result == RestoreRecovery::kCompleted || result == RestoreRecovery::kNone))
      return RestoreRecovery::kCompleted;
    ADD_FAILURE() << "recovery result " << static_cast<int>(result) << ", and the folder holds:";
    for (const auto& [path, bytes] : now) ADD_FAILURE() << path << ": " << bytes.substr(0, 40);
    return RestoreRecovery::kFailed;
  };
  int undone = 0;
  int completed = 0;
  for (int kill_at = 1;; ++kill_at) {
    SCOPED_TRACE("killed after step " + std::to_string(kill_at));
    copy(template_folder, data);
    const testsupport::ChildRun restore = testsupport::RunInChild(60, [&] {
      KillAt(kill_at);
      CDatenSicherung s;
      s.SetStepHook(&KillAtStep);
      return s.Restore(backup, data.string(), nullptr, nullptr) ? 0 : 1;
    });
    if (restore.exited) {
      // No step left to be killed at: the restore ran to its end.
      ASSERT_EQ(0, restore.code);
      EXPECT_EQ(after, testsupport::FolderSnapshot(data));
      EXPECT_EQ(RestoreRecovery::kNone, RecoverRestore(data.string(), nullptr));
      break;
    }
    ASSERT_EQ(SIGKILL, restore.signal) << restore.Describe();
    copy(data, killed);

    platform::FileError error;
    const RestoreRecovery state = state_of(RecoverRestore(data.string(), &error));
    ++(state == RestoreRecovery::kUndone ? undone : completed);
    EXPECT_EQ(RestoreRecovery::kNone, RecoverRestore(data.string(), nullptr));

    copy(killed, data);
    for (int again = 1;; ++again) {
      const testsupport::ChildRun recovery = testsupport::RunInChild(60, [&] {
        KillAt(again);
        return RecoverRestore(data.string(), nullptr, &KillAtStep) == RestoreRecovery::kFailed ? 1 : 0;
      });
      if (recovery.exited) {
        EXPECT_EQ(0, recovery.code);
        break;
      }
      ASSERT_EQ(SIGKILL, recovery.signal) << recovery.Describe();
    }
    // The last run left the folder as the one run to its end did.
    EXPECT_EQ(state == RestoreRecovery::kUndone ? before : after, testsupport::FolderSnapshot(data));
  }
  EXPECT_GT(undone, 10);
  EXPECT_GT(completed, 0);
}

// What the start says: the same kill, then the start's recovery in this
// process, once before the restore's files are all in place and once after.
TEST_F(RestoreJournalTest, TheStartTellsWhetherItUndidOrCompleted) {
  testsupport::ScratchDir dir;
  const fs::path data = dir.path() / "daten";
  const std::string backup = (dir.path() / "sicherung.bkp").string();
  MakeUsedFolder(data, backup);
  const FolderState before = testsupport::FolderSnapshot(data);
  // Step 3: the note, the work folder and the first restored file are there.
  const testsupport::ChildRun early = testsupport::RunInChild(60, [&] {
    KillAt(3);
    CDatenSicherung s;
    s.SetStepHook(&KillAtStep);
    return s.Restore(backup, data.string(), nullptr, nullptr) ? 0 : 1;
  });
  ASSERT_EQ(SIGKILL, early.signal);
  EXPECT_NE(before, testsupport::FolderSnapshot(data));
  EXPECT_EQ(RestoreRecovery::kUndone, RecoverRestore(data.string(), nullptr));
  EXPECT_EQ(before, testsupport::FolderSnapshot(data));

  // Counted without a kill: the last two steps remove the work folder and the
  // note, so killed two steps before the end it was marked done.
  KillAt(0);
  fs::path probe = dir.path() / "probe";
  fs::copy(data, probe, fs::copy_options::recursive);
  {
    CDatenSicherung s;
    s.SetStepHook(&KillAtStep);
    ASSERT_TRUE(s.Restore(backup, probe.string(), nullptr, nullptr));
  }
  const int steps = g_steps_taken;
  const FolderState after = testsupport::FolderSnapshot(probe);
  const testsupport::ChildRun late = testsupport::RunInChild(60, [&] {
    KillAt(steps - 2);
    CDatenSicherung s;
    s.SetStepHook(&KillAtStep);
    return s.Restore(backup, data.string(), nullptr, nullptr) ? 0 : 1;
  });
  ASSERT_EQ(SIGKILL, late.signal);
  EXPECT_EQ(RestoreRecovery::kCompleted, RecoverRestore(data.string(), nullptr));
  EXPECT_EQ(after, testsupport::FolderSnapshot(data));
  EXPECT_TRUE(ui_.messages.empty());
}

// A note the start cannot follow: one cut short in its writing was written
// before anything else and only goes; one of another form, or naming a place
// outside the folder, stops the start (the note stays for a look) and nothing
// is changed; anything else at the note's name is no note.
TEST_F(RestoreJournalTest, ANoteCutShortGoesAndAStrangeOneChangesNothing) {
  struct Case {
    const char* name;
    std::string note;
    RestoreRecovery result;
    bool note_stays;
  };
  const std::string head = "Pennaro-Wiederherstellung 1\narbeit .pennaro.Ab3dEf7hIj9K.tmp\n";
  const Case cases[] = {
      {"empty", "", RestoreRecovery::kUndone, false},
      {"cut in the first line", "Pennaro-Wieder", RestoreRecovery::kUndone, false},
      {"cut before its end", head + "datei 1 000001/umsatz.dat\nrest 0000", RestoreRecovery::kUndone, false},
      {"another first line", "Pennaro-Wiederherstellung 2\nende\n", RestoreRecovery::kFailed, true},
      {"an unknown line", head + "loesche alles\nende\n", RestoreRecovery::kFailed, true},
      {"a place outside", head + "rest ../aussen.txt\nende\n", RestoreRecovery::kFailed, true},
      {"an absolute place", head + "datei 0 /tmp/x\nende\n", RestoreRecovery::kFailed, true},
      {"a work folder outside", "Pennaro-Wiederherstellung 1\narbeit ../x\nende\n", RestoreRecovery::kFailed, true},
      {"a bad escape", head + "datei 0 a%4\nende\n", RestoreRecovery::kFailed, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::ScratchDir dir;
    const fs::path data = dir.path() / "daten";
    WriteFile(dir.path() / "aussen.txt", "fremd");
    WriteFile(data / "000001" / "umsatz.dat", "Miete");
    WriteFile(data / ".pennaro.Ab3dEf7hIj9K.tmp" / "r0", "Auftrag");
    WriteFile(data / "pennaro.rst", c.note);
    FolderState expected = testsupport::FolderSnapshot(data);
    if (!c.note_stays) expected.erase("pennaro.rst");
    platform::FileError error;
    EXPECT_EQ(c.result, RecoverRestore(data.string(), &error));
    if (c.result == RestoreRecovery::kFailed) {
      EXPECT_EQ((data / "pennaro.rst").string(), error.path);
    }
    EXPECT_EQ(expected, testsupport::FolderSnapshot(data));
    EXPECT_EQ("fremd", testsupport::FolderSnapshot(dir.path()).at("aussen.txt"));
  }
  testsupport::ScratchDir dir;
  fs::create_directories(dir.path() / "pennaro.rst");
  EXPECT_EQ(RestoreRecovery::kNone, RecoverRestore(dir.path().string(), nullptr));
  EXPECT_TRUE(fs::is_directory(dir.path() / "pennaro.rst"));
}

// A rename into place that fails after others were done puts every file back:
// in a data folder of root's with mode 01777 the ordinary user may write
// everything but move a file of root's, so the restore fails at "user.dat",
// the last file, after all the others were renamed into place and the
// program's data the backup lacks were moved aside. Root moves everything,
// so the restore runs in a child that becomes that user.
TEST_F(RestoreJournalTest, ARenameIntoPlaceThatFailsPutsBackWhatWasRenamed) {
  testsupport::ScratchDir dir(testsupport::OrdinaryUserTempFolder());
  const fs::path data = dir.path() / "daten";
  const std::string backup = (dir.path() / "sicherung.bkp").string();
  MakeUsedFolder(data, backup);
  WriteFile(data / "user.dat", "neuer Benutzer");
  WriteFile(data / "notizen.txt", "neu");
  ASSERT_TRUE(testsupport::HandToOrdinaryUser(dir.path()));
  if (::geteuid() == 0) {
    ASSERT_EQ(0, ::chown(data.c_str(), 0, 0));
    ASSERT_EQ(0, ::chown((data / "user.dat").c_str(), 0, 0));
  }
  ASSERT_EQ(0, ::chmod(data.c_str(), 01777));
  ASSERT_EQ(0, ::chmod((data / "user.dat").c_str(), 0666));
  const FolderState before = testsupport::FolderSnapshot(data);

  const testsupport::ChildRun run = testsupport::RunInChild(60, [&] {
    if (!testsupport::BecomeOrdinaryUser()) return 11;
    CDatenSicherung s;
    if (s.Restore(backup, data.string(), nullptr, nullptr)) return 12;
    for (const std::string& m : ui_.messages) {
      if (m.find((data / "user.dat").string()) != std::string::npos) return 0;
    }
    return 13;
  });
  ::chmod(data.c_str(), 0700);
  ASSERT_TRUE(run.exited) << run.Describe();
  EXPECT_EQ(0, run.code);
  EXPECT_EQ(before, testsupport::FolderSnapshot(data));
}

}  // namespace
}  // namespace store
