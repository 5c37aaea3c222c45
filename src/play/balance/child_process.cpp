/*
 * Starts programs with posix_spawn and collects their exit codes with waitpid. Start and WaitAny
 * work as a pair for several children at once, while Run starts one and waits for that pid.
 * WaitAny takes whichever child ends first, so it must not be used while another caller waits for
 * a particular one.
 */
#include "play/balance/child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace play::balance {
namespace {

int ExitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // The shell's convention: a child ended by signal 9 gives 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 1;
}

}  // namespace

pid_t ChildProcess::Start(const std::vector<std::string>& argv, const std::string& logFile,
                          std::string& error) {
  std::vector<char*> args;
  // Only pointers are stored, so argv has to outlive the spawn call. It must also hold at least
  // the program path.
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (!logFile.empty()) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0644);
    // Actions run in the order added, so standard output already points at the log when it is
    // copied to standard error.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  }
  pid_t pid = -1;
  // posix_spawn returns the error number itself, and it does not search PATH.
  const int failed = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    error = "cannot start " + argv[0] + ": " + std::strerror(failed);
    return -1;
  }
  return pid;
}

pid_t ChildProcess::WaitAny(int& exitCode) {
  int status = 0;
  pid_t pid;
  do {
    pid = waitpid(-1, &status, 0);
  } while (pid < 0 && errno == EINTR);
  if (pid > 0) exitCode = ExitCodeOf(status);
  return pid;
}

int ChildProcess::Run(const std::vector<std::string>& argv, const std::string& logFile, std::string& error) {
  const pid_t pid = Start(argv, logFile, error);
  if (pid < 0) return -1;
  int status = 0;
  // A signal can interrupt the wait without the child having ended, so EINTR just waits again.
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) {
      error = std::string("waiting for ") + argv[0] + ": " + std::strerror(errno);
      return -1;
    }
  return ExitCodeOf(status);
}

}  // namespace play::balance
