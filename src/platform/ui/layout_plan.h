#pragma once
// The user-interface trees of the root canvases flattened in layout order (depth first, each
// object's slider before its rectangle, parents before children), so that a frame's layout visits
// a list instead of every object's components, and lays out again only the rectangles whose values,
// parent frame or direct moves changed since their last layout. The list is gathered again when
// the root canvases, the scene's components or its hierarchy changed. The rectangles come out the
// same as laying out everything every frame: a skipped rectangle is one whose layout would write
// what it already holds.
#include <cstdint>
#include <vector>

#include "platform/ui/ui_transform.h"

namespace engine {

class Canvas;
class GameObject;
class Scene;
class Slider;

class LayoutPlan {
 public:
  // Lays out the trees of `roots` (placed over the screen already); `everything` lays out every
  // rectangle as if none had been laid out before. Returns how many rectangles below the roots were
  // laid out.
  int Run(const Scene& scene, const std::vector<Canvas*>& roots, bool everything);
  // How often the list was gathered (a test sees that a still frame does not gather).
  int gatherCount() const { return gatherCount_; }

 private:
  struct Node {
    GameObject* object;
    UITransform* rect;  // null: its children are laid out in the screen's frame
    Slider* slider;
    int parent;      // index of the parent node; -1 for a root canvas
    Canvas* canvas;  // a root's canvas, else null
  };
  bool Current(const Scene& scene, const std::vector<Canvas*>& roots) const;
  void Gather(const Scene& scene, const std::vector<Canvas*>& roots);
  void GatherSubtree(GameObject& object, int parent, Canvas* root);
  static UITransform::ParentFrame RootFrame(const Node& node, const UITransform::ParentFrame& screen);
  // False when a gathered component is on its way out (the list no longer matches the tree).
  bool Walk(bool everything, int& laidOut);

  std::vector<Node> nodes_;
  std::vector<UITransform::ParentFrame> frames_;  // each node's own frame for its children
  std::vector<Canvas*> roots_;
  uint64_t componentsVersion_ = 0;
  uint64_t hierarchyVersion_ = 0;
  int gatherCount_ = 0;
};

}  // namespace engine
