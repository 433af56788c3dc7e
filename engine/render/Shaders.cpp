/*
 * Holds the GLSL for each drawing program as text and prepares it for a driver. Each program is a
 * vertex and a fragment body, with the fog and pattern functions pasted in by macro where they are
 * needed. The bodies carry no #version line, so one text serves both desktop GL 3.3 and ES 3.0: a
 * caller takes a pair from shaderSource and passes each body through shaderText, which puts the
 * right header in front. nonPortableConstructs searches a body for words that would break this
 * sharing.
 */
#include "engine/render/Shaders.h"

#include <cctype>
#include <cstring>

namespace dl {

namespace {

// Vertex stage of the per-pixel lit mesh program. The model matrix arrives as three rows, its
// fourth being taken as 0, 0, 0, 1, so each world coordinate is one dot product. Alpha comes from
// the tint alone, because the vertex colour's alpha is replaced by 1. The normal is left
// unnormalised for the fragment stage to fix. vMaterial is flat because interpolating packed flag
// bits would corrupt them. The attribute locations are the same as in kMeshVertex, so one vertex
// layout feeds both programs.
constexpr const char* kMeshPerPixelVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;       // the palette is already applied
layout(location = 3) in vec4 aRow0;        // per instance: model matrix rows
layout(location = 4) in vec4 aRow1;
layout(location = 5) in vec4 aRow2;
layout(location = 6) in vec4 aNormalRow0;  // normal matrix rows; w: flags, pattern scale, strength
layout(location = 7) in vec4 aNormalRow1;
layout(location = 8) in vec4 aNormalRow2;
layout(location = 9) in vec4 aTint;

uniform mat4 uViewProjection;

out vec3 vWorldPos;
out vec3 vNormal;
out vec4 vColor;
flat out vec3 vMaterial;

void main() {
  vec4 p = vec4(aPosition, 1.0);
  vec3 world = vec3(dot(aRow0, p), dot(aRow1, p), dot(aRow2, p));
  vNormal = vec3(dot(aNormalRow0.xyz, aNormal), dot(aNormalRow1.xyz, aNormal), dot(aNormalRow2.xyz, aNormal));
  vColor = vec4(aColor.rgb, 1.0) * aTint;
  vMaterial = vec3(aNormalRow0.w, aNormalRow1.w, aNormalRow2.w);
  vWorldPos = world;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// The mesh shaders. Faces are flat (a vertex's normal is its face's), so ambient and sun light
// worked out per vertex are exactly what a per-pixel sum gives, and the fragment stage is left
// with the pattern, the point lights (a flash on a large face would vanish between far corners)
// and fog.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;       // the palette is already applied
layout(location = 3) in vec4 aRow0;        // per instance: model matrix rows
layout(location = 4) in vec4 aRow1;
layout(location = 5) in vec4 aRow2;
layout(location = 6) in vec4 aNormalRow0;  // normal matrix rows; w: flags, pattern scale, strength
layout(location = 7) in vec4 aNormalRow1;
layout(location = 8) in vec4 aNormalRow2;
layout(location = 9) in vec4 aTint;

uniform mat4 uViewProjection;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;

out vec3 vWorldPos;
out vec3 vNormal;
out vec4 vColor;   // surface colour times the tint
out vec3 vLight;   // ambient and sun; 1 for unlit
flat out vec3 vMaterial;

void main() {
  vec4 p = vec4(aPosition, 1.0);
  vec3 world = vec3(dot(aRow0, p), dot(aRow1, p), dot(aRow2, p));
  vec3 n = normalize(vec3(dot(aNormalRow0.xyz, aNormal), dot(aNormalRow1.xyz, aNormal), dot(aNormalRow2.xyz, aNormal)));
  vColor = vec4(aColor.rgb, 1.0) * aTint;
  vMaterial = vec3(aNormalRow0.w, aNormalRow1.w, aNormalRow2.w);
  bool unlit = (int(vMaterial.x + 0.5) & 4) != 0;
  vLight = unlit ? vec3(1.0)
                 : mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5) + uSunColor * max(dot(n, -uSunDirection), 0.0);
  vNormal = n;
  vWorldPos = world;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Shared by the lit shaders: fog by distance.
#define DL_FOG_FUNCTION                                                                    \
  "uniform vec4 uFog;  // mode, start, end, density\n"                                     \
  "uniform vec3 uFogColor;\n"                                                              \
  "float fogFactor(float d) {\n"                                                           \
  "  int mode = int(uFog.x + 0.5);\n"                                                      \
  "  if (mode == 1) return clamp((uFog.z - d) / max(uFog.z - uFog.y, 0.001), 0.0, 1.0);\n" \
  "  if (mode == 2) return exp(-uFog.w * d);\n"                                            \
  "  if (mode == 3) { float k = uFog.w * d; return exp(-k * k); }\n"                       \
  "  return 1.0;\n"                                                                        \
  "}\n"

// The face patterns, in world metres on the plane the face mostly lies in.
#define DL_PATTERN_FUNCTIONS                                                          \
  "float hash2(vec2 p) {\n"                                                           \
  "  p = fract(p * vec2(123.34, 456.21));\n"                                          \
  "  p += dot(p, p + 45.32);\n"                                                       \
  "  return fract(p.x * p.y);\n"                                                      \
  "}\n"                                                                               \
  "\n"                                                                                \
  "float valueNoise(vec2 p) {\n"                                                      \
  "  vec2 i = floor(p);\n"                                                            \
  "  vec2 f = fract(p);\n"                                                            \
  "  f = f * f * (3.0 - 2.0 * f);\n"                                                  \
  "  float a = hash2(i);\n"                                                           \
  "  float b = hash2(i + vec2(1.0, 0.0));\n"                                          \
  "  float c = hash2(i + vec2(0.0, 1.0));\n"                                          \
  "  float d = hash2(i + vec2(1.0, 1.0));\n"                                          \
  "  return mix(mix(a, b, f.x), mix(c, d, f.x), f.y);\n"                              \
  "}\n"                                                                               \
  "\n"                                                                                \
  "float patternFactor(int pattern, vec3 n, vec3 p, float scale, float strength) {\n" \
  "  vec3 a = abs(n);\n"                                                              \
  "  vec2 uv = (a.x > a.y && a.x > a.z) ? p.zy : ((a.y > a.z) ? p.xz : p.xy);\n"      \
  "  uv /= max(scale, 0.001);\n"                                                      \
  "  float v = 0.0;\n"                                                                \
  "  if (pattern == 1) {\n"                                                           \
  "    v = mod(floor(uv.x) + floor(uv.y), 2.0);\n"                                    \
  "  } else if (pattern == 2) {\n"                                                    \
  "    v = valueNoise(uv) * 0.65 + valueNoise(uv * 2.7 + 17.0) * 0.35;\n"             \
  "  } else if (pattern == 3) {\n"                                                    \
  "    v = step(0.5, fract(uv.x));\n"                                                 \
  "  }\n"                                                                             \
  "  return 1.0 - clamp(strength, 0.0, 1.0) * v;\n"                                   \
  "}\n"                                                                               \
  ""

// Finishes the light begun in kMeshVertex. Material flags are rounded to an integer: the low two
// bits choose the pattern, 4 means unlit and 8 means no fog, so 10 is pattern 2, lit and without
// fog. A point light fades with the square of the remaining range: at distance 5 of range 10 it
// keeps 0.5 * 0.5 = 0.25. The range divides, so it must not be zero. The loop bound of 8 matches
// the uniform arrays, and uPointCount ends it early. Light multiplies the colour before fog, so
// fog itself is not lit.
constexpr const char* kMeshFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec4 vColor;
in vec3 vLight;
flat in vec3 vMaterial;

uniform vec3 uCameraPos;
uniform int uPointCount;
uniform vec4 uPointPosRange[8];
uniform vec3 uPointColor[8];
uniform int uAdditive;
)" DL_FOG_FUNCTION DL_PATTERN_FUNCTIONS R"(
layout(location = 0) out vec4 fragColor;

void main() {
  int flags = int(vMaterial.x + 0.5);
  int pattern = flags & 3;
  vec3 color = vColor.rgb;
  if (pattern != 0) color *= patternFactor(pattern, vNormal, vWorldPos, vMaterial.y, vMaterial.z);
  vec3 light = vLight;
  if (uPointCount > 0 && (flags & 4) == 0) {
    vec3 n = normalize(vNormal);
    for (int i = 0; i < 8; ++i) {
      if (i >= uPointCount) break;
      vec3 toLight = uPointPosRange[i].xyz - vWorldPos;
      float d = length(toLight);
      float fade = clamp(1.0 - d / uPointPosRange[i].w, 0.0, 1.0);
      light += uPointColor[i] * (fade * fade) * max(dot(n, toLight / max(d, 0.0001)), 0.0);
    }
  }
  color *= light;
  if ((flags & 8) == 0) {
    float f = fogFactor(length(vWorldPos - uCameraPos));
    // Additive light fades to nothing in fog instead of to the fog colour.
    color = uAdditive != 0 ? color * f : mix(uFogColor, color, f);
  }
  fragColor = vec4(color, vColor.a);
}
)";

constexpr const char* kMeshPerPixelFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec4 vColor;
flat in vec3 vMaterial;

uniform vec3 uCameraPos;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform int uPointCount;
uniform vec4 uPointPosRange[8];
uniform vec3 uPointColor[8];
uniform int uAdditive;
)" DL_FOG_FUNCTION DL_PATTERN_FUNCTIONS R"(
layout(location = 0) out vec4 fragColor;

void main() {
  int flags = int(vMaterial.x + 0.5);
  int pattern = flags & 3;
  bool unlit = (flags & 4) != 0;
  bool noFog = (flags & 8) != 0;
  vec3 n = normalize(vNormal);
  vec3 color = vColor.rgb;
  if (pattern != 0) color *= patternFactor(pattern, n, vWorldPos, vMaterial.y, vMaterial.z);
  if (!unlit) {
    vec3 light = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    light += uSunColor * max(dot(n, -uSunDirection), 0.0);
    for (int i = 0; i < 8; ++i) {
      if (i >= uPointCount) break;
      vec3 toLight = uPointPosRange[i].xyz - vWorldPos;
      float d = length(toLight);
      float fade = clamp(1.0 - d / uPointPosRange[i].w, 0.0, 1.0);
      light += uPointColor[i] * (fade * fade) * max(dot(n, toLight / max(d, 0.0001)), 0.0);
    }
    color *= light;
  }
  if (!noFog) {
    float f = fogFactor(length(vWorldPos - uCameraPos));
    // Additive light fades to nothing in fog instead of to the fog colour.
    color = uAdditive != 0 ? color * f : mix(uFogColor, color, f);
  }
  fragColor = vec4(color, vColor.a);
}
)";

// Needs no vertex buffer, since the corners come from the vertex number: 0, 1 and 2 give (0,0),
// (2,0) and (0,2) before scaling. Setting z equal to w puts the sky exactly on the far plane.
// Against a depth buffer cleared to 1, the depth test must therefore accept equal values, or the
// sky would not appear at all.
constexpr const char* kSkyVertex = R"(
out vec2 vNdc;

void main() {
  // One triangle that covers the screen: (-1,-1), (3,-1), (-1,3).
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Recovers the view ray by taking the pixel back to world space at the near and far planes and
// subtracting, which needs no camera position. The square root makes the zenith colour come in
// quickly: a ray with y = 0.25 is already halfway there. Below the horizon the ground colour is
// complete at y = -1/6, about 10 degrees down. RenderSettings::skyColor has to be changed together
// with these formulas.
constexpr const char* kSkyFragment = R"(
in vec2 vNdc;

uniform mat4 uInverseViewProjection;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;

layout(location = 0) out vec4 fragColor;

void main() {
  vec4 nearPoint = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
  vec4 farPoint = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
  float t = clamp(dir.y, -1.0, 1.0);
  vec3 c = t >= 0.0 ? mix(uHorizon, uZenith, sqrt(t)) : mix(uHorizon, uGround, clamp(-t * 6.0, 0.0, 1.0));
  fragColor = vec4(c, 1.0);
}
)";

// Corners arrive already placed in world space, so there is no model matrix here. The position is
// passed on only for the fog distance.
constexpr const char* kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;

uniform mat4 uViewProjection;

out vec3 vWorldPos;
out vec2 vUv;
out vec4 vColor;

void main() {
  vWorldPos = aPosition;
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Shapes puffs and ribbons by formula, without a texture. r is the distance from the centre for a
// puff, or from the middle line across v for a ribbon. Alpha is whole up to r = 0.45, half at
// 0.725 and gone at 1, so a puff's quad corners, at about 1.41, vanish. Nearly clear pixels are
// discarded and cost no blending. The fog mode numbers 1, 2 and 3 are those of FogMode; linear fog
// from 60 to 320 leaves half the colour at 190.
constexpr const char* kSpriteFragment = R"(
in vec3 vWorldPos;
in vec2 vUv;
in vec4 vColor;

uniform vec3 uCameraPos;
uniform int uShape;     // 0 round puff, 1 ribbon soft at both edges
uniform int uAdditive;
)" DL_FOG_FUNCTION R"(
layout(location = 0) out vec4 fragColor;

void main() {
  float r = uShape == 0 ? length(vUv * 2.0 - 1.0) : abs(vUv.y * 2.0 - 1.0);
  vec4 c = vColor;
  c.a *= 1.0 - smoothstep(0.45, 1.0, r);
  if (c.a <= 0.004) discard;
  float f = fogFactor(length(vWorldPos - uCameraPos));
  c.rgb = uAdditive != 0 ? c.rgb * f : mix(uFogColor, c.rgb, f);
  fragColor = c;
}
)";

// Line ends are already in world space, so only the view-projection matrix is applied.
constexpr const char* kLineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;

uniform mat4 uViewProjection;

out vec4 vColor;

void main() {
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Lines take neither light nor fog and keep their given colour at any distance.
constexpr const char* kLineFragment = R"(
in vec4 vColor;

layout(location = 0) out vec4 fragColor;

void main() {
  fragColor = vColor;
}
)";

// Maps overlay positions to clip space with the origin at the bottom left: x = 480 on a 1920 wide
// screen becomes 0.25 * 2 - 1 = -0.5. uScreenSize must be in the same units as the positions and
// must not be zero.
constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;

uniform vec2 uScreenSize;

out vec2 vUv;
out vec4 vColor;

void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The texture is always multiplied in, so a quad of plain colour has to sample a white texel.
constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;

uniform sampler2D uTexture;

layout(location = 0) out vec4 fragColor;

void main() {
  fragColor = texture(uTexture, vUv) * vColor;
}
)";

