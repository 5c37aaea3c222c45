#pragma once
// Broadphase groups and masks. Pairs are only formed where a trigger contact can happen: at least one
// side is a trigger and at least one side moves (a mover or a collider marked `moving`). Two static
// colliders, or two solid colliders, never form a pair. Queries use their own group and see solid
// colliders only, never triggers.
namespace engine::physics {

enum CollisionGroup : int {
  kStaticSolid = 1 << 0,
  kStaticTrigger = 1 << 1,
  kMovingSolid = 1 << 2,
  kMovingTrigger = 1 << 3,
  kQuery = 1 << 4,
};

inline constexpr int kSolidGroups = kStaticSolid | kMovingSolid;

// The broadphase group also carries the object's layer above the category bits, so that queries can
// filter by layer without touching the object.
inline constexpr int kLayerShift = 8;
inline int WithLayer(int group, int layer) {
  return group | ((layer & 31) << kLayerShift);
}
inline int LayerOfGroup(int group) {
  return (group >> kLayerShift) & 31;
}

inline int GroupOf(bool isTrigger, bool moving) {
  if (isTrigger) return moving ? kMovingTrigger : kStaticTrigger;
  return moving ? kMovingSolid : kStaticSolid;
}

// Partners a collider of the group pairs with (symmetric: A in B's mask exactly when B is in A's).
inline int MaskOf(int group) {
  switch (group) {
    case kStaticSolid:
      return kMovingTrigger | kQuery;
    case kStaticTrigger:
      return kMovingSolid | kMovingTrigger;
    case kMovingSolid:
      return kStaticTrigger | kMovingTrigger | kQuery;
    case kMovingTrigger:
      return kStaticSolid | kStaticTrigger | kMovingSolid | kMovingTrigger;
    default:
      return 0;
  }
}

}  // namespace engine::physics
