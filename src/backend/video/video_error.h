#pragma once
// Errors of the video writer: the message names the file and what failed.
#include <stdexcept>
#include <string>

namespace backend {

class VideoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// libav's text for an error code ("No space left on device").
std::string AvErrorText(int code);

}  // namespace backend
