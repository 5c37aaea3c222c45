#pragma once
// The village's own sounds, synthesized: a soft pickup blip, a payment pop, a completed-craft
// chime, a flip, a scissors cut, four kinds of footsteps and the looping background tune. The
// village_synth tool writes them to assets/sounds; the sound table maps the keys to those files.
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "sound/sound.h"

namespace village_sounds {

struct Recipe {
  Sound key;
  std::string fileName;  // under assets/sounds
  double volume;         // the table's volume for the entry
  engine::AudioClipPtr (*make)();
};

// Every synthesized sound, in the order of the keys.
const std::vector<Recipe>& Recipes();

engine::AudioClipPtr TakeItem();
engine::AudioClipPtr ConsumeItem();
engine::AudioClipPtr CompletedCraft();
engine::AudioClipPtr Flip();
engine::AudioClipPtr Cut();
engine::AudioClipPtr FootStepSand();
engine::AudioClipPtr FootStepGrass();
engine::AudioClipPtr FootStepStone();
engine::AudioClipPtr FootStepWood();
// Seamless loop of 16 bars.
engine::AudioClipPtr NormalTune();

// Frequency of the pickup blip's steady part (after its short upward slide).
inline constexpr double kTakeItemHertz = 880.0;

}  // namespace village_sounds
