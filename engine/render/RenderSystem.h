#pragma once
// The render system of an engine: it knows every camera, renderer, light and particle
// system, the sky settings and the back end that draws. Made on first use through
// Engine::current().system<RenderSystem>(); headless it keeps the null back end.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderScale.h"
#include "engine/render/Sky.h"
#include "engine/render/StaticBatches.h"

namespace engine {

/// One mesh to draw for a camera.
struct DrawItem {
  const MeshRenderer* renderer;
  const Mesh* mesh;  // the renderer's mesh, or the stand-in of it that its size on screen calls for
  const Material* material;
  glm::mat4 model;
  float distance;  // from the camera to the bounds' centre (opaque backdrops: pushed behind everything else)
};

/// What one camera draws, ready for a back end.
struct DrawList {
  std::vector<DrawItem> opaque;       // front to back
  std::vector<DrawItem> transparent;  // back to front
  std::vector<const LineRenderer*> lines;
  std::vector<const ParticleSystem*> particles;
};

/// What the back end sent to the GPU in a frame, summed over its cameras.
struct DrawStats {
  std::size_t draws = 0;      // draw calls of meshes
  std::size_t instances = 0;  // meshes drawn (an instanced draw counts each of its instances)
  std::size_t triangles = 0;  // of those meshes, before the GPU culls back faces
  std::size_t vertices = 0;   // vertices those draws shade
};

/// What the null back end saw a camera draw (when recording).
struct CameraRecord {
  std::string camera;  // the camera's object name
  float depth = 0;
  std::vector<std::string> opaque;       // object names, as drawn
  std::vector<std::string> transparent;  // object names, back to front
  std::size_t lines = 0;
  std::size_t particles = 0;
};

class RenderSystem : public System {
 public:
  RenderSystem();
  ~RenderSystem() override;
  int order() const override { return 100; }

  /// Replaces the back end (the windowed host installs the OpenGL one). Null: the null back end.
  void setBackend(std::unique_ptr<RenderBackend> backend);
  RenderBackend& backend() { return *backend_; }

  // [SECTION] What is in the scene
  /// Enabled cameras on active objects, in drawing order (depth, then creation).
  std::vector<Camera*> cameras() const;
  /// Enabled lights on active objects.
  std::vector<Light*> lights() const;
  /// What a camera draws: its culling mask applied, opaque front to back (backdrops over 60 units
  /// across, such as the ground, last), transparent back to front. With `mergeStill`, opaque
  /// meshes that keep still are drawn as merges of many (see StaticBatches), not one by one.
  DrawList collect(const Camera& camera, bool mergeStill = false) const;
  /// Every registered camera, enabled or not (used by Camera::main()).
  std::vector<Camera*> allCameras() const;
  /// The materials of every registered renderer, shown or not (the default one for those without).
  std::vector<const Material*> materials() const;

  // [SECTION] Sky, ambient light, fog
  SkyMaterialRef sky = SkyMaterial::preset("clear_day");
  /// The sky of the place on show, drawn instead of `sky` while set (see PlaceSky).
  SkyMaterialRef placeSky;
  Color ambient{0.38f, 0.40f, 0.45f, 1};
  Fog fog;

  // [SECTION] Resolution of the 3D view
  /// The cameras draw at this fraction of the screen's resolution (0.25..1), stretched to fill
  /// it; the UI canvases and the overlay stay at full resolution.
  float renderScale = 1;
  /// How far, in pixels of the drawn view, a mesh's coarser stand-in may stray from the full
  /// mesh on screen before the full one is drawn (0: always the full mesh).
  float lodPixels = 2;
  /// Whether the window's back end draws still opaque meshes merged (see StaticBatches).
  bool mergeStillMeshes = true;
  const StaticBatches& staticBatches() const { return statics_; }
  /// When set, renderScale follows the frame times the host reports, to keep their budget.
  bool adaptiveRenderScale = false;
  AdaptiveRenderScale adaptiveScale;
  /// The host reports how long each frame took (ms, events to presented picture). The scale
  /// is kept for the full view and for the view through a window apart (see AdaptiveRenderScale).
  void frameTook(double ms) {
    if (adaptiveRenderScale) renderScale = adaptiveScale.update(ms, drawnView_);
  }

  // [SECTION] Where the 3D view shows
  /// For this frame only: the 3D view is seen through this part of the screen alone (pixels,
  /// origin bottom-left), a picture in the overlay hiding the rest, as a scope's mask does.
  /// The cameras then draw inside it only and the rest stays black. Asked for each frame
  /// before drawing (from the after-update callbacks); forgotten once the frame is drawn.
  void showViewOnlyIn(Rect pixels) { viewWindow_ = pixels; }
  const std::optional<Rect>& viewWindow() const { return viewWindow_; }

  /// The next frame runs its draw phase (the overlay callbacks and their logic included) but
  /// puts nothing on the screen: for a frame that only starts a screen about to be left, such
  /// as the selection screen a level entered from the command line passes through (drawing it
  /// would decode and upload its pictures for a picture nobody sees).
  void skipNextPicture() { skipPicture_ = true; }

  // [SECTION] Screenshots and records
  /// Writes a PNG of this frame's picture once the overlay has been drawn. Headless there is
  /// no picture: a log line says so.
  void requestScreenshot(std::string path);
  /// Makes the null back end record, each frame, what every camera drew (tests read lastFrame()).
  void setRecording(bool on) { recording_ = on; }
  bool recording() const { return recording_; }
  /// The records of the last drawn frame (null back end, when recording).
  std::vector<CameraRecord>& lastFrame() { return lastFrame_; }
  /// Frames drawn so far.
  std::uint64_t framesDrawn() const { return framesDrawn_; }
  /// What the back end drew in the last frame (zero headless); the back end adds to it.
  DrawStats& drawStats() { return drawStats_; }

  // [SECTION] Registration (renderers, cameras, lights and particle systems call these when they wake)
  void add(Renderer& r);
  void add(Camera& c);
  void add(Light& l);
  void add(ParticleSystem& p);
  /// Renderers registered and not yet dropped (those of destroyed objects go now and then).
  std::size_t heldRenderers() const { return renderers_.size(); }

  void draw() override;
  void afterOverlay() override;

 private:
  std::unique_ptr<RenderBackend> backend_;
  mutable std::vector<Ref<Renderer>> renderers_;
  mutable std::vector<Ref<Camera>> cameras_;
  mutable std::vector<Ref<Light>> lights_;
  mutable std::vector<Ref<ParticleSystem>> particles_;
  mutable StaticBatches statics_;
  std::vector<std::string> screenshots_;
  std::optional<Rect> viewWindow_;
  AdaptiveRenderScale::View drawnView_ = AdaptiveRenderScale::Full;  // what the last frame showed
  std::vector<CameraRecord> lastFrame_;
  std::uint64_t framesDrawn_ = 0;
  std::uint64_t drawnBuild_ = 0;  // the scene build last drawn
  DrawStats drawStats_;
  bool recording_ = false;
  bool skipPicture_ = false;
};

/// Writes RGBA8 pixels (bottom row first) as a PNG; false and a log line when it cannot.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace engine
