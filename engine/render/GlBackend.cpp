// The OpenGL 3.3 core back-end. Static meshes live in one vertex buffer; each frame uploads one
// instance buffer per view and draws a batch per mesh. Particles, trails, lines and the UI are
// expanded on the CPU into streaming buffers whose storage is reused frame to frame.
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/FramePacket.h"
#include "engine/render/GlProgram.h"
#include "engine/render/Palette.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RgbaImage.h"
#include "engine/render/TrailRenderer.h"

namespace dl {

namespace {

// One corner of a particle or trail quad. drawParticles and drawTrail fill four per quad, and the
// field order and types must match the attribute pointers that init sets on spriteVao_.
struct GlSpriteVertex {
  Vec3 position;
  Vec2 uv;
  std::array<std::uint8_t, 4> color;
};

// drawLines writes two of these per debug segment, both in the segment's colour. Attribute 1 is
// the colour here, not a uv as in the sprite and UI layouts.
struct GlLineVertex {
  Vec3 position;
  std::array<std::uint8_t, 4> color;
};

// Like the sprite corner but with a 2D position, so init gives attribute 0 two components instead
// of three.
struct GlUiVertex {
  Vec2 position;
  Vec2 uv;
  std::array<std::uint8_t, 4> color;
};

// Clamps before scaling, because a colour above 1 would otherwise wrap when cast to a byte. It
// rounds to the nearest step: 0.5 gives 127.5, which becomes 128.
std::array<std::uint8_t, 4> bytes(const Color& c) {
  auto b = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// With a buffer bound, GL takes the pointer arguments of attribute and element calls as byte
// offsets into that buffer; this makes the cast for them.
const void* offset(std::size_t bytes) {
  return reinterpret_cast<const void*>(bytes);
}

// A vertex's exact bytes, for merging the corners that faces share.
struct VertexKey {
  // Three words of position, three of normal and one holding the four colour bytes. Comparing bits
  // means 0.0 and -0.0 count as different, which merely leaves two corners unmerged.
  std::array<std::uint32_t, 7> words;
  bool operator==(const VertexKey& o) const { return words == o.words; }
};
// Equal keys have equal words and so equal hashes, as the map needs. Two different keys may share
// a hash; operator== then tells them apart.
struct VertexKeyHash {
  std::size_t operator()(const VertexKey& k) const {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a over the words
    for (std::uint32_t w : k.words) h = (h ^ w) * 1099511628211ull;
    return static_cast<std::size_t>(h);
  }
};
// The fourth colour byte is a palette slot, not an alpha. For a slot from 1 to kPaletteSize - 1
// the vertex colour multiplies the palette colour: a red byte of 128 on a palette red of 0.5 gives
// about 0.251, stored as 64. Slot 0 and slots past the end keep the vertex's own colour.
MeshVertex withPalette(MeshVertex v, const Palette& palette) {
  const int slot = v.color[3];
  if (slot > 0 && slot < kPaletteSize) {
    const Vec3 c =
        palette.colors[static_cast<std::size_t>(slot)] * (Vec3(v.color[0], v.color[1], v.color[2]) / 255.0f);
    for (int i = 0; i < 3; ++i)
      v.color[static_cast<std::size_t>(i)] =
          static_cast<std::uint8_t>(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255.0f));
  }
  // The slot has done its work, so the byte becomes a plain opaque alpha for the shader's
  // normalised colour attribute.
  v.color[3] = 255;
  return v;
}

// Taken from the vertex before withPalette runs, so the slot byte is part of the key and corners
// with different slots stay apart.
VertexKey keyOf(const MeshVertex& v) {
  VertexKey k{};
  std::memcpy(&k.words[0], &v.position, sizeof(Vec3));
  std::memcpy(&k.words[3], &v.normal, sizeof(Vec3));
  std::memcpy(&k.words[6], v.color.data(), 4);
  return k;
}

// A buffer that grows and is refilled each frame (orphaned first, so the driver need not wait).
struct StreamBuffer {
  // init sets the name once and it stays the same as the storage grows, so the vertex arrays that
  // refer to this buffer remain valid.
  GLuint id = 0;
  std::size_t capacity = 0;

  // Leaves the buffer bound to target. Both branches allocate fresh storage, which lets the driver
  // keep the old block for draws still in flight; growth at least doubles, so with a capacity of
  // 1000 bytes a request for 1200 gives 2000 and one for 5000 gives 5000.
  void upload(GLenum target, const void* data, std::size_t size) {
    glBindBuffer(target, id);
    if (size > capacity) {
      capacity = std::max(size, capacity * 2);
      glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    } else {
      glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    // An empty upload still renews the storage but copies nothing, so data may be null when size
    // is 0.
    if (size > 0) glBufferSubData(target, 0, static_cast<GLsizeiptr>(size), data);
  }
};

// Filled by position in init, so the order here must match the list in the meshUniforms lambda. A
// uniform the linker dropped has location -1, which GL ignores when it is set.
struct MeshUniforms {
  GLint viewProjection, cameraPos, sunDirection, sunColor, ambientSky, ambientGround, pointCount,
      pointPosRange, pointColor, additive, fog, fogColor;
};
struct SkyUniforms {
  GLint inverseViewProjection, zenith, horizon, ground;
};
struct SpriteUniforms {
  GLint viewProjection, cameraPos, shape, additive, fog, fogColor;
};

// Call init once before drawFrame, with the GL context current on this thread. drawFrame goes
// through the views and then the UI, and the helpers below share cached GL state: the bound
// program, the additive flag and the blend and depth settings that each one hands on to the next.
class GlBackend final : public RenderBackend {
 public:
  ~GlBackend() override;
  bool init(std::string& error);

