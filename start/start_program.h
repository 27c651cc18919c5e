// The program's start: every view and dialog that the frame and the lower
// layers reach through a registration is installed here, then the application
// object runs with the login dialog. main() and the end-to-end test start the
// program through these functions. GUI thread; QApplication must exist.
#ifndef PENNARO_START_START_PROGRAM_H_
#define PENNARO_START_START_PROGRAM_H_

#include <memory>

namespace program {
class CpennaroApp;
}

namespace start {

// Installs the view factories and the dialogs the frame calls (idempotent).
void RegisterProgramParts();

// RegisterProgramParts and the application object's start-up (main frame,
// login, overview); the object, ready for its loop, or null when the start-up
// ended the program, which then leaves its exit code in *exit_code (when
// given).
std::unique_ptr<program::CpennaroApp> StartProgram(int* exit_code = nullptr);

// StartProgram, then the application's loop; the exit code (the start-up's
// when it ended the program: non-zero when the data folder could not be had).
int RunProgram();

}  // namespace start

#endif  // PENNARO_START_START_PROGRAM_H_
