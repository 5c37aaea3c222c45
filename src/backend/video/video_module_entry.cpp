// The video module's entry point: the factory of Mp4Writer recordings.
#include "backend/video/mp4_writer.h"
#include "backend/video/video_output.h"

namespace {

// Holds no state, so one const instance serves all callers; every Open gives the caller a new
// writer to own.
class Mp4WriterFactory final : public backend::VideoEncoderFactory {
 public:
  std::string MissingEncoders() const override { return backend::MissingEncoders(); }
  std::unique_ptr<backend::VideoOutput> Open(const std::string& path,
                                             const backend::VideoSettings& settings) const override {
    return std::make_unique<backend::Mp4Writer>(path, settings);
  }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const backend::VideoEncoderFactory*
village_video_encoder_factory(int interfaceVersion) {
  // Built on the first call and owned by the module, so callers must not delete it or use it after
  // the module is closed.
  static const Mp4WriterFactory factory;
  return interfaceVersion == backend::kVideoModuleVersion ? &factory : nullptr;
}
