#include "village/player.h"

#include "platform/scene/registry.h"
#include "shell/full_screen_input_handler.h"
#include "shell/level.h"

VILLAGE_COMPONENT(Player, fields) {}

void Player::init(Level* lv, Tovax::FullScreenInputHandler* ih) {
  level.Reset(lv);
  inputHandler.Reset(ih);
  if (ih) beforePointer = ih->NormalizedScreenPosition();
}
