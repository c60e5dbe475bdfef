#include "engine/render/gl/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <cmath>
#include <string_view>
#include <unordered_map>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>  // malloc_trim
#endif

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/render/DrawBatcher.h"
#include "engine/render/Font.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlUi.h"

namespace engine {
namespace {

constexpr int kMaxLights = 4;

// [SECTION] Shaders

// Meshes are drawn instanced: every instance brings the top three rows of its model matrix
// and its colour, so renderers that share a mesh and a look cost one draw. Normals are
// turned by the model matrix with each axis's scale divided out twice, which is the inverse
// transpose for any rotation and scale without shear. Light, fog and emission are worked
// out per vertex (the shapes are low-poly, the lights directional and the fog far), and the
// fragment shader gets a colour to multiply the texture by and one to add (their sum alone
// where there is no texture): software renderers pay for every instruction and every
// interpolated value per pixel. Highlights, and the rim of glass, stay per pixel. The
// shaders are compiled in variants (TEX, SPEC, TWO_SIDED) rather than branching on uniforms,
// since software renderers pay for both sides of a branch. Unlit surfaces draw with the lit
// variants under a light that is one everywhere (white ambient, no sun): the same colour, one
// program fewer in most scenes. Fog, the lights after the first and emission are per vertex
// and cost little, so every variant has them (no fog, one light and no emission add nothing):
// each program the software renderer holds takes about a megabyte while a scene draws with it.
const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iRow0;
layout(location = 5) in vec4 iRow1;
layout(location = 6) in vec4 iRow2;
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec2 uUvScale;
uniform int uLightCount;
uniform vec3 uLightDir[4];
uniform vec3 uLightColor[4];
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uEye;
uniform float uFogDensity;
uniform vec3 uFogColor;
uniform vec3 uEmission;
out vec4 vMul;  // rgb: what the texture is multiplied by (without one: the colour); a: alpha
#ifdef TEX
out vec3 vAdd;  // added after: emission and fog
#endif
#ifdef TWO_SIDED
out vec4 vMulBack;
#endif
#ifdef TEX
out vec2 vUv;
#endif
#ifdef SPEC
out vec3 vNormal;
out vec3 vView;
out float vKeep;  // what the fog leaves of the surface
#endif
vec3 lightFor(vec3 n) {
  vec3 light = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  light += uLightColor[0] * max(dot(n, -uLightDir[0]), 0.0);
  for (int i = 1; i < 4; ++i) {
    if (i >= uLightCount) break;
    light += uLightColor[i] * max(dot(n, -uLightDir[i]), 0.0);
  }
  return light;
}
void main() {
  vec4 p = vec4(aPos, 1.0);
  vec3 w = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
  vec3 s2 = iRow0.xyz * iRow0.xyz + iRow1.xyz * iRow1.xyz + iRow2.xyz * iRow2.xyz;
  vec3 ns = aNormal / max(s2, vec3(1e-12));
  vec3 n = normalize(vec3(dot(iRow0.xyz, ns), dot(iRow1.xyz, ns), dot(iRow2.xyz, ns)));
  vec4 base = aColor * iColor;
  vec3 d = uEye - w;
  float fog = 1.0 - exp2(-uFogDensity * uFogDensity * 1.442695 * dot(d, d));
  float keep = 1.0 - fog;
  vec3 add = uFogColor * fog + uEmission * keep;
  vMul = vec4(base.rgb * lightFor(n) * keep, base.a);
#ifdef TWO_SIDED
  vMulBack = vec4(base.rgb * lightFor(-n) * keep, base.a);
#endif
#ifdef TEX
  vAdd = add;
  vUv = aUv * uUvScale;
#else
  vMul.rgb += add;
#ifdef TWO_SIDED
  vMulBack.rgb += add;
#endif
#endif
#ifdef SPEC
  vNormal = n;
  vView = uEye - w;
  vKeep = keep;
#endif
  gl_Position = uViewProj * vec4(w, 1.0);
}
)";

const char* kMeshFs = R"(
in vec4 vMul;
#ifdef TWO_SIDED
in vec4 vMulBack;
#endif
#ifdef TEX
in vec3 vAdd;
in vec2 vUv;
uniform sampler2D uTex;
#endif
#ifdef SPEC
in vec3 vNormal;
in vec3 vView;
in float vKeep;
uniform float uSpecular;
uniform vec3 uLightDir[4];
uniform vec3 uLightColor[4];
#endif
out vec4 frag;
void main() {
#ifdef TWO_SIDED
  vec4 m = gl_FrontFacing ? vMul : vMulBack;
#else
  vec4 m = vMul;
#endif
#ifdef TEX
  m *= texture(uTex, vUv);
  vec3 c = m.rgb + vAdd;
#else
  vec3 c = m.rgb;
#endif
  float alpha = m.a;
#ifdef SPEC
  vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
  vec3 v = normalize(vView);
  // x to the power e near its peak as (1 - e (1 - x) / 8) to the 8th: three squarings
  // instead of a logarithm and an exponential per pixel.
  float x = 1.0 - max(dot(n, normalize(v - uLightDir[0])), 0.0);
  float k = max(1.0 - mix(8.0, 120.0, uSpecular) * 0.125 * x, 0.0);
  k *= k;
  k *= k;
  k *= k;
  vec3 spec = uLightColor[0] * (k * uSpecular);
  c += spec * vKeep;
  if (alpha < 1.0) {
    // Glass: edges seen at a grazing angle and highlights are more opaque.
    float rim = 1.0 - max(dot(n, v), 0.0);
    alpha = clamp(alpha + rim * rim * rim * uSpecular * 0.6 + dot(spec, vec3(0.33)) * 0.6, 0.0, 1.0);
  }
#endif
  frag = vec4(c, alpha);
}
)";

// The sky: one triangle over the whole view at the far plane, each pixel's direction from the
// eye worked out from the corners (exactly: it changes linearly across the screen), and the
// gradient (a rational curve instead of pow), the sun's glow (its powers of two by squaring,
// only where it reaches) and the layer of clouds and stars worked out from it. Software
// renderers draw one large triangle in whole blocks of pixels; the dome of thin rings this
// replaced shaded the blocks along the rings' edges several times over.
const char* kSkyVs = R"(
uniform mat4 uInvViewRotProj;
out vec3 vRay;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vec4 r = uInvViewRotProj * vec4(p, 1.0, 1.0);
  vRay = r.xyz / r.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFs = R"(
in vec3 vRay;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform float uSharpness;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uSunCos;
uniform sampler2D uTex;
uniform sampler2D uClouds;
uniform sampler2D uStars;
uniform vec3 uCloudColor;
uniform float uCloudCover;
uniform vec2 uCloudDrift;
uniform vec3 uStarColor;
out vec4 frag;
void main() {
  vec3 dir = normalize(vRay);
#ifdef TEXTURED
  float u = atan(dir.x, dir.z) / 6.2831853 + 0.5;
  float v = asin(clamp(dir.y, -1.0, 1.0)) / 3.1415927 + 0.5;
  vec3 c = texture(uTex, vec2(u, v)).rgb;
#else
  float y = abs(dir.y);
  float k = dir.y >= 0.0 ? uSharpness : uSharpness * 2.0;
  float t = y * k / (y * (k - 1.0) + 1.0);  // 0 at the horizon, 1 straight up or down; steeper near 0 for larger k
  vec3 c = mix(uHorizon, dir.y >= 0.0 ? uTop : uBottom, t);
  // The sun's glow fades out within about 55 degrees of it; pixels farther off skip it.
  float s = dot(dir, uSunDir);
  if (uSunCos < 1.0 && s > 0.55) {
    float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8;
    float s256 = s16 * s16;
    s256 *= s256;
    s256 *= s256;
    float disc = clamp((s - uSunCos) * 4000.0 + 0.5, 0.0, 1.0);
    c += uSunColor * (s8 * s4 * 0.35 + s256 * 0.4 + disc);
  }
#if defined(CLOUDS) || defined(STARS)
  // Clouds and stars on a flat layer overhead, fading to the horizon.
  float high = clamp(dir.y * 6.0, 0.0, 1.0);
  if (high > 0.0) {
    vec2 layer = dir.xz / (dir.y + 0.12);
#ifdef STARS
    c += uStarColor * texture(uStars, layer * 0.9).a * high;
#endif
#ifdef CLOUDS
    vec4 cl = texture(uClouds, layer * 0.18 + uCloudDrift);
    c = mix(c, uCloudColor * cl.rgb, cl.a * uCloudCover * high);
#endif
  }
#endif
#endif
  frag = vec4(c, 1.0);
}
)";

const char* kFxVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
out vec4 vColor;
out vec2 vUv;
out vec3 vWorld;
void main() {
  vColor = aColor;
  vUv = aUv;
  vWorld = aPos;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* kFxFs = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
in vec3 vWorld;
uniform vec3 uEye;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 frag;
void main() {
  float a = 1.0 - smoothstep(0.45, 1.0, length(vUv * 2.0 - 1.0));
  vec3 c = vColor.rgb;
  if (uFog == 1) {
    vec3 d = uEye - vWorld;
    c = mix(c, uFogColor, 1.0 - exp2(-uFogDensity * uFogDensity * 1.442695 * dot(d, d)));
  }
  frag = vec4(c, vColor.a * a);
}
)";

