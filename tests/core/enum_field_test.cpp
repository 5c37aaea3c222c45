// Enumeration fields of components from across the game take only declared values: a scene with any
// other value stops loading with one line naming the file, object and field, and the first and last
// declared values load.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/joystick.h"
#include "platform/loop/engine.h"
#include "platform/particles/particle_system.h"
#include "platform/render/text_label.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_loader.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "resources/money.h"
#include "shell/developer_button.h"
#include "sound/background_music.h"
#include "sound/player_footsteps.h"
#include "village/sub_task.h"
#include "world/craft_task.h"

using namespace engine;

namespace {

// One row of the test table: where a field sits in the scene file, which values it must refuse and
// how to read it back once loaded.
struct EnumFieldCase {
  const char* name;
  const char* type;
  // Must hold at least one name, as the helpers below take its front without checking.
  std::vector<std::string> path;  // the field, then the fields of records inside it
  // The edges of the declared values, both of which must load. Values between them are not tried,
  // and for sounds not each number between them is declared.
  int first;
  int last;
  // The value is JSON text, so a string needs its own quotes inside it, as in "\"SE_Jump\"". The
  // problem is just the end of the message; the test puts the file, object and field before it.
  std::vector<std::pair<std::string, std::string>> refused;  // value as written, problem
  // A function and not a member pointer, because some fields lie inside a record of the component.
  std::function<int(GameObject&)> read;                      // the field's value on the loaded object
};
// GoogleTest finds this by the argument's type and prints the case name in place of the raw bytes
// of the struct.
void PrintTo(const EnumFieldCase& c, std::ostream* os) {
  *os << c.name;
}

// A scene with the component on object A/B and `value` written at the case's field path.
Json SceneWith(const EnumFieldCase& c, const Json& value) {
  Json field = value;
  // Wraps the value from the innermost name outwards and stops before the first name, which is
  // written as the component's own field below. For main, stopAction and the value 3 it makes
  // {"stopAction": 3}, and the component then gets "main" with that record. A path of one name
  // skips the loop.
  for (auto name = c.path.rbegin(); name + 1 != c.path.rend(); ++name) field = Json{{*name, field}};
  Json component = {{"type", c.type}, {c.path.front(), field}};
  Json child = {{"name", "B"}, {"components", Json::array({component})}};
  return {{"roots", Json::array({{{"name", "A"}, {"children", Json::array({child})}}})}};
}

// Builds the field's place as the loader's message words it: a dot after the type, then a colon
// before each inner name, as in "ParticleSystem.main: stopAction" or plain "Image.fillMethod".
std::string FieldPlace(const EnumFieldCase& c) {
  std::string place = std::string(c.type) + "." + c.path.front();
  for (size_t i = 1; i < c.path.size(); ++i) place += ": " + c.path[i];
  return place;
}

// Makes the reader for a field directly on a component. Both the component type and the
// enumeration are deduced from the member pointer, so a table row names just the field.
template <class C, class E>
std::function<int(GameObject&)> Reads(E C::*member) {
  // The component is used without a null check, so the object must carry one; SceneWith puts it
  // there.
  return [member](GameObject& object) { return static_cast<int>(object.GetComponent<C>()->*member); };
}

// The problem text for enumerations without gaps, both ends included: Range(0, 4) gives "must be
// from 0 to 4".
std::string Range(int first, int last) {
  return "must be from " + std::to_string(first) + " to " + std::to_string(last);
}

// Needs no state of its own: each load in the test makes its own engine.
class EnumFieldTest : public ::testing::TestWithParam<EnumFieldCase> {};

TEST_P(EnumFieldTest, RefusesUndeclaredValuesOnOneLineAndTakesTheEdges) {
  const EnumFieldCase& c = GetParam();
  // Refused values come first, each in a fresh engine, so the empty scene checked afterwards is
  // the result of that one load.
  for (const auto& [value, problem] : c.refused) {
    Engine engine;
    try {
      SceneLoader::LoadSceneJson(engine, SceneWith(c, Json::parse(value)), "enums.json");
      // Reached only when the load did not throw. It records the failure and carries on, so the
      // remaining values are still tried.
      ADD_FAILURE() << FieldPlace(c) << " took " << value;
    } catch (const SceneFileError& error) {
      // Compares the whole message, so a second line or a changed prefix fails too. For the fill
      // method 5 it is "enums.json: A/B: Image.fillMethod: must be from 0 to 4".
      EXPECT_EQ(std::string(error.what()), "enums.json: A/B: " + FieldPlace(c) + ": " + problem) << value;
    }
    // A refused scene must leave nothing behind, not even the parent object A, whose own data was
    // valid.
    EXPECT_TRUE(engine.scene().roots().empty()) << value;
  }
  for (int edge : {c.first, c.last}) {
    Engine engine;
    SceneLoader::LoadSceneJson(engine, SceneWith(c, edge), "enums.json");
    // The component sits on the child, so the object is looked up by its path from the root.
    GameObject* object = engine.scene().Find("A/B");
    // Stops the test here, since the reader below dereferences the object.
    ASSERT_NE(object, nullptr) << edge;
    // Reading the field back shows that the value reached this very field, and not merely that the
    // load raised no error.
    EXPECT_EQ(c.read(*object), edge);
  }
}

// The declared sounds have gaps between them, so the message lists each value where the other
// enumerations give a range. A new sound has to be added here as well.
const std::string kSounds =
    "must be one of -1, 1000, 1010, 1020, 1030, 1040, 1050, 1300, 1310, 1320, 1330, 8000, 8010";

// The last argument names each test after its case. GoogleTest takes only letters, digits and
// underscores there and wants the names unique, so a new row needs a name of that kind. The sound
// rows try numbers in the gaps, such as 1011 between 1010 and 1020, one past the end with 8011,
// and 4294967295, which does not fit a 32-bit int and so gets a different message.
INSTANTIATE_TEST_SUITE_P(
    Fields, EnumFieldTest,
    ::testing::Values(EnumFieldCase{"CanvasScalerUiScaleMode",
                                    "CanvasScaler",
                                    {"uiScaleMode"},
                                    static_cast<int>(ScaleMode::ConstantPixelSize),
                                    static_cast<int>(ScaleMode::ScaleWithScreenSize),
                                    {{"7", Range(0, 1)}, {"-1", Range(0, 1)}},
                                    Reads(&CanvasScaler::uiScaleMode)},
                      EnumFieldCase{"ImageFillMethod",
                                    "Image",
                                    {"fillMethod"},
                                    static_cast<int>(FillMethod::Horizontal),
                                    static_cast<int>(FillMethod::Radial360),
                                    {{"5", Range(0, 4)}},
                                    Reads(&Image::fillMethod)},
                      EnumFieldCase{"TextLabelAlignment",
                                    "TextLabel",
                                    {"alignment"},
                                    static_cast<int>(TextAlignment::UpperLeft),
                                    static_cast<int>(TextAlignment::LowerRight),
                                    {{"9", Range(0, 8)}},
                                    Reads(&TextLabel::alignment)},
                      EnumFieldCase{"JoystickAxisOptions",
                                    "Joystick",
                                    {"axisOptions"},
                                    static_cast<int>(AxisOptions::Both),
                                    static_cast<int>(AxisOptions::Vertical),
                                    {{"3", Range(0, 2)}},
                                    Reads(&Joystick::axisOptions)},
                      EnumFieldCase{"ParticleMainModuleStopAction",
                                    "ParticleSystem",
                                    {"main", "stopAction"},
                                    static_cast<int>(ParticleStopAction::None),
                                    static_cast<int>(ParticleStopAction::Destroy),
                                    {{"3", Range(0, 2)}},
                                    [](GameObject& object) {
                                      // stopAction belongs to the main record and not to the
                                      // component, so a single member pointer through Reads cannot
                                      // reach it.
                                      return static_cast<int>(
                                          object.GetComponent<ParticleSystem>()->main.stopAction);
                                    }},
                      EnumFieldCase{"ParticleShapeModuleShapeType",
                                    "ParticleSystem",
                                    {"shape", "shapeType"},
                                    static_cast<int>(ParticleShapeType::Sphere),
                                    static_cast<int>(ParticleShapeType::Circle),
                                    {{"5", Range(0, 4)}},
                                    [](GameObject& object) {
                                      // Reads through the shape record, matching the two names in
                                      // this case's path.
                                      return static_cast<int>(
                                          object.GetComponent<ParticleSystem>()->shape.shapeType);
                                    }},
                      EnumFieldCase{"MoneyCropType",
                                    "Money",
                                    {"currentCropType"},
                                    static_cast<int>(CropType::Coin),
                                    static_cast<int>(CropType::Hamburger),
                                    {{"9", Range(0, 4)}, {"-1", Range(0, 4)}},
                                    Reads(&Money::currentCropType)},
                      EnumFieldCase{"CraftTaskCropType",
                                    "CraftTask",
                                    {"cropType"},
                                    static_cast<int>(CropType::Coin),
                                    static_cast<int>(CropType::Hamburger),
                                    {{"5", Range(0, 4)}},
                                    Reads(&CraftTask::cropType)},
                      EnumFieldCase{"SubTaskPostReaction",
                                    "SubTask",
                                    {"postReaction"},
                                    static_cast<int>(Reaction::Idle),
                                    static_cast<int>(Reaction::Happy),
                                    {{"4", Range(0, 3)}},
                                    Reads(&SubTask::postReaction)},
                      EnumFieldCase{"DeveloperButtonAction",
                                    "DeveloperButton",
                                    {"action"},
                                    static_cast<int>(DeveloperAction::AddResources),
                                    static_cast<int>(DeveloperAction::Close),
                                    {{"5", Range(0, 4)}},
                                    Reads(&DeveloperButton::action)},
                      EnumFieldCase{"BackgroundMusicSoundKey",
                                    "BackgroundMusic",
                                    {"music"},
                                    static_cast<int>(Sound::Undefined),
                                    static_cast<int>(Sound::BGM_Normal),
                                    {{"1011", kSounds},
                                     {"8011", kSounds},
                                     {"0", kSounds},
                                     {"4294967295", "must be a whole number from -2147483648 to 2147483647"}},
                                    Reads(&BackgroundMusic::music)},
                      EnumFieldCase{"PlayerFootstepsSoundKey",
                                    "PlayerFootsteps",
                                    {"ground"},
                                    static_cast<int>(Sound::Undefined),
                                    static_cast<int>(Sound::BGM_Normal),
                                    {{"1305", kSounds}, {"\"SE_Jump\"", "unknown sound \"SE_Jump\""}},
                                    Reads(&PlayerFootsteps::ground)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
