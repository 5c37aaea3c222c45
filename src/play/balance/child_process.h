#pragma once
// Starting another program with its output sent to a file, and waiting for programs started so.
#include <sys/types.h>
#include <string>
#include <vector>

namespace play::balance {

class ChildProcess {
 public:
  // Starts `argv[0]` (a path) with its standard output and error appended to `logFile` (none: kept as
  // they are) and no standard input. Returns the process id, or -1 with `error` set.
  static pid_t Start(const std::vector<std::string>& argv, const std::string& logFile, std::string& error);
  // Waits for any child started by `Start`; its exit code (128 + signal when a signal ended it) goes
  // to `exitCode`. -1 when there is no child left.
  static pid_t WaitAny(int& exitCode);
  // Runs a program to its end; its exit code, or -1 when it could not start (`error` set).
  static int Run(const std::vector<std::string>& argv, const std::string& logFile, std::string& error);
};

}  // namespace play::balance