// Copies the 3D view (the lower-left corner of its target, `uFrom` + `uSpan` in texture
// coordinates) over the screen as a rectangle. Software renderers have a fast path for exactly
// this: a rectangle that only samples a BGRA texture without mipmaps into a BGRA screen that has
// no depth buffer, filtered in 8-bit steps; with any of it missing every pixel runs the general shader.
const char* kStretchVs = R"(#version 330 core
uniform vec2 uFrom;
uniform vec2 uSpan;
out vec2 vUv;
const vec2 kCorners[6] = vec2[6](vec2(0, 0), vec2(1, 0), vec2(1, 1), vec2(0, 0), vec2(1, 1), vec2(0, 1));
void main() {
  vec2 p = kCorners[gl_VertexID];
  vUv = uFrom + p * uSpan;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Only the sample: the fast path takes nothing more (and its variant that sets alpha to 1 swaps
// red and blue). The screen's alpha is never shown.
const char* kStretchFs = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTex;
out vec4 frag;
void main() { frag = texture(uTex, vUv); }
)";

const char* k2dVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* k2dFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 frag;
void main() { frag = vColor * texture(uTex, vUv); }
)";

// Untextured 2D (panels, boxes, pictures of one colour): nothing to sample. The program costs
// about a megabyte in the software renderer, but the textured one over a white texture draws
// the scope's black surround slowly enough to make the scoped view's slowest frames 3 ms slower.
const char* k2dFlatFs = R"(#version 330 core
in vec4 vColor;
out vec4 frag;
void main() { frag = vColor; }
)";

