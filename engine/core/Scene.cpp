#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() = default;

std::vector<GameObject*> Scene::roots() const {
  std::vector<GameObject*> out;
  for (GameObject* g : rootOrder_)
    if (!g->destroyed()) out.push_back(g);
  return out;
}

GameObject* Scene::createObject(std::string name, Transform* parent) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
  GameObject* go = owned.get();
  objects_.push_back(std::move(owned));
  if (parent) {
    go->transform_.setParent(parent, false);  // also computes activeInHierarchy
  } else {
    rootOrder_.push_back(go);
    go->activeInHierarchy_ = go->activeSelf_;
  }
  return go;
}

void Scene::adopt(GameObject& top) {
  std::vector<Transform*> stack{&top.transform()};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    for (Transform* c : t->children()) stack.push_back(c);
    GameObject* go = &t->gameObject();
    if (go->scene_ == this) continue;
    auto& from = go->scene_->objects_;
    auto it = std::find_if(from.begin(), from.end(), [go](const auto& p) { return p.get() == go; });
    if (it != from.end()) {
      objects_.push_back(std::move(*it));
      from.erase(it);
    }
    go->scene_ = this;
  }
}

SceneManager::~SceneManager() = default;

void SceneManager::registerScene(std::string name, SceneBuilder builder) {
  builds_.push_back({std::move(name), std::move(builder)});
}

int SceneManager::buildIndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < builds_.size(); ++i)
    if (builds_[i].name == name) return static_cast<int>(i);
  return -1;
}

int SceneManager::resolve(std::string_view name) const {
  const int index = buildIndexOf(name);
  if (index < 0) logWarning("Scene \"" + std::string(name) + "\" is not in the build; load ignored");
  return index;
}

bool SceneManager::validIndex(int index, std::string_view what) const {
  if (index >= 0 && static_cast<std::size_t>(index) < builds_.size()) return true;
  logWarning("Scene build index " + std::to_string(index) + " is not in the build (" + std::to_string(builds_.size()) +
      " scenes); " + std::string(what) + " ignored");
  return false;
}

void SceneManager::load(std::string_view name) {
  if (const int i = resolve(name); i >= 0) pendingLoad_ = PendingLoad{i, ++loadSeq_};
}

void SceneManager::load(int buildIndex) {
  if (validIndex(buildIndex, "load")) pendingLoad_ = PendingLoad{buildIndex, ++loadSeq_};
}

std::shared_ptr<AsyncOperation> SceneManager::loadInBackground(std::string_view name) {
  const int index = resolve(name);
  if (index < 0) {
    auto op = std::make_shared<SceneLoad>();
    op->finish();
    return op;
  }
  return loadInBackground(index);
}

std::shared_ptr<AsyncOperation> SceneManager::loadInBackground(int buildIndex) {
  auto op = std::make_shared<SceneLoad>();
  if (!validIndex(buildIndex, "background load")) {
    op->finish();  // nothing will happen: say so at once rather than leave an awaiting routine hanging
    return op;
  }
  // Done at the end of the frame after the one running now (or about to run).
  const std::uint64_t thisFrame = engine_.clock().frame + (engine_.clock().inFrame ? 0 : 1);
  background_.push_back({buildIndex, ++loadSeq_, op, thisFrame + 1});
  return op;
}

void SceneManager::loadAdditive(std::string_view name) {
  if (const int i = resolve(name); i >= 0) pendingAdditive_.push_back(i);
}

void SceneManager::unload(std::string_view name) { pendingUnload_.emplace_back(name); }

void SceneManager::loadNow(int buildIndex) {
  if (!validIndex(buildIndex, "load")) return;
  pendingLoad_ = PendingLoad{buildIndex, ++loadSeq_};
  applyPending();
}

std::string SceneManager::activeName() const { return active_ ? active_->name() : std::string(); }
int SceneManager::activeIndex() const { return active_ ? active_->buildIndex() : -1; }

Scene* SceneManager::findLoaded(std::string_view name) const {
  for (const auto& s : scenes_)
    if (s->name() == name) return s.get();
  return nullptr;
}

