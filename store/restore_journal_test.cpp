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
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/lasting_calls.h"
#include "store/daten_sicherung.h"
#include "store/file_error_box.h"
#include "store/fake_store_ui.h"
#include "store/kill_at_step_test.h"
#include "store/restore_note_test.h"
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

// Replaces to by a copy of from.
void CopyFolder(const fs::path& from, const fs::path& to) {
  fs::remove_all(to);
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
}

// The folders of a test that runs a restore again and again: the used folder
// ("vorlage") copied to where it runs ("daten"), and a state kept between
// runs ("abgebrochen").
struct RestoreRuns {
  testsupport::ScratchDir dir;
  fs::path data = dir.path() / "daten";
  fs::path template_folder = dir.path() / "vorlage";
  fs::path killed = dir.path() / "abgebrochen";
  std::string backup = (dir.path() / "sicherung.bkp").string();
};

class RestoreJournalTest : public ::testing::Test {
 protected:
  // A backup of a small data folder, and the folder used on afterwards: a
  // record file changed, one deleted, a user's folder deleted (the restore
  // makes it again), the program's data grown (an order, its items, a new
  // user's folder) and a file of the user's own put beside them, and a new
  // user's folder that holds a file of the user's own.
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
    WriteFile(data / "000004" / "umsatz.dat", "Bernd");
    WriteFile(data / "000004" / "eigene.txt", "Bernds eigene");
  }

  FakeStoreUi ui_;
};

// The note as earlier builds wrote it: its end line without the check.
std::string WithoutCheck(const std::string& note) {
  const size_t end = note.rfind("\nende ");
  const size_t cut = note.find('\n', end + 1);
  return note.substr(0, end) + "\nende" + note.substr(cut);
}

