// The packaged animal and walker templates load, wire their parts together, and know every animator
// state their behaviour plays.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "animals/bear.h"
#include "animals/horse.h"
#include "animals/racoon.h"
#include "animals/squirrel.h"
#include "platform/loop/engine.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_loader.h"
#include "village/chase_man.h"
#include "village/escape_man.h"

namespace {

struct TemplateCase {
  const char* name;
  const char* path;
  std::vector<std::string> states;  // played by name
  // Checks the references between the parts of one object; the rest of the test is the same for
  // each template.
  std::function<bool(const engine::GameObject&)> wired;
};
void PrintTo(const TemplateCase& c, std::ostream* os) {
  *os << c.name;
}

// Fits machines whose members are named agent and animator. The references must point at the
// object's own components, so one left pointing at another object fails, as does a missing
// machine.
template <class Machine>
bool AgentAndAnimatorWired(const engine::GameObject& object) {
  const Machine* machine = object.GetComponent<Machine>();
  return machine && machine->agent.get() == object.GetComponent<engine::NavMeshAgent>() &&
         machine->animator.get() == object.GetComponent<engine::Animator>();
}

class AnimalTemplateTest : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(AnimalTemplateTest, LoadsWiredWithEveryStateItPlays) {
  engine::Engine engine;
  engine::GameObject& original = engine::SceneLoader::LoadTemplate(engine, GetParam().path);
  // The checks run on a copy and not on the loaded template, so they also prove that copying
  // redirects the references: one still aimed at the original's agent would not equal the copy's.
  engine::GameObject& object = engine.scene().Instantiate(original);
  EXPECT_TRUE(GetParam().wired(object));
  const auto* animator = object.GetComponent<engine::Animator>();
  // Ends the test here on a null pointer, because the loop below goes through the animator's
  // layers.
  ASSERT_NE(animator, nullptr);
  for (const std::string& state : GetParam().states) {
    bool known = false;
    // One layer that has the state is enough, so the result does not depend on which layer plays
    // it.
    for (const engine::AnimatorLayer& layer : animator->layers) known = known || layer.FindState(state);
    EXPECT_TRUE(known) << state;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Templates, AnimalTemplateTest,
    ::testing::Values(
        TemplateCase{"Bear",
                     "templates/animals/bear.json",
                     {"Walk", "Attack", "Idle", "Sleep"},
                     [](const engine::GameObject& o) {
                       return AgentAndAnimatorWired<Bear>(o) && o.GetComponent<engine::Collider>()->moving;
                     }},
        TemplateCase{"Racoon",
                     "templates/animals/racoon.json",
                     {"Walk", "Attack", "Run", "Death", "Idle"},
                     [](const engine::GameObject& o) {
                       const auto* racoon = o.GetComponent<Racoon>();
                       // The wiring check comes first in the chain: it is false when there is no
                       // Racoon, which keeps the dereferences after it from a null pointer.
                       return AgentAndAnimatorWired<Racoon>(o) && racoon->smokePs &&
                              racoon->model.get() == &o.transform().GetChild(0)->gameObject() &&
                              racoon->stealResource == CropType::Cabbage &&
                              o.GetComponent<engine::Collider>()->moving;
                     }},
        TemplateCase{"Horse",
                     "templates/animals/horse.json",
                     {"Walk", "Attack"},
                     [](const engine::GameObject& o) {
                       return AgentAndAnimatorWired<Horse>(o) && o.GetComponent<engine::Collider>()->moving;
                     }},
        TemplateCase{"EscapeMan",
                     "templates/animals/escape_man.json",
                     {},
                     [](const engine::GameObject& o) {
                       // EscapeMan names its agent navMeshAgent, so the shared helper does not fit
                       // and the comparison is written out. Its list of states is empty, so the
                       // loop over states checks nothing here.
                       const auto* man = o.GetComponent<EscapeMan>();
                       return man && o.tag == "EscapeMan" &&
                              man->navMeshAgent.get() == o.GetComponent<engine::NavMeshAgent>() &&
                              man->animator->layerCount() > EscapeMan::kRunningLayer;
                     }},
        TemplateCase{"ChaseMan",
                     "templates/animals/chase_man.json",
                     {"SlowRun"},
                     [](const engine::GameObject& o) {
                       // The constant is an index counted from 0, so the count must be greater:
                       // index 1 would need at least 2 layers.
                       return AgentAndAnimatorWired<ChaseMan>(o) &&
                              o.GetComponent<ChaseMan>()->animator->layerCount() > ChaseMan::kChaseLayer;
                     }},
        TemplateCase{"Squirrel",
                     "templates/animals/squirrel.json",
                     {"Run", "Idle"},
                     [](const engine::GameObject& o) { return AgentAndAnimatorWired<Squirrel>(o); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
