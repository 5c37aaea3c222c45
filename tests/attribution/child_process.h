#pragma once
// Runs a program of the build (the tools next to the test program) as a child process.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <csignal>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace attribution_test {

class ChildProcess {
 public:
  // The folder holding the running test program, where the build also puts its tools.
  static std::filesystem::path BuildFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
  }

  // Starts `program` with `arguments`; its standard output and error go to `logPath`.
  ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
               const std::string& logPath) {
    std::vector<std::string> all{program.string()};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~ChildProcess() {
    if (running()) Kill();
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return pid_ > 0; }
  bool running() const { return pid_ > 0 && !exitStatus_; }

  // Kills at once (no clean-up in the child) and reaps it.
  void Kill() { Signal(SIGKILL); }
  // Waits for the child to end; its exit code, or -1 when it was killed by a signal.
  int Wait() {
    if (!running()) return exitStatus_.value_or(-1);
    int status = 0;
    waitpid(pid_, &status, 0);
    exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return *exitStatus_;
  }

 private:
  void Signal(int signal) {
    if (!running()) return;
    ::kill(pid_, signal);
    Wait();
  }

  pid_t pid_ = -1;
  std::optional<int> exitStatus_;
};

}  // namespace attribution_test
