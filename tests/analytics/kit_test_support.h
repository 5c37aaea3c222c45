#pragma once
// Shared pieces of the kit's tests: a recording attribution SDK put in place of the real one, a fresh
// data folder with its key-value store, and a key set with every token filled in.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "analytics/ad_keys.h"
#include "platform/attribution/attribution_sdk.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/key_value_store.h"
#include "support/temp_data_folder.h"

namespace kit_test {

using ::TempDataFolder;

using engine::attribution::AdRevenue;
using engine::attribution::AttributionConfig;
using engine::attribution::AttributionData;
using engine::attribution::AttributionEvent;

// Records what the kit hands to the SDK; attributions given to Report() reach the kit on Pump().
class RecordingSdk : public engine::attribution::AttributionSdk {
 public:
  RecordingSdk() { AttributionSdk::SetCurrent(this); }
  ~RecordingSdk() override { AttributionSdk::SetCurrent(nullptr); }

  void Start(const AttributionConfig& config) override { starts.push_back(config); }
  void TrackEvent(const AttributionEvent& event) override { events.push_back(event); }
  void TrackAdRevenue(const AdRevenue& revenue) override { adRevenues.push_back(revenue); }
  std::string GetAdid() override { return "device-1"; }
  void CheckForNewAttStatus() override { ++authorizationChecks; }
  void Pump() override {
    for (const AttributionData& attribution : reported)
      if (!starts.empty() && starts.back().attributionChanged())
        starts.back().attributionChanged()(attribution);
    reported.clear();
  }

  void Report(const AttributionData& attribution) { reported.push_back(attribution); }
  std::vector<std::string> Tokens() const {
    std::vector<std::string> tokens;
    for (const AttributionEvent& event : events) tokens.push_back(event.token());
    return tokens;
  }

  std::vector<AttributionConfig> starts;
  std::vector<AttributionEvent> events;
  std::vector<AdRevenue> adRevenues;
  std::vector<AttributionData> reported;
  int authorizationChecks = 0;
};

// Every key filled in ("tok-<key>"), so every operation has something to send.
class FullKeys : public Tovax::AdKeys {
 public:
#define KIT_TEST_FULL_KEY(name)        \
  Tovax::Token name() const override { \
    return std::string("tok-" #name);  \
  }
  TOVAX_AD_KEYS(KIT_TEST_FULL_KEY)
#undef KIT_TEST_FULL_KEY
};

// Puts a key set first in line for AdKeys::Instantiate() while it lives.
class ScopedKeySets {
 public:
  explicit ScopedKeySets(std::vector<Tovax::AdKeys::DerivedClass> classes)
      : saved_(Tovax::AdKeys::DerivedClasses()) {
    Tovax::AdKeys::DerivedClasses() = std::move(classes);
  }
  ~ScopedKeySets() { Tovax::AdKeys::DerivedClasses() = saved_; }

  static Tovax::AdKeys::DerivedClass Full() {
    return {"FullKeys", [] { return std::unique_ptr<Tovax::AdKeys>(std::make_unique<FullKeys>()); }};
  }

 private:
  std::vector<Tovax::AdKeys::DerivedClass> saved_;
};

// Points the packaged assets at another folder while it lives.
class ScopedAssetsDir {
 public:
  explicit ScopedAssetsDir(const std::string& dir) {
    if (const char* old = std::getenv("VILLAGE_ASSETS_DIR")) saved_ = old;
    setenv("VILLAGE_ASSETS_DIR", dir.c_str(), 1);
  }
  ~ScopedAssetsDir() {
    if (saved_)
      setenv("VILLAGE_ASSETS_DIR", saved_->c_str(), 1);
    else
      unsetenv("VILLAGE_ASSETS_DIR");
  }

 private:
  std::optional<std::string> saved_;
};

}  // namespace kit_test
