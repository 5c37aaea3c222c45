// Key files of the attribution kit (config/adkeys_*.json). Besides not crashing, an error must never
// quote the file: a token written where a key belongs would reach the log.
#include <cctype>
#include <cstdlib>
#include <stdexcept>

#include "analytics/ad_keys.h"
#include "fuzz_target.h"

namespace {

// The longest run of letters and digits in the input that the message repeats, if 12 or longer (the
// key set's own names are allowed: messages may name keys).
bool QuotesTheInput(const std::string& message, const std::string& text) {
  constexpr size_t kLongest = 12;
  for (size_t start = 0; start < text.size(); ++start) {
    size_t end = start;
    while (end < text.size() && std::isalnum(static_cast<unsigned char>(text[end]))) ++end;
    if (end - start >= kLongest) {
      std::string run = text.substr(start, end - start);
      bool isKeyName = false;
      for (std::string_view name : Tovax::AdKeys::KeyNames()) isKeyName = isKeyName || run == name;
      if (!isKeyName && message.find(run) != std::string::npos) return true;
    }
    start = end;
  }
  return false;
}

int FuzzKeyFile(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    Tovax::AdKeys::ParseKeyFile(text);
  } catch (const std::runtime_error& error) {
    if (QuotesTheInput(error.what(), text)) std::abort();
  }
  return 0;
}

}  // namespace

VILLAGE_FUZZ_TARGET(key_file, FuzzKeyFile)
