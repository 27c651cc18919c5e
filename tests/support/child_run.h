// For tests whose work must run in a process of its own (under a limit, in a
// mount namespace of its own): RunInChild forks, runs the work in the child,
// whose result is the child's exit code, and waits for it. The child is killed
// when it outlives the time-out, so a hang ends the test too. Only the forking
// thread goes on in the child: what the work needs on other threads it starts
// there itself, or it runs in the parent and serves the child from there.
// Header only.
#ifndef PENNARO_TESTS_SUPPORT_CHILD_RUN_H_
#define PENNARO_TESTS_SUPPORT_CHILD_RUN_H_

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

namespace testsupport {

struct ChildRun {
  bool exited = false;  // the child ended by itself ...
  int code = -1;        // ... with this exit code (work's result)
  int signal = 0;       // or was ended by this signal
  bool timed_out = false;
  std::string Describe() const {
    if (timed_out) return "the child outlived its time-out";
    if (!exited) return "the child ended by signal " + std::to_string(signal);
    return "the child ended with " + std::to_string(code);
  }
};

// work returns the child's exit code (0 to 255); the child ends with it at
// once, without the program's exit handlers.
inline ChildRun RunInChild(int timeout_s, const std::function<int()>& work) {
  ChildRun run;
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int code = work();
    std::fflush(nullptr);
    ::_exit(code);
  }
  if (pid < 0) return run;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_s);
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      run.timed_out = true;
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return run;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  run.exited = WIFEXITED(status);
  run.code = run.exited ? WEXITSTATUS(status) : -1;
  run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return run;
}

}  // namespace testsupport

#endif  // PENNARO_TESTS_SUPPORT_CHILD_RUN_H_
