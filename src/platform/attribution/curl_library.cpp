/*
 * Opens libcurl with dlopen on first demand and hands out a table of its function pointers.
 * CurlLibrary::Get runs Load once through call_once, and the outcome, good or bad, stays for the
 * life of the process, so a failed load is not tried again. Problem goes through Get first, so its
 * text is settled when read, while Loaded only looks at a flag and causes no load.
 */
#include "platform/attribution/curl_library.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>

namespace engine::attribution {
namespace {

constexpr const char* kLibraryFile = "libcurl.so.4";  // the library's ABI name, as the package installs it

struct LoadState {
  std::once_flag once;
  // Atomic because Loaded reads it without passing through the once flag; it can be true while
  // `usable` is false.
  std::atomic<bool> loaded{false};
  CurlApi api{};
  bool usable = false;
  std::string problem;
};

LoadState& State() {
  static LoadState state;
  return state;
}

// Looks up one symbol and adds its name to `missing` when absent. Load ignores the result and
// tests `missing` at the end, so one message lists every gap, as in "curl_url, curl_free".
template <typename Function>
bool Bind(void* handle, const char* name, Function& function, std::string& missing) {
  function = reinterpret_cast<Function>(::dlsym(handle, name));
  if (!function) missing += (missing.empty() ? "" : ", ") + std::string(name);
  return function != nullptr;
}

void Load(LoadState& state) {
  // RTLD_NOW makes unresolved symbols fail here instead of at a later call; RTLD_LOCAL keeps the
  // library's symbols out of the lookups of others.
  void* handle = ::dlopen(kLibraryFile, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = ::dlerror();
    state.problem = std::string("cannot load ") + kLibraryFile + " (" + (why ? why : "unknown reason") + ")";
    return;
  }
  state.loaded = true;
  CurlApi& api = state.api;
  std::string missing;
  Bind(handle, "curl_global_init", api.global_init, missing);
  Bind(handle, "curl_easy_init", api.easy_init, missing);
  Bind(handle, "curl_easy_cleanup", api.easy_cleanup, missing);
  Bind(handle, "curl_easy_reset", api.easy_reset, missing);
  Bind(handle, "curl_easy_setopt", api.easy_setopt, missing);
  Bind(handle, "curl_easy_perform", api.easy_perform, missing);
  Bind(handle, "curl_easy_getinfo", api.easy_getinfo, missing);
  Bind(handle, "curl_easy_strerror", api.easy_strerror, missing);
  Bind(handle, "curl_slist_append", api.slist_append, missing);
  Bind(handle, "curl_slist_free_all", api.slist_free_all, missing);
  Bind(handle, "curl_getdate", api.getdate, missing);
  Bind(handle, "curl_url", api.url, missing);
  Bind(handle, "curl_url_cleanup", api.url_cleanup, missing);
  Bind(handle, "curl_url_get", api.url_get, missing);
  Bind(handle, "curl_url_set", api.url_set, missing);
  Bind(handle, "curl_free", api.free, missing);
  if (!missing.empty()) {
    state.problem = std::string(kLibraryFile) + " is too old: it lacks " + missing;
    return;  // the handle stays open: unloading a library that may have started threads is not safe
  }
  if (api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    state.problem = std::string(kLibraryFile) + " failed to initialise";
    return;
  }
  state.usable = true;
}

}  // namespace

const CurlApi* CurlLibrary::Get() {
  LoadState& state = State();
  // Callers that arrive during the load wait here, so the plain fields are complete when read
  // below.
  std::call_once(state.once, [&state] { Load(state); });
  return state.usable ? &state.api : nullptr;
}

const std::string& CurlLibrary::Problem() {
  Get();
  return State().problem;
}

bool CurlLibrary::Loaded() {
  return State().loaded;
}

}  // namespace engine::attribution
