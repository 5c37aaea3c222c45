/*
 * Finds the encoder library next to the executable or in the installed layout, opens it with
 * dlopen and asks its exported function for a factory. Load walks the paths from Candidates in
 * order; TryLoad handles one path and appends its reason for failing to a string that ends up in
 * the error text. The first factory found is kept in a static under a mutex.
 */
#include "backend/video/video_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>

#include "build_info.h"
#include "platform/scene/assets_location.h"

namespace backend {
namespace {

// Tries one file: the factory, or null with the reason added to `problems`.
const VideoEncoderFactory* TryLoad(const std::string& file, std::string& problems) {
  std::error_code ignored;
  if (!std::filesystem::exists(file, ignored)) {
    problems += "\n  " + file + ": no such file";
    return nullptr;
  }
  // RTLD_NOW resolves the library's functions here, so a missing one is reported by dlerror
  // instead of failing in the middle of a recording.
  void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = ::dlerror();
    problems += "\n  " + file + ": " + (why ? why : "cannot load");
    return nullptr;
  }
  auto entry = reinterpret_cast<VideoModuleEntry>(::dlsym(handle, kVideoModuleEntry));
  const VideoEncoderFactory* factory = entry ? entry(kVideoModuleVersion) : nullptr;
  // The library is closed only when it gave no factory; otherwise it must stay open, since the
  // factory's code and object live in it.
  if (!factory) {
    problems += "\n  " + file +
                (entry ? ": built for another version of the game" : ": not a video module of the game");
    ::dlclose(handle);
  }
  return factory;
}

}  // namespace

std::vector<std::string> VideoModule::Candidates(const std::string& executableFolder) {
  if (executableFolder.empty()) return {};
  std::filesystem::path folder(executableFolder);
  return {(folder / kFileName).string(),
          (folder / village_build::kInstalledModulesFromExecutable / kFileName).lexically_normal().string()};
}

const VideoEncoderFactory* VideoModule::Load(std::string& error) {
  static std::mutex mutex;
  static const VideoEncoderFactory* loaded = nullptr;
  std::lock_guard lock(mutex);
  // Only success is remembered: after a failure this is still null and the next call tries the
  // files again.
  if (loaded) return loaded;
  std::string problems;
  for (const std::string& file : Candidates(engine::AssetsLocation::ExecutableFolder()))
    if ((loaded = TryLoad(file, problems))) return loaded;
  error = std::string("cannot load the video encoder module ") + kFileName +
          (problems.empty() ? " (the executable's own path is unknown)" : "; tried:" + problems) +
          "\nreinstall the game with its video module to record";
  return nullptr;
}

}  // namespace backend