GLuint compile(GLenum type, const char* src, const char* what) {
  const GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buf[2048];
    glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
    logError(std::string("GL: the ") + what + " shader does not compile: " + buf);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLuint program(const char* vs, const char* fs, const char* what) {
  const GLuint v = compile(GL_VERTEX_SHADER, vs, what), f = compile(GL_FRAGMENT_SHADER, fs, what);
  if (!v || !f) return 0;
  const GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // Detached, the compiled stages go now: a deleted shader still attached lives as long as
  // its program, with all the compiler's work on it.
  glDetachShader(p, v);
  glDetachShader(p, f);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char buf[2048];
    glGetProgramInfoLog(p, sizeof buf, nullptr, buf);
    logError(std::string("GL: the ") + what + " program does not link: " + buf);
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

// A linked program as the driver saves it (a few kilobytes), to make it again without the
// compiler, whose working set (about 6 MB, built again by the first compile after it was let
// go) is most of what making a program costs in memory.
struct ProgramBinary {
  GLenum format = 0;
  std::vector<std::uint8_t> bytes;
};

ProgramBinary binaryOf(GLuint p) {
  ProgramBinary b;
  GLint length = 0;
  glGetProgramiv(p, GL_PROGRAM_BINARY_LENGTH, &length);
  if (length <= 0) return b;
  b.bytes.resize(static_cast<std::size_t>(length));
  GLsizei got = 0;
  glGetProgramBinary(p, length, &got, &b.format, b.bytes.data());
  b.bytes.resize(static_cast<std::size_t>(std::max(got, 0)));
  return b;
}

// The program made from a saved binary; 0 when there is none or the driver does not take it.
GLuint programFrom(const ProgramBinary& b) {
  if (b.bytes.empty()) return 0;
  const GLuint p = glCreateProgram();
  glProgramBinary(p, b.format, b.bytes.data(), static_cast<GLsizei>(b.bytes.size()));
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (ok) return p;
  glDeleteProgram(p);
  return 0;
}

vec3 rgb(Color c) { return {c.r, c.g, c.b}; }

struct MeshVertex {
  float pos[3];
  float normal[3];
  float uv[2];
  std::uint8_t color[4];
};

struct Instance {
  float rows[12];  // the model matrix's top three rows (the fourth is 0 0 0 1)
  float color[4];
};

struct FxVertex {
  float pos[3];
  float color[4];
  float uv[2];
};

std::uint8_t byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// [SECTION] The back end

class GlRenderer : public RenderBackend, public GlUiTarget {
  // The mesh program variants, by the features they are compiled with.
  struct MeshUniforms {
    GLint viewProj, uvScale, tex, specular, lightCount, lightDir, lightColor, ambientSky, ambientGround, eye, fogColor,
        fogDensity, emission;
  };
  struct MeshProgram {
    GLuint id = 0;
    bool failed = false;
    MeshUniforms u{};
    std::uint64_t stamp = 0;  // the camera pass its frame uniforms were set for
    bool unlit = false;       // its light is set to one everywhere (see setLight)
  };
  enum : unsigned { kTex = 1, kSpec = 2, kUnlit = 4, kTwoSided = 8 };
 public:
  bool init() {
    meshProg_ = variant(0).id;
    fxProg_ = program(kFxVs, kFxFs, "effects");
    uiProg_ = program(k2dVs, k2dFs, "ui");
    uiFlatProg_ = program(k2dVs, k2dFlatFs, "flat ui");
    stretchProg_ = program(kStretchVs, kStretchFs, "stretch");
    if (!meshProg_ || !fxProg_ || !uiProg_ || !uiFlatProg_ || !stretchProg_) return false;
    const GLubyte* renderer = glGetString(GL_RENDERER);
    const std::string_view name = renderer ? reinterpret_cast<const char*>(renderer) : "";
    software_ = name.find("llvmpipe") != std::string_view::npos || name.find("softpipe") != std::string_view::npos;
    glGenBuffers(1, &instanceVbo_);
    baseInstance_ = epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_base_instance");
    glGenVertexArrays(1, &emptyVao_);
    // Effects: one dynamic buffer refilled for each batch.
    glGenVertexArrays(1, &fxVao_);
    glGenBuffers(1, &fxVbo_);
    glBindVertexArray(fxVao_);
    glBindBuffer(GL_ARRAY_BUFFER, fxVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(FxVertex), reinterpret_cast<void*>(offsetof(FxVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(FxVertex), reinterpret_cast<void*>(offsetof(FxVertex, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(FxVertex), reinterpret_cast<void*>(offsetof(FxVertex, uv)));
    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);
    white_ = Texture::solid(Color::white(), 2);
    compileAhead();
    compiled();
    return true;
  }

  GlRenderer() { ++renderers_; }

  ~GlRenderer() override {
    // Meshes whose only copy is here get theirs back while the buffers still hold it.
    for (auto& [k, g] : meshes_)
      if (const std::shared_ptr<const Mesh> m = g.mesh.lock(); m && !m->hasData()) m->data();
    --renderers_;
    freeSceneTarget();
    freeSkyTarget();
    for (auto& [k, m] : meshes_) freeMesh(m);
    for (auto& [k, t] : textures_) glDeleteTextures(1, &t.id);
    for (auto& v : variants_)
      if (v.id) glDeleteProgram(v.id);
    for (GLuint p : skyVariants_)
      if (p) glDeleteProgram(p);
    for (GLuint p : {fxProg_, uiProg_, uiFlatProg_, stretchProg_})
      if (p) glDeleteProgram(p);
    GLuint vaos[] = {emptyVao_, fxVao_, uiVao_};
    glDeleteVertexArrays(3, vaos);
    GLuint bufs[] = {fxVbo_, uiVbo_, instanceVbo_};
    glDeleteBuffers(3, bufs);
  }

  std::string name() const override { return "opengl"; }

  void drawScene(RenderSystem& rs) override {
    width_ = Screen::width();
    height_ = Screen::height();
    // Every frame (a walk over the caches, a few microseconds): a scene left behind gives its
    // meshes and textures back before the next one uploads its own.
    sweepCaches();
    if (framesOnScene_ <= kTrimFrames.back() && std::ranges::count(kTrimFrames, ++framesOnScene_) > 0) giveBackFreedMemory();
    releaseIdleCompiler();
    stats_ = &rs.drawStats();
    lights_ = rs.lights();
    if (lights_.size() > kMaxLights) lights_.resize(kMaxLights);
    // The cameras draw into the corner of an offscreen target (all of it at full scale), which
    // is then copied over the screen; the UI is drawn after, at the screen's own resolution.
    // The screen itself has no depth buffer: its fast paths need none (see kStretchVs). The
    // target stays while menus without a 3D view are shown: let go and made again, its large
    // blocks came on top of what the heap had freed (10 MB more by the weapon screen).
    const float scale = std::clamp(rs.renderScale, 0.25f, 1.0f);
    const bool target = sceneTarget(scale);
    const bool full = scale >= 0.999f;
    viewW_ = full ? width_ : std::max(1, static_cast<int>(std::lround(width_ * scale)));
    viewH_ = full ? height_ : std::max(1, static_cast<int>(std::lround(height_ * scale)));
    if (!target) viewW_ = width_, viewH_ = height_;
    // Where the 3D view shows (all of it unless the overlay hides the rest), in the pixels the
    // cameras draw into and in the screen's.
    // (The whole pixels that cover a rectangle scaled by sx, sy, within w x h.)
    const auto box = [](const Rect& r, float sx, float sy, int w, int h) {
      const auto lo = [](float v, int most) { return std::clamp(static_cast<int>(std::floor(v)), 0, most); };
      const auto hi = [](float v, int most) { return std::clamp(static_cast<int>(std::ceil(v)), 0, most); };
      const int x0 = lo(r.x * sx, w), y0 = lo(r.y * sy, h);
      return PixelBox{x0, y0, hi((r.x + r.width) * sx, w) - x0, hi((r.y + r.height) * sy, h) - y0};
    };
    const Rect window = rs.viewWindow().value_or(Rect{0, 0, static_cast<float>(width_), static_cast<float>(height_)});
    viewBox_ = box(window, static_cast<float>(viewW_) / static_cast<float>(width_),
                   static_cast<float>(viewH_) / static_cast<float>(height_), viewW_, viewH_);
    const PixelBox screenBox = box(window, 1, 1, width_, height_);
    const std::vector<Camera*> cameras = rs.cameras();
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    viewFbo_ = target ? sceneFbo_ : 0;
    if (target) {
      // The view starts black where no camera paints every pixel of it.
      glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
      if (std::none_of(cameras.begin(), cameras.end(), paintsWholeView)) {
        glViewport(0, 0, viewW_, viewH_);
        glClear(GL_COLOR_BUFFER_BIT);
      }
    } else {
      glViewport(0, 0, width_, height_);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    for (Camera* cam : cameras) drawCamera(rs, *cam);
    // A software renderer waits for the view to be drawn before the copy samples it, but only
    // while it still holds the target in a batch of commands it has not yet recycled, which
    // comes and goes with how its batches fall: every other frame then waited for two frames'
    // pixels and the one between for none (7 and 17 ms where both could take 10). Waiting here
    // every frame keeps them even; its threads have both cores meanwhile. A GPU would only stall.
    if (target && software_) glFinish();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    // The copy covers the view's part of the screen; the rest is black.
    const bool copy = target && screenBox.w > 0 && screenBox.h > 0;
    if (target && (!copy || screenBox.w < width_ || screenBox.h < height_)) glClear(GL_COLOR_BUFFER_BIT);
    if (copy) {
      glDisable(GL_DEPTH_TEST);
      glDisable(GL_CULL_FACE);
      glDisable(GL_BLEND);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, sceneColor_);
      // Stretched, filtered; at full scale the texels as they are (a plain copy of rows).
      const GLint filter = full ? GL_NEAREST : GL_LINEAR;
      if (filter != sceneFilter_) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        sceneFilter_ = filter;
      }
      glScissor(screenBox.x, screenBox.y, screenBox.w, screenBox.h);
      glEnable(GL_SCISSOR_TEST);
      // Texel centres from the corner's first to its last, so the filter never reaches the
      // stale texels beyond it; pixel for pixel at full scale.
      const float tw = static_cast<float>(sceneW_), th = static_cast<float>(sceneH_);
      const float inset = full ? 0.0f : 0.5f;
      stretchBound({inset / tw, inset / th}, {(static_cast<float>(viewW_) - 2 * inset) / tw, (static_cast<float>(viewH_) - 2 * inset) / th});
      glDisable(GL_SCISSOR_TEST);
    }
    // The UI canvases over the 3D picture.
    begin2d();
    drawCanvases(*this);
    end2d();
  }

  void drawOverlay(RenderSystem&) override {
    begin2d();
    drawOverlayRecords(*this);
    drawCanvases(*this, true);
    drawOverlayRecords(*this, true);
    end2d();
  }

  // Each linked program holds about a megabyte on the software renderer, and each texture its
  // pixels: before a new scene is first drawn, those that only the scenes before it drew with
  // go (the mesh programs and the textures its renderers' materials do not use, the skies but
  // its own), so that what it makes and uploads takes their place. Textures go only when their
  // pixels can be made again and nothing but one holder (their maker's cache) has them, programs
  // only when there is a binary to make them from (see compileAhead). A later scene that draws
  // with them makes them again.
  void sceneChanged(const RenderSystem& rs) override {
    framesOnScene_ = 0;
    std::array<bool, 16> wanted{};
    wanted[0] = true;  // the plainest: the fallback of the others
    std::vector<const Texture*> held;
    for (const Material* m : rs.materials()) {
      wanted[variantOf(*m) & ~kUnlit & 15u] = true;  // unlit draws with the lit program
      if (m->mainTexture) held.push_back(m->mainTexture.get());
    }
    const SkyMaterial* sky = rs.placeSky ? rs.placeSky.get() : rs.sky.get();
    const unsigned skyFlags = sky ? skyVariantOf(*sky) : 0u;
    if (skyFlags & kSkyTextured) held.push_back(sky->texture.get());
    if (skyFlags & kSkyClouds) held.push_back(textures::clouds().get());
    if (skyFlags & kSkyStars) held.push_back(textures::stars().get());
    std::sort(held.begin(), held.end());
    for (std::size_t f = 0; f < variants_.size(); ++f) {
      MeshProgram& p = variants_[f];
      if (!p.id || wanted[f] || variantBinaries_[f].bytes.empty()) continue;
      if (current_ == &p) current_ = nullptr;
      glDeleteProgram(p.id);
      p = MeshProgram{};
    }
    for (std::size_t f = 0; f < skyVariants_.size(); ++f) {
      if (!skyVariants_[f] || (sky && f == skyFlags) || skyBinaries_[f].bytes.empty()) continue;
      glDeleteProgram(skyVariants_[f]);
      skyVariants_[f] = 0;
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
      const TextureRef t = it->second.texture.lock();  // one more holder while it is looked at
      if (t && t != white_ && !t->hasPixels() && t.use_count() <= 2 && !std::binary_search(held.begin(), held.end(), t.get())) {
        glDeleteTextures(1, &it->second.id);
        it = textures_.erase(it);
      } else {
        ++it;
      }
    }
  }

  bool readPixels(int& w, int& h, std::vector<std::uint8_t>& rgba) override {
    w = Screen::width();
    h = Screen::height();
    rgba.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the window is opaque
    return glGetError() == GL_NO_ERROR;
  }

  // [SECTION] 2D (GlUiTarget)
  void drawTriangles(const std::vector<UiVertex>& v, const TextureRef& texture, bool knownOpaque) override {
    if (v.empty()) return;
    const TextureRef& tex = texture ? texture : white_;
    // White triangles take their colour from their vertices alone.
    const GLuint prog = tex == white_ ? uiFlatProg_ : uiProg_;
    if (prog != ui2dProg_) glUseProgram(prog);
    ui2dProg_ = prog;
    if (tex != white_) glBindTexture(GL_TEXTURE_2D, textureId(tex, seenSmaller(v, *tex)));
    // Opaque pictures (the scope's black surround, solid panels) skip blending: software
    // renderers then write their pixels without reading the ones below.
    const bool opaque = knownOpaque || ((tex == white_ || textures_[tex.get()].opaque) &&
                                        std::all_of(v.begin(), v.end(), [](const UiVertex& u) { return u.color[3] == 255; }));
    if (opaque)
      glDisable(GL_BLEND);
    else
      glEnable(GL_BLEND);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(UiVertex)), v.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
  }
  const TextureRef& whiteTexture() const override { return white_; }
  const PictureLayout& layout(const TextureRef& tex) override {
    // The layout is read from the pixels before the upload lets them go; pixels made again
    // only to read it (the GPU copy was current) go again after.
    const auto known = textures_.find(tex.get());
    const bool recorded = known != textures_.end() && known->second.texture.lock() == tex;
    const bool stale = !recorded || known->second.layoutVersion != tex->version();
    PictureLayout fresh;
    if (stale) {
      const bool had = tex->hasPixels();
      fresh = layoutOf(*tex);
      if (!had && recorded && known->second.version == tex->version()) tex->releasePixels();
    }
    textureId(tex, false);  // brings the GPU copy, and with it the record, up to date
    GpuTexture& g = textures_[tex.get()];
    if (stale) {
      g.layout = std::move(fresh);
      g.layoutVersion = g.version;
    }
    return g.layout;
  }

 private:
  struct PixelBox {
    GLint x = 0, y = 0;
    GLsizei w = 0, h = 0;
  };
  struct GpuMesh {
    std::weak_ptr<const Mesh> mesh;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    std::size_t vertices = 0;
    std::uint64_t version = 0;
    bool coloured = false;  // uploaded with the mesh's own colours (else white)
  };
  struct GpuTexture {
    std::weak_ptr<Texture> texture;
    GLuint id = 0;
    std::uint64_t version = 0;
    bool opaque = false;   // every pixel's alpha is 1
    PictureLayout layout;  // worked out when first drawn as a picture in 2D
    std::uint64_t layoutVersion = 0;
    bool mipped = false;  // its smaller levels are made (see textureId)
  };
  // Whether a camera leaves no pixel of the view as it found it.
  static bool paintsWholeView(const Camera* c) {
    const Rect& v = c->viewport;
    return (c->clear == CameraClear::Sky || c->clear == CameraClear::SolidColor) && v.x <= 0 && v.y <= 0 &&
           v.x + v.width >= 1 && v.y + v.height >= 1;
  }
  static bool opaqueRows(const Texture& t, int y0, int y1) {
    const auto& px = t.pixels();
    const std::size_t bpp = static_cast<std::size_t>(t.bytesPerPixel()), row = static_cast<std::size_t>(t.width()) * bpp;
    for (std::size_t i = static_cast<std::size_t>(y0) * row + bpp - 1; i < static_cast<std::size_t>(y1) * row; i += bpp)
      if (px[i] != 255) return false;
    return true;
  }

  void begin2d() {
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(uiFlatProg_);
    glUniform2f(glGetUniformLocation(uiFlatProg_, "uScreen"), static_cast<float>(width_), static_cast<float>(height_));
    glUseProgram(uiProg_);
    glUniform2f(glGetUniformLocation(uiProg_, "uScreen"), static_cast<float>(width_), static_cast<float>(height_));
    glUniform1i(glGetUniformLocation(uiProg_, "uTex"), 0);
    ui2dProg_ = uiProg_;
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao_);
  }
  void end2d() { glBindVertexArray(0); }

  // [SECTION] One camera
  void drawCamera(RenderSystem& rs, const Camera& cam) {
    const Rect vp = cam.viewport;
    const GLint x = static_cast<GLint>(vp.x * viewW_), y = static_cast<GLint>(vp.y * viewH_);
    const GLsizei w = std::max(1, static_cast<GLsizei>(vp.width * viewW_)), h = std::max(1, static_cast<GLsizei>(vp.height * viewH_));
    // Everything the camera does stays inside its viewport and the part of the screen where the view shows.
    const GLint sx = std::max(x, viewBox_.x), sy = std::max(y, viewBox_.y);
    const GLint sw = std::min(x + w, viewBox_.x + viewBox_.w) - sx, sh = std::min(y + h, viewBox_.y + viewBox_.h) - sy;
    if (sw <= 0 || sh <= 0) return;
    const SkyMaterial* skyShown = rs.placeSky ? rs.placeSky.get() : rs.sky.get();
    const bool sky = cam.clear == CameraClear::Sky && skyShown;
    const glm::mat4 view = cam.viewMatrix(), proj = cam.projectionMatrix(static_cast<float>(w) / static_cast<float>(h));
    const glm::mat4 viewProj = proj * view;
    const vec3 eye = cam.transform().position();
    // A smooth sky is drawn first, small, and laid over the view after the opaque surfaces.
    const bool smallSky = sky && smoothSky(*skyShown) && drawSmallSky(*skyShown, viewProj, eye, w, h);
    glViewport(x, y, w, h);
    glScissor(sx, sy, sw, sh);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    if (cam.clear == CameraClear::SolidColor || (cam.clear == CameraClear::Sky && !skyShown)) {
      glClearColor(cam.background.r, cam.background.g, cam.background.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (cam.clear != CameraClear::Nothing) {
      glClear(GL_DEPTH_BUFFER_BIT);
    }

    const DrawList list = rs.collect(cam, rs.mergeStillMeshes);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Our triangles wind counter-clockwise in world space; the view's Z mirror turns them clockwise on screen.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    setFrameUniforms(rs, viewProj, eye);
    passPixelsAtOne_ = static_cast<float>(h) / (2 * std::tan(glm::radians(std::clamp(cam.fieldOfView, 1.0f, 179.0f)) / 2));
    drawBatched(list.opaque, true);
    // The sky after the opaque surfaces: at the far plane, it shades only the pixels nothing covers.
    if (smallSky) {
      layOverSmallSky();
      current_ = nullptr;
    } else if (sky) {
      drawSky(*skyShown, viewProj, eye);
      current_ = nullptr;
    }
    // Transparent surfaces: back to front, blended, reading depth without writing it.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawBatched(list.transparent, false);
    drawEffects(rs, list, viewProj, eye, cam);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
  }

  // Skies whose every detail is wider than a few pixels: no stars, no picture.
  static bool smoothSky(const SkyMaterial& s) { return !s.texture && s.stars <= 0; }

  // The sky of a viewport of width x height pixels, drawn into a target of a quarter of its
  // size, at least 320 x 180 (the clouds' soft edges and the sun's disc, whose edge already
  // fades over several pixels, look the same): at full resolution it shades a sixteenth of the
  // pixels, before the opaque surfaces, so the renderer's threads fill it while this one sorts
  // the scene. False (the sky then drawn in full) when there is no such target.
  bool drawSmallSky(const SkyMaterial& s, const glm::mat4& viewProj, vec3 eye, GLsizei width, GLsizei height) {
    const GLsizei w = std::min(width, std::max<GLsizei>(320, (width + 3) / 4));
    const GLsizei h = std::min(height, std::max<GLsizei>(180, (height + 3) / 4));
    if (!skyTarget(w, h)) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, skyFbo_);
    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
    const bool drawn = drawSky(s, viewProj, eye);
    glBindFramebuffer(GL_FRAMEBUFFER, viewFbo_);
    return drawn;
  }

  // The small sky stretched, filtered, over the viewport's pixels that nothing covers: at the
  // far plane (the depth range pins the rectangle there), by the program of the screen's stretch.
  void layOverSmallSky() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDepthRange(1, 1);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, skyColor_);
    stretchBound({0, 0}, {1, 1});
    glDepthRange(0, 1);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
  }

  // The texture bound to unit 0 over the whole viewport, its texels from `from` across `span`
  // (in texture coordinates), by the stretch program.
  void stretchBound(vec2 from, vec2 span) {
    glUseProgram(stretchProg_);
    glUniform2f(glGetUniformLocation(stretchProg_, "uFrom"), from.x, from.y);
    glUniform2f(glGetUniformLocation(stretchProg_, "uSpan"), span.x, span.y);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 6);
  }

  // A colour texture of w x h in the software renderer's BGRA order, clamped at its edges.
  static void makeColourTarget(GLuint tex, int w, int h, GLint filter) {
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }

  // The small sky's colour target (no depth: the sky covers all of it), made again at a new size.
  bool skyTarget(GLsizei w, GLsizei h) {
    if (smallSkyFailed_) return false;
    if (skyFbo_ && w == skyW_ && h == skyH_) return true;
    if (!skyFbo_) {
      glGenFramebuffers(1, &skyFbo_);
      glGenTextures(1, &skyColor_);
    }
    makeColourTarget(skyColor_, w, h, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, skyFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, skyColor_, 0);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, viewFbo_);
    if (!ok) {
      logWarning("GL: no target for the sky at low resolution; drawing it in full");
      freeSkyTarget();
      smallSkyFailed_ = true;
      return false;
    }
    skyW_ = w, skyH_ = h;
    return true;
  }
  void freeSkyTarget() {
    if (skyFbo_) glDeleteFramebuffers(1, &skyFbo_);
    if (skyColor_) glDeleteTextures(1, &skyColor_);
    skyFbo_ = skyColor_ = 0, skyW_ = skyH_ = 0;
  }

  // False when no sky program compiled (nothing drawn).
  bool drawSky(const SkyMaterial& s, const glm::mat4& viewProj, vec3 eye) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    const unsigned flags = skyVariantOf(s);
    const bool clouds = (flags & kSkyClouds) != 0, stars = (flags & kSkyStars) != 0;
    // Each kind of sky has its program made when one is first drawn, the plain one (also the
    // fallback) too: a program holds about a megabyte.
    GLuint prog = skyVariant(flags);
    if (!prog) prog = skyVariant(0);
    if (!prog) {
      glDepthMask(GL_TRUE);
      glEnable(GL_CULL_FACE);
      return false;
    }
    glUseProgram(prog);
    if (clouds) {
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, textureId(textures::clouds()));
      glUniform1i(glGetUniformLocation(prog, "uClouds"), 1);
      glUniform3fv(glGetUniformLocation(prog, "uCloudColor"), 1, glm::value_ptr(rgb(s.cloudColor)));
      glUniform1f(glGetUniformLocation(prog, "uCloudCover"), std::clamp(s.cloudCover, 0.0f, 1.0f));
      // The layer drifts slowly with the wind (real time: it moves during pauses too, as clouds do).
      const float drift = static_cast<float>(std::fmod(Time::realTime() * 0.004, 1.0));
      glUniform2f(glGetUniformLocation(prog, "uCloudDrift"), drift, drift * 0.3f);
    }
    if (stars) {
      glActiveTexture(GL_TEXTURE2);
      glBindTexture(GL_TEXTURE_2D, textureId(textures::stars()));
      glUniform1i(glGetUniformLocation(prog, "uStars"), 2);
      const vec3 starColor = vec3(1.0f, 0.97f, 0.9f) * s.stars;
      glUniform3fv(glGetUniformLocation(prog, "uStarColor"), 1, glm::value_ptr(starColor));
    }
    glActiveTexture(GL_TEXTURE0);
    // The camera's turn without its place: directions from the eye.
    const glm::mat4 invViewRotProj = glm::inverse(viewProj * glm::translate(glm::mat4(1.0f), eye));
    glUniformMatrix4fv(glGetUniformLocation(prog, "uInvViewRotProj"), 1, GL_FALSE, glm::value_ptr(invViewRotProj));
    glUniform3fv(glGetUniformLocation(prog, "uTop"), 1, glm::value_ptr(rgb(s.top)));
    glUniform3fv(glGetUniformLocation(prog, "uHorizon"), 1, glm::value_ptr(rgb(s.horizon)));
    glUniform3fv(glGetUniformLocation(prog, "uBottom"), 1, glm::value_ptr(rgb(s.bottom)));
    glUniform1f(glGetUniformLocation(prog, "uSharpness"), std::max(0.05f, s.horizonSharpness));
    const vec3 sunDir = lights_.empty() ? vec3(0, 1, 0) : -lights_[0]->direction();
    glUniform3fv(glGetUniformLocation(prog, "uSunDir"), 1, glm::value_ptr(sunDir));
    const bool sun = !lights_.empty() && s.sunSize > 0 && (s.sunColor.r + s.sunColor.g + s.sunColor.b) > 0;
    glUniform3fv(glGetUniformLocation(prog, "uSunColor"), 1, glm::value_ptr(rgb(s.sunColor)));
    glUniform1f(glGetUniformLocation(prog, "uSunCos"), sun ? std::cos(glm::radians(s.sunSize / 2)) : 2.0f);
    glUniform1i(glGetUniformLocation(prog, "uTex"), 0);
    if (s.texture) {
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, textureId(s.texture));
    }
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    return true;
  }

  // A new camera pass: the frame's uniforms reach each program variant when it is first used in it.
  void setFrameUniforms(RenderSystem& rs, const glm::mat4& viewProj, vec3 eye) {
    ++passStamp_;
    passViewProj_ = viewProj;
    passEye_ = eye;
    passAmbient_ = rs.ambient;
    fog_ = rs.fog;
    current_ = nullptr;
    instanceCursor_ = 0;
  }

  enum : unsigned { kSkyTextured = 1, kSkyClouds = 2, kSkyStars = 4 };
  // The sky program variant a sky draws with.
  static unsigned skyVariantOf(const SkyMaterial& s) {
    if (s.texture) return kSkyTextured;
    return (s.cloudCover > 0 ? kSkyClouds : 0u) | (s.stars > 0 ? kSkyStars : 0u);
  }
  // The sky and mesh programs a material or sky can ask for (see skyVariantOf, variantOf).
  static constexpr std::array<unsigned, 5> kSkyKinds = {0, kSkyTextured, kSkyClouds, kSkyStars, kSkyClouds | kSkyStars};
  static constexpr std::array<unsigned, 8> kMeshKinds = {0, kTex, kSpec, kTex | kSpec, kTwoSided, kTex | kTwoSided,
                                                         kSpec | kTwoSided, kTex | kSpec | kTwoSided};
  static GLuint compileSky(unsigned flags) {
    std::string src = "#version 330 core\n";
    if (flags & kSkyTextured) src += "#define TEXTURED 1\n";
    if (flags & kSkyClouds) src += "#define CLOUDS 1\n";
    if (flags & kSkyStars) src += "#define STARS 1\n";
    return program((src + kSkyVs).c_str(), (src + kSkyFs).c_str(), "sky");
  }
  static GLuint compileMesh(unsigned flags) {
    std::string src = "#version 330 core\n";
    if (flags & kTex) src += "#define TEX 1\n";
    if (flags & kSpec) src += "#define SPEC 1\n";
    if (flags & kTwoSided) src += "#define TWO_SIDED 1\n";
    return program((src + kMeshVs).c_str(), (src + kMeshFs).c_str(), "mesh");
  }

  // Every sky and mesh program but the plainest mesh one is compiled at the start, while the
  // compiler is busy with the first screen's programs anyway, and kept only as its binary: a
  // program is then made from it when first drawn with, and let go when a scene no longer
  // draws with it, without the compiler's working set coming back each time.
  void compileAhead() {
    for (unsigned f : kSkyKinds) {
      const GLuint p = compileSky(f);
      skyBinaries_[f] = binaryOf(p);
      if (p) glDeleteProgram(p);
    }
    for (unsigned f : kMeshKinds) {
      if (variants_[f].id) continue;
      const GLuint p = compileMesh(f);
      variantBinaries_[f] = binaryOf(p);
      if (p) glDeleteProgram(p);
    }
  }

  GLuint skyVariant(unsigned flags) {
    GLuint& p = skyVariants_[flags & 7u];
    if (p || skyFailed_[flags & 7u]) return p;
    p = programFrom(skyBinaries_[flags & 7u]);
    if (p) return p;
    p = compileSky(flags);
    compiled();
    skyFailed_[flags & 7u] = p == 0;
    return p;
  }

  MeshProgram& variant(unsigned flags) {
    MeshProgram& p = variants_[flags & 15u];
    if (p.id || p.failed) return p;
    p.id = programFrom(variantBinaries_[flags & 15u]);
    if (!p.id) {
      p.id = compileMesh(flags);
      compiled();
    }
    p.failed = p.id == 0;
    if (!p.id) return p;
    const auto loc = [&](const char* n) { return glGetUniformLocation(p.id, n); };
    p.u = {loc("uViewProj"), loc("uUvScale"), loc("uTex"), loc("uSpecular"), loc("uLightCount"), loc("uLightDir"),
           loc("uLightColor"), loc("uAmbientSky"), loc("uAmbientGround"), loc("uEye"), loc("uFogColor"), loc("uFogDensity"), loc("uEmission")};
    return p;
  }

  bool useVariant(unsigned flags) {
    const bool unlit = (flags & kUnlit) != 0;
    MeshProgram* p = &variant(flags & ~kUnlit);
    if (!p->id) p = &variant(0);
    if (!p->id) return false;
    if (p != current_) glUseProgram(p->id);
    current_ = p;
    if (p->stamp != passStamp_) {
      p->stamp = passStamp_;
      setPassUniforms(*p, unlit);
    } else if (p->unlit != unlit) {
      setLight(*p, unlit);
    }
    return true;
  }

  // The scene's light, or (unlit) a light that is one everywhere: white ambient from above
  // and below, and a black sun.
  void setLight(MeshProgram& p, bool unlit) {
    const MeshUniforms& u = p.u;
    p.unlit = unlit;
    // Without a light, a black one: only the ambient light shows.
    std::array<vec3, kMaxLights> dirs{}, cols{};
    dirs.fill(vec3(0, -1, 0));
    for (std::size_t i = 0; i < lights_.size() && !unlit; ++i) {
      dirs[i] = lights_[i]->direction();
      cols[i] = rgb(lights_[i]->color) * lights_[i]->intensity;
    }
    glUniform1i(u.lightCount, unlit ? 1 : static_cast<GLint>(lights_.size()));
    glUniform3fv(u.lightDir, kMaxLights, glm::value_ptr(dirs[0]));
    glUniform3fv(u.lightColor, kMaxLights, glm::value_ptr(cols[0]));
    // Light from the sky above, less from the ground below.
    const vec3 amb = rgb(passAmbient_);
    glUniform3fv(u.ambientSky, 1, glm::value_ptr(unlit ? vec3(1.0f) : amb * 1.15f));
    glUniform3fv(u.ambientGround, 1, glm::value_ptr(unlit ? vec3(1.0f) : amb * 0.55f));
  }

  void setPassUniforms(MeshProgram& p, bool unlit) {
    const MeshUniforms& u = p.u;
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(passViewProj_));
    glUniform3fv(u.eye, 1, glm::value_ptr(passEye_));
    setLight(p, unlit);
    glUniform3fv(u.fogColor, 1, glm::value_ptr(rgb(fog_.color)));
    glUniform1f(u.fogDensity, fog_.enabled ? fog_.density : 0.0f);
    glUniform1i(u.tex, 0);
  }

  // The mesh program variant a material draws with.
  static unsigned variantOf(const Material& m) {
    return (m.mainTexture ? kTex : 0u) | (m.unlit ? kUnlit : 0u) | (!m.unlit && m.specular > 0 ? kSpec : 0u) |
           (m.doubleSided && !m.unlit ? kTwoSided : 0u);
  }

  static bool emits(const Material& m) { return m.emission.r > 0 || m.emission.g > 0 || m.emission.b > 0; }

  // Draws a camera's opaque or transparent items in as few instanced draws as their order allows.
  void drawBatched(const std::vector<DrawItem>& items, bool opaque) {
    if (items.empty()) return;
    if (opaque) {
      batcher_.groupOpaque(items);
    } else {
      batcher_.groupTransparent(items, passViewProj_);
      batcher_.leadWith([this](const DrawItem& it) { return showsInside(it); });
    }
    const auto& order = batcher_.order();
    instances_.resize(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
      const DrawItem& it = *order[i];
      Instance& in = instances_[i];
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) in.rows[4 * r + c] = it.model[c][r];
      const Color& c = it.material->color;
      in.color[0] = c.r, in.color[1] = c.g, in.color[2] = c.b, in.color[3] = it.material->transparent ? c.a : 1.0f;
    }
    // A camera's batches follow each other in one buffer that only grows, written in place.
    const std::size_t base = instanceCursor_;
    instanceCursor_ += instances_.size();
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    if (instanceCursor_ > instanceCapacity_) {
      instanceCapacity_ = std::max<std::size_t>(instanceCursor_ * 3 / 2, 1024);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(Instance)), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(base * sizeof(Instance)),
                    static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)), instances_.data());
    // Software renderers fill pixels only once the commands before them are flushed: a flush
    // every few thousand triangles lets their threads fill while this one still transforms
    // and sorts the next (otherwise the two take turns, a frame each).
    for (const DrawBatcher::Batch& b : batcher_.batches()) {
      drawBatch(*b.head, base + b.first, b.count, b.lead);
      trianglesUnflushed_ += b.count * b.head->mesh->triangleCount();
      if (trianglesUnflushed_ >= kFlushTriangles) {
        glFlush();
        trianglesUnflushed_ = 0;
      }
    }
  }

  // Whether a glass is large enough on screen for its inside to show through its front: a few
  // pixels across, the back wall only costs a second pass over the same pixels.
  bool showsInside(const DrawItem& it) const {
    constexpr float kInsidePixels = 6;  // radius on screen, in pixels of the drawn view
    const float scale = std::max({glm::length(vec3(it.model[0])), glm::length(vec3(it.model[1])), glm::length(vec3(it.model[2]))});
    const float radius = glm::length(it.mesh->bounds().extents) * scale;
    return radius * passPixelsAtOne_ >= kInsidePixels * std::max(it.distance - radius, 0.01f);
  }

  // `count` instances from `first`; the first `inside` of them show their inside faces too.
  void drawBatch(const DrawItem& head, std::size_t first, std::size_t count, std::size_t inside) {
    GpuMesh* gm = gpuMesh(head.mesh);
    if (!gm || !gm->count) return;
    const Material& m = *head.material;
    const float specular = std::clamp(m.specular, 0.0f, 1.0f);
    const unsigned flags = variantOf(m);
    if (!useVariant(flags)) return;
    glBindVertexArray(gm->vao);
    if (!baseInstance_) pointInstances(first);
    const MeshUniforms& u = current_->u;
    if (flags & kTex) {
      glUniform2f(u.uvScale, m.textureScale.x, m.textureScale.y);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, textureId(m.mainTexture));
    }
    if (flags & kSpec) glUniform1f(u.specular, specular);
    glUniform3fv(u.emission, 1, glm::value_ptr(emits(m) ? rgb(m.emission) : vec3(0.0f)));
    if (m.doubleSided)
      glDisable(GL_CULL_FACE);
    else
      glEnable(GL_CULL_FACE);
    const auto draw = [&](std::size_t n) {
      ++stats_->draws;
      stats_->instances += n;
      stats_->triangles += n * static_cast<std::size_t>(gm->count / 3);
      stats_->vertices += n * gm->vertices;
      if (baseInstance_)
        glDrawElementsInstancedBaseInstance(GL_TRIANGLES, gm->count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(n), static_cast<GLuint>(first));
      else
        glDrawElementsInstanced(GL_TRIANGLES, gm->count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(n));
    };
    if (inside > 0 && !m.doubleSided) {
      // Inside faces first, so a glass bottle shows its back wall through its front.
      glCullFace(GL_FRONT);
      draw(inside);
      glCullFace(GL_BACK);
    }
    draw(count);
  }

  // Points the bound mesh's instance attributes at instance `first` of the instance buffer
  // (set once at 0 where the context draws from a base instance).
  void pointInstances(std::size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const auto at = [&](std::size_t offset) { return reinterpret_cast<void*>(first * sizeof(Instance) + offset); };
    for (int c = 0; c < 3; ++c) {
      glEnableVertexAttribArray(4 + c);
      glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, rows) + 16 * c));
      glVertexAttribDivisor(4 + c, 1);
    }
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, color)));
    glVertexAttribDivisor(7, 1);
  }

  // [SECTION] Particles and lines
  void drawEffects(RenderSystem&, const DrawList& list, const glm::mat4& viewProj, vec3 eye, const Camera& cam) {
    if (list.particles.empty() && list.lines.empty()) return;
    fx_.clear();
    const vec3 right = cam.transform().right(), up = cam.transform().up();
    const vec3 toSun = lights_.empty() ? vec3(0, 1, 0) : -lights_[0]->direction();
    const auto push = [&](vec3 p, const Color& c, vec2 uv) {
      fx_.push_back({{p.x, p.y, p.z}, {c.r, c.g, c.b, c.a}, {uv.x, uv.y}});
    };
    for (const ParticleSystem* ps : list.particles) {
      for (const Particle& p : ps->particles()) {
        Color c = ps->colorOf(p);
        if (ps->look == ParticleLook::Shard) {
          // A thin sharp triangle spinning about its own axis; it glints when it faces the sun.
          const quat q = glm::angleAxis(p.spin, glm::normalize(p.axis));
          const vec3 a = q * vec3(0, p.size, 0), b = q * vec3(-0.35f * p.size, -0.5f * p.size, 0),
                     d = q * vec3(0.4f * p.size, -0.45f * p.size, 0);
          const vec3 n = q * vec3(0, 0, 1);
          const float glint = 0.6f + 0.4f * std::abs(glm::dot(n, toSun)) + 0.6f * std::pow(std::abs(glm::dot(n, glm::normalize(toSun + glm::normalize(eye - p.position)))), 24.0f);
          c = {std::min(1.0f, c.r * glint), std::min(1.0f, c.g * glint), std::min(1.0f, c.b * glint), c.a};
          const vec2 mid(0.5f, 0.5f);
          push(p.position + a, c, mid);
          push(p.position + b, c, mid);
          push(p.position + d, c, mid);
        } else {
          const float s = p.size / 2;
          const vec3 r = right * s, u = up * s;
          push(p.position - r - u, c, {0, 0});
          push(p.position + r - u, c, {1, 0});
          push(p.position + r + u, c, {1, 1});
          push(p.position - r - u, c, {0, 0});
          push(p.position + r + u, c, {1, 1});
          push(p.position - r + u, c, {0, 1});
        }
      }
    }
    for (const LineRenderer* line : list.lines) {
      const std::vector<vec3> pts = line->worldPositions();
      const float n = static_cast<float>(pts.size() - 1);
      for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        const float t0 = static_cast<float>(i) / n, t1 = static_cast<float>(i + 1) / n;
        const vec3 a = pts[i], b = pts[i + 1];
        const vec3 along = b - a;
        vec3 side = glm::cross(along, eye - (a + b) * 0.5f);
        if (glm::length(side) < 1e-8f) continue;
        side = glm::normalize(side);
        const float w0 = (line->startWidth + (line->endWidth - line->startWidth) * t0) / 2;
        const float w1 = (line->startWidth + (line->endWidth - line->startWidth) * t1) / 2;
        const auto mixc = [&](float t) {
          const Color& s = line->startColor;
          const Color& e = line->endColor;
          return Color{s.r + (e.r - s.r) * t, s.g + (e.g - s.g) * t, s.b + (e.b - s.b) * t, s.a + (e.a - s.a) * t};
        };
        const Color c0 = mixc(t0), c1 = mixc(t1);
        const vec2 mid(0.5f, 0.5f);
        push(a - side * w0, c0, mid);
        push(a + side * w0, c0, mid);
        push(b + side * w1, c1, mid);
        push(a - side * w0, c0, mid);
        push(b + side * w1, c1, mid);
        push(b - side * w1, c1, mid);
      }
    }
    if (fx_.empty()) return;
    glDisable(GL_CULL_FACE);
    glUseProgram(fxProg_);
    glUniformMatrix4fv(glGetUniformLocation(fxProg_, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(glGetUniformLocation(fxProg_, "uEye"), 1, glm::value_ptr(eye));
    glUniform1i(glGetUniformLocation(fxProg_, "uFog"), fog_.enabled ? 1 : 0);
    glUniform3fv(glGetUniformLocation(fxProg_, "uFogColor"), 1, glm::value_ptr(rgb(fog_.color)));
    glUniform1f(glGetUniformLocation(fxProg_, "uFogDensity"), fog_.density);
    glBindVertexArray(fxVao_);
    glBindBuffer(GL_ARRAY_BUFFER, fxVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(fx_.size() * sizeof(FxVertex)), fx_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(fx_.size()));
  }

  // [SECTION] Resources
  GpuMesh* gpuMesh(const Mesh* mesh) {
    if (!mesh) return nullptr;
    auto it = meshes_.find(mesh);
    if (it != meshes_.end() && it->second.mesh.lock().get() != mesh) {  // a new mesh where a freed one lived
      freeMesh(it->second);
      meshes_.erase(it);
      it = meshes_.end();
    }
    if (it == meshes_.end()) {
      GpuMesh g;
      g.mesh = mesh->weak_from_this();
      glGenVertexArrays(1, &g.vao);
      glGenBuffers(1, &g.vbo);
      glGenBuffers(1, &g.ibo);
      glBindVertexArray(g.vao);
      glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, pos)));
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
      glEnableVertexAttribArray(2);
      glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
      glEnableVertexAttribArray(3);
      glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, color)));
      pointInstances(0);
      it = meshes_.emplace(mesh, g).first;
    }
    GpuMesh& g = it->second;
    if (g.version != mesh->version()) {
      mesh->data();  // another renderer's copy comes back before this one takes its own
      std::vector<MeshVertex> v(mesh->vertexCount());
      const bool coloured = mesh->colors.size() == v.size();
      for (std::size_t i = 0; i < v.size(); ++i) {
        const vec3 p = mesh->positions[i];
        const vec3 n = i < mesh->normals.size() ? mesh->normals[i] : vec3(0, 1, 0);
        const vec2 t = i < mesh->uvs.size() ? mesh->uvs[i] : vec2(0.0f);
        const Color c = coloured ? mesh->colors[i] : Color::white();
        v[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {t.x, t.y}, {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}};
      }
      glBindVertexArray(g.vao);
      glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(MeshVertex)), v.data(), GL_STATIC_DRAW);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
                   mesh->indices.data(), GL_STATIC_DRAW);
      g.count = static_cast<GLsizei>(mesh->indices.size());
      g.vertices = v.size();
      g.version = mesh->version();
      g.coloured = coloured;
    }
    // A sealed mesh is not changed again: GL's copy is the one kept, and read back on demand
    // (a merge, a bake, a collider or a shattering that reads it, or this renderer going).
    if (mesh->sealed() && mesh->hasData() && renderers_ == 1)
      const_cast<Mesh*>(mesh)->releaseData([this](Mesh& m) { readBack(m); });
    return &g;
  }

  // Fills a mesh let go after its upload from this renderer's copy: the same floats and
  // indices, colours (sealed at 8 bits a channel) as they were, none when it had none.
  void readBack(Mesh& mesh) {
    const auto it = meshes_.find(&mesh);
    if (it == meshes_.end() || it->second.mesh.lock().get() != &mesh || it->second.version != mesh.version()) {
      logError("Mesh \"" + mesh.name() + "\": its vertices are gone with the renderer that held them");
      return;
    }
    const GpuMesh& g = it->second;
    std::vector<MeshVertex> v(g.vertices);
    GLint64 bytes = 0;
    glBindBuffer(GL_COPY_READ_BUFFER, g.vbo);
    glGetBufferParameteri64v(GL_COPY_READ_BUFFER, GL_BUFFER_SIZE, &bytes);
    if (bytes != static_cast<GLint64>(v.size() * sizeof(MeshVertex))) {  // another renderer's context is current
      glBindBuffer(GL_COPY_READ_BUFFER, 0);
      logError("Mesh \"" + mesh.name() + "\": its vertices cannot be read back here");
      return;
    }
    mesh.indices.resize(static_cast<std::size_t>(g.count));
    glGetBufferSubData(GL_COPY_READ_BUFFER, 0, static_cast<GLsizeiptr>(v.size() * sizeof(MeshVertex)), v.data());
    glBindBuffer(GL_COPY_READ_BUFFER, g.ibo);
    glGetBufferSubData(GL_COPY_READ_BUFFER, 0, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                       mesh.indices.data());
    glBindBuffer(GL_COPY_READ_BUFFER, 0);
    mesh.positions.resize(v.size());
    mesh.normals.resize(v.size());
    mesh.uvs.resize(v.size());
    if (g.coloured) mesh.colors.resize(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
      const MeshVertex& x = v[i];
      mesh.positions[i] = {x.pos[0], x.pos[1], x.pos[2]};
      mesh.normals[i] = {x.normal[0], x.normal[1], x.normal[2]};
      mesh.uvs[i] = {x.uv[0], x.uv[1]};
      if (g.coloured) mesh.colors[i] = {x.color[0] / 255.0f, x.color[1] / 255.0f, x.color[2] / 255.0f, x.color[3] / 255.0f};
    }
  }

  void freeMesh(GpuMesh& g) {
    glDeleteVertexArrays(1, &g.vao);
    GLuint b[] = {g.vbo, g.ibo};
    glDeleteBuffers(2, b);
  }

  // The bound texture's smaller levels: its own chain when it makes one, else the averages of
  // each level's texels.
  static void makeMipmaps(const Texture& tex) {
    if (!tex.mipmaps) return;
    if (!tex.mipChain) {
      averageMipmaps(tex.width(), tex.height(), tex.bytesPerPixel() == 1 ? 1 : 4);
      return;
    }
    int w = tex.width(), h = tex.height(), level = 0;
    for (const std::vector<std::uint8_t>& px : tex.mipChain()) {
      w = std::max(1, w / 2), h = std::max(1, h / 2);
      if (px.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) break;
      glTexImage2D(GL_TEXTURE_2D, ++level, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    }
    // A chain cut short still samples: the levels it has are all the texture claims.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
  }

  // The bound texture's levels below the first, each texel the mean of the (up to) four above
  // it, made here from the first level as GL holds it. GL's own generator (glGenerateMipmap)
  // makes the same averages by drawing each level, and the software renderer compiles programs
  // for those draws and keeps them for the rest of the run (about 1 MB).
  static void averageMipmaps(int w, int h, int channels) {
    const GLenum format = channels == 1 ? GL_RED : GL_RGBA;
    const auto size = [channels](int x, int y) {
      return static_cast<std::size_t>(x) * static_cast<std::size_t>(y) * static_cast<std::size_t>(channels);
    };
    std::vector<std::uint8_t> above(size(w, h)), below;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, above.data());
    int level = 0;
    while (w > 1 || h > 1) {
      const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
      const int sx = w > 1 ? 2 : 1, sy = h > 1 ? 2 : 1;
      below.resize(size(nw, nh));
      for (int y = 0; y < nh; ++y)
        for (int x = 0; x < nw; ++x)
          for (int c = 0; c < channels; ++c) {
            unsigned sum = 0;
            for (int j = 0; j < sy; ++j)
              for (int i = 0; i < sx; ++i) sum += above[size(w, y * sy + j) + size(x * sx + i, 1) + static_cast<std::size_t>(c)];
            const unsigned n = static_cast<unsigned>(sx * sy);
            below[size(nw, y) + size(x, 1) + static_cast<std::size_t>(c)] = static_cast<std::uint8_t>((sum + n / 2) / n);
          }
      glTexImage2D(GL_TEXTURE_2D, ++level, channels == 1 ? GL_R8 : GL_RGBA8, nw, nh, 0, format, GL_UNSIGNED_BYTE, below.data());
      above.swap(below);
      w = nw, h = nh;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
  }

  // Whether any of these 2D triangles shows its texture smaller enough for the mipmaps to be
  // sampled: GL's scale factor (texels per pixel along the screen's axes) past the square root
  // of two, where nearest-mipmap sampling leaves the full-size level. Below it a picture looks
  // the same with or without them.
  static bool seenSmaller(const std::vector<UiVertex>& v, const Texture& tex) {
    if (!tex.mipmaps) return false;
    constexpr float kLimit2 = 1.25f * 1.25f;  // a margin under 2 for the rasteriser's rounding
    const float tw = static_cast<float>(tex.width()), th = static_cast<float>(tex.height());
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
      const UiVertex &p0 = v[i], &p1 = v[i + 1], &p2 = v[i + 2];
      const float ax = p1.pos[0] - p0.pos[0], ay = p1.pos[1] - p0.pos[1];
      const float bx = p2.pos[0] - p0.pos[0], by = p2.pos[1] - p0.pos[1];
      const float det = ax * by - ay * bx;
      if (std::abs(det) < 1e-6f) continue;
      const float su = (p1.uv[0] - p0.uv[0]) * tw, sv = (p1.uv[1] - p0.uv[1]) * th;
      const float uu = (p2.uv[0] - p0.uv[0]) * tw, uv = (p2.uv[1] - p0.uv[1]) * th;
      const float dxu = (su * by - uu * ay) / det, dxv = (sv * by - uv * ay) / det;
      const float dyu = (uu * ax - su * bx) / det, dyv = (uv * ax - sv * bx) / det;
      if (std::max(dxu * dxu + dxv * dxv, dyu * dyu + dyv * dyv) > kLimit2) return true;
    }
    return false;
  }

  // The texture's GL name, uploaded when its pixels changed. Its smaller levels are made the
  // first time it is asked for with `mips` (every 3D use, a 2D picture seen smaller): a menu's
  // full-screen backdrop drawn at its own size never needs them, and they add a third.
  GLuint textureId(const TextureRef& tex, bool mips = true) {
    auto it = textures_.find(tex.get());
    if (it != textures_.end() && it->second.texture.lock() != tex) {
      glDeleteTextures(1, &it->second.id);
      textures_.erase(it);
      it = textures_.end();
    }
    if (it == textures_.end()) {
      GpuTexture g;
      g.texture = tex;
      glGenTextures(1, &g.id);
      it = textures_.emplace(tex.get(), g).first;
    }
    GpuTexture& g = it->second;
    glBindTexture(GL_TEXTURE_2D, g.id);
    const bool coverage = tex->bytesPerPixel() == 1;
    int y0 = 0, y1 = 0;
    if (g.version != tex->version() && g.version && tex->rowsChangedSince(g.version, y0, y1)) {
      // Rows changed (a glyph added to a font's atlas): those rows alone.
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      if (y1 > y0)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, tex->width(), y1 - y0, coverage ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE,
                        tex->pixels().data() + static_cast<std::size_t>(y0) * static_cast<std::size_t>(tex->width()) *
                                                   static_cast<std::size_t>(tex->bytesPerPixel()));
      if (g.mipped) makeMipmaps(*tex);
      g.opaque = g.opaque && opaqueRows(*tex, y0, y1);
      g.version = tex->version();
    } else if (g.version != tex->version()) {
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      if (coverage) {
        // One channel, sampled as white with that channel for alpha: what RGBA texels of white
        // with the same alpha give, in a quarter of the memory.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, tex->width(), tex->height(), 0, GL_RED, GL_UNSIGNED_BYTE, tex->pixels().data());
        const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
      } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width(), tex->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, tex->pixels().data());
      }
      g.mipped = tex->mipmaps && (mips || g.mipped);
      if (g.mipped) makeMipmaps(*tex);
      g.opaque = opaqueRows(*tex, 0, tex->height());
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, g.mipped ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
      g.version = tex->version();
      // GL has its own copy now; pixels that can be made again need not stay in memory twice.
      tex->releasePixels();
    }
    if (mips && tex->mipmaps && !g.mipped) {
      makeMipmaps(*tex);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
      g.mipped = true;
    }
    return g.id;
  }

  // The offscreen target of the 3D view: false when the driver will not make one. It is made
  // for the quarter of the screen's size at or above the scale (half, three quarters, all of
  // it), so that most changes of scale only change the corner drawn into: it grows as soon as
  // the scale needs more, and shrinks once the scale has needed less for a few seconds. Colour
  // and depth at half the size of a 1280 x 720 screen take 1.8 MB, at its full size 7.4. Its
  // pixels are BGRA, the software renderer's own order, which its fast copy needs (see kStretchVs).
  bool sceneTarget(float scale) {
    if (sceneFailed_) return false;
    const float fit = std::min(1.0f, std::ceil(scale * 4 - 1e-3f) / 4);
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width_) * fit)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height_) * fit)));
    if (sceneFbo_) {
      const bool resized = width_ != sceneScreenW_ || height_ != sceneScreenH_;
      framesTargetTooBig_ = w < sceneW_ || h < sceneH_ ? framesTargetTooBig_ + 1 : 0;
      if (!resized && w <= sceneW_ && h <= sceneH_ && framesTargetTooBig_ < kFramesBeforeShrink) return true;
      freeSceneTarget();
    }
    framesTargetTooBig_ = 0;
    glGenFramebuffers(1, &sceneFbo_);
    glGenTextures(1, &sceneColor_);
    makeColourTarget(sceneColor_, w, h, GL_NEAREST);
    sceneFilter_ = GL_NEAREST;
    glGenRenderbuffers(1, &sceneDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
      logWarning("GL: no offscreen target for the 3D view; drawing it straight on the screen, at full resolution");
      freeSceneTarget();
      sceneFailed_ = true;
      return false;
    }
    sceneW_ = w, sceneH_ = h;
    sceneScreenW_ = width_, sceneScreenH_ = height_;
    return true;
  }
  void freeSceneTarget() {
    if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
    if (sceneColor_) glDeleteTextures(1, &sceneColor_);
    if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
    sceneFbo_ = sceneColor_ = sceneDepth_ = 0, sceneW_ = sceneH_ = sceneScreenW_ = sceneScreenH_ = 0;
  }

  // The shader compiler keeps its own working set (the built-in functions it parses once,
  // about 6 MB) until told to let it go; it goes once a few frames have passed without a
  // compile (a screen's programs are compiled in its first frames), and a later compile
  // builds it again in a few milliseconds.
  void compiled() {
    compilerHeld_ = true;
    framesSinceCompile_ = 0;
  }
  // The heap's free pages go back to the system in a scene's first frame (see kTrimFrames).
  static void giveBackFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
  }
  void releaseIdleCompiler() {
    if (!compilerHeld_ || ++framesSinceCompile_ < kCompilerIdleFrames) return;
    glReleaseShaderCompiler();
    compilerHeld_ = false;
  }

  // Frees the GPU copies of meshes and textures nobody holds any more.
  void sweepCaches() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
      if (it->second.mesh.expired()) {
        freeMesh(it->second);
        it = meshes_.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
      if (it->second.texture.expired()) {
        glDeleteTextures(1, &it->second.id);
        it = textures_.erase(it);
      } else {
        ++it;
      }
    }
  }

  // Live renderers: meshes are let go to one only, the one whose context is current.
  static inline int renderers_ = 0;
  GLuint meshProg_ = 0;  // the plainest variant, built first to check that shaders compile
  GLuint fxProg_ = 0, uiProg_ = 0, uiFlatProg_ = 0;
  GLuint ui2dProg_ = 0;  // the 2D program in use
  std::array<GLuint, 8> skyVariants_{};
  std::array<bool, 8> skyFailed_{};
  std::array<MeshProgram, 16> variants_;
  // Every program a sky or mesh can ask for, to make it when drawn with (see compileAhead).
  std::array<ProgramBinary, 16> variantBinaries_;
  std::array<ProgramBinary, 8> skyBinaries_;
  MeshProgram* current_ = nullptr;
  std::uint64_t passStamp_ = 0;
  glm::mat4 passViewProj_{1.0f};
  float passPixelsAtOne_ = 1;  // pixels of the drawn view one unit covers one unit in front of the camera
  vec3 passEye_{0.0f};
  Color passAmbient_;
  GLuint instanceVbo_ = 0;
  std::size_t instanceCapacity_ = 0, instanceCursor_ = 0;
  static constexpr std::size_t kFlushTriangles = 8000;
  std::size_t trianglesUnflushed_ = 0;
  bool baseInstance_ = false;  // the context draws instances from a base instance (GL 4.2)
  DrawBatcher batcher_;
  std::vector<Instance> instances_;
  GLuint emptyVao_ = 0, fxVao_ = 0, fxVbo_ = 0, uiVao_ = 0, uiVbo_ = 0;
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  std::unordered_map<const Texture*, GpuTexture> textures_;
  std::vector<Light*> lights_;
  std::vector<FxVertex> fx_;
  Fog fog_;
  TextureRef white_;
  int width_ = 1, height_ = 1;
  int viewW_ = 1, viewH_ = 1;  // what the cameras draw into: the target's corner, or the screen without a target
  PixelBox viewBox_;           // the part of that where the 3D view shows
  GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0, stretchProg_ = 0;
  GLuint viewFbo_ = 0;  // what the cameras draw into: the 3D view's target, or the screen
  GLuint skyFbo_ = 0, skyColor_ = 0;
  GLsizei skyW_ = 0, skyH_ = 0;
  bool smallSkyFailed_ = false;
  GLint sceneFilter_ = 0;
  int sceneW_ = 0, sceneH_ = 0;
  int sceneScreenW_ = 0, sceneScreenH_ = 0;  // the screen's size it was made for
  static constexpr int kFramesBeforeShrink = 300;
  int framesTargetTooBig_ = 0;
  bool sceneFailed_ = false;
  // The frames of a scene after which the heap's free pages go back to the system. In its
  // first, once the scene left behind has given its textures, meshes and programs back and
  // before the new one's target and pictures are made: the software renderer maps its large
  // blocks afresh rather than taking freed ones, which would otherwise stay under them. Then
  // once its first frames have compiled and uploaded what it shows, and once it has settled.
  static constexpr std::array<int, 3> kTrimFrames = {1, 3, 31};
  int framesOnScene_ = 0;  // drawn since the scene came, counted up to the last trim
  // Under the trim once a scene settles, so that what the compiler gives back leaves the process.
  static constexpr int kCompilerIdleFrames = 20;
  bool compilerHeld_ = false;
  int framesSinceCompile_ = 0;
  DrawStats* stats_ = nullptr;  // the frame's, in the render system
  bool software_ = false;       // Mesa's software renderer: the pixels are drawn on the CPU
};

}  // namespace

