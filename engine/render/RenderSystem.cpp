#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <array>

#include <stb/stb_image_write.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Frustum.h"

namespace engine {
namespace {

// Headless: nothing is drawn; when recording, what each camera would draw is written down.
class NullRenderBackend : public RenderBackend {
 public:
  std::string name() const override { return "null"; }
  void drawScene(RenderSystem& rs) override {
    if (!rs.recording()) return;
    auto& frame = rs.lastFrame();
    frame.clear();
    for (Camera* cam : rs.cameras()) {
      const DrawList list = rs.collect(*cam);
      CameraRecord rec;
      rec.camera = cam->name();
      rec.depth = cam->depth;
      for (const DrawItem& i : list.opaque) rec.opaque.push_back(i.renderer->name());
      for (const DrawItem& i : list.transparent) rec.transparent.push_back(i.renderer->name());
      rec.lines = list.lines.size();
      rec.particles = list.particles.size();
      frame.push_back(std::move(rec));
    }
  }
  void drawOverlay(RenderSystem&) override {}
};

template <class T>
void prune(std::vector<Ref<T>>& list) {
  std::erase_if(list, [](const Ref<T>& r) { return !r; });
}

// Registers a woken component. Headless and not recording, nothing reads the lists, so the
// entries of destroyed components are dropped here too, whenever the list is full: it stays
// within about twice what is alive however many scenes come and go, and each prune is paid
// for by the adds since the last one.
template <class T>
void addLive(std::vector<Ref<T>>& list, T& item) {
  if (list.size() == list.capacity()) {
    prune(list);
    if (list.size() > list.capacity() / 2) list.reserve(list.capacity() * 2);
  }
  list.emplace_back(&item);
}

constexpr float kBackdropRadius = 60, kBackdropDistance = 1e5f;

const Material& defaultMaterial() {
  static const Material m(Color::white(), "default");
  return m;
}

}  // namespace

RenderSystem::RenderSystem() : backend_(std::make_unique<NullRenderBackend>()) {}
RenderSystem::~RenderSystem() = default;

void RenderSystem::setBackend(std::unique_ptr<RenderBackend> backend) {
  backend_ = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
}

std::vector<Camera*> RenderSystem::allCameras() const {
  prune(cameras_);
  std::vector<Camera*> out;
  out.reserve(cameras_.size());
  for (const auto& c : cameras_) out.push_back(c.get());
  return out;
}

std::vector<Camera*> RenderSystem::cameras() const {
  std::vector<Camera*> out;
  for (Camera* c : allCameras())
    if (c->isActiveAndEnabled()) out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

std::vector<Light*> RenderSystem::lights() const {
  prune(lights_);
  std::vector<Light*> out;
  for (const auto& l : lights_)
    if (l->isActiveAndEnabled()) out.push_back(l.get());
  return out;
}

DrawList RenderSystem::collect(const Camera& camera, bool mergeStill) const {
  DrawList list;
  const vec3 eye = camera.transform().position();
  const Frustum frustum = Frustum::of(camera.projectionMatrix() * camera.viewMatrix());
  // Pixels a unit covers one unit in front of the camera, in the view as it is drawn.
  const float fov = glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f));
  const float pixelsAtOne = camera.pixelHeight() * std::clamp(renderScale, 0.25f, 1.0f) / (2 * std::tan(fov / 2));
  prune(renderers_);
  if (mergeStill) statics_.begin(framesDrawn_);
  for (const auto& ref : renderers_) {
    Renderer* r = ref.get();
    if (!r->visible() || !camera.drawsLayer(r->gameObject().layer())) continue;
    if (auto* line = dynamic_cast<const LineRenderer*>(r)) {
      if (line->positions.size() >= 2) list.lines.push_back(line);
      continue;
    }
    auto* mr = dynamic_cast<const MeshRenderer*>(r);
    if (!mr || !mr->mesh || mr->mesh->triangleCount() == 0) continue;
    const Material* mat = mr->material ? mr->material.get() : &defaultMaterial();
    if (mergeStill && statics_.absorbs(*mr, *mat)) continue;
    const Bounds b = mr->worldBounds();
    if (frustum.outside(b)) continue;
    const float centreDistance = glm::length(b.center - eye);
    float distance = centreDistance;
    // Grounds, horizons and other backdrops larger than the space they surround: opaque, they go
    // after everything of ordinary size, so the depth test spares the pixels the props cover.
    if (!mat->transparent && glm::length(b.extents) > kBackdropRadius) distance += kBackdropDistance;
    const glm::mat4& model = mr->worldMatrix();
    // The coarsest stand-in of the mesh that strays at most lodPixels on screen, judged at
    // the near side of its bounds.
    const Mesh* mesh = mr->mesh.get();
    if (lodPixels > 0 && mesh->hasLods()) {
      const float scale = std::max({glm::length(vec3(model[0])), glm::length(vec3(model[1])), glm::length(vec3(model[2]))});
      const float nearest = std::max(centreDistance - glm::length(b.extents), camera.nearClip);
      if (scale > 0) mesh = &mesh->detailFor(lodPixels * nearest / (pixelsAtOne * scale));
    }
    DrawItem item{mr, mesh, mat, model, distance};
    (mat->transparent ? list.transparent : list.opaque).push_back(item);
  }
  if (mergeStill) statics_.emit({camera, frustum, eye}, list.opaque);
  std::stable_sort(list.opaque.begin(), list.opaque.end(), [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });
  std::stable_sort(list.transparent.begin(), list.transparent.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
  prune(particles_);
  for (const auto& ref : particles_) {
    const ParticleSystem* p = ref.get();
    if (p->isActiveAndEnabled() && p->particleCount() > 0 && camera.drawsLayer(p->gameObject().layer()))
      list.particles.push_back(p);
  }
  return list;
}

std::vector<const Material*> RenderSystem::materials() const {
  prune(renderers_);
  std::vector<const Material*> out;
  out.reserve(renderers_.size());
  for (const auto& ref : renderers_) out.push_back(ref->material ? ref->material.get() : &defaultMaterial());
  return out;
}

void RenderSystem::requestScreenshot(std::string path) { screenshots_.push_back(std::move(path)); }

void RenderSystem::add(Renderer& r) { addLive(renderers_, r); }
void RenderSystem::add(Camera& c) { addLive(cameras_, c); }
void RenderSystem::add(Light& l) { addLive(lights_, l); }
void RenderSystem::add(ParticleSystem& p) { addLive(particles_, p); }

void RenderSystem::draw() {
  if (skipPicture_) return;
  ++framesDrawn_;
  drawnView_ = viewWindow_ ? AdaptiveRenderScale::Windowed : AdaptiveRenderScale::Full;
  if (adaptiveRenderScale) {
    adaptiveScale.enterScene(Engine::current().scenes().activeName());
    renderScale = adaptiveScale.scale(drawnView_);
  }
  drawStats_ = {};
  const std::uint64_t built = Engine::current().scenes().buildCount();
  if (built != drawnBuild_) {
    drawnBuild_ = built;
    backend_->sceneChanged(*this);
  }
  backend_->drawScene(*this);
}

void RenderSystem::afterOverlay() {
  if (skipPicture_) {
    // Screenshots asked for wait for a frame with a picture.
    skipPicture_ = false;
    viewWindow_.reset();
    return;
  }
  backend_->drawOverlay(*this);
  viewWindow_.reset();
  // The picture is complete only now, with the overlay on top.
  const std::vector<std::string> paths = std::move(screenshots_);
  screenshots_.clear();
  for (const std::string& path : paths) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    if (!backend_->readPixels(w, h, rgba)) {
      logWarning("Screenshot \"" + path + "\" not written: the " + backend_->name() + " back end has no picture");
      continue;
    }
    if (writePng(path, w, h, rgba)) log("Screenshot written to \"" + path + "\"");
  }
}

bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    logWarning("Screenshot \"" + path + "\" not written: no pixels");
    return false;
  }
  // Rows arrive bottom first; PNG wants the top row first.
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  const std::uint8_t* last = rgba.data() + stride * static_cast<std::size_t>(height - 1);
  if (!stbi_write_png(path.c_str(), width, height, 4, last, -static_cast<int>(stride))) {
    logWarning("Screenshot \"" + path + "\" not written: cannot write the file");
    return false;
  }
  return true;
}

}  // namespace engine
