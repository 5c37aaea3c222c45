#pragma once
// Loads the video encoder module (libvillage_video.so) at run time: from the executable's own folder (a
// build folder), else from the installed layout's library folder beside the executable's.
//
//   std::string error;
//   const backend::VideoEncoderFactory* encoder = backend::VideoModule::Load(error);
//   if (!encoder) ...  // error names every file tried and why it did not load
#include <string>
#include <vector>

#include "backend/video/video_output.h"

namespace backend {

class VideoModule {
 public:
  static constexpr const char* kFileName = "libvillage_video.so";

  // The factory, or null with `error` set. The module stays loaded for the rest of the process; later calls
  // return the same factory.
  static const VideoEncoderFactory* Load(std::string& error);
  // The files Load tries, in order, for an executable in `executableFolder`.
  static std::vector<std::string> Candidates(const std::string& executableFolder);
};

}  // namespace backend