GlInfo currentGlInfo() {
  GlInfo info;
  const GLubyte* v = glGetString(GL_VERSION);
  if (!v) return info;
  info.version = reinterpret_cast<const char*>(v);
  const GLubyte* r = glGetString(GL_RENDERER);
  info.renderer = r ? reinterpret_cast<const char*>(r) : "";
  glGetIntegerv(GL_MAJOR_VERSION, &info.major);
  glGetIntegerv(GL_MINOR_VERSION, &info.minor);
  GLint mask = 0;
  glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &mask);
  info.core = (mask & GL_CONTEXT_CORE_PROFILE_BIT) != 0;
  return info;
}

void* fenceFrame(void* previous) {
  GLsync now = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();  // the renderer's threads start on this frame now
  if (previous) {
    glClientWaitSync(static_cast<GLsync>(previous), GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64{1'000'000'000});
    glDeleteSync(static_cast<GLsync>(previous));
  }
  return now;
}

void dropFrameFence(void* fence) {
  if (fence) glDeleteSync(static_cast<GLsync>(fence));
}

std::unique_ptr<RenderBackend> makeGlRenderer() {
#if defined(__GLIBC__)
  // Software renderers allocate and free the storage of their vertices for every draw. glibc
  // would hand the top of the heap back to the kernel after each frame and take it back,
  // page by page, in the next (a fifth of a frame of 2,000 shapes on two cores): freed heap
  // of up to 64 MiB stays with the process instead. The peak is unchanged.
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
  auto r = std::make_unique<GlRenderer>();
  if (!r->init()) return nullptr;
  return r;
}

}  // namespace engine
