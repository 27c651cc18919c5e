// A restore goes into its folder all or nothing: cut short by a kill at any of
// its steps, or failing at a rename into place, the folder comes back either
// as it was or as the backup has it, with nothing of the restore left.
#include "store/restore_journal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/lasting_calls.h"
#include "store/daten_sicherung.h"
#include "store/file_error_box.h"
#include "store/fake_store_ui.h"
#include "store/kill_at_step_test.h"
#include "store/restore_note.h"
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

  // MakeUsedFolder's restore in runs into runs.data, a fresh copy of the
  // template folder, killed at the step counted back from its end (1: the
  // last), that state also kept in runs.killed; its snapshot. *after is the
  // folder as the restore run to its end leaves it. The last two steps remove
  // the work folder and the note, so two before the end the note is marked
  // done and three before every file is in place without the mark.
  FolderState StopRestoreStepsBeforeTheEnd(const RestoreRuns& runs, int from_end, FolderState* after) {
    MakeUsedFolder(runs.template_folder, runs.backup);
    const fs::path probe = runs.dir.path() / "probe";
    CopyFolder(runs.template_folder, probe);
    KillAt(0);
    CDatenSicherung s;
    s.SetStepHook(&KillAtStep);
    EXPECT_TRUE(s.Restore(runs.backup, probe.string(), nullptr, nullptr));
    *after = testsupport::FolderSnapshot(probe);
    CopyFolder(runs.template_folder, runs.data);
    const testsupport::ChildRun restore = RestoreKilledAt(g_steps_taken - from_end, runs.backup, runs.data.string());
    EXPECT_EQ(SIGKILL, restore.signal) << restore.Describe();
    CopyFolder(runs.data, runs.killed);
    return testsupport::FolderSnapshot(runs.killed);
  }

  // MakeUsedFolder's restore in runs stopped with files of the folder aside
  // (StopRestoreWithFilesAside) in runs.data, that state also kept in
  // runs.killed; its snapshot.
  FolderState StopWithFilesAside(const RestoreRuns& runs) {
    MakeUsedFolder(runs.template_folder, runs.backup);
    EXPECT_TRUE(StopRestoreWithFilesAside(runs.template_folder, runs.data, runs.backup));
    CopyFolder(runs.data, runs.killed);
    return testsupport::FolderSnapshot(runs.killed);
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
// changed, and that the next start then finds no restore under way; what the
// recovery told.
RestoreNoteKept ExpectKeptAside(const fs::path& data, const FolderState& found) {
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
  return kept;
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
  const FolderState found = StopWithFilesAside(runs);
  const FolderState before = testsupport::FolderSnapshot(runs.template_folder);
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
                             {"unended text after its end", note + "weiter"},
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

// The name of the restore's work folder at the top of a folder's snapshot.
std::string WorkFolderOf(const FolderState& state) {
  for (const auto& [path, bytes] : state) {
    if (path.find('/') == std::string::npos && IsRestoreWorkName(path) && bytes == "<folder>") return path;
  }
  return std::string();
}

// The restore stopped once every file is in place, its note marked done: the
// note with its mark, or with the mark cut short (written only once every file
// is in place and lasting), is completed, with its work folder or without it;
// without a mark it is undone while the work folder holds what it moved
// aside. Anything after the mark but its cut, or a restored file missing
// under it, keeps the note aside with the earlier state's copy of that file,
// told missing.
TEST_F(RestoreJournalTest, ANoteMarkedDoneOrCutInItsMarkIsCompletedOnlyWithEveryFileInPlace) {
  RestoreRuns runs;
  const fs::path& data = runs.data;
  FolderState after;
  const FolderState found = StopRestoreStepsBeforeTheEnd(runs, 2, &after);
  const FolderState before = testsupport::FolderSnapshot(runs.template_folder);
  const std::string note = found.at("pennaro.rst");
  ASSERT_TRUE(note.ends_with("\nfertig\n"));
  const std::string unmarked = note.substr(0, note.size() - 7);
  const std::string work = WorkFolderOf(found);
  ASSERT_FALSE(work.empty());

  struct Case {
    std::string what;
    std::string note;
    bool work_removed;
    const char* file_removed;
    RestoreRecovery result;
    bool first_file_waiting = false;  // a copy of the first restored file back in the work folder
  };
  std::vector<Case> cases = {
      {"marked done", note, false, nullptr, RestoreRecovery::kCompleted},
      {"no mark, its work folder there", unmarked, false, nullptr, RestoreRecovery::kUndone},
      {"unended text after the end line", unmarked + "weiter", false, nullptr, RestoreRecovery::kKeptAside},
      {"a byte after the mark", note + "X", false, nullptr, RestoreRecovery::kKeptAside},
      {"a second mark", note + "fertig\n", false, nullptr, RestoreRecovery::kKeptAside},
      {"marked done, a restored file deleted", note, false, "000001/umsatz.dat", RestoreRecovery::kKeptAside},
      {"marked done, a restored file deleted, no work folder", note, true, "000001/umsatz.dat",
       RestoreRecovery::kKeptAside},
      {"marked done, a restored file in place and waiting too", note, false, nullptr, RestoreRecovery::kKeptAside,
       true},
  };
  for (size_t length = 1; length < 7; ++length) {
    for (const bool removed : {false, true}) {
      cases.push_back({"the mark cut to " + std::to_string(length) + " bytes" + (removed ? ", no work folder" : ""),
                       unmarked + std::string("fertig\n").substr(0, length), removed, nullptr,
                       RestoreRecovery::kCompleted});
    }
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CopyFolder(runs.killed, data);
    WriteFile(data / "pennaro.rst", c.note);
    if (c.work_removed) fs::remove_all(data / work);
    if (c.file_removed != nullptr) fs::remove(data / c.file_removed);
    if (c.first_file_waiting) {
      const size_t line = note.find("\ndatei ") + 9;
      fs::copy_file(data / note.substr(line, note.find('\n', line) - line), data / work / "n0");
    }
    if (c.result == RestoreRecovery::kKeptAside) {
      ExpectKeptAside(data, testsupport::FolderSnapshot(data));
      continue;
    }
    EXPECT_EQ(c.result, RecoverRestore(data.string(), nullptr));
    EXPECT_EQ(c.result == RestoreRecovery::kUndone ? before : after, testsupport::FolderSnapshot(data));
  }

  // What is told: the file deleted, the leftovers moved aside; the files new
  // in the backup, but not those whose bytes the earlier state holds too.
  CopyFolder(runs.killed, data);
  fs::remove(data / "000001" / "umsatz.dat");
  RestoreNoteKept kept;
  ASSERT_EQ(RestoreRecovery::kKeptAside, RecoverRestore(data.string(), nullptr, nullptr, &kept));
  EXPECT_EQ("neu", testsupport::FolderSnapshot(data).at("pennaro-wiederherstellung-1/vorher/000001/umsatz.dat"));
  EXPECT_EQ(RestoreNoteReading::kWhole, kept.reading);
  const std::vector<std::string> missing = {"000001/sammel.dat", "000001/sz000001.dat", "000001/umsatz.dat", "000002",
                                            "000004/umsatz.dat"};
  EXPECT_EQ(missing, kept.missing);
  const std::vector<std::string> not_earlier = {"000001/data.ini", "000003/data.ini"};
  EXPECT_EQ(not_earlier, kept.not_earlier);
}

// Before its mark a restore moves each file and leftover one step at a time
// on its way aside and back, and without its work folder had moved nothing
// yet or had undone it all. Here first the restore was done and its work
// folder removed while its mark was lost: a note that finds a leftover or a
// replaced file missing, or a new file there, is kept aside, whichever
// leftover is the one missing.
TEST_F(RestoreJournalTest, BeforeItsMarkANoteFindsEachFileAndLeftoverAtAStepOfItsWay) {
  RestoreRuns runs;
  const fs::path& data = runs.data;
  FolderState after;
  const FolderState found = StopRestoreStepsBeforeTheEnd(runs, 2, &after);
  const std::string note = found.at("pennaro.rst");
  const std::string unmarked = note.substr(0, note.size() - 7);
  const NoteLines lines = ReadableLines(note);
  ASSERT_EQ(4u, lines.leftovers.size());
  auto put_back = [&](const std::string& leftover) {
    fs::copy(runs.template_folder / leftover, data / leftover, fs::copy_options::recursive);
  };
  auto remove_new_files = [&] {
    fs::remove(data / "000001" / "data.ini");
    fs::remove_all(data / "000003");
  };
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"as the lost mark left it", [] {}},
      {"the new files gone", remove_new_files},
      {"every leftover back but the last",
       [&] {
         remove_new_files();
         for (size_t j = 0; j + 1 < lines.leftovers.size(); ++j) put_back(lines.leftovers[j]);
       }},
      {"every leftover back but the first",
       [&] {
         remove_new_files();
         for (size_t j = 1; j < lines.leftovers.size(); ++j) put_back(lines.leftovers[j]);
       }},
      {"every leftover back, a replaced file missing",
       [&] {
         remove_new_files();
         for (const std::string& leftover : lines.leftovers) put_back(leftover);
         fs::remove(data / "000001" / "umsatz.dat");
       }},
      {"every leftover back, a new file there",
       [&] {
         remove_new_files();
         for (const std::string& leftover : lines.leftovers) put_back(leftover);
         WriteFile(data / "000003" / "data.ini", after.at("000003/data.ini"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CopyFolder(runs.killed, data);
    WriteFile(data / "pennaro.rst", unmarked);
    fs::remove_all(data / WorkFolderOf(found));
    c.change();
    ExpectKeptAside(data, testsupport::FolderSnapshot(data));
  }

  // Then stopped with "notizen.txt" still at its place, "000001/umsatz.dat"
  // moved aside, "000003/data.ini" waiting and the leftovers aside: the folder
  // changed so that a thing is at no step of its way.
  ASSERT_TRUE(StopRestoreWithFilesAside(runs.template_folder, data, runs.backup));
  CopyFolder(data, runs.killed);
  const FolderState stopped = testsupport::FolderSnapshot(runs.killed);
  const fs::path work = data / WorkFolderOf(stopped);
  const NoteLines stopped_lines = ReadableLines(stopped.at("pennaro.rst"));
  auto entry = [&](char kind, const std::vector<std::string>& paths, const std::string& path) {
    return work / (kind + std::to_string(std::find(paths.begin(), paths.end(), path) - paths.begin()));
  };
  const fs::path umsatz_aside = entry('a', stopped_lines.files, "000001/umsatz.dat");
  const fs::path notizen_waiting = entry('n', stopped_lines.files, "notizen.txt");
  const fs::path sammel_aside = entry('r', stopped_lines.leftovers, "000001/sammel.dat");
  for (const fs::path& aside : {umsatz_aside, notizen_waiting, sammel_aside}) ASSERT_TRUE(fs::exists(aside)) << aside;
  ASSERT_TRUE(fs::exists(entry('n', stopped_lines.files, "000003/data.ini")));
  ASSERT_FALSE(fs::exists(data / "000003" / "data.ini"));
  const Case with_work[] = {
      {"a replaced file gone while the restored one waits", [&] { fs::remove(data / "notizen.txt"); }},
      {"a file moved aside gone", [&] { fs::remove(umsatz_aside); }},
      {"a file at the place of one moved aside", [&] { WriteFile(data / "000001" / "umsatz.dat", "neu"); }},
      {"a new file's place taken while the restored one waits", [&] { WriteFile(data / "000003" / "data.ini", "x"); }},
      {"a leftover aside and at its place", [&] { WriteFile(data / "000001" / "sammel.dat", "Auftrag"); }},
      {"a leftover neither aside nor at its place", [&] { fs::remove(sammel_aside); }},
  };
  for (const Case& c : with_work) {
    SCOPED_TRACE(c.what);
    CopyFolder(runs.killed, data);
    c.change();
    ExpectKeptAside(data, testsupport::FolderSnapshot(data));
  }
}

// A restore makes one work folder and puts nothing in it but what its note
// names: another folder or link at a temporary name at the top, or an entry
// of its work folder that no line of the note explains, keeps the note aside,
// of either form; a file at such a name is a replacement's and changes
// nothing. So are found changed bytes of a note without check that make a
// replaced file a new one, change the work folder's name or the folder of a
// file or leftover moved aside.
TEST_F(RestoreJournalTest, AWorkFolderBesideTheNotesOrAnEntryNoLineExplainsKeepsTheNoteAside) {
  RestoreRuns runs;
  const fs::path& data = runs.data;
  const FolderState found = StopWithFilesAside(runs);
  const FolderState before = testsupport::FolderSnapshot(runs.template_folder);
  const std::string note = found.at("pennaro.rst");
  const fs::path work = data / WorkFolderOf(found);
  const NoteLines lines = ReadableLines(note);
  // The first file new in the backup, and the replaced file moved aside.
  const size_t first_new = std::find(lines.files.begin(), lines.files.end(), "000001/data.ini") - lines.files.begin();
  ASSERT_NE(std::string::npos, note.find("\ndatei 0 000001/data.ini\n"));
  const size_t aside = std::find(lines.files.begin(), lines.files.end(), "000001/umsatz.dat") - lines.files.begin();
  ASSERT_EQ(1u, found.count(WorkFolderOf(found) + "/a" + std::to_string(aside)));
  const fs::path other_work = data / ".pennaro.Zz9yXw8vUt7S.tmp";

  struct Case {
    std::string what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"another folder at a temporary name", [&] { fs::create_directory(other_work); }},
      {"a link at a temporary name", [&] { fs::create_directory_symlink(data / "000001", other_work); }},
      {"an entry of another name in the work folder", [&] { WriteFile(work / "x", "fremd"); }},
      {"what was at the place of a new file", [&] { WriteFile(work / ("a" + std::to_string(first_new)), "fremd"); }},
      {"a restored file past the last", [&] { WriteFile(work / ("n" + std::to_string(lines.files.size())), "x"); }},
      {"a leftover past the last", [&] { WriteFile(work / ("r" + std::to_string(lines.leftovers.size())), "x"); }},
  };
  for (const std::string& form : {note, WithoutCheck(note)}) {
    SCOPED_TRACE(form == note ? "with its check" : "of the earlier form");
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      CopyFolder(runs.killed, data);
      WriteFile(data / "pennaro.rst", form);
      c.change();
      ExpectKeptAside(data, testsupport::FolderSnapshot(data));
    }
    // A replacement's file at such a name is no work folder.
    CopyFolder(runs.killed, data);
    WriteFile(data / "pennaro.rst", form);
    WriteFile(other_work, "halb geschrieben");
    EXPECT_EQ(RestoreRecovery::kUndone, RecoverRestore(data.string(), nullptr));
    FolderState with_file = before;
    with_file[other_work.filename().string()] = "halb geschrieben";
    EXPECT_EQ(with_file, testsupport::FolderSnapshot(data));
  }
  const std::string former = WithoutCheck(note);
  const std::string work_name = work.filename().string();
  std::string renamed = work_name;
  renamed[renamed.size() - 5] = renamed[renamed.size() - 5] == 'x' ? 'y' : 'x';
  const std::pair<std::string, std::string> changes[] = {
      {"\ndatei 1 000001/umsatz.dat\n", "\ndatei 0 000001/umsatz.dat\n"},
      {"arbeit " + work_name, "arbeit " + renamed},
      // Moved aside from a folder that is not there.
      {"\ndatei 1 000001/umsatz.dat\n", "\ndatei 1 000011/umsatz.dat\n"},
      {"\nrest 000001/sammel.dat\n", "\nrest 000011/sammel.dat\n"},
  };
  for (const auto& [from, to] : changes) {
    SCOPED_TRACE("a byte changed in " + from);
    CopyFolder(runs.killed, data);
    std::string changed = former;
    ASSERT_NE(std::string::npos, changed.find(from));
    changed.replace(changed.find(from), from.size(), to);
    WriteFile(data / "pennaro.rst", changed);
    ExpectKeptAside(data, testsupport::FolderSnapshot(data));
  }
}

// A note kept aside leaves its work folder as a user can act on it: each file
// the restore moved aside under "vorher/" at its own path with the earlier
// state's bytes, each restored file still waiting under "sicherung/" with the
// backup's, no entry left under its name in the work folder and nothing lost;
// and it tells what is missing and what is not the earlier state's as the
// folder shows it. Here the note's check was damaged, every line readable.
TEST_F(RestoreJournalTest, ANoteKeptAsideSortsItsWorkFolderByPathAndTellsWhatIsMissingOrNotTheEarlierState) {
  RestoreRuns runs;
  const fs::path& data = runs.data;
  MakeUsedFolder(runs.template_folder, runs.backup);
  const FolderState before = testsupport::FolderSnapshot(runs.template_folder);
  CopyFolder(runs.template_folder, data);
  {
    CDatenSicherung s;
    ASSERT_TRUE(s.Restore(runs.backup, data.string(), nullptr, nullptr));
  }
  const FolderState after = testsupport::FolderSnapshot(data);
  ASSERT_TRUE(StopRestoreWithFilesAside(runs.template_folder, data, runs.backup));
  std::string note = testsupport::FolderSnapshot(data).at("pennaro.rst");
  note[note.size() - 2] = note[note.size() - 2] == '0' ? '1' : '0';
  WriteFile(data / "pennaro.rst", note);
  RestoreNoteKept kept;
  ASSERT_EQ(RestoreRecovery::kKeptAside, RecoverRestore(data.string(), nullptr, nullptr, &kept));
  const FolderState now = testsupport::FolderSnapshot(data);

  const std::string own = "pennaro-wiederherstellung-1/";
  EXPECT_EQ("neu", now.at(own + "vorher/000001/umsatz.dat"));
  EXPECT_EQ("Miete", now.at(own + "sicherung/000001/umsatz.dat"));
  EXPECT_EQ("<folder>", now.at(own + "vorher/000002"));
  for (const auto& [path, bytes] : now) {
    if (!path.starts_with(own) || bytes == "<folder>") continue;
    SCOPED_TRACE(path);
    const std::string below = path.substr(own.size());
    if (below.starts_with("vorher/")) {
      EXPECT_EQ(before.at(below.substr(7)), bytes);
    } else if (below.starts_with("sicherung/")) {
      EXPECT_EQ(after.at(below.substr(10)), bytes);
    } else {
      ADD_FAILURE() << "left under its name in the work folder";
    }
  }
  auto at = [&](const std::string& path) { return now.count(path) != 0 ? now.at(path) : std::string(); };
  std::set<std::string> missing;
  for (const auto& [path, bytes] : before) {
    if (bytes == "<folder>") continue;
    EXPECT_TRUE(at(path) == bytes || at(own + "vorher/" + path) == bytes) << path << " lost";
    const std::string folder = path.substr(0, path.find('/'));
    if (now.count(path) == 0) missing.insert(now.count(folder) == 0 ? folder : path);
  }
  std::set<std::string> not_earlier;
  for (const auto& [path, bytes] : after) {
    if (bytes == "<folder>") continue;
    EXPECT_TRUE(at(path) == bytes || at(own + "sicherung/" + path) == bytes) << path << " lost";
    if (now.count(path) != 0 && (before.count(path) == 0 || before.at(path) != now.at(path))) not_earlier.insert(path);
  }
  EXPECT_EQ(std::vector<std::string>(missing.begin(), missing.end()), kept.missing);
  EXPECT_EQ(std::vector<std::string>(not_earlier.begin(), not_earlier.end()), kept.not_earlier);
  EXPECT_FALSE(kept.missing.empty());
  EXPECT_FALSE(kept.not_earlier.empty());
}

// What is not the earlier state's is told by every byte, wherever the earlier
// state's copy lies: sorted under "vorher/", or kept under its name where its
// path there is taken. The note and work folders go under the first number
// free for all of them, past a file of the user's at one of their names.
TEST_F(RestoreJournalTest, AKeptNoteComparesEachFileWithTheEarlierCopyWhereverItLies) {
  testsupport::ScratchDir dir;
  const fs::path data = dir.path() / "daten";
  const std::string work = ".pennaro.Kk4mNn5pQq6R.tmp";
  RestorePlan plan;
  plan.files = {{"000001/umsatz.dat", true},
                {"000001/bankkont.dat", true},
                {"000002/umsatz.dat", true},
                {"000002/bankkont.dat", true}};
  WriteFile(data / "pennaro.rst", RestoreNoteText(work, plan));
  // The same size as the earlier state's, one byte other.
  WriteFile(data / "000001" / "umsatz.dat", "neu1");
  WriteFile(data / work / "a0", "alt1");
  WriteFile(data / "000001" / "bankkont.dat", "Konten");
  WriteFile(data / work / "a1", "Konten");
  // Their paths under "vorher/" lead through a file: "a2" and "a3" keep their names.
  WriteFile(data / "000002" / "umsatz.dat", "neu2");
  WriteFile(data / work / "a2", "alt2");
  WriteFile(data / "000002" / "bankkont.dat", "Konten2");
  WriteFile(data / work / "a3", "Konten2");
  WriteFile(data / work / "vorher" / "000002", "im Weg");
  // A second work folder, which alone keeps the note aside, and the user's file.
  WriteFile(data / ".pennaro.Ot7hEr8fOl9D.tmp" / "n0", "fremd");
  WriteFile(data / "pennaro-wiederherstellung-1-2", "eigene");

  RestoreNoteKept kept;
  ASSERT_EQ(RestoreRecovery::kKeptAside, RecoverRestore(data.string(), nullptr, nullptr, &kept));
  const FolderState now = testsupport::FolderSnapshot(data);
  EXPECT_EQ((std::vector<std::string>{"000001/umsatz.dat", "000002/umsatz.dat"}), kept.not_earlier);
  EXPECT_TRUE(kept.missing.empty());
  EXPECT_EQ((data / "pennaro-wiederherstellung-2.txt").string(), kept.note);
  EXPECT_EQ((std::vector<std::string>{(data / "pennaro-wiederherstellung-2").string(),
                                      (data / "pennaro-wiederherstellung-2-2").string()}),
            kept.work_folders);
  EXPECT_EQ("eigene", now.at("pennaro-wiederherstellung-1-2"));
  EXPECT_EQ("alt1", now.at("pennaro-wiederherstellung-2/vorher/000001/umsatz.dat"));
  EXPECT_EQ("alt2", now.at("pennaro-wiederherstellung-2/a2"));
  EXPECT_EQ("Konten2", now.at("pennaro-wiederherstellung-2/a3"));
  EXPECT_EQ("fremd", now.at("pennaro-wiederherstellung-2-2/n0"));
}

// The keep-aside itself killed after any of its steps, the sorting of the work
// folder's entries among them: the next start keeps the note aside too, and
// the folder ends as one keep-aside run to its end leaves it, with the note
// and both work folders under one number, and tells the same. Here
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
  // What a keep-aside run to its end tells: the file replaced already.
  RestoreNoteKept whole;
  ASSERT_EQ(RestoreRecovery::kKeptAside, RecoverRestore(data.string(), nullptr, nullptr, &whole));
  ASSERT_EQ(std::vector<std::string>{"000001/umsatz.dat"}, whole.not_earlier);
  ASSERT_TRUE(whole.missing.empty());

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
    EXPECT_EQ(whole.not_earlier, told.not_earlier);
    EXPECT_EQ(whole.missing, told.missing);
  }
}

