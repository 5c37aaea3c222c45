/*
 * Registers CoinView with coinMesh as its one scene field.
 */
#include "resources/coin_view.h"

#include "platform/scene/registry.h"

VILLAGE_COMPONENT(CoinView, fields) {
  fields.Field("coinMesh", &CoinView::coinMesh);
}
