// Every state machine refuses a `currentState` outside its enumeration with an error naming it.
#include <gtest/gtest.h>

#include <functional>

#include "animals/bear.h"
#include "animals/horse.h"
#include "animals/racoon.h"
#include "platform/loop/engine.h"
#include "village/escape_man.h"
#include "village/state_out_of_range.h"

namespace {

template <class Machine>
std::function<void(engine::Engine&)> AskForState(int value) {
  // The closure hides the machine's type, so machines of different classes fit one table; the
  // machine itself is created later, in the engine of the test that runs.
  return [value](engine::Engine& engine) {
    Machine& machine = engine.scene().CreateGameObject("Machine").AddComponent<Machine>();
    machine.currentState = static_cast<typename Machine::State>(value);
    // Called directly on a fresh component, without running a frame, so the error reaches the
    // test's own catch.
    machine.StateIO();
  };
}

struct StateCase {
  const char* name;
  std::function<void(engine::Engine&)> ask;
  int value;
};
void PrintTo(const StateCase& c, std::ostream* os) {
  *os << c.name;
}

class StateIOTest : public ::testing::TestWithParam<StateCase> {};

TEST_P(StateIOTest, AValueOutsideTheEnumerationRaisesTheNamedError) {
  engine::Engine engine;
  try {
    GetParam().ask(engine);
    // FAIL returns instead of throwing, so a machine that accepts the value is reported and not
    // caught below.
    FAIL() << "no error";
  } catch (const StateOutOfRange& error) {
    EXPECT_EQ(error.value(), GetParam().value);
    EXPECT_NE(std::string(error.what()).find("currentState"), std::string::npos) << error.what();
  }
}

// The values past the last equal the number of states: Racoon's four fill 0 to 3, so 4 is the
// first outside, where a check off by one would let it through.
INSTANTIATE_TEST_SUITE_P(Machines, StateIOTest,
                         ::testing::Values(StateCase{"BearPastTheLast", AskForState<Bear>(3), 3},
                                           StateCase{"BearNegative", AskForState<Bear>(-1), -1},
                                           StateCase{"RacoonPastTheLast", AskForState<Racoon>(4), 4},
                                           StateCase{"HorsePastTheLast", AskForState<Horse>(3), 3},
                                           StateCase{"EscapeManPastTheLast", AskForState<EscapeMan>(2), 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
