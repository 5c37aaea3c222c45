/*
 * Holds the GLSL sources as vertex and fragment pairs, linked by the names of their out and in
 * variables, so a rename must be made in both halves. World shaders go through uViewProjection,
 * while the interface maps pixels straight to clip space, with (0, 0) at the bottom left of the
 * viewport. Vertex buffers must follow the layout locations given here. The strings set no default
 * float precision, which GLSL ES demands of fragment shaders, so it has to be put in front along
 * with the version line.
 */
#include "backend/render/shaders.h"

namespace backend::shaders {

// Instanced lit meshes: one sun, a sky/ground ambient and a little distance haze.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
out vec3 vWorld;
out vec4 vColor;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  // Lit at the corners (the shapes' faces are flat or finely divided): the pixels only add the haze.
  vec3 n = normalize(mat3(model) * aNormal);
  float sun = max(dot(n, -uSunDirection), 0.0);
  vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
  vColor = vec4(iColor.rgb * (ambient + uSunColor * sun), iColor.a);
  gl_Position = uViewProjection * world;
}
)";

const char* const kMeshFragment = R"(
in vec3 vWorld;
in vec4 vColor;
uniform vec3 uCameraPosition;
uniform vec3 uHazeColor;
uniform vec2 uHazeRange;
out vec4 fragColor;
void main() {
  float haze = clamp((length(vWorld - uCameraPosition) - uHazeRange.x) / (uHazeRange.y - uHazeRange.x), 0.0, 1.0);
  fragColor = vec4(mix(vColor.rgb, uHazeColor, haze * 0.55), vColor.a);
}
)";

// Shadows flattened onto the ground plane along the sun.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
uniform mat4 uViewProjection;
uniform vec3 uSunDirection;
uniform float uPlaneHeight;
void main() {
  vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
  float above = max(world.y - uPlaneHeight, 0.0);
  vec3 ground = world.xyz - uSunDirection * (above / uSunDirection.y);
  ground.y = uPlaneHeight;
  gl_Position = uViewProjection * vec4(ground, 1.0);
}
)";

// The vertex half slides each point along the sun until it meets the plane: with the sun at (0.6,
// -0.8, 0), a point 2 above it moves by 2.5 times that, 1.5 sideways and 2 down. It divides by
// uSunDirection.y, so the sun must not be level. Points below the plane are lifted straight up
// onto it.
const char* const kShadowFragment = R"(
uniform vec4 uShadowColor;
out vec4 fragColor;
void main() { fragColor = uShadowColor; }
)";

// A unit quad in the world; mode 1 draws a ring gauge filled clockwise from the top.
const char* const kSpriteVertex = R"(
layout(location = 0) in vec2 aCorner;
uniform mat4 uViewProjection;
uniform mat4 uModel;
out vec2 vUv;
void main() {
  vUv = aCorner + 0.5;
  gl_Position = uViewProjection * uModel * vec4(aCorner, 0.0, 1.0);
}
)";

const char* const kSpriteFragment = R"(
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform int uMode;
uniform float uFill;
out vec4 fragColor;
void main() {
  if (uMode == 0) {
    fragColor = texture(uTexture, vUv) * uColor;
  } else {
    vec2 p = vUv * 2.0 - 1.0;
    float r = length(p);
    float aa = fwidth(r) * 1.5;
    float band = smoothstep(0.70 - aa, 0.70 + aa, r) * (1.0 - smoothstep(0.98 - aa, 0.98 + aa, r));
    float inner = 1.0 - smoothstep(0.70 - aa, 0.70 + aa, r);
    float angle = atan(p.x, p.y);
    float share = fract(angle / 6.28318530718 + 1.0);
    float filled = share <= uFill ? 1.0 : 0.0;
    if (uFill >= 0.999) filled = 1.0;
    vec4 track = vec4(uColor.rgb * 0.45, 0.45 * uColor.a);
    vec4 ring = mix(track, uColor, filled) * band;
    vec4 disc = vec4(uColor.rgb, 0.18 * uColor.a) * inner;
    vec4 color = ring + disc * (1.0 - ring.a);
    if (color.a <= 0.003) discard;
    fragColor = vec4(color.rgb / max(color.a, 0.0001), color.a);
  }
  if (fragColor.a <= 0.003) discard;
}
)";

