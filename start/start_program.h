// The program's start: every view and dialog that the frame and the lower
// layers reach through a registration is installed here, then the application
// object runs with the login dialog. main() and the end-to-end test start the
// program through this one function. GUI thread; QApplication must exist.
#ifndef PENNARO_START_START_PROGRAM_H_
#define PENNARO_START_START_PROGRAM_H_

namespace start {

// Installs the view factories and the dialogs the frame calls (idempotent).
void RegisterProgramParts();

// RegisterProgramParts, then the application object's run; the exit code.
int RunProgram();

}  // namespace start

#endif  // PENNARO_START_START_PROGRAM_H_