// A keep-aside cut short leaves a folder "pennaro-wiederherstellung-N" or
// "-N-k" without "-N.txt", N of up to six digits and no leading zero; an entry
// of the user's at a name only like it is no such thing. Beside one, a restore
// done whose work folder is gone is completed, and the entry stays.
TEST_F(RestoreJournalTest, OnlyAKeptNameWithoutItsNoteIsAKeepAsideCutShort) {
  struct Case {
    const char* name;
    bool folder;
    RestoreRecovery result;
  };
  const Case cases[] = {
      {"pennaro-wiederherstellung-12", true, RestoreRecovery::kKeptAside},
      {"pennaro-wiederherstellung-12-3", true, RestoreRecovery::kKeptAside},
      {"pennaro-wiederherstellung-012", true, RestoreRecovery::kCompleted},
      {"pennaro-wiederherstellung-1234567", true, RestoreRecovery::kCompleted},
      {"pennaro-wiederherstellung-", true, RestoreRecovery::kCompleted},
      {"pennaro-wiederherstellung-1x", true, RestoreRecovery::kCompleted},
      {"pennaro-wiederherstellung-12", false, RestoreRecovery::kCompleted},
  };
  RestorePlan plan;
  plan.files = {{"a.txt", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.folder ? "" : " (a file)"));
    testsupport::ScratchDir dir;
    const fs::path data = dir.path() / "daten";
    WriteFile(data / "pennaro.rst", RestoreNoteText(".pennaro.Kk4mNn5pQq6R.tmp", plan) + std::string(RestoreNoteMark()));
    WriteFile(data / "a.txt", "aus der Sicherung");
    WriteFile(c.folder ? data / c.name / "eigene.txt" : data / c.name, "eigene");
    EXPECT_EQ(c.result, RecoverRestore(data.string(), nullptr));
    const FolderState now = testsupport::FolderSnapshot(data);
    EXPECT_EQ("eigene", now.at(c.folder ? std::string(c.name) + "/eigene.txt" : std::string(c.name)));
    EXPECT_EQ("aus der Sicherung", now.at("a.txt"));
    EXPECT_EQ(0u, now.count("pennaro.rst"));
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
// start cannot take or that lead through a link, at a path's first part or
// one part down: nothing in or outside the folder changes, however the note
// names its work folder; anything else at the note's name is no note.
TEST_F(RestoreJournalTest, ANoteOfAStrangeFormOrThroughALinkChangesNothingInOrOutsideTheFolder) {
  struct Case {
    std::string name;
    std::string note;
  };
  const std::string head = "Pennaro-Wiederherstellung 1\narbeit .pennaro.Ab3dEf7hIj9K.tmp\n";
  const std::string linked_work = "Pennaro-Wiederherstellung 1\narbeit .pennaro.Zz9yXw8vUt7S.tmp\n";
  std::vector<Case> cases = {
      {"another first line", "Pennaro-Wiederherstellung 2\nende\n"},
      {"an unknown line", head + "loesche alles\nende\n"},
      {"a place outside", head + "rest ../aussen.txt\nende\n"},
      // Its "a0" and "r0" explained, the folder agreeing: only the ".." keeps it aside.
      {"a place outside one part down", head + "datei 1 000001/bankkont.dat\nrest 000001/../../neu.txt\nende\n"},
      {"an absolute place", head + "datei 0 /tmp/x\nende\n"},
      {"a work folder outside", "Pennaro-Wiederherstellung 1\narbeit ../x\nende\n"},
      {"a bad escape", head + "datei 0 a%4\nende\n"},
      {"CR LF line ends", "Pennaro-Wiederherstellung 1\r\narbeit .pennaro.Ab3dEf7hIj9K.tmp\r\nende\r\n"},
      {"a work folder that is a link", linked_work + "datei 1 000001/bankkont.dat\nende\n"},
      {"a new file in place and no work folder",
       "Pennaro-Wiederherstellung 1\narbeit .pennaro.Qq1rSt2uVw3X.tmp\ndatei 0 000001/umsatz.dat\nende\n"},
  };
  // The lines explain both entries of the work folder, "a0" and "r0", so that
  // only the link can keep these notes aside.
  const std::string plain_file = "datei 1 000001/bankkont.dat\n";
  const std::string plain_leftover = "rest 000001/sammel.dat\n";
  for (const std::string link : {"link", "000001/link"}) {
    const std::string victim = link + "/victim.txt\n";
    cases.push_back({"a restored file through " + link,
                     head + plain_file + "datei 0 " + victim + plain_leftover + "ende\n"});
    cases.push_back({"a file moved aside through " + link, head + "datei 1 " + victim + plain_leftover + "ende\n"});
    cases.push_back({"a leftover through " + link, head + plain_file + "rest " + victim + "ende\n"});
    cases.push_back({"a leftover through " + link + " that is not there",
                     head + plain_file + "rest " + link + "/fehlt.txt\nende\n"});
    cases.push_back({"a folder made through " + link,
                     head + "ordner " + link + "/neu\n" + plain_file + plain_leftover + "ende\n"});
    cases.push_back({"a file moved aside and a leftover through " + link,
                     head + "datei 1 " + victim + "rest " + victim + "ende\n"});
  }
  // The data folder with a work folder and two links to a folder outside,
  // one at the top and one in a user's folder.
  auto make = [](const fs::path& dir) {
    const fs::path data = dir / "daten";
    const fs::path outside = dir / "aussen";
    WriteFile(dir / "aussen.txt", "fremd");
    WriteFile(outside / "victim.txt", "fremd");
    WriteFile(outside / "neu" / "x", "fremd");
    WriteFile(outside / "a0", "fremde Konten");
    WriteFile(data / "000001" / "umsatz.dat", "Miete");
    WriteFile(data / "000001" / "bankkont.dat", "Konten");
    WriteFile(data / ".pennaro.Ab3dEf7hIj9K.tmp" / "r0", "Auftrag");
    WriteFile(data / ".pennaro.Ab3dEf7hIj9K.tmp" / "a0", "eigene");
    fs::create_directory_symlink(outside, data / "link");
    fs::create_directory_symlink(outside, data / "000001" / "link");
    return data;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::ScratchDir dir;
    const fs::path data = make(dir.path());
    if (c.note.starts_with(linked_work)) fs::create_directory_symlink(dir.path() / "aussen", data / ".pennaro.Zz9yXw8vUt7S.tmp");
    WriteFile(data / "pennaro.rst", c.note);
    const FolderState outside_before = testsupport::FolderSnapshot(dir.path() / "aussen");
    const RestoreNoteKept kept = ExpectKeptAside(data, testsupport::FolderSnapshot(data));
    EXPECT_EQ(outside_before, testsupport::FolderSnapshot(dir.path() / "aussen"));
    EXPECT_EQ("fremd", testsupport::FolderSnapshot(dir.path()).at("aussen.txt"));
    EXPECT_FALSE(fs::exists(dir.path() / "neu.txt"));
    // What lies behind a link is nothing of the data folder's.
    for (const std::vector<std::string>* told : {&kept.missing, &kept.not_earlier}) {
      for (const std::string& path : *told) EXPECT_EQ(std::string::npos, path.find("link/")) << path;
    }
  }
  {
    // What was at a place was a link to the folder outside: it is kept aside
    // as a link, and nothing is sorted through it.
    testsupport::ScratchDir dir;
    const fs::path data = make(dir.path());
    const fs::path work = data / ".pennaro.Ab3dEf7hIj9K.tmp";
    fs::remove(work / "a0");
    fs::create_directory_symlink(dir.path() / "aussen", work / "a0");
    WriteFile(work / "a1", "eigene");
    WriteFile(data / "pennaro.rst", head + "datei 1 000001/konto\ndatei 1 000001/konto/neu.txt\n" + plain_leftover +
                                        "ende\n");
    const FolderState outside_before = testsupport::FolderSnapshot(dir.path() / "aussen");
    ExpectKeptAside(data, testsupport::FolderSnapshot(data));
    EXPECT_EQ(outside_before, testsupport::FolderSnapshot(dir.path() / "aussen"));
    EXPECT_EQ("eigene", testsupport::FolderSnapshot(data).at("pennaro-wiederherstellung-1/a1"));
  }
  {
    // A work folder's name of the temporary names' form, one part down
    // outside the folder: nothing there is moved in or removed.
    testsupport::ScratchDir dir;
    const fs::path data = make(dir.path());
    fs::remove_all(data / ".pennaro.Ab3dEf7hIj9K.tmp");
    WriteFile(dir.path() / "aussen" / ".pennaro.Ab3dEf7hIj9K.tmp" / "a0", "fremde Konten");
    WriteFile(data / "pennaro.rst",
              "Pennaro-Wiederherstellung 1\narbeit ../aussen/.pennaro.Ab3dEf7hIj9K.tmp\n" + plain_file + "ende\n");
    const FolderState outside_before = testsupport::FolderSnapshot(dir.path() / "aussen");
    ExpectKeptAside(data, testsupport::FolderSnapshot(data));
    EXPECT_EQ(outside_before, testsupport::FolderSnapshot(dir.path() / "aussen"));
  }
  {
    // Without a link the same lines are followed: the undo puts both back.
    testsupport::ScratchDir dir;
    const fs::path data = make(dir.path());
    WriteFile(data / "pennaro.rst", head + plain_file + plain_leftover + "ende\n");
    EXPECT_EQ(RestoreRecovery::kUndone, RecoverRestore(data.string(), nullptr));
    EXPECT_EQ("eigene", testsupport::FolderSnapshot(data).at("000001/bankkont.dat"));
    EXPECT_EQ("Auftrag", testsupport::FolderSnapshot(data).at("000001/sammel.dat"));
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
  bool note_there;   // the note was at its name at the time
};
std::vector<LastingEvent> g_lasting;
std::string g_note_path;
void RecordLasting(platform::LastingCall call, const std::string& path, const std::string& to) {
  std::ifstream in(g_note_path, std::ios::binary);
  const std::string note(std::istreambuf_iterator<char>(in), {});
  std::string folder = path;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  g_lasting.push_back({call, folder, to, note.ends_with("\nfertig\n"), in.is_open()});
}

std::string ParentPath(const std::string& path) { return path.substr(0, path.rfind('/')); }

// The first event of call on path from the index from on; the end when none.
size_t FirstLasting(platform::LastingCall call, const std::string& path, size_t from = 0) {
  for (size_t i = from; i < g_lasting.size(); ++i) {
    if (g_lasting[i].call == call && g_lasting[i].path == path) return i;
  }
  return g_lasting.size();
}

// A power cut at any moment of a restore leaves a state its note undoes or
// finishes: the note lasts before anything moves; each restored file, then
// the work folder's names, last before the file goes into place; what was at
// a place lasts moved aside before the restored file takes it; every folder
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
  auto first = [](LastingCall call, const std::string& path, size_t from = 0) { return FirstLasting(call, path, from); };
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
  size_t moved_aside = 0;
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
    const std::string aside = work + "/a" + e.path.substr(work.size() + 2);
    for (size_t j = 0; j < i; ++j) {
      if (g_lasting[j].call != LastingCall::kRename || g_lasting[j].path != e.to || g_lasting[j].to != aside) continue;
      ++moved_aside;
      EXPECT_LT(first(LastingCall::kSyncFolder, ParentPath(e.to), j + 1), i);
    }
  }
  EXPECT_EQ(5u, into_place);
  EXPECT_EQ(3u, moved_aside);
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

// Off the forward path too. The undo at the next start makes every folder it
// changed last while the note still exists, so that a power cut once the note
// is gone never loses a file put back; the keep-aside makes its sorting of the
// work folder last before that folder moves, and the data folder after its
// renames.
TEST_F(RestoreJournalTest, AnUndoAndAKeepAsideMakeWhatTheyChangedLast) {
  RestoreRuns runs;
  const fs::path& data = runs.data;
  FolderState after;
  const FolderState found = StopRestoreStepsBeforeTheEnd(runs, 3, &after);
  ASSERT_FALSE(found.at("pennaro.rst").ends_with("fertig\n"));
  const std::string work = (data / WorkFolderOf(found)).string();
  g_note_path = (data / "pennaro.rst").string();
  auto record = [&](RestoreRecovery expected) {
    g_lasting.clear();
    platform::SetLastingCallRecorder(&RecordLasting);
    const RestoreRecovery result = RecoverRestore(data.string(), nullptr);
    platform::SetLastingCallRecorder(nullptr);
    EXPECT_EQ(expected, result);
  };
  using platform::LastingCall;

  record(RestoreRecovery::kUndone);
  std::map<std::string, size_t> last_change;  // of each folder the undo's renames changed but the work folder
  for (size_t i = 0; i < g_lasting.size(); ++i) {
    const LastingEvent& e = g_lasting[i];
    if (e.call != LastingCall::kRename) continue;
    for (const std::string& side : {ParentPath(e.path), ParentPath(e.to)}) {
      if (side != work) last_change[side] = i;
    }
  }
  // "000001" also lost its new "data.ini", and "000003", made by the restore,
  // went from the data folder.
  for (const fs::path& folder : {data, data / "000001", data / "000004"}) EXPECT_EQ(1u, last_change.count(folder.string()));
  for (const auto& [folder, last] : last_change) {
    SCOPED_TRACE(folder);
    size_t synced = last;
    do {
      synced = FirstLasting(LastingCall::kSyncFolder, folder, synced + 1);
    } while (synced < g_lasting.size() && !g_lasting[synced].note_there);
    EXPECT_LT(synced, g_lasting.size()) << "not synced after its last change while the note was there";
  }

  CopyFolder(runs.killed, data);
  std::string note = found.at("pennaro.rst");
  note[note.size() - 2] = note[note.size() - 2] == '0' ? '1' : '0';
  WriteFile(data / "pennaro.rst", note);
  record(RestoreRecovery::kKeptAside);
  size_t work_moved = g_lasting.size();
  size_t last_top = g_lasting.size();
  std::map<std::string, size_t> sorted;  // each folder in the work folder a rename of the sorting changed
  for (size_t i = 0; i < g_lasting.size(); ++i) {
    const LastingEvent& e = g_lasting[i];
    if (e.call != LastingCall::kRename) continue;
    if (e.path == work) work_moved = i;
    if (ParentPath(e.path) == data.string() || ParentPath(e.to) == data.string()) last_top = i;
    if (work_moved == g_lasting.size() && e.path.starts_with(work + "/")) {
      sorted[ParentPath(e.path)] = i;
      sorted[ParentPath(e.to)] = i;
    }
  }
  ASSERT_LT(work_moved, g_lasting.size());
  EXPECT_EQ(1u, sorted.count(work + "/vorher/000001"));
  for (const auto& [folder, last] : sorted) {
    SCOPED_TRACE(folder);
    EXPECT_LT(FirstLasting(LastingCall::kSyncFolder, folder, last + 1), work_moved);
    // Each folder the sorting made lasts in the one it was made in.
    for (std::string made = folder; made.starts_with(work + "/"); made = ParentPath(made)) {
      EXPECT_LT(FirstLasting(LastingCall::kSyncFolder, ParentPath(made), last + 1), work_moved) << made;
    }
  }
  EXPECT_EQ(g_note_path, g_lasting[last_top].path);
  EXPECT_LT(FirstLasting(LastingCall::kSyncFolder, data.string(), last_top + 1), g_lasting.size());

  // A file sorted two folders down, into folders the sorting makes, and
  // nothing sorted into the first of them: both last before the work folder
  // moves. (A second work folder keeps the note aside.)
  fs::remove_all(data);
  RestorePlan plan;
  plan.files = {{"000001/umsatz.dat", true}};
  const std::string crafted = ".pennaro.Kk4mNn5pQq6R.tmp";
  WriteFile(data / "pennaro.rst", RestoreNoteText(crafted, plan));
  WriteFile(data / crafted / "a0", "alt");
  WriteFile(data / ".pennaro.Ot7hEr8fOl9D.tmp" / "n0", "fremd");
  record(RestoreRecovery::kKeptAside);
  const std::string crafted_work = (data / crafted).string();
  size_t crafted_moved = g_lasting.size();
  for (size_t i = 0; i < g_lasting.size(); ++i) {
    if (g_lasting[i].call == LastingCall::kRename && g_lasting[i].path == crafted_work) crafted_moved = i;
  }
  ASSERT_LT(crafted_moved, g_lasting.size());
  for (const std::string& made_in : {crafted_work + "/vorher", crafted_work + "/vorher/000001"}) {
    EXPECT_LT(FirstLasting(LastingCall::kSyncFolder, made_in), crafted_moved) << made_in;
  }
}

// An undo at the start that cannot move a leftover back, here into a user's
// folder the ordinary user may not change, names the leftover's place in the
// data folder, not its name in the work folder; the note stays, and once the
// folder may be changed the next start undoes it all.
TEST_F(RestoreJournalTest, AnUndoThatCannotPutALeftoverBackNamesItsPlaceAndTheNextStartUndoesIt) {
  testsupport::ScratchDir dir(testsupport::OrdinaryUserTempFolder());
  const fs::path data = dir.path() / "daten";
  const fs::path template_folder = dir.path() / "vorlage";
  const std::string backup = (dir.path() / "sicherung.bkp").string();
  MakeUsedFolder(template_folder, backup);
  const FolderState before = testsupport::FolderSnapshot(template_folder);
  ASSERT_TRUE(StopRestoreWithFilesAside(template_folder, data, backup));
  ASSERT_FALSE(fs::exists(data / "000004" / "umsatz.dat"));
  ASSERT_TRUE(testsupport::HandToOrdinaryUser(dir.path()));
  ASSERT_EQ(0, ::chmod((data / "000004").c_str(), 0500));
  const std::string place = (data / "000004" / "umsatz.dat").string();
  const std::string amiss = testsupport::RunAsOrdinaryUser(60, [&]() -> std::string {
    platform::FileError error;
    const RestoreRecovery result = RecoverRestore(data.string(), &error);
    if (result != RestoreRecovery::kFailed) return "recovery result " + std::to_string(static_cast<int>(result));
    return error.path == place ? std::string() : "named " + error.path;
  });
  ::chmod((data / "000004").c_str(), 0700);
  EXPECT_EQ("", amiss);
  EXPECT_TRUE(fs::exists(data / "pennaro.rst"));
  EXPECT_EQ(RestoreRecovery::kUndone, RecoverRestore(data.string(), nullptr));
  EXPECT_EQ(before, testsupport::FolderSnapshot(data));
}

}  // namespace
}  // namespace store