// Turns the corner by iRotation in radians, scales it by the size in w, then lays it along uRight
// and uUp, which must be perpendicular unit vectors or the particle is stretched. At a quarter
// turn and size 2, corner (0.5, 0.5) goes to (-1, 1). vUv comes from the unturned corner, so the
// picture turns with the quad.
const char* const kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColor;
layout(location = 3) in float iRotation;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vUv;
out vec4 vColor;
void main() {
  float c = cos(iRotation), s = sin(iRotation);
  vec2 corner = vec2(aCorner.x * c - aCorner.y * s, aCorner.x * s + aCorner.y * c) * iPositionSize.w;
  vec3 world = iPositionSize.xyz + uRight * corner.x + uUp * corner.y;
  vUv = aCorner + 0.5;
  vColor = iColor;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// The colour scales alpha too, so a particle faded to 0 is discarded at every pixel and writes no
// depth either.
const char* const kParticleFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  fragColor = texture(uTexture, vUv) * vColor;
  if (fragColor.a <= 0.003) discard;
}
)";

// Signed-distance text with an outline (world labels).
const char* const kTextVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutline;
layout(location = 4) in vec3 aEdges;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
out vec4 vOutline;
out vec3 vEdges;
void main() {
  vUv = aUv;
  vColor = aColor;
  vOutline = aOutline;
  vEdges = aEdges;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The sampled distance grows towards the inside of a glyph. vEdges holds the fill edge, the
// outline's outer edge and the half width of the soft step, which must be above 0 because
// smoothstep needs two different ends. With (0.5, 0.4, 0.05), 0.6 shows the fill, 0.45 the
// outline, and 0.3 is discarded.
const char* const kTextFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vOutline;
in vec3 vEdges;
uniform sampler2D uFont;
out vec4 fragColor;
void main() {
  float d = texture(uFont, vUv).r;
  float fill = smoothstep(vEdges.x - vEdges.z, vEdges.x + vEdges.z, d);
  float outer = smoothstep(vEdges.y - vEdges.z, vEdges.y + vEdges.z, d);
  vec4 color = mix(vOutline, vColor, fill);
  color.a *= outer;
  if (color.a <= 0.003) discard;
  fragColor = color;
}
)";

// User interface in screen pixels: pictures, distance-field text and radial fills.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aExtra;
layout(location = 4) in vec4 aParams;
layout(location = 5) in float aMode;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vExtra;
out vec4 vParams;
flat out int vMode;
void main() {
  vUv = aUv;
  vColor = aColor;
  vExtra = aExtra;
  vParams = aParams;
  vMode = int(aMode + 0.5);
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The mode travels with the vertices, so text and pictures can share a draw call if they share a
// texture, and vExtra and vParams change meaning with it. In mode 1 they are the outline colour
// and the edges, as in kTextFragment. In mode 2 vExtra.xy is the centre in texture coordinates,
// and vParams holds the filled share, start angle, direction (1 or -1) and full sweep. Starting at
// 0 with direction -1, an angle of -45° becomes 45° into the sweep, while +45° wraps to 315° and
// is cut at a half fill of 360°.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vExtra;
in vec4 vParams;
flat in int vMode;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  if (vMode == 1) {
    float d = texture(uTexture, vUv).r;
    float fill = smoothstep(vParams.x - vParams.z, vParams.x + vParams.z, d);
    float outer = smoothstep(vParams.y - vParams.z, vParams.y + vParams.z, d);
    vec4 color = mix(vExtra, vColor, fill);
    color.a *= outer;
    fragColor = color;
  } else {
    if (vMode == 2) {
      vec2 v = vUv - vExtra.xy;
      float rel = (atan(v.y, v.x) - vParams.y) * vParams.z;
      rel = mod(rel, 6.28318530718);
      if (rel > vParams.x * vParams.w) discard;
    }
    fragColor = texture(uTexture, vUv) * vColor;
  }
  if (fragColor.a <= 0.003) discard;
}
)";

}  // namespace backend::shaders
