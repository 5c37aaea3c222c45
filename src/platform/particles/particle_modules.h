#pragma once
// Authored settings of a particle effect, grouped like the modules of an effect editor.
#include <vector>

#include "platform/core/math.h"
#include "platform/render/sprite.h"
#include "platform/scene/field_codec.h"

namespace engine {

// A value picked at random between `min` and `max` for every particle (equal ends: a constant).
// Authored as a number or as [min, max].
struct MinMaxFloat {
  float min = 0;
  float max = 0;
  MinMaxFloat() = default;
  MinMaxFloat(float constant) : min(constant), max(constant) {}
  MinMaxFloat(float low, float high) : min(low), max(high) {}
  bool isConstant() const { return min == max; }
};

template <>
struct FieldCodec<MinMaxFloat> {
  static void Read(const Json& j, MinMaxFloat& out, ReferenceContext&) {
    if (j.is_number()) {
      out = MinMaxFloat(j.get<float>());
      return;
    }
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
      detail::ThrowExpected("a number or [min, max]", j);
    out = MinMaxFloat(j[0].get<float>(), j[1].get<float>());
  }
  static Json Write(const MinMaxFloat& v, ReferenceContext&) {
    return v.isConstant() ? Json(v.min) : Json::array({v.min, v.max});
  }
};

enum class ParticleSimulationSpace { Local = 0, World = 1 };
// What happens to the effect's object when it has finished playing and every particle has died.
enum class ParticleStopAction { None = 0, Disable = 1, Destroy = 2 };
enum class ParticleStopBehavior { StopEmitting = 0, StopEmittingAndClear = 1 };
enum class ParticleShapeType { Sphere = 0, Hemisphere = 1, Cone = 2, Box = 3, Circle = 4 };

struct ParticleMainModule {
  float duration = 1;
  bool loop = false;
  bool playOnAwake = false;
  float startDelay = 0;
  MinMaxFloat startLifetime{1};
  MinMaxFloat startSpeed{5};
  MinMaxFloat startSize{0.3f};
  MinMaxFloat startRotation{0};
  Color startColor = Color::White();
  // Share of the world's gravity (9.81 down) that pulls the particles.
  float gravityModifier = 0;
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
  int maxParticles = 1000;
  ParticleStopAction stopAction = ParticleStopAction::None;
  // Simulate on the real clock instead of game time.
  bool useUnscaledTime = false;
  static void Describe(RecordFields<ParticleMainModule>& fields);
};

struct ParticleBurst {
  float time = 0;
  int count = 10;
  int cycleCount = 1;  // 0 repeats for as long as the effect emits
  float repeatInterval = 0.1f;
  static void Describe(RecordFields<ParticleBurst>& fields);
};

struct ParticleEmissionModule {
  bool enabled = true;
  float rateOverTime = 0;  // particles per second
  std::vector<ParticleBurst> bursts;

  int burstCount() const { return static_cast<int>(bursts.size()); }
  // The burst at `index`; a default burst when there is none.
  ParticleBurst GetBurst(int index) const;
  // Replaces the burst at `index`, adding default bursts up to it when the list is shorter.
  void SetBurst(int index, const ParticleBurst& burst);
  static void Describe(RecordFields<ParticleEmissionModule>& fields);
};

// Where particles start and which way they fly. Shapes open along the effect's local +Z (a cone's
// axis, a hemisphere's dome), turned by `rotation` (euler degrees).
struct ParticleShapeModule {
  bool enabled = true;
  ParticleShapeType shapeType = ParticleShapeType::Sphere;
  float radius = 0.5f;
  float angle = 25;  // cone half-angle in degrees
  Vector3 boxSize{1, 1, 1};
  Vector3 rotation{0, 0, 0};
  // Start on the surface rather than anywhere inside.
  bool emitFromShell = false;
  static void Describe(RecordFields<ParticleShapeModule>& fields);
};

// How particles are drawn: camera-facing pictures that grow or shrink and fade over their life.
struct ParticleRendererModule {
  Sprite sprite{"particles/Soft"};
  float endSizeMultiplier = 1;
  bool fadeOut = true;
  Color endColor = Color::White();  // multiplies the start colour at the end of life
  static void Describe(RecordFields<ParticleRendererModule>& fields);
};

}  // namespace engine
