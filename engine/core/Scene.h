#pragma once
// Scenes: a fixed build order of named builder functions; loading by name or index at
// the end of the frame, in the background, or on top of the current scene; objects that
// survive scene changes.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"

namespace engine {

class GameObject;
class Transform;
class Engine;

class Scene {
 public:
  Scene(std::string name, int buildIndex);
  ~Scene();
  const std::string& name() const { return name_; }
  /// Position in the build order; -1 for the scene of objects that survive scene changes.
  int buildIndex() const { return buildIndex_; }
  /// Root objects in order.
  std::vector<GameObject*> roots() const;
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  /// Creates an object in this scene (active, at the origin).
  GameObject* createObject(std::string name, Transform* parent = nullptr);
  /// Takes over an object and its descendants from whatever scene holds them (their place
  /// among the roots is the caller's business): a child always lives in its parent's scene.
  void adopt(GameObject& top);

 private:
  friend class Engine;
  friend class GameObject;
  friend class SceneManager;
  std::string name_;
  int buildIndex_;
  std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
  std::vector<GameObject*> rootOrder_;                // roots, in sibling order
};

using SceneBuilder = std::function<void(Scene&)>;

/// A scene load running in the background.
class SceneLoad : public AsyncOperation {
 private:
  friend class SceneManager;
  using AsyncOperation::finish;
  using AsyncOperation::setProgress;
};

class SceneManager {
 public:
  explicit SceneManager(Engine& engine) : engine_(engine) {}
  ~SceneManager();

  /// Adds a scene at the end of the build order.
  void registerScene(std::string name, SceneBuilder builder);
  std::size_t sceneCountInBuild() const { return builds_.size(); }
  /// Build index of a scene name, or -1.
  int buildIndexOf(std::string_view name) const;

  // Plain and background loads follow one rule: the load asked for last wins. A load takes
  // effect at its time (a plain one at the end of this frame, a background one at the end of
  // the next) unless a load asked for later has taken effect first; such an overridden
  // background load is cancelled: it never reports done.

  /// Replaces every loaded scene by this one at the end of the frame.
  /// An unknown name or index is logged and ignored.
  void load(std::string_view name);
  void load(int buildIndex);
  /// As load, but completes at the end of the next frame; the result tells when (or that a
  /// later load overrode it).
  std::shared_ptr<AsyncOperation> loadInBackground(std::string_view name);
  std::shared_ptr<AsyncOperation> loadInBackground(int buildIndex);
  /// Loads a scene on top of the loaded ones, at the end of the frame.
  void loadAdditive(std::string_view name);
  /// Unloads a scene loaded on top, at the end of the frame.
  void unload(std::string_view name);
  /// Loads the scene at once (for hosts and tests, outside a frame).
  void loadNow(int buildIndex);

  Scene* active() const { return active_; }
  /// How many scenes have been built so far (additive ones too): changes with every load.
  std::uint64_t buildCount() const { return buildCount_; }
  /// Name and build index of the active scene ("" and -1 before the first load).
  std::string activeName() const;
  int activeIndex() const;
  /// A loaded scene by name, or nullptr.
  Scene* findLoaded(std::string_view name) const;
  /// Loaded scenes in load order, then the scene of surviving objects.
  std::vector<Scene*> loaded() const;
  /// Moves a root object (with its children) to the scene of objects that survive scene changes.
  void keepAcrossScenes(GameObject& object);
  Scene& persistent() { return persistent_; }
  /// The scene new objects go to: the one being built, else the active one.
  Scene& target();

  /// Applies the requested changes; the engine calls this at the end of the frame.
  void applyPending();
  /// Tears down and frees every scene, the surviving objects' too (engine shutdown).
  void clear();

 private:
  struct Build {
    std::string name;
    SceneBuilder builder;
  };
  struct PendingLoad {
    int index;
    std::uint64_t seq;  // order of asking, across plain and background loads
  };
  struct Pending {
    int index;
    std::uint64_t seq;
    std::shared_ptr<SceneLoad> op;
    std::uint64_t notBefore;  // background loads finish a frame or more later
  };
  bool validIndex(int index, std::string_view what) const;
  int resolve(std::string_view name) const;
  Scene& build(int index, bool additive);
  void unloadScene(Scene& s);

  Engine& engine_;
  std::vector<Build> builds_;
  std::vector<std::unique_ptr<Scene>> scenes_;  // loaded, in load order
  Scene* active_ = nullptr;
  std::uint64_t buildCount_ = 0;
  Scene* building_ = nullptr;
  Scene persistent_{"DontDestroyOnLoad", -1};
  std::optional<PendingLoad> pendingLoad_;
  std::uint64_t loadSeq_ = 0;
  std::vector<Pending> background_;
  std::vector<int> pendingAdditive_;
  std::vector<std::string> pendingUnload_;
};

}  // namespace engine
