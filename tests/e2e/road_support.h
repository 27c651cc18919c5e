// For the end-to-end runs: what the steps of the road share. Each step is a
// function run in a child process; a step file registers its steps by name
// (AddStep), and the road in the test program runs them in its own order.
#ifndef PENNARO_TESTS_E2E_ROAD_SUPPORT_H_
#define PENNARO_TESTS_E2E_ROAD_SUPPORT_H_

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "hbci/testing/fake_bank.h"
#include "tests/e2e/modal_answers.h"

class QWidget;

namespace accounts {
class CHomeDlg;
}
namespace frame {
class CMainChildDlg;
}
namespace program {
class CpennaroApp;
}

namespace e2e {

// A child run ends itself after this long; the parent waits a little longer.
inline constexpr int kChildLimitSeconds = 300;
inline constexpr int kParentWaitSeconds = 420;

// The user parameter data version the road's bank gives in its answers; an
// account holds it from its first dialog on.
inline constexpr int kRoadUpdVersion = 3;

// The sign of a box that tells a success.
inline constexpr int kInformationSign = 0;

// Steps by name. AddStep returns true so a step file can register from a
// namespace-scope initialiser; FindStep gives null for an unknown name.
using StepBody = void (*)();
bool AddStep(const char* name, StepBody body);
StepBody FindStep(const std::string& name);

std::string ReadFile(const std::filesystem::path& path);

// The road's DTAUS file (two transfers, 100.00 and 250.00 EUR), written by the
// step "dtaus" beside the program folders: in the road's folder, the parent
// of every step's current directory.
std::filesystem::path RoadDtausFile();

// The widget as the user sees it, saved as "e2e-<step>-<name>.png": its own
// size and at least three colours (a blank or half-painted grab has fewer).
::testing::AssertionResult Shot(QWidget* widget, const std::string& step, const std::string& name);

// The string table's text as a message box shows it.
std::string StringText(int id);

// The main view shown now, or null.
frame::CMainChildDlg* ShownView(const program::CpennaroApp& pennaro);
accounts::CHomeDlg* Overview(const program::CpennaroApp& pennaro);
std::string OverviewSumLine(const accounts::CHomeDlg& overview);

// The next message box: its text is string id's, it is pictured, and the
// button for result ends it. With image given, the box shows that one of
// its signs (MessageBoxSetup::image: 0 information, 1 question, 2 error,
// 3 warning).
void ExpectBox(ModalAnswers& answers, int id, int result, const std::string& step, const std::string& name,
               int image = -1);
// The same for a box whose text is filled in: text as MessageBoxText gives it.
void ExpectBoxText(ModalAnswers& answers, const std::string& text, int result, const std::string& step,
                   const std::string& name, int image = -1);

// Pictures the dialog as it opens and cancels it as its Cancel button does.
ModalAnswers::Handler ShotAndCancel(const std::string& step, const std::string& name);

// Pictures every page of the property sheet with that caption, each brought
// to the front by a click on its tab, and cancels it.
ModalAnswers::Handler ShotPagesAndCancel(const std::string& step, const std::string& caption,
                                         const std::vector<std::string>& names);

// The loopback bank of a child that goes online: the account the road's
// bank knows (DKB's code, 1234567890, "kunde1", PIN "geheim"), every job's
// client sent to it. Its certificates lie in a folder of its own.
class RoadBank {
 public:
  RoadBank();
  ~RoadBank();
  RoadBank(const RoadBank&) = delete;
  RoadBank& operator=(const RoadBank&) = delete;

  bool started() const { return started_; }
  hbcitest::FakeBank& bank() { return bank_; }
  // One synchronisation: the bank gives a system ID and lists the road's
  // account, and after it the further account numbers given. upd_version is
  // the user parameter data version the account holds from its last dialog.
  void PushSynchronisation(const std::vector<std::string>& further_accounts = {}, int upd_version = 0);

 private:
  std::filesystem::path folder_;
  hbcitest::FakeBank bank_;
  bool started_ = false;
};

// The bank was asked exactly what it expected: no problem noted, no answer
// left over.
::testing::AssertionResult BankDone(RoadBank& bank);

}  // namespace e2e

#endif  // PENNARO_TESTS_E2E_ROAD_SUPPORT_H_
