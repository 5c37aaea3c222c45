#pragma once
// GLSL sources of the renderer's programs (no #version line; see ShaderProgram).

namespace backend::shaders {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kTextVertex;
extern const char* const kTextFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace backend::shaders
