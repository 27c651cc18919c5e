// Record files shared by real processes: locks held by another process, two
// processes appending at once, and a process killed in the middle of its work.
#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <set>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/clock.h"
#include "platform/posix_file.h"
#include "store/fake_store_ui.h"
#include "store/record_test_support.h"

namespace store {
namespace {

// Runs body in a child process; the child ends with _exit(0) after it.
template <typename Body>
pid_t Spawn(Body body) {
  // The child is a copy of the whole test program, with its own copies of the fixture and the
  // locals. _exit ends it without running their destructors or the exit handlers, so cleaning up
  // stays with the parent.
  const pid_t pid = ::fork();
  if (pid == 0) {
    body();
    ::_exit(0);
  }
  return pid;
}

// Gives the raw wait status: 0 only for a child that ended with code 0. _exit(2) gives another
// value, and so does death by a signal.
int Wait(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

class ProcessTest : public ::testing::Test {
 protected:
  // Writes record i straight into slot i, with Nummer i + 1 and Wert 7 * (i + 1), values the tests
  // count on later.
  void FillFile(CBase& file, int32_t count) {
    ASSERT_TRUE(file.Open());
    CTestRecord r(&file);
    for (int32_t i = 0; i < count; ++i) {
      r.Belegt = 1;
      r.Nummer = i + 1;
      r.Wert = (i + 1) * 7;
      r.Dnr = i;
      ASSERT_TRUE(file.WriteRecord(r));
    }
    file.Close();
  }

  ScratchProgramFolder folder_;
  FakeStoreUi ui_;
};

TEST_F(ProcessTest, SlotLockedByAnotherProcessTimesOutAfterFiveSeconds) {
  CTestFile file;
  FillFile(file, 3);
  int ready[2];
  ASSERT_EQ(0, ::pipe(ready));
  const std::string path = file.GetFileName();
  const pid_t child = Spawn([&] {
    platform::PosixFile f;
    // Locks bytes 81 to 161, which is slot 1. The child writes to the pipe only once it holds the
    // lock, so the parent, blocked in its read below, starts timing when the slot is already
    // taken.
    if (!f.Open(path, platform::PosixFile::Mode::kReadWrite, nullptr) ||
        !f.TryLock(CTestRecord::kSize, CTestRecord::kSize, nullptr))
      ::_exit(1);
    const char c = 'x';
    if (::write(ready[1], &c, 1) != 1) ::_exit(1);
    // Longer than the five-second timeout, so slot 1 is still locked while the parent gives up on
    // it and then reads slot 2.
    platform::SleepMs(6000);
  });
  char c;
  ASSERT_EQ(1, ::read(ready[0], &c, 1));

  CTestRecord r(&file);
  const uint32_t start = platform::TickCount();
  EXPECT_FALSE(file.ReadRecord(1, r));
  const uint32_t waited = platform::TickCount() - start;
  EXPECT_GE(waited, 4900u);
  EXPECT_LE(waited, 5700u);
  EXPECT_GE(file.GetLastLockAttempts(), 10u);
  EXPECT_LE(file.GetLastLockAttempts(), 12u);
  EXPECT_EQ(0, file.GetOpenCount());
  EXPECT_TRUE(ui_.messages.empty());  // a lock timeout shows no message

  const uint32_t other = platform::TickCount();
  EXPECT_TRUE(file.ReadRecord(2, r));
  EXPECT_LT(platform::TickCount() - other, 200u);
  EXPECT_EQ(21, r.Wert);
  EXPECT_EQ(0, Wait(child));
  ::close(ready[0]);
  ::close(ready[1]);
}

TEST_F(ProcessTest, TwoProcessesAppendingAtOnceLoseNothing) {
  struct Case { const char* what; TestFileFlags flags; };
  const Case kCases[] = {{"numbered, first free slot", {}}, {"appended at the end", {.append_at_end = true}}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::string name = c.flags.append_at_end ? "ende.dat" : "frei.dat";
    auto appender = [&](int32_t who) {
      CTestFile file(name, c.flags);
      for (int32_t i = 0; i < 1000; ++i) {
        CTestRecord r(&file);
        // The two processes use separate ranges, from 100000 and from 200000, so a lost or
        // overwritten record shows as a missing value.
        r.Wert = who * 100000 + i;
        r.Nummer = who * 100000 + i;  // kept only by the append-at-end file
        if (!file.AppendRecord(r)) ::_exit(2);
        platform::SleepMs(1);
      }
    };
    const pid_t a = Spawn([&] { appender(1); });
    const pid_t b = Spawn([&] { appender(2); });
    EXPECT_EQ(0, Wait(a));
    EXPECT_EQ(0, Wait(b));

    CTestFile file(name, c.flags);
    EXPECT_EQ(2000, file.GetCount());
    std::set<int32_t> numbers, values;
    CTestRecord r(&file);
    while (file.Iterate(r, nullptr, false)) {
      numbers.insert(r.Nummer);
      values.insert(r.Wert);
    }
    EXPECT_FALSE(file.WalkFailed());
    EXPECT_EQ(2000u, numbers.size());
    EXPECT_EQ(2000u, values.size());
    // Steps of 111 take in both ends of each range, 0 and 9 * 111 = 999.
    for (int32_t who : {1, 2})
      for (int32_t i = 0; i < 1000; i += 111) EXPECT_EQ(1u, values.count(who * 100000 + i));
  }
}

TEST_F(ProcessTest, KilledWriterOrWalkerLeavesTheOtherSlotsIntact) {
  CTestFile file("kill.dat", {.scrambled = true});
  FillFile(file, 5000);
  const std::string before = folder_.ReadBytes("kill.dat");
  constexpr int32_t kFirstWritten = 2000, kWritten = 10;
  for (uint32_t delay : {30u, 75u, 140u, 210u}) {
    SCOPED_TRACE(delay);
    const pid_t child = Spawn([&] {
      CTestFile own("kill.dat", {.scrambled = true});
      CTestRecord r(&own);
      for (int32_t round = 0;; ++round) {
        for (int32_t k = 0; k < kWritten; ++k) {
          r.Belegt = 1;
          r.Dnr = kFirstWritten + k;
          // Nummer and Wert are the same as FillFile gave these slots, so the checks after the
          // kill hold whether a slot has its old or its new contents. Only the name changes from
          // round to round.
          r.Nummer = kFirstWritten + k + 1;
          r.Wert = r.Nummer * 7;
          r.SetName("Runde " + std::to_string(round));
          own.WriteRecord(r);
        }
        while (own.Iterate(r, nullptr, true)) {
        }
      }
    });
    platform::SleepMs(delay);
    ::kill(child, SIGKILL);
    // Returns once the child is gone, so it can no longer write to the file while the bytes are
    // compared below.
    Wait(child);

    const std::string after = folder_.ReadBytes("kill.dat");
    ASSERT_EQ(before.size(), after.size());
    // The ten slots the child rewrites are bytes 162000 up to but not including 162810; everything
    // outside them must be unchanged.
    const size_t from = size_t{kFirstWritten} * CTestRecord::kSize, to = from + kWritten * CTestRecord::kSize;
    EXPECT_EQ(before.substr(0, from), after.substr(0, from));
    EXPECT_EQ(before.substr(to), after.substr(to));
    CTestRecord r(&file);
    for (int32_t k = 0; k < kWritten; ++k) {
      ASSERT_TRUE(file.ReadRecord(kFirstWritten + k, r));
      EXPECT_EQ(r.Nummer * 7, r.Wert);
      EXPECT_EQ(kFirstWritten + k + 1, r.Nummer);
    }
  }
}

}  // namespace
}  // namespace store