  const char* name() const override { return "opengl"; }
  bool headless() const override { return false; }
  void drawFrame(const FramePacket& packet) override;
  bool readFrame(RgbaImage& out) override;
  void contextLost() override { contextLost_ = true; }

 private:
  void uploadMeshes(const MeshLibrary& library, const Palette& palette);
  void drawView(const FramePacket& packet, const ViewPacket& view);
  void drawSky(const RenderSettings& s, const ViewPacket& view, bool depthTested);
  void setMeshUniforms(const FramePacket& packet, const ViewPacket& view);
  void useMeshProgram(const FramePacket& packet, int additive);
  bool bindSceneTarget(int width, int height);
  void presentSceneTarget();
  void drawMeshBatch(const MeshBatch& batch, std::size_t instanceBase);
  void drawParticles(const FramePacket& packet, const ViewPacket& view, const ParticleSystem& ps);
  void drawTrail(const FramePacket& packet, const ViewPacket& view, const TrailRenderer& trail);
  void drawSprites(bool additive, int shape);
  void drawLines(const FramePacket& packet, const ViewPacket& view);
  void drawUi(const FramePacket& packet);
  void setBlend(BlendMode mode);
  void useProgram(GLuint program);
  void ensureQuadIndices(std::size_t quads);
  GLuint textureFor(const UiDrawList& ui, UiTextureId id);
  void setSpriteUniforms(const FramePacket& packet, const ViewPacket& view);

  GLuint meshProgram_ = 0, skyProgram_ = 0, spriteProgram_ = 0, lineProgram_ = 0, uiProgram_ = 0,
         meshPerPixelProgram_ = 0;
  MeshUniforms mu_{}, mpu_{};  // the mesh program's uniforms, and the per-pixel reference's
  // Mirrors glUseProgram so that useProgram can skip repeats. Binding a program by another route
  // must update this too, or later uniforms go to the wrong program.
  GLuint boundProgram_ = 0;
  // One value serves both mesh programs. That works because setMeshUniforms sets the uniform and
  // this field together at the start of each view.
  int meshAdditive_ = -1;  // the mesh program's uAdditive as last set
  // The 3D view's offscreen target when it is drawn at a fraction of the window.
  GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
  // Size of the storage the two renderbuffers now have; 0 means it must be allocated again before
  // use.
  int sceneWidth_ = 0, sceneHeight_ = 0;
  int viewWidth_ = 0, viewHeight_ = 0;
  SkyUniforms su_{};
  SpriteUniforms pu_{};
  GLint lineViewProjection_ = -1, uiScreenSize_ = -1, uiTexture_ = -1;

  GLuint meshVao_ = 0, meshVbo_ = 0, meshIbo_ = 0;
  StreamBuffer instances_;
  // Starts at 0, but the count below starts at -1, which no library size equals, so the first
  // frame with a library uploads it whatever its version.
  unsigned meshVersion_ = 0;
  int meshCount_ = -1;
  Palette meshPalette_{};  // the palette baked into the uploaded vertex colours
  std::vector<std::pair<std::size_t, GLsizei>> meshRanges_;  // first index, index count per MeshId

  // Holds no attributes. The sky's triangle is drawn without vertex data, yet the core profile
  // still wants a vertex array bound.
  GLuint emptyVao_ = 0;
  // The quad index buffer is shared by the sprite and UI vertex arrays, since both store quads as
  // four corners in the same order.
  GLuint spriteVao_ = 0, quadIbo_ = 0;
  StreamBuffer sprites_;
  // Counted in quads, not indices or bytes.
  std::size_t quadIndexCapacity_ = 0;
  GLuint lineVao_ = 0;
  StreamBuffer lines_;
  GLuint uiVao_ = 0;
  StreamBuffer ui_;

  struct Texture {
    GLuint id = 0;
    unsigned version = 0;
    int width = 0, height = 0;
  };
  // Indexed by UiTextureId and grown by textureFor. An id of 0 means that texture has not been
  // created yet.
  std::vector<Texture> textures_;

