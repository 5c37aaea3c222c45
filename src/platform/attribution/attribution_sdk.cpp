/*
 * Chooses the SDK that callers reach through Current: an override if one is set, else a lazily
 * created client owned here.
 */
#include "platform/attribution/attribution_sdk.h"

#include <memory>

#include "platform/attribution/attribution_client.h"
#include "platform/storage/key_value_store.h"

namespace engine::attribution {
namespace {

// Not owned: whoever sets an override keeps it alive until it is replaced.
AttributionSdk*& Chosen() {
  static AttributionSdk* chosen = nullptr;
  return chosen;
}

std::unique_ptr<AttributionClient>& DefaultClient() {
  static std::unique_ptr<AttributionClient> client;
  return client;
}

}  // namespace

AttributionSdk& AttributionSdk::Current() {
  if (AttributionSdk* chosen = Chosen()) return *chosen;
  auto& client = DefaultClient();
  if (!client)
    client =
        std::make_unique<AttributionClient>(AttributionClient::DefaultOutboxPath(), KeyValueStore::Default());
  return *client;
}

void AttributionSdk::SetCurrent(AttributionSdk* sdk) {
  Chosen() = sdk;
}

// Acts on the default client only; an override stays in place. With zero grace it closes without
// waiting for delivery.
void AttributionSdk::ResetDefault(std::chrono::milliseconds grace) {
  auto& client = DefaultClient();
  if (client && client->delivering() && grace.count() > 0) client->WaitUntilDelivered(grace);
  client.reset();
}

}  // namespace engine::attribution