std::vector<Scene*> SceneManager::loaded() const {
  std::vector<Scene*> out;
  for (const auto& s : scenes_) out.push_back(s.get());
  out.push_back(const_cast<Scene*>(&persistent_));
  return out;
}

Scene& SceneManager::target() {
  if (building_) return *building_;
  if (active_) return *active_;
  // Objects made before any scene was loaded (hosts, tests) go to an untitled scene.
  scenes_.push_back(std::make_unique<Scene>("", -1));
  active_ = scenes_.back().get();
  return *active_;
}

void SceneManager::keepAcrossScenes(GameObject& object) {
  GameObject& root = object.transform().root().gameObject();
  if (&root.scene() == &persistent_) return;
  auto& roots = root.scene().rootOrder_;
  roots.erase(std::remove(roots.begin(), roots.end(), &root), roots.end());
  persistent_.adopt(root);
  persistent_.rootOrder_.push_back(&root);
}

Scene& SceneManager::build(int index, bool additive) {
  ++buildCount_;
  scenes_.push_back(std::make_unique<Scene>(builds_[static_cast<std::size_t>(index)].name, index));
  Scene* s = scenes_.back().get();
  if (!additive) active_ = s;
  Scene* outer = building_;
  building_ = s;
  // Every component of the scene wakes after the whole scene exists, as its fields are set by then.
  engine_.beginBuild();
  try {
    if (const auto& b = builds_[static_cast<std::size_t>(index)].builder) b(*s);
  } catch (const std::exception& ex) {
    logError("Scene \"" + s->name() + "\": building failed: " + ex.what());
  } catch (...) {
    // Whatever was thrown, the build ends: the objects made so far wake, nothing stays deferred.
    logError("Scene \"" + s->name() + "\": building failed");
  }
  engine_.endBuild();
  building_ = outer;
  return *s;
}

void SceneManager::unloadScene(Scene& s) {
  engine_.destroySceneObjects(s);
  if (active_ == &s) active_ = nullptr;
  scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(), [&s](const auto& p) { return p.get() == &s; }),
                scenes_.end());
}

void SceneManager::applyPending() {
  // The one rule of plain and background loads: of the loads whose time has come, the one
  // asked for last wins; every background load asked for before it is cancelled, since
  // completing later it would undo a later request. Background loads asked for after the
  // winner stay pending and take effect at their own time.
  std::optional<PendingLoad> load = pendingLoad_;
  pendingLoad_.reset();
  std::shared_ptr<SceneLoad> winner;
  for (const Pending& p : background_)
    if (engine_.clock().frame >= p.notBefore && (!load || p.seq > load->seq)) {
      load = PendingLoad{p.index, p.seq};
      winner = p.op;
    }
  for (auto it = background_.begin(); it != background_.end();) {
    if (load && it->seq <= load->seq) {
      if (it->op == winner)
        it->op->finish();
      else
        it->op->cancel();
      it = background_.erase(it);
    } else {
      it->op->setProgress(0.9f);
      ++it;
    }
  }
  if (load) {
    // Leaving: every loaded scene goes (their objects' delayed calls and routines with them).
    while (!scenes_.empty()) unloadScene(*scenes_.back());
    build(load->index, false);
  }
  const std::vector<int> additive = std::move(pendingAdditive_);
  pendingAdditive_.clear();
  for (int index : additive) build(index, true);
  const std::vector<std::string> unloads = std::move(pendingUnload_);
  pendingUnload_.clear();
  for (const std::string& name : unloads) {
    Scene* s = findLoaded(name);
    if (!s) {
      logWarning("Scene \"" + name + "\" is not loaded; unload ignored");
    } else if (s == active_ && scenes_.size() == 1) {
      logWarning("Scene \"" + name + "\" is the only loaded scene; unload ignored");
    } else {
      const bool wasActive = s == active_;
      unloadScene(*s);
      if (wasActive) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
    }
  }
}

void SceneManager::clear() {
  while (!scenes_.empty()) unloadScene(*scenes_.back());
  engine_.destroySceneObjects(persistent_);
  pendingLoad_.reset();
  background_.clear();
  pendingAdditive_.clear();
  pendingUnload_.clear();
}

}  // namespace engine
