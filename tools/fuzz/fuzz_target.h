#pragma once
// One fuzz target per loader. A target takes the bytes of one input file, hands them to its loader and
// catches only the error the loader documents for bad input; anything else (another exception, an
// abort, a sanitizer report, a hang) is a finding.
//
// Built with VILLAGE_FUZZ_MAIN (the fuzz preset) a target file is a libFuzzer program; otherwise its
// function registers itself for the replay test of the normal suite (tests/fuzz).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/log/log.h"

namespace fuzz {

using TargetFunction = int (*)(const uint8_t* data, size_t size);

struct Target {
  const char* name;
  TargetFunction function;
};

inline std::vector<Target>& Targets() {
  static std::vector<Target> targets;
  return targets;
}

struct Registrar {
  Registrar(const char* name, TargetFunction function) { Targets().push_back({name, function}); }
};

// A folder of this process for loaders that read files, made the working directory at first use so
// that an input can name the file it is read from ("input.json") and pull in itself. Removed at exit.
inline const std::string& ScratchFolder() {
  static const std::string folder = [] {
    // Memory-backed when there is /dev/shm: the save files' loaders sync what they write.
    std::string pattern = std::filesystem::is_directory("/dev/shm") ? "/dev/shm/village-fuzz-XXXXXX"
                                                                    : "/tmp/village-fuzz-XXXXXX";
    const char* made = ::mkdtemp(pattern.data());
    if (!made) std::abort();
    std::string path = made;
    if (::chdir(path.c_str()) != 0) std::abort();
    static std::string removeAtExit = path;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(removeAtExit, ignored);
    });
    return path;
  }();
  return folder;
}

// Writes the input as `name` in the scratch folder and returns its full path.
inline std::string WriteInput(const std::string& name, const uint8_t* data, size_t size) {
  std::string path = ScratchFolder() + "/" + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) std::abort();
  return path;
}

// Before the first input: no log lines on the console (loaders log what they repair), and the scratch
// folder in place.
inline void Prepare() {
  engine::Log::SetConsoleLevel(static_cast<engine::LogLevel>(static_cast<int>(engine::LogLevel::Error) + 1));
  ScratchFolder();
}

}  // namespace fuzz

#ifdef VILLAGE_FUZZ_MAIN
#define VILLAGE_FUZZ_TARGET(name, function)                                 \
  extern "C" int LLVMFuzzerInitialize(int*, char***) {                      \
    ::fuzz::Prepare();                                                      \
    return 0;                                                               \
  }                                                                         \
  extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { \
    return function(data, size);                                            \
  }
#else
#define VILLAGE_FUZZ_TARGET(name, function) static const ::fuzz::Registrar name##_registrar(#name, function);
#endif
