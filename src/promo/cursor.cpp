/*
 * Draws a hand picture and a centre dot on a canvas of its own and drives them from the pointer
 * each frame. Init loads the settings and must succeed before Update does anything. Update moves
 * the hand, starts the press and release reactions and then sets visibility. Whatever takes time
 * runs as a routine beside Update; the fades share _alpha, and the picture changes share
 * _changing.
 */
#include "promo/cursor.h"

#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/loop/time.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/screen.h"
#include "promo/image_ext.h"

namespace Cinema {

VILLAGE_COMPONENT_NAMED(Cursor, "Cursor", fields) {}

namespace {
constexpr const char* kCenterSprite = "CenterCircle";
}

void Cursor::OnEnable() {
  Init();
}

// A Canvas already on the object means that the overlay was built by an earlier call; building
// again would add a second set of children. Without settings nothing is built or bound.
void Cursor::Init() {
  _settingData = SettingData::Load();
  if (!_settingData) return;
  engine::GameObject& self = gameObject();
  if (self.GetComponent<engine::Canvas>()) {
    // Child 0 is the hand and child 1 the dot, the order in which Build creates them. Changing
    // that order there means changing it here.
    engine::Transform& own = transform();
    cursorObject_.Reset(own.childCount() > 0 ? &own.GetChild(0)->gameObject() : nullptr);
    dotObject_.Reset(own.childCount() > 1 ? &own.GetChild(1)->gameObject() : nullptr);
    engine::GameObject* cursor = cursorObject_.get();
    _cursorImage.Reset(cursor ? cursor->GetComponent<engine::Image>() : nullptr);
    _rectTransform.Reset(cursor ? cursor->GetComponent<engine::UITransform>() : nullptr);
    _initialized = true;
    return;
  }
  Build();
  _initialized = true;
}

void Cursor::Build() {
  engine::GameObject& self = gameObject();
  engine::Canvas& canvas = self.AddComponent<engine::Canvas>();
  canvas.renderMode = engine::RenderMode::ScreenSpaceOverlay;
  canvas.sortingOrder = kSortingOrder;
  self.AddComponent<engine::CanvasScaler>();
  canvas.UpdateRootPlacement();

  engine::Scene& scene = self.scene();
  engine::GameObject& cursor = scene.CreateGameObject("Cusor", &transform());
  cursor.AddComponent<engine::UITransform>();
  cursorObject_.Reset(&cursor);

  engine::GameObject& dot = scene.CreateGameObject("CenterImage", &transform());
  engine::Image& dotImage = dot.AddComponent<engine::Image>();
  dotImage.sprite = engine::Sprite(kCenterSprite);
  dotImage.color = {1, 0, 0, 1};
  dot.transform().SetLocalScale(engine::Vector3(0.1f));
  dot.transform().SetLocalPosition(engine::Vector3(0));
  dotImage.rectTransform().GetAnchoredPosition();
  dotObject_.Reset(&dot);

  // Without a hand picture the image and rect references stay empty. The overlay still counts as
  // initialized, and the later code checks these references before use.
  if (!_settingData->normalHand) {
    engine::Log::Error("カーソル画像が設定されていないよ！");
    return;
  }
  engine::Image& image = cursor.AddComponent<engine::Image>();
  image.sprite = _settingData->normalHand;
  image.SetNativeSize();
  _cursorImage.Reset(&image);
  _rectTransform.Reset(&image.rectTransform());
}

void Cursor::Update() {
  if (!_initialized || !_settingData) return;
  FollowPointer();
  const SettingData& data = *_settingData;
  // The ring belongs to the pressed hand: without a tapedHand picture a press starts neither, even
  // if tapedEffect is set.
  if (engine::Input::GetMouseButtonDown(0) && data.tapedHand) {
    StartRoutine(ChangeCursorImage(true));
    if (data.tapedEffect) StartRoutine(CoPlayTapEffect());
  }
  if (engine::Input::GetMouseButtonUp(0)) StartRoutine(ChangeCursorImage(false));
  UpdateVisibility();
  if (engine::GameObject* dot = dotObject_.get()) dot->SetActive(data.centerAdjustment);
}

void Cursor::FollowPointer() {
  const SettingData& data = *_settingData;
  engine::GameObject* cursor = cursorObject_.get();
  if (!cursor) return;
  engine::Transform& t = cursor->transform();
  engine::Vector3 pointer = engine::Input::mousePosition();
  t.SetLocalRotation(engine::math::Euler(0, 0, data.angle));
  if (engine::UITransform* rect = _rectTransform.get()) rect->pivot = data.center;
  // A negative x scale mirrors the hand: scale 2 with flip gives (-2, 2, 2).
  t.SetLocalScale(data.flip ? engine::Vector3(-data.scale, data.scale, data.scale)
                            : engine::Vector3(data.scale));

  int width = engine::Screen::width();
  int height = engine::Screen::height();
  engine::Vector3 target(pointer.x, pointer.y, 0);
  // The borders count as on screen: with a width of 1080, x = 1080 is inside and 1081 is outside.
  // Outside, the hand stays where it is unless backToCenter sends it to the middle.
  bool offScreen = pointer.x < 0 || pointer.y < 0 || pointer.x > width || pointer.y > height;
  if (offScreen) {
    if (!data.backToCenter) return;
    target = engine::Vector3(float(width / 2), float(height / 2), 0);
  }
  engine::Vector3 current = t.position();
  // Covers the fraction `smooth` of the remaining distance each frame. With 0.25 and a target 100
  // away it moves 25, then 18.75; 1 jumps straight there and 0 holds still. The clamp prevents
  // overshooting.
  t.SetPosition(current + (target - current) * engine::math::Clamp01(data.smooth));
}

// Modes 0, 1 and 3 set visibility afresh each frame: shown, shown while button 0 is held, shown
// while C is held. Modes 2 and 4 act only on the frame of a press or release, of button 0 or C,
// and leave the rest to the fades. Other values leave the active state alone.
void Cursor::UpdateVisibility() {
  const SettingData& data = *_settingData;
  engine::GameObject* cursor = cursorObject_.get();
  if (!cursor) return;
  switch (data.DisplayType) {
    case 0:
      cursor->SetActive(true);
      break;
    case 1:
      cursor->SetActive(engine::Input::GetMouseButton(0));
      break;
    case 3:
      cursor->SetActive(engine::Input::GetKey(engine::KeyCode::C));
      break;
    case 2:
    case 4: {
      bool fadeKey = data.DisplayType == 4;
      bool down =
          fadeKey ? engine::Input::GetKeyDown(engine::KeyCode::C) : engine::Input::GetMouseButtonDown(0);
      bool up = fadeKey ? engine::Input::GetKeyUp(engine::KeyCode::C) : engine::Input::GetMouseButtonUp(0);
      if (down) {
        // Must be active before the fade, which changes only the alpha. FadeOut likewise leaves
        // the object active, merely transparent.
        cursor->SetActive(true);
        StartRoutine(FadeIn());
      }
      if (up) StartRoutine(FadeOut());
      break;
    }
    default:
      break;
  }
  // Only the fading modes may keep a partial alpha; the others are put back to opaque each frame.
  if (data.DisplayType != 2 && data.DisplayType != 4) ImageExt::SetAlpha(_cursorImage.get(), 1);
}

// Continues from the current _alpha, so a fade can start halfway. Each step adds the current
// frame's delta times the speed: 0.02 s at speed 5 adds 0.1. It ends once the value has passed 1.
engine::Routine Cursor::FadeIn() {
  while (true) {
    _alpha += engine::Time::deltaTime() * _settingData->fadeInSpeed;
    ImageExt::SetAlpha(_cursorImage.get(), _alpha);
    if (_alpha > 1) co_return;
    co_await engine::WaitForSeconds(0.01);
  }
}

// The mirror of FadeIn on the same _alpha, ending once the value has dropped below 0.
engine::Routine Cursor::FadeOut() {
  while (true) {
    _alpha -= engine::Time::deltaTime() * _settingData->fadeOutSpeed;
    ImageExt::SetAlpha(_cursorImage.get(), _alpha);
    if (_alpha < 0) co_return;
    co_await engine::WaitForSeconds(0.01);
  }
}

// Swaps the picture only; the native size is not taken again, so the rect keeps the size it had.
void Cursor::ShowSprite(const engine::Sprite& sprite) {
  if (engine::Image* image = _cursorImage.get()) image->sprite = sprite;
}

// _changing is true while a press waits out delayInSpeed, which tells a release that the pressed
// hand has yet to appear.
engine::Routine Cursor::ChangeCursorImage(bool ontaped) {
  if (ontaped) {
    if (_settingData->delayInSpeed == 0) {
      ShowSprite(_settingData->tapedHand);
      co_return;
    }
    _changing = true;
    co_await engine::WaitForSeconds(_settingData->delayInSpeed);
    _changing = false;
    ShowSprite(_settingData->tapedHand);
    co_return;
  }
  // Keeps the normal hand from being overtaken by a pressed hand still on its way. With
  // delayInSpeed 0.3, a press at 0 and a release at 0.1, the pressed hand shows at about 0.3 and
  // the normal one at 0.4 plus delayOutSpeed.
  if (_changing) co_await engine::WaitForSeconds(_settingData->delayInSpeed);
  if (_settingData->delayOutSpeed != 0) co_await engine::WaitForSeconds(_settingData->delayOutSpeed);
  ShowSprite(_settingData->normalHand);
}

engine::Routine Cursor::CoPlayTapEffect() {
  engine::GameObject* cursor = cursorObject_.get();
  if (!cursor) co_return;
  engine::GameObject* ring = ringObject_.get();
  if (!ring) {
    ring = &gameObject().scene().CreateGameObject("TappedEffect", &cursor->transform());
    ring->AddComponent<engine::Image>();
    ringObject_.Reset(ring);
  }
  engine::Image* ringImage = ring->GetComponent<engine::Image>();
  ringImage->sprite = _settingData->tapedEffect;
  ringImage->color = _settingData->tapedEffectColor;
  ringImage->SetNativeSize();
  // A ring left under the overlay by an earlier tap goes back under the hand, so that local
  // position zero means the tap point.
  ring->transform().SetParent(&cursor->transform(), false);
  ring->transform().SetLocalPosition(engine::Vector3(0));
  ring->transform().SetLocalScale(engine::Vector3(0));
  ring->SetActive(true);

  // The ring can be destroyed during a wait, so it is checked through this reference after each
  // one.
  engine::Ref<engine::GameObject> ringRef(ring);
  co_await engine::WaitForEndOfFrame();
  if (!ringRef) co_return;
  // Taken off the hand so that it stays where the tap happened while the hand moves on.
  ringRef->transform().SetParent(&transform(), true);
  // At effectSpeed 1 the scale grows by 0.1 a step and reaches 2 after about 20 steps.
  const float step = 0.1f * _settingData->effectSpeed;
  while (ringRef && ringRef->transform().localScale().x < 2) {
    ringRef->transform().SetLocalScale(ringRef->transform().localScale() + engine::Vector3(step));
    co_await engine::WaitForSeconds(0.01);
  }
  if (ringRef) ringRef->SetActive(false);
}

}  // namespace Cinema