#undef DL_FOG_FUNCTION
#undef DL_PATTERN_FUNCTIONS

// shaderSource indexes this table by the enum's value, so the rows must stand in the order of
// ShaderProgram. A row left out would shift the later ones and leave an empty entry at the end.
const ShaderSource kSources[kShaderProgramCount] = {
    {"mesh", kMeshVertex, kMeshFragment},
    {"sky", kSkyVertex, kSkyFragment},
    {"sprite", kSpriteVertex, kSpriteFragment},
    {"line", kLineVertex, kLineFragment},
    {"ui", kUiVertex, kUiFragment},
    {"mesh_per_pixel", kMeshPerPixelVertex, kMeshPerPixelFragment},
};

bool identifierChar(char c) {
  // The cast matters because isalnum is undefined for negative values, which a plain char can hold
  // for bytes above 127.
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Position of `word` standing alone (not inside a longer identifier) in [from, to), or npos.
std::size_t findWord(const std::string& text, const char* word, std::size_t from, std::size_t to) {
  const std::size_t len = std::strlen(word);
  // The whole word has to end by `to`, not just start before it. A rejected hit moves the search
  // on by one character, so later occurrences are still found.
  for (std::size_t at = text.find(word, from); at != std::string::npos && at + len <= to;
       at = text.find(word, at + 1)) {
    // Both neighbours are checked, and either end of the text counts as a boundary. Thus "double"
    // is not found in "doubled", nor "varying" in "my_varying".
    const bool startOk = at == 0 || !identifierChar(text[at - 1]);
    const bool endOk = at + len >= text.size() || !identifierChar(text[at + len]);
    if (startOk && endOk) return at;
  }
  return std::string::npos;
}

}  // namespace

