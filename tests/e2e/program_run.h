// For the end-to-end runs, both sides of one program run. The test program
// starts itself as a child with a step switch; the child runs the program as
// main() does, on the road's fixed clock, and drives it with the step's script
// once the message loop runs.
#ifndef PENNARO_TESTS_E2E_PROGRAM_RUN_H_
#define PENNARO_TESTS_E2E_PROGRAM_RUN_H_

#include <functional>
#include <string>

namespace program {
class CpennaroApp;
}

namespace e2e {

// The switch that makes the test program a child run: "--e2e-step=<name>".
inline constexpr char kStepSwitch[] = "--e2e-step=";
// The step named by argv, or empty for the test program itself.
std::string StepOfCommandLine(int argc, char** argv);

// The road's day: 15.12.2026 12:00.
inline constexpr int kRoadYear = 2026, kRoadMonth = 12, kRoadDay = 15, kRoadHour = 12;

// The child's program run: start::StartProgram in the current directory, then
// the loop, with the script called once the loop runs. After the script the
// main window is closed as "&Beenden" does, unless the program already ended.
// A run that outlives limit_seconds is reported on standard error and the
// process ends with code 3. Returns the loop's exit code, or -1 when the
// start-up ended the program.
int RunProgramWithScript(const std::function<void(program::CpennaroApp&)>& script, int limit_seconds);

// The parent's side: the test program again, as child for step, in folder as
// current directory, offscreen, with config_home as XDG_CONFIG_HOME.
struct ChildResult {
  bool finished = false;  // false: it did not end within the timeout and was killed
  int exit_code = -1;
  std::string output;  // standard output and error together
};
ChildResult RunChild(const std::string& step, const std::string& folder, const std::string& config_home,
                     int timeout_seconds);
// RunChild in a scratch folder of its own: a program folder holding the
// institute list the program ships beside it (copied from institute_list)
// and a config home beside it, both removed afterwards.
ChildResult RunChildInFreshFolder(const std::string& step, const std::string& institute_list, int timeout_seconds);

}  // namespace e2e

#endif  // PENNARO_TESTS_E2E_PROGRAM_RUN_H_
