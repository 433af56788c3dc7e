#pragma once
// The world: scenes, clocks, the frame loop and the object lifecycle.
//
// One frame, in order (tick()):
//  1. systems: input          platform events become input state
//  2. onStart                 of every live behaviour that has not had it
//  3. physics steps           while the scaled-time accumulator holds a fixed step:
//                             onPhysicsStep, systems: physicsStep (simulation, contacts and
//                             triggers), then routines waiting for a physics step.
//                             No step runs while the time scale is 0.
//  4. systems: pointerEvents, then onFrame (onStart first for behaviours created since 2),
//                             then systems: frame (agents, animation)
//  5. timed routines resume, then delayed calls by name
//  6. systems: lateFrame (tweens, host replies), then onAfterFrame
//  7. deferred destruction, the requested scene switch, the scene-loaded event
//  8. systems: draw
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Message.h"
#include "engine/core/Ref.h"
#include "engine/core/Routines.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace dl {

// An engine module that takes part in the frame (physics, navigation, drawing, input, ...).
class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  virtual void input(World&) {}
  virtual void physicsStep(World&, double /*stepSeconds*/) {}
  virtual void pointerEvents(World&) {}
  virtual void frame(World&) {}
  virtual void lateFrame(World&) {}
  virtual void draw(World&) {}
  // Called for each object just before it is freed (also at scene unload).
  virtual void objectDestroyed(World&, SceneObject&) {}
  virtual void sceneLoaded(World&, Scene&) {}
};

// Builds the contents of a named scene (from data, in engine/data; tests may build in code).
class SceneSource {
 public:
  virtual ~SceneSource() = default;
  virtual bool hasScene(const std::string& name) const = 0;
  // Fills `scene` with objects under construction; false (and a logged reason) on failure.
  virtual bool buildScene(World& world, Scene& scene) = 0;
};

struct AsyncSceneLoad {
  std::string sceneName;
  float progress = 0.0f;  // 0..1; holds at 0.9 while activation is not allowed
  bool isDone = false;
  bool failed = false;
  bool allowSceneActivation = true;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  void setTimeScale(double scale) { time_.timeScale = scale < 0 ? 0 : scale; }

  // Runs one frame of `realSeconds` real (or virtual) time.
  void tick(double realSeconds);

  void addSystem(FrameSystem& system);
  void removeSystem(FrameSystem& system);