const ShaderSource& shaderSource(ShaderProgram program) {
  // There is no range check: program must be one of the table's entries, not a count or an unset
  // value.
  return kSources[static_cast<int>(program)];
}

std::string shaderText(const char* body, GlslDialect dialect, bool fragment) {
  std::string text;
  if (dialect == GlslDialect::Desktop330) {
    // GLSL wants #version ahead of everything but blanks and comments, so the header is put in
    // front of the body and a body must not bring its own.
    text = "#version 330 core\n";
  } else {
    text = "#version 300 es\n";
    // ES fragment shaders have no default float precision; vertex ones are highp already.
    if (fragment) text += "precision highp float;\nprecision highp int;\n";
  }
  // The body goes after the precision lines, because they apply only to declarations that follow
  // them.
  text += body;
  return text;
}

std::vector<std::string> nonPortableConstructs(const std::string& body) {
  // Old-style or desktop-only GLSL, and headers that belong to shaderText alone.
  static const char* const kWords[] = {
      "gl_FragColor",  "gl_FragData",   "texture2D",     "texture3D",       "textureCube",
      "attribute",     "varying",       "double",        "dvec2",           "dvec3",
      "dvec4",         "dmat4",         "noperspective", "gl_ClipDistance", "sampler1D",
      "sampler2DRect", "samplerBuffer", "isampler1D",    "gl_PrimitiveID",  "textureQueryLevels",
      "imageLoad",     "imageStore",    "precision",     "subroutine",
  };
  // Collects each listed construct at most once, however often it occurs. The search runs over the
  // raw text, so a word inside a GLSL comment is reported too. An empty result means that none of
  // these were found, not that the shader compiles.
  std::vector<std::string> found;
  for (const char* w : kWords)
    if (findWord(body, w, 0, body.size()) != std::string::npos) found.emplace_back(w);
  for (std::size_t at = body.find('#'); at != std::string::npos; at = body.find('#', at + 1)) {
    // GLSL allows blanks between the # and the directive, so "#  version" has to be caught as well
    // as "#version".
    const std::size_t word = body.find_first_not_of(" \t", at + 1);
    // The npos test must come first, since compare throws when its start lies beyond the text, as
    // it would for a body that ends in a #.
    if (word != std::string::npos &&
        (body.compare(word, 7, "version") == 0 || body.compare(word, 9, "extension") == 0)) {
      found.emplace_back("#version/#extension");
      // One entry stands for both directives, so the first hit is enough.
      break;
    }
  }
  // Binding points in layout() need GL 4.2 or ES 3.1.
  for (std::size_t at = findWord(body, "layout", 0, body.size()); at != std::string::npos;
       at = findWord(body, "layout", at + 6, body.size())) {
    // Limits the search to this qualifier's own brackets: layout(std140, binding = 1) is reported,
    // while a variable called binding elsewhere is not.
    const std::size_t open = body.find('(', at), close = body.find(')', at);
    if (open != std::string::npos && close != std::string::npos &&
        findWord(body, "binding", open, close) != std::string::npos) {
      found.emplace_back("layout(binding)");
      break;
    }
  }
  return found;
}

}  // namespace dl
