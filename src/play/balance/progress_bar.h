#pragma once
// A one-line progress bar redrawn in place on a terminal; silent when the stream is not a terminal.
#include <cstdio>
#include <string>

namespace play::balance {

class ProgressBar {
 public:
  ProgressBar(std::FILE* out, int total, bool wanted);
  // `done` of the total finished; `note` says what finished last.
  void Show(int done, const std::string& note);
  // Ends the line so that what follows starts on its own.
  void Close();

 private:
  std::FILE* out_;
  int total_;
  bool active_;
  double start_;
};

}  // namespace play::balance
