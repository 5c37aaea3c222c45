#pragma once
// The key set of the attribution kit: the app token and the event tokens. The base class yields none
// for every key; a derived key set takes its values from its key file under assets/config/, where a
// key that is absent (or null) stays none and a key given as "" is the empty text.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tovax {

using Token = std::optional<std::string>;

// The 34 keys in slot order.
#define TOVAX_AD_KEYS(X)          \
  X(MaxSdkKey)                    \
  X(MaxInterstitialAdUnitId)      \
  X(MaxRewardedAdUnitId)          \
  X(MaxBannerAdUnitId)            \
  X(AdjustAppToken)               \
  X(AdjustEngagementEventToken)   \
  X(AdjustGenericEventToken)      \
  X(AdjustLevelEndEventToken)     \
  X(AdjustLevelLoopEventToken)    \
  X(AdjustLevelStartEventToken)   \
  X(AdjustPurchaseEventToken)     \
  X(AdjustSessionStartEventToken) \
  X(AdjustRR1)                    \
  X(AdjustRR2)                    \
  X(AdjustRR3)                    \
  X(AdjustRR4)                    \
  X(AdjustRR5)                    \
  X(AdjustRR6)                    \
  X(AdjustClearStage1)            \
  X(AdjustClearStage2)            \
  X(AdjustClearStage3)            \
  X(AdjustClearStage4)            \
  X(AdjustClearStage5)            \
  X(AdjustClearStage6)            \
  X(AdjustChunkAnimal1)           \
  X(AdjustChunkAnimal2)           \
  X(AdjustChunkAnimal3)           \
  X(AdjustChunkAnimal4)           \
  X(AdjustChunkAnimal5)           \
  X(AdjustChunkAnimal6)           \
  X(GetStage1Cabbage)             \
  X(GetStage2Carrot)              \
  X(GetStage3Carrot)              \
  X(Bear)

class AdKeys {
 public:
  // The base key set: every key none.
  AdKeys() = default;
  virtual ~AdKeys() = default;

#define TOVAX_DECLARE_AD_KEY(name) \
  virtual Token name() const {     \
    return Value(#name);           \
  }
  TOVAX_AD_KEYS(TOVAX_DECLARE_AD_KEY)
#undef TOVAX_DECLARE_AD_KEY

  // A new instance of the first key set derived from AdKeys in declaration order; AdKeys itself (every
  // key none, with an error log line) when there is none.
  static std::unique_ptr<AdKeys> Instantiate();

  struct DerivedClass {
    std::string name;
    std::function<std::unique_ptr<AdKeys>()> create;
  };
  // The key sets derived from AdKeys, in their order of declaration.
  static std::vector<DerivedClass>& DerivedClasses();
  static const std::vector<std::string_view>& KeyNames();

  using KeyValues = std::map<std::string, std::string, std::less<>>;
  // The key set in a key file's text. Throws std::runtime_error saying what is wrong and where (a line),
  // never quoting the text: a token written where a key belongs must not reach the log.
  static KeyValues ParseKeyFile(const std::string& text);

 protected:
  // Takes the values from `keyFile` (relative to the packaged assets). A missing or malformed file is
  // logged once, naming the file and the place, and leaves every key none.
  AdKeys(std::string_view className, const std::string& keyFile);

 private:
  Token Value(std::string_view key) const;

  std::shared_ptr<const KeyValues> values_;
};

// The full key set of the village game.
class AdKeysPrototype : public AdKeys {
 public:
  static constexpr const char* kKeyFile = "config/adkeys_prototype.json";
  AdKeysPrototype() : AdKeys("AdKeysPrototype", kKeyFile) {}
};

// The minimal key set of a bare cost-per-install test.
class AdKeysCpiTest : public AdKeys {
 public:
  static constexpr const char* kKeyFile = "config/adkeys_cpitest.json";
  AdKeysCpiTest() : AdKeys("AdKeysCpiTest", kKeyFile) {}
};

}  // namespace Tovax
