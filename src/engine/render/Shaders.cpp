/*
 * Holds the GLSL source for three programs as plain strings, each a vertex and fragment pair
 * joined by matching in/out names. Mesh light and fog are worked out per vertex and only blended
 * per pixel, while sprites pass their shape data through and do the work per pixel. Sprite source
 * compiles into two variants, depending on whether FLAT_SPRITES is defined ahead of it.
 */
#include "engine/render/Shaders.h"

namespace engine::shaders {

// uUnlit at 1 replaces all light with white, but fog still applies. With fog from 20 to 60, a
// vertex 30 away gets 0.25; the 0.001 floor avoids dividing by zero when start equals end.
const char* const MeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uColor;
uniform vec3 uLightDir;     // towards the light
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform vec4 uFog;          // start, end, on (0/1), unused
uniform float uUnlit;
out vec4 vColor;
out float vFog;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  gl_Position = uViewProj * world;
  vec3 n = normalize(uNormalMatrix * aNormal);
  float diffuse = max(dot(n, uLightDir), 0.0);
  // A little light from below keeps the shadowed side from going flat.
  float back = max(-dot(n, uLightDir), 0.0) * 0.15;
  vec3 light = mix(uAmbient + uLightColor * diffuse + uAmbient * back, vec3(1.0), uUnlit);
  vec4 base = uColor * aColor;
  vColor = vec4(base.rgb * light, base.a);
  float d = distance(world.xyz, uCameraPos);
  vFog = uFog.z * clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
}
)";

// Emission is added after lighting, so it shows in shadow too. Grey comes before fog, so distant
// grey meshes still fade to the fog colour.
const char* const MeshFragment = R"(
in vec4 vColor;
in float vFog;
uniform vec3 uFogColor;
uniform vec4 uEmission;  // rgb x amount
uniform float uGrey;
out vec4 fragColor;
void main() {
  vec3 c = vColor.rgb + uEmission.rgb;
  float l = dot(c, vec3(0.299, 0.587, 0.114));
  c = mix(c, vec3(l) * 0.8, uGrey);
  c = mix(c, uFogColor, vFog);
  fragColor = vec4(c, vColor.a);
}
)";

const char* const SpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec4 aParams;
layout(location = 5) in vec4 aOutline;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
out vec4 vParams;
out vec4 vOutline;
void main() {
  gl_Position = uViewProj * vec4(aPosition, 1.0);
  vUv = aUv;
  vColor = aColor;
  vShape = aShape;
  vParams = aParams;
  vOutline = aOutline;
}
)";

// Both #ifdef branches leave one brace open for the shared corner code to close, so keep them
// balanced. Corners use a signed distance: half size 50 by 20, radius 8, at (50, 0) gives distance
// 0 and coverage 0.5. In outlined glyphs, field values between about 0.28 and 0.5 take the outline
// colour.
const char* const SpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
in vec4 vParams;
in vec4 vOutline;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
#ifdef FLAT_SPRITES
  // Untextured panels: the atlas's white, without paying for the lookup.
  vec4 c = vColor;
  {
#else
  vec4 t = texture(uTexture, vUv);
  vec4 c;
  if (vParams.y > 0.5) {
    // Distance-field glyph: 0.5 is the outline of the letter.
    float d = t.a;
    float w = max(fwidth(d) * 0.7, 0.01);
    float fill = smoothstep(0.5 - w, 0.5 + w, d);
    if (vOutline.a > 0.0) {
      float edge = smoothstep(0.28 - w, 0.28 + w, d);
      c = vec4(mix(vOutline.rgb, vColor.rgb, fill), mix(vOutline.a * edge, vColor.a, fill));
    } else {
      c = vec4(vColor.rgb, vColor.a * fill);
    }
  } else {
    c = t * vColor;
#endif
    float r = vParams.x;
    if (r > 0.0) {
      vec2 q = abs(vShape.xy) - vShape.zw + vec2(r);
      float dist = length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - r;
      c.a *= clamp(0.5 - dist, 0.0, 1.0);
    }
  }
  if (vParams.z > 0.5) {
    float l = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    c.rgb = mix(c.rgb, vec3(l) * 0.75 + 0.08, 0.9);
  }
  if (c.a <= 0.002) discard;
  fragColor = c;
}
)";

const char* const DepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * vec4(aPosition, 1.0); }
)";

// The colour is only a filler: with colour writes on and blending off it would overwrite pixels
// with transparent black.
const char* const DepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(0.0); }
)";

}  // namespace engine::shaders
