#pragma once
// The carried stack on a character's back. Touching a crop object tagged "Cabbage" or "Carrot" takes
// it: one unit is credited, the object disappears and a copy of the kind's resource object is put on
// top of the stack with a short sound that climbs in pitch. Items pile up in columns of eight, each
// column on its own base point; once every column is full, further items are still credited but no
// longer shown.
#include <cstdint>
#include <vector>

#include "platform/scene/game_object.h"
#include "resources/crop_type.h"

class SoundEffect;

class StackItem : public engine::Component {
 public:
  engine::Ref<engine::Transform> parent;
  float cabbageSize = 0.3f;
  float carrotSize = 0.3f;
  engine::Ref<SoundEffect> soundEffect;
  std::vector<engine::Ref<engine::GameObject>> stackPrents;
  engine::Ref<engine::GameObject> preObject;
  std::vector<engine::Ref<engine::GameObject>> resources;
  std::int32_t index = 0;

  static constexpr int kColumnHeight = 8;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;

  void StackItems(CropType type);

 private:
  void Take(engine::Collider& other, CropType type);
  // Cabbage and carrot have their own step; other kinds stack at the cabbage's.
  float HeightStep(CropType type) const { return type == CropType::Carrot ? carrotSize : cabbageSize; }
};
