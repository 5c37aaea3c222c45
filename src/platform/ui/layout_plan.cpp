#include "platform/ui/layout_plan.h"

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/slider.h"

namespace engine {

int LayoutPlan::Run(const Scene& scene, const std::vector<Canvas*>& roots, bool everything) {
  int laidOut = 0;
  if (Current(scene, roots) && Walk(everything, laidOut)) return laidOut;
  Gather(scene, roots);
  laidOut = 0;
  Walk(true, laidOut);
  return laidOut;
}

bool LayoutPlan::Current(const Scene& scene, const std::vector<Canvas*>& roots) const {
  return gatherCount_ > 0 && scene.componentsVersion() == componentsVersion_ &&
         scene.hierarchyVersion() == hierarchyVersion_ && roots == roots_;
}

void LayoutPlan::Gather(const Scene& scene, const std::vector<Canvas*>& roots) {
  ++gatherCount_;
  nodes_.clear();
  roots_ = roots;
  componentsVersion_ = scene.componentsVersion();
  hierarchyVersion_ = scene.hierarchyVersion();
  for (Canvas* canvas : roots) GatherSubtree(canvas->gameObject(), -1, canvas);
  frames_.resize(nodes_.size());
}

// Inactive elements are laid out too, so that code may place them before they are first shown.
void LayoutPlan::GatherSubtree(GameObject& object, int parent, Canvas* root) {
  Node node{&object, nullptr, nullptr, parent, root};
  for (const auto& component : object.components()) {
    if (component->destroyRequested()) continue;
    if (!node.slider) node.slider = component->As<Slider>();
    if (!node.rect) node.rect = component->As<UITransform>();
  }
  const int index = static_cast<int>(nodes_.size());
  nodes_.push_back(node);
  for (Transform* child : object.transform().children()) GatherSubtree(child->gameObject(), index, nullptr);
}

// A screen canvas placed over the screen just before: its rectangle holds the canvas's size, which
// is the frame its layout gives. A world canvas is laid out as any element.
UITransform::ParentFrame LayoutPlan::RootFrame(const Node& node, const UITransform::ParentFrame& screen) {
  if (node.canvas->renderMode != RenderMode::WorldSpace) return {node.rect->sizeDelta, node.rect->pivot};
  return node.rect->ApplyLayout(screen);
}

// Each element gets its parent's frame handed down instead of measuring its way up to the canvas.
bool LayoutPlan::Walk(bool everything, int& laidOut) {
  const UITransform::ParentFrame screen = UITransform::ScreenFrame();
  for (size_t i = 0; i < nodes_.size(); ++i) {
    const Node& node = nodes_[i];
    if ((node.rect && node.rect->destroyRequested()) || (node.slider && node.slider->destroyRequested()))
      return false;
    const UITransform::ParentFrame& parent = node.parent < 0 ? screen : frames_[node.parent];
    if (node.slider && node.object->activeInHierarchy()) node.slider->UpdateVisuals();
    if (!node.rect) {
      frames_[i] = screen;
    } else if (node.parent < 0) {
      frames_[i] = RootFrame(node, screen);
    } else if (everything || !node.rect->LaidOutFor(parent)) {
      frames_[i] = node.rect->ApplyLayout(parent);
      ++laidOut;
    } else {
      frames_[i] = node.rect->FrameIn(parent);
    }
  }
  return true;
}

}  // namespace engine