  // The scratch vectors are cleared and refilled by each draw, keeping their memory. Nothing in
  // them outlives the upload that follows.
  std::vector<GlSpriteVertex> spriteScratch_;
  std::vector<GlLineVertex> lineScratch_;
  std::vector<GlUiVertex> uiScratch_;
  // View depth and particle index, used by drawParticles to order one system at a time.
  std::vector<std::pair<float, int>> order_;
  std::vector<Vec3> trailSides_;
  // The window size from the last packet. The UI projection, the scissor clamp, the final blit and
  // readFrame work in these pixels, not in the scaled view's.
  int width_ = 0, height_ = 0;
  // readFrame refuses until this is set, as there is no picture to read before the first frame.
  bool drewFrame_ = false;
  // Shared by the end-of-frame error check and the scene target's completeness check: once one of
  // them has logged, both stay quiet.
  bool reportedError_ = false;
  // Once set, drawFrame and readFrame return early and the destructor leaves GL alone, because the
  // object names no longer refer to anything.
  bool contextLost_ = false;
};

// Also runs when init fails halfway, since makeGlBackend drops the object then. GL's delete calls
// skip the name 0, so buffers and arrays not yet created do no harm.
GlBackend::~GlBackend() {
  if (contextLost_) return;  // the objects went with their context
  for (GLuint p : {meshProgram_, skyProgram_, spriteProgram_, lineProgram_, uiProgram_, meshPerPixelProgram_})
    deleteGlProgram(p);
  if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
  const GLuint renderbuffers[] = {sceneColor_, sceneDepth_};
  glDeleteRenderbuffers(2, renderbuffers);
  for (const Texture& t : textures_)
    if (t.id) glDeleteTextures(1, &t.id);
  const GLuint buffers[] = {meshVbo_, instances_.id, quadIbo_, sprites_.id, lines_.id, ui_.id, meshIbo_};
  glDeleteBuffers(7, buffers);
  const GLuint vaos[] = {meshVao_, emptyVao_, spriteVao_, lineVao_, uiVao_};
  glDeleteVertexArrays(5, vaos);
}

bool GlBackend::init(std::string& error) {
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 is needed, the context offers " + std::to_string(epoxy_gl_version() / 10) + "." +
            std::to_string(epoxy_gl_version() % 10);
    return false;
  }
  log::info("opengl: {} ({})", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
            reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  const GlslDialect dialect = epoxy_is_desktop_gl() ? GlslDialect::Desktop330 : GlslDialect::Es300;
  // The order must follow the ShaderProgram values, because the loop below casts its index to that
  // enum to choose the source for each slot.
  GLuint* programs[] = {&meshProgram_, &skyProgram_, &spriteProgram_,
                        &lineProgram_, &uiProgram_,  &meshPerPixelProgram_};
  for (int i = 0; i < kShaderProgramCount; ++i) {
    std::string why;
    *programs[i] = buildGlProgram(static_cast<ShaderProgram>(i), dialect, why);
    // Stops at the first program that fails and names it in the error. Programs already built are
    // released by the destructor.
    if (!*programs[i]) {
      error = std::string("shader '") + shaderSource(static_cast<ShaderProgram>(i)).name + "' failed: " + why;
      return false;
    }
  }
  auto u = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
  auto meshUniforms = [&](GLuint p) {
    return MeshUniforms{u(p, "uViewProjection"), u(p, "uCameraPos"),     u(p, "uSunDirection"),
                        u(p, "uSunColor"),       u(p, "uAmbientSky"),    u(p, "uAmbientGround"),
                        u(p, "uPointCount"),     u(p, "uPointPosRange"), u(p, "uPointColor"),
                        u(p, "uAdditive"),       u(p, "uFog"),           u(p, "uFogColor")};
  };
  mu_ = meshUniforms(meshProgram_);
  mpu_ = meshUniforms(meshPerPixelProgram_);
  su_ = {u(skyProgram_, "uInverseViewProjection"), u(skyProgram_, "uZenith"), u(skyProgram_, "uHorizon"),
         u(skyProgram_, "uGround")};
  pu_ = {
      u(spriteProgram_, "uViewProjection"), u(spriteProgram_, "uCameraPos"), u(spriteProgram_, "uShape"),
      u(spriteProgram_, "uAdditive"),       u(spriteProgram_, "uFog"),       u(spriteProgram_, "uFogColor")};
  lineViewProjection_ = u(lineProgram_, "uViewProjection");
  uiScreenSize_ = u(uiProgram_, "uScreenSize");
  uiTexture_ = u(uiProgram_, "uTexture");

  // The slots are handed out by position, here and for the vertex arrays below; the two counts
  // must agree with those in the destructor.
  GLuint buffers[7];
  glGenBuffers(7, buffers);
  meshVbo_ = buffers[0];
  instances_.id = buffers[1];
  quadIbo_ = buffers[2];
  sprites_.id = buffers[3];
  lines_.id = buffers[4];
  ui_.id = buffers[5];
  meshIbo_ = buffers[6];
  GLuint vaos[5];
  glGenVertexArrays(5, vaos);
  meshVao_ = vaos[0];
  emptyVao_ = vaos[1];
  spriteVao_ = vaos[2];
  lineVao_ = vaos[3];
  uiVao_ = vaos[4];

  // A vertex array records the element buffer bound while it is current, and for each attribute
  // the array buffer bound when glVertexAttribPointer is called. That is why each block binds the
  // array first, then the buffers, then sets the pointers.
  glBindVertexArray(meshVao_);
  glBindBuffer(GL_ARRAY_BUFFER, meshVbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, meshIbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offset(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offset(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  // Normalised, so the shader gets the bytes 0 to 255 as 0.0 to 1.0. The sprite, line and UI
  // colours do the same.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex),
                        offset(offsetof(MeshVertex, color)));
  glBindBuffer(GL_ARRAY_BUFFER, instances_.id);
  // Attributes 3 to 9 are the seven vec4s of a MeshInstance. A divisor of 1 advances them once per
  // instance instead of once per vertex; their pointers are set in drawMeshBatch, because they
  // depend on the batch.
  for (GLuint a = 3; a <= 9; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }

  glBindVertexArray(spriteVao_);
  glBindBuffer(GL_ARRAY_BUFFER, sprites_.id);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GlSpriteVertex),
                        offset(offsetof(GlSpriteVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(GlSpriteVertex),
                        offset(offsetof(GlSpriteVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GlSpriteVertex),
                        offset(offsetof(GlSpriteVertex, color)));

  glBindVertexArray(lineVao_);
  glBindBuffer(GL_ARRAY_BUFFER, lines_.id);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GlLineVertex),
                        offset(offsetof(GlLineVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GlLineVertex),
                        offset(offsetof(GlLineVertex, color)));

  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, ui_.id);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(GlUiVertex), offset(offsetof(GlUiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(GlUiVertex), offset(offsetof(GlUiVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GlUiVertex),
                        offset(offsetof(GlUiVertex, color)));
  glBindVertexArray(0);
  // Fills indices for 1024 quads up front, so scenes below that size never rebuild the index
  // buffer while drawing.
  ensureQuadIndices(1024);
  // A trail of n recorded points makes n quads of four corners, the last one reaching to the live
  // head.
  spriteScratch_.reserve(TrailRenderer::kMaxPoints * 4);

  // The winding, culled face and depth function are set here once and not changed elsewhere in
  // this class. Drawing code switches only whether culling and depth testing are enabled.
  glFrontFace(GL_CW);  // our view keeps +Z forward, which mirrors GL's usual winding
  glCullFace(GL_BACK);
  // Less-or-equal rather than less: the late sky lies at the far plane, the same depth as a
  // cleared pixel, and would fail a strict test.
  glDepthFunc(GL_LEQUAL);
  if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
    error = "GL error " + std::to_string(e) + " while setting up";
    return false;
  }
  return true;
}

// Makes sure the shared index buffer covers that many quads. It may leave vertex array 0 bound, so
// call it before binding the array to draw with, as drawSprites and drawUi do.
void GlBackend::ensureQuadIndices(std::size_t quads) {
  if (quads <= quadIndexCapacity_) return;
  // At least doubles, so slowly rising counts rebuild seldom: from 1024, a request for 1500 gives
  // 2048 and one for 5000 gives 5000.
  quadIndexCapacity_ = std::max(quads, quadIndexCapacity_ * 2);
  std::vector<GLuint> idx(quadIndexCapacity_ * 6);
  for (std::size_t q = 0; q < quadIndexCapacity_; ++q) {
    const auto b = static_cast<GLuint>(q * 4);
    // Two triangles sharing the diagonal from corner 0 to corner 2, so corners must be stored in
    // order around the quad. Quad 2 starts at vertex 8 and gives 8, 9, 10 and 8, 10, 11.
    const GLuint pattern[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
    std::copy(pattern, pattern + 6, idx.begin() + static_cast<std::ptrdiff_t>(q * 6));
  }
  // The element binding belongs to the VAO; unbind it so the upload touches no VAO's state.
  glBindVertexArray(0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(GLuint)), idx.data(),
               GL_STATIC_DRAW);
}

// Rebuilds the whole mesh buffer when the library's version, its size or the palette colours
// differ from the last upload, and otherwise returns at once. The palette counts because its
// colours are baked into the vertices.
void GlBackend::uploadMeshes(const MeshLibrary& library, const Palette& palette) {
  if (library.version() == meshVersion_ && library.size() == meshCount_ &&
      palette.colors == meshPalette_.colors)
    return;
  meshVersion_ = library.version();
  meshCount_ = library.size();
  meshPalette_ = palette;
  // Triangle lists become indexed: the corners a flat face shares are one vertex, which saves
  // about a third of the vertex work (the bulk of a software rasteriser's time).
  std::vector<MeshVertex> vertices;
  std::vector<GLuint> indices;
  std::unordered_map<VertexKey, GLuint, VertexKeyHash> seen;
  meshRanges_.clear();
  for (MeshId id = 0; id < library.size(); ++id) {
    const auto& v = library.mesh(id).vertices;
    // The index count equals the original corner count; merging shrinks the vertices, not the
    // indices. Two triangles forming a flat, single-coloured quad have six corners, which become
    // four vertices and still six indices.
    meshRanges_.emplace_back(indices.size(), static_cast<GLsizei>(v.size()));
    // Corners merge within one mesh only. The ranges must gain one entry per mesh, even an empty
    // one, because MeshId indexes them directly.
    seen.clear();
    for (const MeshVertex& mv : v) {
      const VertexKey key = keyOf(mv);
      // The index offered is the slot the vertex would take in the shared buffer, counted across
      // the meshes so far, so draws need no base vertex. For a known corner the map keeps the
      // earlier index and nothing is pushed.
      auto [it, fresh] = seen.try_emplace(key, static_cast<GLuint>(vertices.size()));
      if (fresh) vertices.push_back(withPalette(mv, palette));
      indices.push_back(it->second);
    }
  }
  // Without this, binding the index buffer below would replace the element buffer of whichever
  // vertex array was current.
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, meshVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
               vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, meshIbo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
               indices.data(), GL_STATIC_DRAW);
}

// Sets blending and depth writes together: opaque draws write depth, blended ones are tested
// against it but leave it alone, so they cannot hide things drawn after them. Depth testing itself
// is not touched here.
void GlBackend::setBlend(BlendMode mode) {
  if (mode == BlendMode::Opaque) {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    return;
  }
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  // Additive leaves the target's alpha as it was. The other mode accumulates coverage: a source
  // alpha of 0.5 over a target alpha of 1 gives 0.5 + 1 * 0.5 = 1, so an opaque target stays
  // opaque.
  if (mode == BlendMode::Additive)
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  else
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Draws one packet: refresh meshes, choose a target, draw the views, scale up if needed, then the
// UI at window size. packet.settings must not be null when there are meshes or views, as it is
// dereferenced without a check.
void GlBackend::drawFrame(const FramePacket& packet) {
  if (contextLost_) return;
  width_ = packet.width;
  height_ = packet.height;
  // Code outside this class may have bound another program since the last frame, so GL and the
  // cached name are brought back to the same known state.
  boundProgram_ = 0;
  glUseProgram(0);
  // glClear obeys both the scissor rectangle and the depth mask, so these are reset before
  // clearing; a leftover of either would leave part of the old frame or its depth in place.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  // Palette slots are resolved into the vertex colours here: a map sets its palette once, and
  // the vertex stage is spared a lookup per vertex.
  if (packet.meshes) uploadMeshes(*packet.meshes, packet.settings->palette);
  // A scaled view draws into its own target, scaled up before the overlay, which keeps the
  // window's full resolution.
  const bool scaled = (packet.viewWidth != width_ || packet.viewHeight != height_) &&
                      bindSceneTarget(packet.viewWidth, packet.viewHeight);
  // When the packet asks for the window's own size, or the target cannot be used, the views are
  // drawn straight to the window at full size.
  viewWidth_ = scaled ? packet.viewWidth : width_;
  viewHeight_ = scaled ? packet.viewHeight : height_;
  glViewport(0, 0, viewWidth_, viewHeight_);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // The views share one target in packet order. Each clears depth for itself, so a later view
  // draws over an earlier one regardless of distance.
  for (int i = 0; i < packet.viewCount; ++i) drawView(packet, packet.views[static_cast<std::size_t>(i)]);
  if (scaled) presentSceneTarget();
  glViewport(0, 0, width_, height_);
  drawUi(packet);
  drewFrame_ = true;
  if (const GLenum e = glGetError(); e != GL_NO_ERROR && !reportedError_) {
    reportedError_ = true;  // once: a broken state would otherwise flood the log every frame
    log::error("opengl: error 0x{:x} while drawing a frame", static_cast<unsigned>(e));
  }
}

// Binds the offscreen target, creating it on first use and reallocating it when the size changes.
// On false, framebuffer 0 is bound or was never replaced, so the caller can go on and draw at full
// size.
bool GlBackend::bindSceneTarget(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  if (!sceneFbo_) {
    glGenFramebuffers(1, &sceneFbo_);
    GLuint rb[2];
    glGenRenderbuffers(2, rb);
    sceneColor_ = rb[0];
    sceneDepth_ = rb[1];
  }
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  // Storage is renewed only on a size change; a steady render scale costs just the bind above.
  if (width != sceneWidth_ || height != sceneHeight_) {
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    sceneWidth_ = width;
    sceneHeight_ = height;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      if (!reportedError_) log::error("opengl: the scaled view's target is incomplete; drawing at full size");
      reportedError_ = true;
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      // Forgets the size so that the next scaled frame allocates and checks again instead of
      // taking the incomplete target for a usable one.
      sceneWidth_ = sceneHeight_ = 0;
      return false;
    }
  }
  return true;
}

// Stretches the scene over the window; a 640 by 360 view fills 1280 by 720 with linear filtering.
// Only colour is copied, since GL does not allow linear filtering when depth is included. It ends
// with framebuffer 0 bound for both reading and drawing, which the UI and readFrame rely on.
void GlBackend::presentSceneTarget() {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, sceneWidth_, sceneHeight_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlBackend::useProgram(GLuint program) {
  if (program == boundProgram_) return;
  glUseProgram(program);
  boundProgram_ = program;
}

// With `depthTested` the sky comes after the opaque meshes at the far plane, so only the pixels
// they left uncovered are shaded; the reference path paints it first under everything.
void GlBackend::drawSky(const RenderSettings& s, const ViewPacket& view, bool depthTested) {
  useProgram(skyProgram_);
  const Mat4 inv = glm::inverse(view.viewProjection);
  glUniformMatrix4fv(su_.inverseViewProjection, 1, GL_FALSE, &inv[0][0]);
  glUniform3fv(su_.zenith, 1, &s.zenith[0]);
  glUniform3fv(su_.horizon, 1, &s.horizon[0]);
  glUniform3fv(su_.ground, 1, &s.ground[0]);
  if (depthTested)
    glEnable(GL_DEPTH_TEST);
  else
    glDisable(GL_DEPTH_TEST);
  // The sky must not write depth: painted first it would otherwise compete with the meshes, and
  // painted last it adds nothing the later blended draws need.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  // Depth writes and culling are put back as the opaque state has them. The depth test is left as
  // chosen above; drawView enables it again after the reference path's early sky.
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
}

// Used in the blended pass, where sprites may have switched programs in between. It relies on
// setMeshUniforms having run for this view and sends just the additive flag, and that only when it
// changes.
void GlBackend::useMeshProgram(const FramePacket& packet, int additive) {
  useProgram(packet.referencePath ? meshPerPixelProgram_ : meshProgram_);
  if (additive == meshAdditive_) return;
  glUniform1i(packet.referencePath ? mpu_.additive : mu_.additive, additive);
  meshAdditive_ = additive;
}

// Uniforms are the program's own state: set once per view, they last through the other
// programs' draws in between.
void GlBackend::setMeshUniforms(const FramePacket& packet, const ViewPacket& view) {
  const RenderSettings& s = *packet.settings;
  // Deliberately hides the member of the same name, so the lines below serve whichever of the two
  // programs the packet asks for.
  const MeshUniforms& mu_ = packet.referencePath ? mpu_ : this->mu_;
  useProgram(packet.referencePath ? meshPerPixelProgram_ : meshProgram_);
  glUniformMatrix4fv(mu_.viewProjection, 1, GL_FALSE, &view.viewProjection[0][0]);
  glUniform3fv(mu_.cameraPos, 1, &view.position[0]);
  glUniform3fv(mu_.sunDirection, 1, &view.sunDirection[0]);
  glUniform3fv(mu_.sunColor, 1, &view.sunColor[0]);
  glUniform3fv(mu_.ambientSky, 1, &s.ambientSky[0]);
  glUniform3fv(mu_.ambientGround, 1, &s.ambientGround[0]);
  glUniform1i(mu_.pointCount, view.pointCount);
  Vec4 posRange[kMaxPointLights];
  Vec3 colors[kMaxPointLights];
  for (int i = 0; i < kMaxPointLights; ++i) {
    // The floor of 0.01 keeps a zero or negative range from reaching the shader.
    posRange[i] = Vec4(view.points[i].position, std::max(view.points[i].range, 0.01f));
    colors[i] = view.points[i].color;
  }
  // The full arrays are sent whatever the light count; slots past pointCount carry whatever the
  // packet holds there.
  glUniform4fv(mu_.pointPosRange, kMaxPointLights, &posRange[0][0]);
  glUniform3fv(mu_.pointColor, kMaxPointLights, &colors[0][0]);
  // The fog mode travels as a float so that the four fog settings fit one uniform.
  // setSpriteUniforms packs them in the same order.
  const Vec4 fog(static_cast<float>(s.fogMode), s.fogStart, s.fogEnd, s.fogDensity);
  glUniform4fv(mu_.fog, 1, &fog[0]);
  glUniform3fv(mu_.fogColor, 1, &s.fogColor[0]);
  glUniform1i(mu_.additive, 0);
  meshAdditive_ = 0;
}

// Draws one mesh's run of instances. The mesh program must be in use, meshVao_ bound and the
// view's instances uploaded. A mesh id outside the uploaded ranges, or a mesh without indices,
// draws nothing.
void GlBackend::drawMeshBatch(const MeshBatch& batch, std::size_t instanceBase) {
  if (batch.mesh < 0 || batch.mesh >= static_cast<MeshId>(meshRanges_.size())) return;
  const auto [first, count] = meshRanges_[static_cast<std::size_t>(batch.mesh)];
  if (count == 0) return;
  // GL 3.3 has no base-instance draw, so the attribute pointers are moved to the batch's first
  // instance instead. With 112 bytes each, a batch starting at instance 10 begins at byte 1120,
  // and its tint, the seventh vec4, at 1216.
  glBindBuffer(GL_ARRAY_BUFFER, instances_.id);
  const std::size_t base =
      (instanceBase + static_cast<std::size_t>(batch.firstInstance)) * sizeof(MeshInstance);
  // Seven vec4s per instance: model rows, normal rows, tint.
  for (GLuint a = 0; a < 7; ++a)
    glVertexAttribPointer(3 + a, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          offset(base + a * sizeof(Vec4)));
  glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, offset(first * sizeof(GLuint)),
                          batch.instanceCount);
}

// Order matters here: opaque meshes lay down depth, the sky fills what they left, debug lines
// follow, and the blended draws come last in the packet's back-to-front order. It leaves the
// opaque blend state behind so that the next view's depth clear takes effect.
void GlBackend::drawView(const FramePacket& packet, const ViewPacket& view) {
  const RenderSettings& s = *packet.settings;
  if (view.clear == CameraClear::Color) {
    glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    // Keeps the colour already there, so a view that clears neither to a colour nor to the sky is
    // laid over the earlier ones.
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  const bool sky = view.clear == CameraClear::Sky;
  if (sky && packet.referencePath) drawSky(s, view, false);

  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  setBlend(BlendMode::Opaque);
  // Opaque and blended mesh batches index into this one upload, so it happens once per view,
  // before either is drawn.
  instances_.upload(GL_ARRAY_BUFFER, view.instances.data(), view.instances.size() * sizeof(MeshInstance));
  setMeshUniforms(packet, view);
  glBindVertexArray(meshVao_);
  for (const MeshBatch& b : view.opaque) drawMeshBatch(b, 0);
  if (sky && !packet.referencePath) drawSky(s, view, true);

  if (view.drawLines) drawLines(packet, view);

  // Matches the state GL is in at this point, since drawLines also ends on Opaque. Blend calls are
  // then needed only where neighbouring draws differ.
  BlendMode blend = BlendMode::Opaque;
  // Starts false because the sky or the lines may have bound another vertex array. Sprites also
  // turn culling off, so the first mesh run after them restores both.
  bool meshVao = false;
  for (const BlendedDraw& d : view.blended) {
    if (d.blend != blend) setBlend(d.blend);
    blend = d.blend;
    if (d.kind == BlendedDraw::Kind::Meshes) {
      if (!meshVao) {
        glEnable(GL_CULL_FACE);
        glBindVertexArray(meshVao_);
        meshVao = true;
      }
      useMeshProgram(packet, d.blend == BlendMode::Additive ? 1 : 0);
      drawMeshBatch(d.meshes, 0);
    } else if (d.kind == BlendedDraw::Kind::Particles) {
      meshVao = false;
      drawParticles(packet, view, *d.particles);
    } else {
      meshVao = false;
      drawTrail(packet, view, *d.trail);
    }
  }
  setBlend(BlendMode::Opaque);
}

// Sent again for each particle system and trail. It leaves the sprite program in use, which
// drawSprites needs for its own two uniforms.
void GlBackend::setSpriteUniforms(const FramePacket& packet, const ViewPacket& view) {
  const RenderSettings& s = *packet.settings;
  useProgram(spriteProgram_);
  glUniformMatrix4fv(pu_.viewProjection, 1, GL_FALSE, &view.viewProjection[0][0]);
  glUniform3fv(pu_.cameraPos, 1, &view.position[0]);
  const Vec4 fog(static_cast<float>(s.fogMode), s.fogStart, s.fogEnd, s.fogDensity);
  glUniform4fv(pu_.fog, 1, &fog[0]);
  glUniform3fv(pu_.fogColor, 1, &s.fogColor[0]);
}

// Uploads and draws the quads waiting in spriteScratch_, with setSpriteUniforms already called.
// The callers pass shape 0 for particles and 1 for trails. Culling goes off here, so a quad shows
// whichever way it winds.
void GlBackend::drawSprites(bool additive, int shape) {
  const std::size_t quads = spriteScratch_.size() / 4;
  if (quads == 0) return;
  // Has to come before spriteVao_ is bound, as growing the index buffer unbinds the current vertex
  // array.
  ensureQuadIndices(quads);
  glUniform1i(pu_.shape, shape);
  glUniform1i(pu_.additive, additive ? 1 : 0);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(spriteVao_);
  sprites_.upload(GL_ARRAY_BUFFER, spriteScratch_.data(), spriteScratch_.size() * sizeof(GlSpriteVertex));
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
}

// Turns each particle into a camera-facing quad. Its depth is the distance along the view's
// forward axis rather than the straight-line distance, the order in which quads parallel to the
// screen overlap.
void GlBackend::drawParticles(const FramePacket& packet, const ViewPacket& view, const ParticleSystem& ps) {
  const auto& list = ps.particles();
  // Room for the system's whole capacity at once, so a new peak count never reallocates.
  order_.reserve(list.capacity());
  ensureQuadIndices(list.capacity());
  spriteScratch_.reserve(list.capacity() * 4);
  order_.clear();
  for (int i = 0; i < static_cast<int>(list.size()); ++i)
    order_.emplace_back(glm::dot(list[static_cast<std::size_t>(i)].position - view.position, view.forward),
                        i);
  // Blended puffs must go back to front; additive light adds up in any order.
  if (!ps.additive)
    std::sort(order_.begin(), order_.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  spriteScratch_.clear();
  for (const auto& [depth, i] : order_) {
    const Particle& p = list[static_cast<std::size_t>(i)];
    // Half the size, because the corners lie that far from the centre along the camera's right and
    // up: a particle of size 2 spans from -1 to +1 on both.
    const float h = ps.sizeOf(p) * 0.5f;
    const auto c = bytes(ps.colorOf(p));
    const Vec3 r = view.right * h, u = view.up * h;
    spriteScratch_.push_back({p.position - r - u, Vec2(0.0f, 0.0f), c});
    spriteScratch_.push_back({p.position + r - u, Vec2(1.0f, 0.0f), c});
    spriteScratch_.push_back({p.position + r + u, Vec2(1.0f, 1.0f), c});
    spriteScratch_.push_back({p.position - r + u, Vec2(0.0f, 1.0f), c});
  }
  setSpriteUniforms(packet, view);
  drawSprites(ps.additive, 0);
}

// Builds a ribbon facing the camera with one quad between neighbouring points. A single recorded
// point is enough, as the live head supplies the other end; with none there is nothing to draw.
void GlBackend::drawTrail(const FramePacket& packet, const ViewPacket& view, const TrailRenderer& trail) {
  const int n = trail.pointCount();
  if (n < 1) return;
  // The recorded points, then the object's current position as the live head.
  auto pointAt = [&](int i) { return i < n ? trail.point(i).position : trail.transform().position(); };
  // Ages are measured against the packet's time. The head has age 0, so it takes the start width
  // and colour.
  auto ageAt = [&](int i) { return i < n ? packet.time - trail.point(i).born : 0.0f; };
  const int count = n + 1;
  trailSides_.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    // The direction at a point runs from its predecessor to its successor, and the ends use
    // themselves for the missing neighbour. With three points these are p1 - p0, p2 - p0 and p2 -
    // p1. Neighbouring quads share the resulting side vector and so meet without a gap.
    const Vec3 along = pointAt(std::min(i + 1, count - 1)) - pointAt(std::max(i - 1, 0));
    Vec3 side = glm::cross(along, view.position - pointAt(i));
    const float len = glm::length(side);
    // The cross product vanishes when neighbouring points coincide or the ribbon points straight
    // at the camera; dividing by its length would give NaN, so the camera's right stands in.
    trailSides_[static_cast<std::size_t>(i)] = len > 1e-6f ? side / len : view.right;
  }
  spriteScratch_.clear();
  // Keeps a zero or negative lifetime from being divided by.
  const float life = std::max(trail.lifetime, 1e-3f);
  for (int i = 0; i + 1 < count; ++i) {
    const int j = i + 1;
    // 0 is fresh and 1 is expired. With a lifetime of 2 and an age of 0.5 this gives 0.25; widths
    // going from 0.4 to 0 then mix to 0.3, and the ribbon reaches 0.15 to each side.
    const float ti = std::clamp(ageAt(i) / life, 0.0f, 1.0f), tj = std::clamp(ageAt(j) / life, 0.0f, 1.0f);
    const Vec3 si =
        trailSides_[static_cast<std::size_t>(i)] * (0.5f * glm::mix(trail.startWidth, trail.endWidth, ti));
    const Vec3 sj =
        trailSides_[static_cast<std::size_t>(j)] * (0.5f * glm::mix(trail.startWidth, trail.endWidth, tj));
    const auto ci = bytes(glm::mix(trail.startColor, trail.endColor, ti));
    const auto cj = bytes(glm::mix(trail.startColor, trail.endColor, tj));
    spriteScratch_.push_back({pointAt(i) - si, Vec2(0.0f, 0.0f), ci});
    spriteScratch_.push_back({pointAt(j) - sj, Vec2(1.0f, 0.0f), cj});
    spriteScratch_.push_back({pointAt(j) + sj, Vec2(1.0f, 1.0f), cj});
    spriteScratch_.push_back({pointAt(i) + si, Vec2(0.0f, 1.0f), ci});
  }
  setSpriteUniforms(packet, view);
  drawSprites(trail.additive, 1);
}

// Lines are blended and depth-tested against the opaque meshes but write no depth, so the blended
// draws after them are not blocked. Opaque state is restored because drawView's blend tracking
// assumes it.
void GlBackend::drawLines(const FramePacket& packet, const ViewPacket& view) {
  if (!packet.lines || packet.lines->segments().empty()) return;
  lineScratch_.clear();
  for (const DebugLines::Segment& s : packet.lines->segments()) {
    const auto c = bytes(s.color);
    lineScratch_.push_back({s.a, c});
    lineScratch_.push_back({s.b, c});
  }
  useProgram(lineProgram_);
  glUniformMatrix4fv(lineViewProjection_, 1, GL_FALSE, &view.viewProjection[0][0]);
  setBlend(BlendMode::Transparent);
  glBindVertexArray(lineVao_);
  lines_.upload(GL_ARRAY_BUFFER, lineScratch_.data(), lineScratch_.size() * sizeof(GlLineVertex));
  glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lineScratch_.size()));
  setBlend(BlendMode::Opaque);
}

// Returns the GL texture for a UI texture id, creating or refreshing it when the source's version
// has moved on. An invalid id falls back to the white texture. The result can be 0 if the pixels
// have never been complete.
GLuint GlBackend::textureFor(const UiDrawList& ui, UiTextureId id) {
  if (!ui.validTexture(id)) id = kWhiteTexture;
  if (textures_.size() < static_cast<std::size_t>(ui.textureCount()))
    textures_.resize(static_cast<std::size_t>(ui.textureCount()));
  Texture& t = textures_[static_cast<std::size_t>(id)];
  const UiTexture& src = ui.texture(id);
  if (t.id && t.version == src.version) return t.id;
  const bool single = src.format == TextureFormat::R8;
  const std::size_t expected =
      static_cast<std::size_t>(src.width) * static_cast<std::size_t>(src.height) * (single ? 1 : 4);
  // The version is left unrecorded here, so the next use tries again.
  if (src.pixels.size() < expected) return t.id;  // half-written: keep what was there
  if (!t.id) {
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    // Linear without mipmaps: GL's default minifying filter expects a mipmap chain, and a texture
    // with one level would count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (single) {
      // Coverage reads as white with that alpha, so text needs no shader of its own.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    }
  }
  glBindTexture(GL_TEXTURE_2D, t.id);
  // Rows are tightly packed. With GL's default alignment of 4, a one-byte-per-pixel image 5 wide
  // would be read as if each row took 8 bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const GLenum format = single ? GL_RED : GL_RGBA;
  // The same size reuses the storage; a new texture has a recorded size of 0 by 0 and so gets its
  // storage from glTexImage2D.
  if (t.width == src.width && t.height == src.height)
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, src.width, src.height, format, GL_UNSIGNED_BYTE,
                    src.pixels.data());
  else
    glTexImage2D(GL_TEXTURE_2D, 0, single ? GL_R8 : GL_RGBA8, src.width, src.height, 0, format,
                 GL_UNSIGNED_BYTE, src.pixels.data());
  t.width = src.width;
  t.height = src.height;
  t.version = src.version;
  return t.id;
}

// Draws the overlay at window resolution on top of the finished views. All quads go up in one
// upload, and each batch then draws its range of them with its own texture and clip.
void GlBackend::drawUi(const FramePacket& packet) {
  if (!packet.ui || packet.uiBatches.empty()) return;
  const auto& quads = packet.ui->quads();
  uiScratch_.clear();
  for (const UiDrawQuad& q : quads) {
    const auto c = bytes(q.color);
    for (int k = 0; k < 4; ++k) uiScratch_.push_back({q.position[k], q.uv[k], c});
  }
  // Needs to precede the binding of uiVao_ for the same reason as in drawSprites.
  ensureQuadIndices(quads.size());
  // With the depth test off, quads cover each other in list order, and no depth is written either.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  useProgram(uiProgram_);
  glUniform2f(uiScreenSize_, static_cast<float>(width_), static_cast<float>(height_));
  glUniform1i(uiTexture_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(uiVao_);
  ui_.upload(GL_ARRAY_BUFFER, uiScratch_.data(), uiScratch_.size() * sizeof(GlUiVertex));
  for (const UiBatch& b : packet.uiBatches) {
    if (b.clip == kNoClip) {
      glDisable(GL_SCISSOR_TEST);
    } else {
      // Rounds outwards so that partly covered pixels stay visible, then clamps to the window:
      // 10.2 to 20.5 becomes 10 to 21, a width of 11.
      const int x0 = std::clamp(static_cast<int>(std::floor(b.clip.min.x)), 0, width_);
      const int y0 = std::clamp(static_cast<int>(std::floor(b.clip.min.y)), 0, height_);
      const int x1 = std::clamp(static_cast<int>(std::ceil(b.clip.max.x)), 0, width_);
      const int y1 = std::clamp(static_cast<int>(std::ceil(b.clip.max.y)), 0, height_);
      if (x1 <= x0 || y1 <= y0) continue;  // clipped away entirely
      glEnable(GL_SCISSOR_TEST);
      glScissor(x0, y0, x1 - x0, y1 - y0);
    }
    glBindTexture(GL_TEXTURE_2D, textureFor(*packet.ui, b.texture));
    // Six indices per quad, so a batch starting at quad 3 skips 18 indices, or 72 bytes.
    glDrawElements(GL_TRIANGLES, b.quadCount * 6, GL_UNSIGNED_INT,
                   offset(static_cast<std::size_t>(b.firstQuad) * 6 * sizeof(GLuint)));
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
}

// Copies the last frame into out as RGBA, resizing it to the window. Before the first frame, after
// a lost context or with an empty window it returns false and leaves out untouched.
bool GlBackend::readFrame(RgbaImage& out) {
  if (contextLost_ || !drewFrame_ || width_ <= 0 || height_ <= 0) return false;
  out.width = width_;
  out.height = height_;
  out.rgba.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
  // GL reads bottom row first; pictures keep the top row first.
  const std::size_t row = static_cast<std::size_t>(width_) * 4;
  // Swaps rows from both ends towards the middle; with 5 rows, 0 trades with 4 and 1 with 3, while
  // row 2 stays where it is.
  for (int y = 0; y < height_ / 2; ++y)
    std::swap_ranges(
        out.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row),
        out.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y + 1) * row),
        out.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(height_ - 1 - y) * row));
  // Blending can leave alpha below 1 in the framebuffer, so the picture is made opaque.
  for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  return glGetError() == GL_NO_ERROR;
}

}  // namespace

// Returns null with the reason in error when init fails; the half-built back-end is destroyed on
// the way out, so the context must still be current then.
std::unique_ptr<RenderBackend> makeGlBackend(std::string& error) {
  auto backend = std::make_unique<GlBackend>();
  if (!backend->init(error)) return nullptr;
  return backend;
}

}  // namespace dl