// Killed after any step, the restore's next start gives back one whole state:
// the start's recovery running to its end, and also killed at its own steps
// in turn and run again until it ends.
TEST_F(RestoreJournalTest, ARestoreKilledAtAnyStepComesBackWholeAtTheNextStart) {
  RestoreRuns runs;
  const fs::path& data = runs.data;
  MakeUsedFolder(runs.template_folder, runs.backup);
  CopyFolder(runs.template_folder, data);
  const FolderState before = testsupport::FolderSnapshot(data);
  {
    CDatenSicherung s;
    ASSERT_TRUE(s.Restore(runs.backup, data.string(), nullptr, nullptr));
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
    CopyFolder(runs.template_folder, data);
    const testsupport::ChildRun restore = RestoreKilledAt(kill_at, runs.backup, data.string());
    if (restore.exited) {
      // No step left to be killed at: the restore ran to its end.
      ASSERT_EQ(0, restore.code);
      EXPECT_EQ(after, testsupport::FolderSnapshot(data));
      EXPECT_EQ(RestoreRecovery::kNone, RecoverRestore(data.string(), nullptr));
      break;
    }
    ASSERT_EQ(SIGKILL, restore.signal) << restore.Describe();
    CopyFolder(data, runs.killed);

    platform::FileError error;
    const RestoreRecovery state = state_of(RecoverRestore(data.string(), &error));
    ++(state == RestoreRecovery::kUndone ? undone : completed);
    EXPECT_EQ(RestoreRecovery::kNone, RecoverRestore(data.string(), nullptr));

    CopyFolder(runs.killed, data);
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
  const testsupport::ChildRun early = RestoreKilledAt(3, backup, data.string());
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
  const testsupport::ChildRun late = RestoreKilledAt(steps - 2, backup, data.string());
  ASSERT_EQ(SIGKILL, late.signal);
  const fs::path late_state = dir.path() / "spaet";
  CopyFolder(data, late_state);
  EXPECT_EQ(RestoreRecovery::kCompleted, RecoverRestore(data.string(), nullptr));
  EXPECT_EQ(after, testsupport::FolderSnapshot(data));
  EXPECT_TRUE(ui_.messages.empty());
  // Its note as an earlier build wrote it, marked done: completed too.
  CopyFolder(late_state, data);
  const std::string note = testsupport::FolderSnapshot(data).at("pennaro.rst");
  ASSERT_TRUE(note.ends_with("\nfertig\n"));
  WriteFile(data / "pennaro.rst", WithoutCheck(note));
  EXPECT_EQ(RestoreRecovery::kCompleted, RecoverRestore(data.string(), nullptr));
  EXPECT_EQ(after, testsupport::FolderSnapshot(data));
}

// Asserts that the start's recovery kept the note aside with nothing else
// changed, and that the next start then finds no restore under way.
void ExpectKeptAside(const fs::path& data, const FolderState& found) {
  RestoreNoteKept kept;
  platform::FileError error;
  EXPECT_EQ(RestoreRecovery::kKeptAside, RecoverRestore(data.string(), &error, nullptr, &kept));
  const FolderState expected = KeptAside(found);
  EXPECT_EQ(expected, testsupport::FolderSnapshot(data));
  EXPECT_EQ((data / "pennaro-wiederherstellung-1.txt").string(), kept.note);
  std::vector<std::string> folders;
  for (const char* name : {"pennaro-wiederherstellung-1", "pennaro-wiederherstellung-1-2"}) {
    if (expected.count(name) != 0) folders.push_back((data / name).string());
  }
  EXPECT_EQ(folders, kept.work_folders);
  EXPECT_EQ(RestoreRecovery::kNone, RecoverRestore(data.string(), nullptr));
}

// A restore stopped after it moved files of the folder aside, with restored
// files still waiting in its work folder: its note, cut at each of its
// lengths, emptied, changed or marked done too early, is no state to undo or
// finish. Nothing is deleted or moved; the note and the work folder, with the
// user's files moved aside in it, are kept under names of their own. Whole,
// the same note is undone.
TEST_F(RestoreJournalTest, ANoteThatIsNotWholeOrThatTheFolderContradictsChangesNothing) {
  RestoreRuns runs;
  const fs::path& data = runs.data;
  MakeUsedFolder(runs.template_folder, runs.backup);
  const FolderState before = testsupport::FolderSnapshot(runs.template_folder);
  ASSERT_TRUE(StopRestoreWithFilesAside(runs.template_folder, data, runs.backup));
  CopyFolder(data, runs.killed);
  const FolderState found = testsupport::FolderSnapshot(runs.killed);
  const std::string note = found.at("pennaro.rst");
  ASSERT_NE(std::string::npos, note.find("\ndatei 1 000001/umsatz.dat\n"));

  std::vector<std::pair<std::string, std::string>> notes;
  for (size_t length = 0; length < note.size(); ++length) {
    notes.emplace_back("cut at " + std::to_string(length), note.substr(0, length));
  }
  auto changed = [&](const std::string& from, const std::string& to) {
    std::string text = note;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  std::string crlf;
  for (char c : note) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  std::string checksum = note;
  checksum[checksum.size() - 2] = checksum[checksum.size() - 2] == '0' ? '1' : '0';
  notes.insert(notes.end(), {{"a byte of a place changed", changed("umsatz.dat", "umsatz.dau")},
                             {"a replaced file said to be new", changed("datei 1 000001/umsatz", "datei 0 000001/umsatz")},
                             {"CR LF line ends", crlf},
                             {"its check changed", checksum},
                             {"a line after its end", note + "weiter\n"},
                             {"marked done too early", note + "fertig\n"}});
  for (const auto& [what, text] : notes) {
    SCOPED_TRACE(what);
    CopyFolder(runs.killed, data);
    WriteFile(data / "pennaro.rst", text);
    FolderState with_note = found;
    with_note["pennaro.rst"] = text;
    ExpectKeptAside(data, with_note);
  }
  CopyFolder(runs.killed, data);
  EXPECT_EQ(RestoreRecovery::kUndone, RecoverRestore(data.string(), nullptr));
  EXPECT_EQ(before, testsupport::FolderSnapshot(data));
  // Written by an earlier build, whose end line has no check: undone too.
  CopyFolder(runs.killed, data);
  WriteFile(data / "pennaro.rst", WithoutCheck(note));
  EXPECT_EQ(RestoreRecovery::kUndone, RecoverRestore(data.string(), nullptr));
  EXPECT_EQ(before, testsupport::FolderSnapshot(data));
}

// The keep-aside itself killed after any of its renames: the next start keeps
// the note aside too, and the folder ends as one keep-aside run to its end
// leaves it, with the note and both work folders under one number. Here
// every file of the restore has a file in its place while a restored one
// still waits, so a note marked done that lost its work folder to the
// keep-aside would read as a restore to finish.
TEST_F(RestoreJournalTest, AKeepAsideKilledAtAnyStepIsKeptAsideAtTheNextStart) {
  RestoreRuns runs;
  const fs::path& data = runs.data;
  WriteFile(runs.template_folder / "user.dat", "Benutzer");
  WriteFile(runs.template_folder / "000001" / "umsatz.dat", "Miete");
  {
    CDatenSicherung s;
    ASSERT_TRUE(s.Backup(runs.template_folder.string(), runs.backup, 11, nullptr, false));
  }
  WriteFile(runs.template_folder / "user.dat", "Benutzer neu");
  WriteFile(runs.template_folder / "000001" / "umsatz.dat", "Miete neu");
  auto midway = [&] {
    bool aside = false;
    bool waiting = false;
    for (const auto& [path, bytes] : testsupport::FolderSnapshot(data)) {
      const size_t slash = path.find('/');
      if (slash == std::string::npos || !IsRestoreWorkName(path.substr(0, slash))) continue;
      aside = aside || path[slash + 1] == 'a';
      waiting = waiting || path[slash + 1] == 'n';
    }
    return aside && waiting && fs::exists(data / "user.dat") && fs::exists(data / "000001" / "umsatz.dat");
  };
  bool found_midway = false;
  for (int kill_at = 1; !found_midway; ++kill_at) {
    CopyFolder(runs.template_folder, data);
    const testsupport::ChildRun restore = RestoreKilledAt(kill_at, runs.backup, data.string());
    ASSERT_EQ(SIGKILL, restore.signal) << restore.Describe();
    found_midway = midway();
  }
  std::ofstream(data / "pennaro.rst", std::ios::app) << "fertig\n";
  WriteFile(data / ".pennaro.Zz9yXw8vUt7S.tmp" / "x", "fremd");  // a second folder at such a name
  CopyFolder(data, runs.killed);
  const FolderState kept = KeptAside(testsupport::FolderSnapshot(runs.killed));

  for (int kill_at = 1;; ++kill_at) {
    SCOPED_TRACE("killed after step " + std::to_string(kill_at));
    CopyFolder(runs.killed, data);
    const testsupport::ChildRun recovery = testsupport::RunInChild(60, [&] {
      KillAt(kill_at);
      return RecoverRestore(data.string(), nullptr, &KillAtStep) == RestoreRecovery::kKeptAside ? 0 : 1;
    });
    if (recovery.exited) {
      EXPECT_EQ(0, recovery.code);
      EXPECT_EQ(kept, testsupport::FolderSnapshot(data));
      break;
    }
    ASSERT_EQ(SIGKILL, recovery.signal) << recovery.Describe();
    const bool note_left = fs::exists(data / "pennaro.rst");
    RestoreNoteKept told;
    EXPECT_EQ(note_left ? RestoreRecovery::kKeptAside : RestoreRecovery::kNone,
              RecoverRestore(data.string(), nullptr, nullptr, &told));
    EXPECT_EQ(kept, testsupport::FolderSnapshot(data));
    if (!note_left) continue;
    EXPECT_EQ((data / "pennaro-wiederherstellung-1.txt").string(), told.note);
    const std::vector<std::string> folders = {(data / "pennaro-wiederherstellung-1").string(),
                                              (data / "pennaro-wiederherstellung-1-2").string()};
    EXPECT_EQ(folders, told.work_folders);
  }
}

// A backup that holds a note and its work folder kept aside earlier, restored
// over a folder without them: the restore makes that folder before it puts
// the note beside it, and killed in between it is still undone or finished.
TEST_F(RestoreJournalTest, ARestoreOfAFolderKeptAsideEarlierIsUndoneOrCompletedAfterAKill) {
  RestoreRuns runs;
  const fs::path& data = runs.data;
  WriteFile(runs.template_folder / "user.dat", "Benutzer");
  WriteFile(runs.template_folder / "pennaro-wiederherstellung-1" / "a0", "alt");
  WriteFile(runs.template_folder / "pennaro-wiederherstellung-1.txt", "Notiz");
  {
    CDatenSicherung s;
    ASSERT_TRUE(s.Backup(runs.template_folder.string(), runs.backup, 11, nullptr, false));
  }
  fs::remove_all(runs.template_folder / "pennaro-wiederherstellung-1");
  fs::remove(runs.template_folder / "pennaro-wiederherstellung-1.txt");
  WriteFile(runs.template_folder / "user.dat", "Benutzer neu");
  const FolderState before = testsupport::FolderSnapshot(runs.template_folder);
  CopyFolder(runs.template_folder, data);
  {
    CDatenSicherung s;
    ASSERT_TRUE(s.Restore(runs.backup, data.string(), nullptr, nullptr));
  }
  const FolderState after = testsupport::FolderSnapshot(data);
  ASSERT_EQ("Notiz", after.at("pennaro-wiederherstellung-1.txt"));
  for (int kill_at = 1;; ++kill_at) {
    SCOPED_TRACE("killed after step " + std::to_string(kill_at));
    CopyFolder(runs.template_folder, data);
    const testsupport::ChildRun restore = RestoreKilledAt(kill_at, runs.backup, data.string());
    if (restore.exited) break;
    ASSERT_EQ(SIGKILL, restore.signal) << restore.Describe();
    const RestoreRecovery result = RecoverRestore(data.string(), nullptr);
    // Killed after its note was gone, the restore had ended.
    ASSERT_NE(RestoreRecovery::kKeptAside, result);
    ASSERT_NE(RestoreRecovery::kFailed, result);
    EXPECT_EQ(result == RestoreRecovery::kUndone ? before : after, testsupport::FolderSnapshot(data));
  }
}

// Notes of the earlier builds' form (their end line has no check) that the
// start cannot take or that lead through a link: nothing in or outside the
// folder changes, however the note names its work folder; anything else at
// the note's name is no note.
TEST_F(RestoreJournalTest, ANoteOfAStrangeFormOrThroughALinkChangesNothingInOrOutsideTheFolder) {
  struct Case {
    const char* name;
    std::string note;
  };
  const std::string head = "Pennaro-Wiederherstellung 1\narbeit .pennaro.Ab3dEf7hIj9K.tmp\n";
  const std::string linked_work = "Pennaro-Wiederherstellung 1\narbeit .pennaro.Zz9yXw8vUt7S.tmp\n";
  const Case cases[] = {
      {"another first line", "Pennaro-Wiederherstellung 2\nende\n"},
      {"an unknown line", head + "loesche alles\nende\n"},
      {"a place outside", head + "rest ../aussen.txt\nende\n"},
      {"an absolute place", head + "datei 0 /tmp/x\nende\n"},
      {"a work folder outside", "Pennaro-Wiederherstellung 1\narbeit ../x\nende\n"},
      {"a bad escape", head + "datei 0 a%4\nende\n"},
      {"CR LF line ends", "Pennaro-Wiederherstellung 1\r\narbeit .pennaro.Ab3dEf7hIj9K.tmp\r\nende\r\n"},
      {"a restored file through a link", head + "datei 0 link/victim.txt\nende\n"},
      {"a file moved aside through a link", head + "datei 1 link/victim.txt\nende\n"},
      {"a leftover through a link", head + "rest link/victim.txt\nende\n"},
      {"a folder made through a link", head + "ordner link/neu\nende\n"},
      {"a work folder that is a link", linked_work + "datei 1 000001/bankkont.dat\nende\n"},
      {"a new file in place and no work folder",
       "Pennaro-Wiederherstellung 1\narbeit .pennaro.Qq1rSt2uVw3X.tmp\ndatei 0 000001/umsatz.dat\nende\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::ScratchDir dir;
    const fs::path data = dir.path() / "daten";
    const fs::path outside = dir.path() / "aussen";
    WriteFile(dir.path() / "aussen.txt", "fremd");
    WriteFile(outside / "victim.txt", "fremd");
    WriteFile(outside / "neu" / "x", "fremd");
    WriteFile(outside / "a0", "fremde Konten");
    WriteFile(data / "000001" / "umsatz.dat", "Miete");
    WriteFile(data / "000001" / "bankkont.dat", "Konten");
    WriteFile(data / ".pennaro.Ab3dEf7hIj9K.tmp" / "r0", "Auftrag");
    WriteFile(data / ".pennaro.Ab3dEf7hIj9K.tmp" / "a0", "eigene");
    fs::create_directory_symlink(outside, data / "link");
    if (c.note.starts_with(linked_work)) fs::create_directory_symlink(outside, data / ".pennaro.Zz9yXw8vUt7S.tmp");
    WriteFile(data / "pennaro.rst", c.note);
    const FolderState outside_before = testsupport::FolderSnapshot(dir.path() / "aussen");
    ExpectKeptAside(data, testsupport::FolderSnapshot(data));
    EXPECT_EQ(outside_before, testsupport::FolderSnapshot(dir.path() / "aussen"));
    EXPECT_EQ("fremd", testsupport::FolderSnapshot(dir.path()).at("aussen.txt"));
  }
  testsupport::ScratchDir dir;
  fs::create_directories(dir.path() / "pennaro.rst");
  EXPECT_EQ(RestoreRecovery::kNone, RecoverRestore(dir.path().string(), nullptr));
  EXPECT_TRUE(fs::is_directory(dir.path() / "pennaro.rst"));
}

// A name with "%" (and a blank) in the note: a restore stopped once its note
// and its work folder are made is undone to the folder as it was.
TEST_F(RestoreJournalTest, ARestoreOfANameWithAPercentSignIsUndone) {
  testsupport::ScratchDir dir;
  const fs::path data = dir.path() / "daten";
  const std::string backup = (dir.path() / "sicherung.bkp").string();
  WriteFile(data / "rabatt 50%.txt", "alt");
  WriteFile(data / "000001" / "umsatz.dat", "Miete");
  {
    CDatenSicherung s;
    ASSERT_TRUE(s.Backup(data.string(), backup, 11, nullptr, false));
  }
  WriteFile(data / "rabatt 50%.txt", "neu");
  const FolderState before = testsupport::FolderSnapshot(data);
  const testsupport::ChildRun restore = RestoreKilledAt(2, backup, data.string());
  ASSERT_EQ(SIGKILL, restore.signal) << restore.Describe();
  const FolderState killed = testsupport::FolderSnapshot(data);
  ASSERT_NE(std::string::npos, killed.at("pennaro.rst").find("rabatt 50"));
  ASSERT_EQ(before.size() + 2, killed.size());  // the note and the work folder
  EXPECT_EQ(RestoreRecovery::kUndone, RecoverRestore(data.string(), nullptr));
  EXPECT_EQ(before, testsupport::FolderSnapshot(data));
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

// The work folder of the restore under way in g_watched_folder, made
// read-only as soon as it holds a file moved aside: the next rename out of it,
// the restored file's into its place, fails, and so does the undo's of the
// file moved aside. Binds only an ordinary user.
std::string g_watched_folder;
void LockWorkFolderOnceAFileIsAside() {
  for (const auto& entry : fs::directory_iterator(g_watched_folder)) {
    const std::string name = entry.path().filename().string();
    if (IsRestoreWorkName(name) && fs::exists(entry.path() / "a1")) ::chmod(entry.path().c_str(), 0500);
  }
}

// An undo that fails too is told after the failure that made it, both naming
// the file's place in the folder (not its name in the work folder), and the
// note stays: the next start, able to move the file back, undoes it all.
TEST_F(RestoreJournalTest, AnUndoThatFailsTooIsToldAndTheNextStartUndoesIt) {
  testsupport::ScratchDir dir(testsupport::OrdinaryUserTempFolder());
  const fs::path data = dir.path() / "daten";
  const std::string backup = (dir.path() / "sicherung.bkp").string();
  MakeUsedFolder(data, backup);
  ASSERT_TRUE(testsupport::HandToOrdinaryUser(dir.path()));
  const FolderState before = testsupport::FolderSnapshot(data);
  const std::string umsatz = (data / "000001" / "umsatz.dat").string();
  const platform::FileError denied{platform::kFileAccessDenied, 0, umsatz};
  const std::string expected_faults =
      "1\n" + FileExceptionText(umsatz, denied) + "\n" + FileExceptionText(umsatz, denied) + "\n";

  g_watched_folder = data.string();
  const std::string child = testsupport::RunAsOrdinaryUser(60, [&]() -> std::string {
    CDatenSicherung s;
    s.SetStepHook(&LockWorkFolderOnceAFileIsAside);
    std::string told = s.Restore(backup, data.string(), nullptr, nullptr) ? "0\n" : "1\n";
    for (const std::string& m : ui_.messages) told += m + "\n";
    return told == expected_faults ? std::string() : "told:\n" + told;
  });
  EXPECT_EQ("", child);
  ASSERT_TRUE(fs::exists(data / "pennaro.rst"));
  for (const auto& entry : fs::directory_iterator(data)) {
    if (IsRestoreWorkName(entry.path().filename().string())) ::chmod(entry.path().c_str(), 0700);
  }
  EXPECT_EQ(RestoreRecovery::kUndone, RecoverRestore(data.string(), nullptr));
  EXPECT_EQ(before, testsupport::FolderSnapshot(data));
}

// What a restore made lasting, and in which order, told by the platform.
struct LastingEvent {
  platform::LastingCall call;
  std::string path;  // a folder without its closing "/"
  std::string to;
  bool marked;       // the note held its mark "fertig" at the time
};
std::vector<LastingEvent> g_lasting;
std::string g_note_path;
void RecordLasting(platform::LastingCall call, const std::string& path, const std::string& to) {
  std::ifstream in(g_note_path, std::ios::binary);
  const std::string note(std::istreambuf_iterator<char>(in), {});
  std::string folder = path;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  g_lasting.push_back({call, folder, to, note.ends_with("\nfertig\n")});
}

std::string ParentPath(const std::string& path) { return path.substr(0, path.rfind('/')); }

// A power cut at any moment of a restore leaves a state its note undoes or
// finishes: the note lasts before anything moves; each restored file, then
// the work folder's names, last before the file goes into place; every folder
// a rename changed lasts after its last rename and before the note is marked.
TEST_F(RestoreJournalTest, ARestoreMakesEachStepLastBeforeTheNextRelyOnIt) {
  testsupport::ScratchDir dir;
  const fs::path data = dir.path() / "daten";
  const std::string backup = (dir.path() / "sicherung.bkp").string();
  MakeUsedFolder(data, backup);
  g_note_path = (data / "pennaro.rst").string();
  g_lasting.clear();
  platform::SetLastingCallRecorder(&RecordLasting);
  {
    CDatenSicherung s;
    const bool restored = s.Restore(backup, data.string(), nullptr, nullptr);
    platform::SetLastingCallRecorder(nullptr);
    ASSERT_TRUE(restored);
  }
  using platform::LastingCall;
  auto first = [&](LastingCall call, const std::string& path, size_t from = 0) {
    for (size_t i = from; i < g_lasting.size(); ++i) {
      if (g_lasting[i].call == call && g_lasting[i].path == path) return i;
    }
    return g_lasting.size();
  };
  size_t first_rename = g_lasting.size();
  std::string work;
  for (size_t i = 0; i < g_lasting.size(); ++i) {
    if (g_lasting[i].call != LastingCall::kRename) continue;
    first_rename = std::min(first_rename, i);
    const std::string& from = g_lasting[i].path;
    if (work.empty() && from.starts_with(data.string() + "/.pennaro.")) work = ParentPath(from);
  }
  ASSERT_LT(first_rename, g_lasting.size());
  ASSERT_FALSE(work.empty());
  const size_t note_synced = first(LastingCall::kSyncFile, g_note_path);
  EXPECT_LT(note_synced, first_rename);
  EXPECT_LT(first(LastingCall::kSyncFolder, data.string(), note_synced), first_rename);

  std::map<std::string, size_t> last_rename;  // of each folder a rename changed
  size_t into_place = 0;
  for (size_t i = 0; i < g_lasting.size(); ++i) {
    const LastingEvent& e = g_lasting[i];
    if (e.call != LastingCall::kRename) continue;
    last_rename[ParentPath(e.path)] = i;
    last_rename[ParentPath(e.to)] = i;
    if (ParentPath(e.path) != work || e.path.substr(work.size() + 1, 1) != "n") continue;
    SCOPED_TRACE(e.path + " -> " + e.to);
    ++into_place;
    const size_t staged = first(LastingCall::kSyncFile, e.path);
    EXPECT_LT(staged, i);
    EXPECT_LT(first(LastingCall::kSyncFolder, work, staged), i);
  }
  EXPECT_EQ(5u, into_place);
  size_t marked = g_lasting.size();
  for (size_t i = 0; i < g_lasting.size(); ++i) {
    if (g_lasting[i].marked) marked = std::min(marked, i);
  }
  ASSERT_LT(marked, g_lasting.size());
  EXPECT_EQ(LastingCall::kSyncFile, g_lasting[marked].call);
  EXPECT_EQ(g_note_path, g_lasting[marked].path);
  for (const auto& [folder, last] : last_rename) {
    SCOPED_TRACE(folder);
    EXPECT_LT(first(LastingCall::kSyncFolder, folder, last + 1), marked);
  }
}

}  // namespace
}  // namespace store
