/*
 * Draws a text bar with a count, the elapsed time and a note over the same terminal line. The
 * constructor settles whether to draw at all and shows an empty bar; after Close, further calls do
 * nothing.
 */
#include "play/balance/progress_bar.h"

#include <unistd.h>
#include <chrono>

namespace play::balance {
namespace {

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

ProgressBar::ProgressBar(std::FILE* out, int total, bool wanted)
    : out_(out), total_(total), active_(wanted && isatty(fileno(out))), start_(Now()) {
  Show(0, "");
}

void ProgressBar::Show(int done, const std::string& note) {
  if (!active_) return;
  constexpr int kWidth = 30;
  // Integer division rounds down: 5 of 12 gives 150 / 12 = 12 marks. done must stay within 0 and
  // total, or one of the string lengths turns negative.
  const int filled = total_ > 0 ? done * kWidth / total_ : kWidth;
  const std::string bar = std::string(filled, '#') + std::string(kWidth - filled, '.');
  const long elapsed = static_cast<long>(Now() - start_);
  // Carriage return and the erase code clear the old line, so a shorter note leaves no remains.
  std::fprintf(out_, "\r\033[K[%s] %d/%d seeds  %ld:%02ld  %s", bar.c_str(), done, total_, elapsed / 60,
               elapsed % 60, note.c_str());
  std::fflush(out_);
}

void ProgressBar::Close() {
  if (!active_) return;
  std::fprintf(out_, "\n");
  active_ = false;
}

}  // namespace play::balance
