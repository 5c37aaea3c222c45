/*
 * Turns a libav error code into text through a zeroed fixed-size buffer.
 */
#include "backend/video/video_error.h"

extern "C" {
#include <libavutil/error.h>
}

namespace backend {

std::string AvErrorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

}  // namespace backend