  // Objects. New objects go to the parent's scene, else the active scene.
  SceneObject& createObject(std::string name, Transform* parent = nullptr);
  // Copies the object tree with its component field values; references inside the tree are
  // remapped to the copies. The copy is active if the original is active-self.
  SceneObject& instantiate(const SceneObject& original, Transform* parent = nullptr);
  SceneObject& instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                           Transform* parent = nullptr);
  // Deferred to the end of the frame, or to `delaySeconds` of scaled time from now.
  void destroy(SceneObject& object, float delaySeconds = 0.0f);
  void destroy(Component& component);
  void dontDestroyOnLoad(SceneObject& object);

  // Engine use: build a tree without callbacks, then bring it to life in one step.
  SceneObject& createUnderConstruction(std::string name, Scene& scene, Transform* parent = nullptr);
  void finishConstruction(SceneObject& root);

  // Finds. Only active objects unless said otherwise; prototypes only when asked.
  // A text with a '/' is a path (findByPath), else a name.
  SceneObject* find(std::string_view nameOrPath) const;
  // An object by path from a root of the active or persistent scene ("Canvas/CrossHair"; a
  // leading '/' is allowed). Roots may share a name: the first one that holds the path wins.
  SceneObject* findByPath(std::string_view path, bool includeInactive = false) const;
  SceneObject* findWithTag(std::string_view tag) const;
  std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
  void forEachObject(const std::function<void(SceneObject&)>& fn, bool includeInactive = false,
                     bool includePrototypes = false) const;
  template <typename T>
  T* findObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    forEachObject(
        [&](SceneObject& o) {
          if (!found) found = o.getComponent<T>();
        },
        includeInactive);
    return found;
  }
  template <typename T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false, bool includePrototypes = false) const {
    std::vector<T*> out;
    forEachObject([&](SceneObject& o) { o.getComponents<T>(out); }, includeInactive, includePrototypes);
    return out;
  }

  // Named messages to every component of an active object that answers them. A missing
  // receiver is logged as an error when required; the return says whether any received it.
  bool sendMessage(SceneObject& target, MessageId message, const MessageArg& arg = {},
                   SendOptions options = SendOptions::RequireReceiver);
  bool sendMessage(SceneObject& target, std::string_view message, const MessageArg& arg = {},
                   SendOptions options = SendOptions::RequireReceiver) {
    return sendMessage(target, MessageId(message), arg, options);
  }
  // The object, then each ancestor.
  bool sendMessageUpwards(SceneObject& target, MessageId message, const MessageArg& arg = {},
                          SendOptions options = SendOptions::RequireReceiver);
  // Calls one component's handler (used by delayed calls); false if it has none.
  bool callMethod(Component& component, MessageId method, const MessageArg& arg = {});

  // Scenes.
  void setSceneSource(SceneSource* source) { source_ = source; }
  void setBuildOrder(std::vector<std::string> names) { buildOrder_ = std::move(names); }
  const std::vector<std::string>& buildOrder() const { return buildOrder_; }
  int buildIndexOf(std::string_view name) const;
  // Single-scene switch at the end of this frame. An unknown name is logged and ignored.
  void loadScene(const std::string& name);
  void loadScene(int buildIndex);
  std::shared_ptr<AsyncSceneLoad> loadSceneAsync(const std::string& name);
  std::shared_ptr<AsyncSceneLoad> loadSceneAsync(int buildIndex);
  // Switches at once, outside the frame (start-up, tests). False if the scene cannot be built.
  bool loadSceneNow(const std::string& name);
  Scene& activeScene() { return *active_; }
  const std::string& activeSceneName() const { return active_->name(); }
  Scene& persistentScene() { return *persistent_; }
  Scene& prototypeScene() { return *prototypes_; }
  bool sceneSwitchPending() const { return !pendingScene_.empty() || pendingAsync_ != nullptr; }
  using SceneLoadedListener = std::function<void(Scene&)>;
  int addSceneLoadedListener(SceneLoadedListener listener);
  void removeSceneLoadedListener(int id);

  // Services the engine modules provide to each other and to game code (resources, prefs,
  // device clock, console, ...), one per type; the provider keeps ownership.
  template <typename T>
  void provide(T* service) {
    services_[std::type_index(typeid(T))] = service;
  }
  template <typename T>
  T* service() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second);
  }

  // Engine use: copies a tree into `scene` below `parent`, left under construction (no
  // callbacks) until finishConstruction on an enclosing root.
  SceneObject& cloneUnderConstruction(const SceneObject& original, Scene& scene, Transform* parent);
  // Engine use: frees a tree at once (no callbacks ran, e.g. a template that failed to load).
  void discardUnderConstruction(SceneObject& root) { freeTree(root); }

  Routines& routines() { return routines_; }
  std::size_t liveBehaviourCount() const { return liveCount_; }

 private:
  friend class SceneObject;
  friend class Behaviour;

  struct DelayedCall {
    Ref<Component> target;
    MessageId method;
    double due = 0.0;
    double repeat = -1.0;  // < 0: once
  };
  struct DelayedDestroy {
    Ref<SceneObject> target;
    double due = 0.0;
  };

  // The scene can be built (logged when not); the name at a build index (logged when out of range).
  bool canLoad(const std::string& name) const;
  const std::string* sceneAt(int buildIndex) const;
  void behaviourGoesLive(Behaviour& b);
  void behaviourLeavesLive(Behaviour& b);
  void runStart(Behaviour& b);
  void startPending();
  void runPhysicsSteps();
  void runDelayedCalls();
  void processDestroys();
  void freeTree(SceneObject& root);
  void unloadScene(Scene& scene);
  void switchScene(std::unique_ptr<Scene> next);
  std::unique_ptr<Scene> buildScene(const std::string& name);
  void processSceneRequests();
  SceneObject& cloneTree(const SceneObject& original, Scene& scene, Transform* parent,
                         std::vector<std::pair<const SceneObject*, SceneObject*>>& map);
  Scene& sceneFor(Transform* parent);
  void moveTree(SceneObject& root, Scene& to);

  Time time_;
  double accumulator_ = 0.0;
  Routines routines_;
  std::vector<FrameSystem*> systems_;
  std::vector<Behaviour*> live_;  // nullptr slots are compacted at the end of the frame
  std::size_t liveCount_ = 0;
  bool liveHoles_ = false;
  std::vector<Ref<Behaviour>> pendingStart_;
  std::vector<DelayedCall> delayedCalls_;
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<Ref<SceneObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;

  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> prototypes_;
  SceneSource* source_ = nullptr;
  std::vector<std::string> buildOrder_;
  std::string pendingScene_;
  std::shared_ptr<AsyncSceneLoad> pendingAsync_;
  std::unique_ptr<Scene> asyncBuilt_;
  int asyncStage_ = 0;
  std::vector<std::pair<int, SceneLoadedListener>> sceneLoaded_;
  int nextListenerId_ = 1;
  std::unordered_map<std::type_index, void*> services_;
};

}  // namespace dl
