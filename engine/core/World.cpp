/*
 * Runs the game loop and owns the scenes, objects and live behaviours it acts on. Each tick
 * advances the clock, then goes through input, pending starts, physics steps, per-frame callbacks,
 * routines and delayed calls before queued destroys and scene requests are carried out. Objects
 * are built with their constructing flag set and become active in finishConstruction, so a tree is
 * complete before it wakes up. Requests to destroy or load are mostly just recorded, because the
 * loops above hold raw pointers that must stay valid until processDestroys and
 * processSceneRequests run near the end of the tick.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/FieldKinds.h"
#include "engine/core/Log.h"

namespace dl {

// A Regular scene is in place from the start, so active_ can be dereferenced before any scene is
// loaded. The -1 is the same build index that buildIndexOf gives for a name outside the build
// order.
World::World()
    : routines_(time_),
      active_(std::make_unique<Scene>("", -1, Scene::Kind::Regular)),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1, Scene::Kind::Persistent)),
      prototypes_(std::make_unique<Scene>("Prototypes", -1, Scene::Kind::Prototypes)) {}

World::~World() {
  // Systems may already be gone; objects are freed without telling them.
  systems_.clear();
  // Orderly teardown so onDisable/onDestroy run and systems release what they hold.
  unloadScene(*active_);
  unloadScene(*persistent_);
  unloadScene(*prototypes_);
  routines_.destroyAll();
}

// Adding a system twice has no effect. Only the pointer is kept, so the caller must keep the
// system alive until it is removed, and the order of adding is the order of calls in each phase.
// The phases walk systems_ with range loops, so the list must not change from inside a system
// callback.
void World::addSystem(FrameSystem& system) {
  if (std::find(systems_.begin(), systems_.end(), &system) == systems_.end()) systems_.push_back(&system);
}

void World::removeSystem(FrameSystem& system) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), &system), systems_.end());
}

// ---- live behaviours ------------------------------------------------------------------------

void World::behaviourGoesLive(Behaviour& b) {
  b.live_ = true;
  b.liveIndex_ = static_cast<int>(live_.size());
  live_.push_back(&b);
  ++liveCount_;
  // Queued on every enable until onStart has run once. A behaviour disabled before its start is
  // dropped from the list by startPending and gets queued again here.
  if (!b.started_) pendingStart_.emplace_back(&b);
  b.onEnable();
}

void World::behaviourLeavesLive(Behaviour& b) {
  b.live_ = false;
  // The slot is set to null rather than erased, so a loop in progress over live_ neither skips nor
  // repeats a neighbour. The holes are closed at the end of processDestroys.
  if (b.liveIndex_ >= 0) live_[static_cast<std::size_t>(b.liveIndex_)] = nullptr;
  b.liveIndex_ = -1;
  liveHoles_ = true;
  --liveCount_;
  b.onDisable();
}

void World::runStart(Behaviour& b) {
  // Set before the callback, so that nothing reached from onStart can start the same behaviour a
  // second time.
  b.started_ = true;
  b.onStart();
}

void World::startPending() {
  // Index loop: onStart may create objects whose behaviours join the list.
  for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
    Behaviour* b = pendingStart_[i].get();
    if (b && b->live_ && !b->started_) runStart(*b);
  }
  pendingStart_.clear();
}

// ---- the frame ------------------------------------------------------------------------------

void World::tick(double realSeconds) {
  if (realSeconds < 0) realSeconds = 0;
  time_.unscaledDeltaTime = realSeconds;
  time_.unscaledTime += realSeconds;
  // The cap applies before the scale. With a maximum of 0.1 and a scale of 2, a stall of 0.5 s
  // gives a deltaTime of 0.2, while unscaledDeltaTime stays 0.5.
  time_.deltaTime = std::min(realSeconds, time_.maximumDeltaTime) * time_.timeScale;
  time_.time += time_.deltaTime;
  ++time_.frameCount;

  for (FrameSystem* s : systems_) s->input(*this);
  startPending();
  runPhysicsSteps();

  for (FrameSystem* s : systems_) s->pointerEvents(*this);
  for (std::size_t i = 0; i < live_.size(); ++i) {
    Behaviour* b = live_[i];
    if (!b) continue;
    // Behaviours that went live after startPending, for instance in a physics step or earlier in
    // this loop, get their onStart here, just before their first onFrame. That onStart may disable
    // them, hence the second check of live_.
    if (!b->started_) {
      runStart(*b);
      if (!b->live_) continue;
    }
    b->onFrame();
  }
  for (FrameSystem* s : systems_) s->frame(*this);

  routines_.resumeFrame();
  runDelayedCalls();

  for (FrameSystem* s : systems_) s->lateFrame(*this);
  for (std::size_t i = 0; i < live_.size(); ++i) {
    Behaviour* b = live_[i];
    // A behaviour that went live after the onFrame loop has not started yet, so it is passed over
    // until the next tick starts it.
    if (b && b->started_) b->onAfterFrame();
  }

  // Destroys come before scene requests and after the loops over live_, so no loop of this tick
  // meets a freed object from the queues. Drawing comes last and already shows a scene switched in
  // here.
  processDestroys();
  processSceneRequests();

  for (FrameSystem* s : systems_) s->draw(*this);
}

// Turns variable frame time into whole steps of fixedDeltaTime and carries the remainder over.
// With steps of 0.02 and frames of 0.05, the first frame runs 2 steps and keeps 0.01; the next has
// 0.06 and runs 3. Each pass must lower the accumulator for the loop to end, so fixedDeltaTime has
// to stay above zero.
void World::runPhysicsSteps() {
  if (time_.timeScale <= 0.0) return;
  accumulator_ += time_.deltaTime;
  // A small tolerance so 0.02 s frames do not drift into skipping a step by rounding.
  const double eps = 1e-9;
  while (accumulator_ + eps >= time_.fixedDeltaTime) {
    accumulator_ -= time_.fixedDeltaTime;
    time_.fixedTime += time_.fixedDeltaTime;
    // Stays true for the behaviours, the systems and the routines of this step, so code called
    // from any of them can tell a physics step from a frame.
    time_.inPhysicsStep = true;
    for (std::size_t i = 0; i < live_.size(); ++i) {
      Behaviour* b = live_[i];
      if (!b) continue;
      if (!b->started_) {
        runStart(*b);
        if (!b->live_) continue;
      }
      b->onPhysicsStep();
    }
    for (FrameSystem* s : systems_) s->physicsStep(*this, time_.fixedDeltaTime);
    routines_.resumePhysicsStep();
    time_.inPhysicsStep = false;
  }
}

void World::runDelayedCalls() {
  // Calls added while running wait for the next frame.
  const std::size_t n = delayedCalls_.size();
  for (std::size_t i = 0; i < n; ++i) {
    DelayedCall& c = delayedCalls_[i];
    Component* target = c.target.get();
    if (!target || time_.time < c.due) continue;
    // Copied out, and the entry updated, before the call: the method may add delayed calls, which
    // can reallocate the vector and leave c dangling.
    const MessageId method = c.method;
    // A negative repeat marks a one-shot call, whose target is cleared so that the erase below
    // drops it. A repeating call advances from its due time, not from now, and fires at most once
    // per frame, so late calls catch up over later frames. The lower bound keeps a repeat of 0
    // moving: with fixedDeltaTime 0.02 it advances by 0.01.
    if (c.repeat >= 0)
      c.due += std::max(c.repeat, time_.fixedDeltaTime * 0.5);
    else
      c.target.reset();
    callMethod(*target, method);
  }
  delayedCalls_.erase(std::remove_if(delayedCalls_.begin(), delayedCalls_.end(),
                                     [](const DelayedCall& c) { return !c.target; }),
                      delayedCalls_.end());
}

// ---- objects --------------------------------------------------------------------------------

Scene& World::sceneFor(Transform* parent) {
  if (parent && parent->object().scene()) return *parent->object().scene();
  return *active_;
}

// The scene takes ownership at once, and the reference stays valid because the object itself does
// not move. Only parentless objects are registered as roots. The caller must follow up with
// finishConstruction to clear the constructing flag and activate the tree.
SceneObject& World::createUnderConstruction(std::string name, Scene& scene, Transform* parent) {
  auto obj = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject& ref = *obj;
  ref.constructing_ = true;
  scene.adopt(std::move(obj));
  if (parent) {
    ref.transform_.parent_ = parent;
    parent->children_.push_back(&ref.transform_);
    ref.activeInHierarchy_ = parent->object().activeInHierarchy_ && ref.activeSelf_ && !scene.inert();
  } else {
    scene.addRoot(ref);
    ref.activeInHierarchy_ = ref.activeSelf_ && !scene.inert();
  }
  return ref;
}

namespace {
// Lists a tree with each parent before its children and changes nothing in it. moveTree and
// freeTree use it for the same flat list, which stays usable while they alter ownership and links.
void endConstruction(SceneObject& o, std::vector<SceneObject*>& out) {
  out.push_back(&o);
  for (Transform* c : o.transform().children()) endConstruction(c->object(), out);
}
}  // namespace

void World::finishConstruction(SceneObject& root) {
  std::vector<SceneObject*> tree;
  endConstruction(root, tree);
  // The flags are cleared across the whole tree before anything is activated, so a callback on the
  // root does not meet a child still marked as constructing.
  for (SceneObject* o : tree) {
    o->constructing_ = false;
    o->activeInHierarchy_ = false;  // so activation below sees every object change
  }
  const Transform* p = root.transform().parent();
  root.refreshActive(p ? p->object().activeInHierarchy_ : true);
}

SceneObject& World::createObject(std::string name, Transform* parent) {
  SceneObject& o = createUnderConstruction(std::move(name), sceneFor(parent), parent);
  finishConstruction(o);
  return o;
}

void World::moveTree(SceneObject& root, Scene& to) {
  std::vector<SceneObject*> tree;
  endConstruction(root, tree);
  for (SceneObject* o : tree) {
    Scene* from = o->scene_;
    if (from == &to) continue;
    // Read before ownership changes hands. Only the top of a parentless tree is a scene root; the
    // others keep their transform links and just change owner.
    const bool wasRoot = o == &root && !o->transform_.parent_;
    std::unique_ptr<SceneObject> owned = from->release(*o);
    to.adopt(std::move(owned));
    if (wasRoot) to.addRoot(*o);
  }
}

// Works on the whole tree: calling it on a grandchild moves the topmost ancestor and everything
// below it. A second call finds the root already in persistent_ and does nothing.
void World::dontDestroyOnLoad(SceneObject& object) {
  SceneObject& root = object.transform().root()->object();
  if (root.scene_ == persistent_.get()) return;
  moveTree(root, *persistent_);
}

// First pass of a copy: creates objects, transforms and components, and records each original with
// its copy in map. Component fields are left for cloneUnderConstruction.
SceneObject& World::cloneTree(const SceneObject& original, Scene& scene, Transform* parent,
                              std::vector<std::pair<const SceneObject*, SceneObject*>>& map) {
  SceneObject& copy = createUnderConstruction(original.name_, scene, parent);
  copy.tag_ = original.tag_;
  copy.layer_ = original.layer_;
  copy.activeSelf_ = original.activeSelf_;
  copy.activeInHierarchy_ = false;
  copy.transform_.localPosition_ = original.transform_.localPosition_;
  copy.transform_.localRotation_ = original.transform_.localRotation_;
  copy.transform_.localScale_ = original.transform_.localScale_;
  copy.transform_.markDirty();
  map.emplace_back(&original, &copy);
  for (const auto& c : original.components_) {
    const TypeInfo& t = c->type();
    if (!t.create) {
      log::error("'{}': component type {} cannot be copied", original.path(), t.name);
      continue;
    }
    std::unique_ptr<Component> nc = t.create();
    if (auto* b = dynamic_cast<Behaviour*>(nc.get()))
      b->enabled_ = static_cast<const Behaviour&>(*c).enabled_;
    nc->owner_ = &copy;
    copy.components_.push_back(std::move(nc));
  }
  for (const Transform* ch : original.transform_.children())
    cloneTree(ch->object(), scene, &copy.transform_, map);
  return copy;
}

// Fields are copied in a second pass because a field may refer to an object further down the tree.
// By then map holds every pair of original and copy, so the copy function for each field kind can
// look up any of them.
SceneObject& World::cloneUnderConstruction(const SceneObject& original, Scene& scene, Transform* parent) {
  std::vector<std::pair<const SceneObject*, SceneObject*>> map;
  SceneObject& root = cloneTree(original, scene, parent, map);
  for (const auto& [from, to] : map) {
    for (std::size_t i = 0; i < from->components_.size(); ++i) {
      Component& src = *from->components_[i];
      Component& dst = *to->components_[i];
      src.type().forEachField(
          [&](const FieldInfo& f) { fieldKindOps(f.kind).copy(f.slotIn(src), f.slotIn(dst), f, map); });
    }
  }
  return root;
}

SceneObject& World::instantiate(const SceneObject& original, Transform* parent) {
  SceneObject& root = cloneUnderConstruction(original, sceneFor(parent), parent);
  // Prototypes and inactive originals still give a copy that follows its own active flag.
  finishConstruction(root);
  return root;
}

SceneObject& World::instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                                Transform* parent) {
  SceneObject& root = cloneUnderConstruction(original, sceneFor(parent), parent);
  // Placed before finishConstruction, so the copy is already in position when it is activated.
  root.transform().setPositionAndRotation(position, rotation);
  finishConstruction(root);
  return root;
}

// A delay is measured in time_.time, so it stretches with timeScale and stands still at 0. Without
// a delay the object is marked and queued once, repeated requests are ignored, and it remains
// usable until processDestroys.
void World::destroy(SceneObject& object, float delaySeconds) {
  if (delaySeconds > 0.0f) {
    delayedDestroys_.push_back({Ref<SceneObject>(&object), time_.time + delaySeconds});
    return;
  }
  if (object.destroyRequested_) return;
  object.destroyRequested_ = true;
  destroyQueue_.emplace_back(&object);
}

void World::destroy(Component& component) {
  // No duplicate check is needed: once the first entry has freed the component, the weak reference
  // in a later entry reads null and is skipped.
  componentDestroyQueue_.emplace_back(&component);
}

void World::freeTree(SceneObject& root) {
  std::vector<SceneObject*> tree;
  endConstruction(root, tree);
  // Disable top-down while the tree is intact, then destroy callbacks, then free.
  if (root.activeInHierarchy_ && !root.constructing_) {
    root.activeInHierarchy_ = false;
    root.deactivateTree();
  }
  for (SceneObject* o : tree) {
    for (auto& c : o->components_) {
      auto* b = dynamic_cast<Behaviour*>(c.get());
      if (!b) continue;
      // Routines stop before onDisable and onDestroy, so none of them can resume on a behaviour
      // being torn down. Clearing created_ before the callback makes onDestroy run no more than
      // once.
      routines_.stopAllOf(*b);
      if (b->live_) behaviourLeavesLive(*b);
      if (b->created_) {
        b->created_ = false;
        b->onDestroy();
      }
    }
  }
  for (SceneObject* o : tree)
    for (FrameSystem* s : systems_) s->objectDestroyed(*this, *o);
  if (Scene* sc = root.scene_) {
    if (root.transform_.parent_) root.transform_.detachFromParent();
    // Ownership of the whole tree is gathered first and links are cut on the way, so no object is
    // freed while the loop still has to visit it or a relative still points to it.
    std::vector<std::unique_ptr<SceneObject>> owned;
    for (SceneObject* o : tree) {
      o->transform_.children_.clear();
      o->transform_.parent_ = nullptr;
      if (o->scene_) owned.push_back(o->scene_->release(*o));
    }
    (void)sc;
    owned.clear();  // frees components, then objects
  }
}

// Due delayed destroys move into the ordinary queue and are therefore freed in this same call.
// Components go next, then whole objects. A component queued by a callback during the object phase
// waits for the next call.
void World::processDestroys() {
  for (auto& d : delayedDestroys_) {
    if (SceneObject* o = d.target.get(); o && time_.time >= d.due) {
      destroy(*o);
      d.target.reset();
    }
  }
  delayedDestroys_.erase(std::remove_if(delayedDestroys_.begin(), delayedDestroys_.end(),
                                        [](const DelayedDestroy& d) { return !d.target; }),
                         delayedDestroys_.end());

  // Indexed, since onDisable or onDestroy may queue further components, and these are handled in
  // the same pass.
  for (std::size_t i = 0; i < componentDestroyQueue_.size(); ++i) {
    Component* c = componentDestroyQueue_[i].get();
    if (!c) continue;
    SceneObject& o = c->object();
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
      routines_.stopAllOf(*b);
      if (b->live_) behaviourLeavesLive(*b);
      if (b->created_) {
        b->created_ = false;
        b->onDestroy();
      }
    }
    auto& list = o.components_;
    list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }),
               list.end());
  }
  componentDestroyQueue_.clear();

  // Destroy callbacks may destroy more; keep going until the queue is empty.
  while (!destroyQueue_.empty()) {
    std::vector<Ref<SceneObject>> batch;
    // Swapping empties the queue, so callbacks can add to it without disturbing the batch being
    // walked. If a parent and its child are both in the batch, freeing the parent leaves the
    // child's reference null.
    batch.swap(destroyQueue_);
    for (auto& r : batch)
      if (SceneObject* o = r.get()) freeTree(*o);
  }

  // Closing holes shifts entries, so it must happen outside the loops over live_, and each
  // liveIndex_ is rewritten to match. For example, [A, null, C] becomes [A, C] and C goes from
  // index 2 to 1.
  if (liveHoles_) {
    live_.erase(std::remove(live_.begin(), live_.end(), nullptr), live_.end());
    for (std::size_t i = 0; i < live_.size(); ++i) live_[i]->liveIndex_ = static_cast<int>(i);
    liveHoles_ = false;
  }
}

// ---- finds ----------------------------------------------------------------------------------

void World::forEachObject(const std::function<void(SceneObject&)>& fn, bool includeInactive,
                          bool includePrototypes) const {
  for (const Scene* sc :
       {active_.get(), persistent_.get(), includePrototypes ? prototypes_.get() : nullptr}) {
    if (!sc) continue;
    // Index loop over a snapshot size: fn may create objects (they are not visited).
    const std::size_t n = sc->objects().size();
    for (std::size_t i = 0; i < n && i < sc->objects().size(); ++i) {
      SceneObject& o = *sc->objects()[i];
      if (o.destroyRequested_ && !includeInactive) continue;
      if (includeInactive || o.activeInHierarchy_) fn(o);
    }
  }
}

// The first segment must match a root and the rest is looked up below it: "/UI/Menu/Title" finds
// root "UI", then "Menu/Title" under it. Roots may share a name, so a failed lookup goes on to the
// next root instead of giving up.
SceneObject* World::findByPath(std::string_view path, bool includeInactive) const {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  const std::size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (const Scene* sc : {active_.get(), persistent_.get()}) {
    for (SceneObject* r : sc->roots()) {
      if (r->name() != rootName) continue;
      Transform* t =
          slash == std::string_view::npos ? &r->transform() : r->transform().find(path.substr(slash + 1));
      if (t && (includeInactive || t->object().activeInHierarchy())) return &t->object();
    }
  }
  return nullptr;
}

SceneObject* World::find(std::string_view nameOrPath) const {
  if (nameOrPath.find('/') != std::string_view::npos) return findByPath(nameOrPath);
  SceneObject* found = nullptr;
  forEachObject([&](SceneObject& o) {
    if (!found && o.name() == nameOrPath) found = &o;
  });
  return found;
}

SceneObject* World::findWithTag(std::string_view tag) const {
  SceneObject* found = nullptr;
  forEachObject([&](SceneObject& o) {
    if (!found && o.tag() == tag) found = &o;
  });
  return found;
}

std::vector<SceneObject*> World::findAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  forEachObject([&](SceneObject& o) {
    if (o.tag() == tag) out.push_back(&o);
  });
  return out;
}

// ---- messages -------------------------------------------------------------------------------

bool World::callMethod(Component& component, MessageId method, const MessageArg& arg) {
  const MessageHandler* h = component.type().message(method);
  if (!h) return false;
  MessageArg converted;
  if (!coerceMessageArg(h->arg, arg, converted)) {
    log::error("message {} to {} on '{}': argument {} does not fit", method.name(), component.type().name,
               component.object().path(), describeArg(arg));
    return true;  // a receiver exists; the call is what failed
  }
  h->call(component, converted);
  return true;
}

bool World::sendMessage(SceneObject& target, MessageId message, const MessageArg& arg, SendOptions options) {
  bool received = false;
  if (target.activeInHierarchy()) {
    // A handler may free the target, for instance through loadSceneNow, so the weak reference is
    // tested before each component. If the target has died, a handler was found, so received is
    // true and the error path below does not touch the object.
    Ref<SceneObject> alive(&target);
    for (std::size_t i = 0; alive && i < target.components_.size(); ++i)
      received |= callMethod(*target.components_[i], message, arg);
  }
  if (!received && options == SendOptions::RequireReceiver)
    log::error("SendMessage {} has no receiver! (object '{}')", message.name(), target.path());
  return received;
}

// Each level is sent to without requiring a receiver, so a missing one is reported once for the
// starting object and not for every ancestor. Inactive ancestors are passed over by sendMessage,
// but the walk continues above them.
bool World::sendMessageUpwards(SceneObject& target, MessageId message, const MessageArg& arg,
                               SendOptions options) {
  bool received = false;
  for (Transform* t = &target.transform(); t; t = t->parent())
    received |= sendMessage(t->object(), message, arg, SendOptions::DontRequireReceiver);
  if (!received && options == SendOptions::RequireReceiver)
    log::error("SendMessage {} has no receiver! (object '{}')", message.name(), target.path());
  return received;
}

// ---- scenes ---------------------------------------------------------------------------------

int World::buildIndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < buildOrder_.size(); ++i)
    if (buildOrder_[i] == name) return static_cast<int>(i);
  return -1;
}

// Only the scene source decides. A scene it knows that is absent from buildOrder_ still loads,
// with build index -1.
bool World::canLoad(const std::string& name) const {
  if (source_ && source_->hasScene(name)) return true;
  log::error("Scene '{}' couldn't be loaded because it has not been added to the build order", name);
  return false;
}

const std::string* World::sceneAt(int buildIndex) const {
  if (buildIndex >= 0 && buildIndex < static_cast<int>(buildOrder_.size()))
    return &buildOrder_[static_cast<std::size_t>(buildIndex)];
  log::error("Cannot load scene: build index {} is out of range (0..{})", buildIndex,
             static_cast<int>(buildOrder_.size()) - 1);
  return nullptr;
}

// Records the request for processSceneRequests. A later call in the same tick replaces the earlier
// one, so only the last scene is built.
void World::loadScene(const std::string& name) {
  if (!canLoad(name)) return;
  pendingScene_ = name;
}

void World::loadScene(int buildIndex) {
  if (const std::string* name = sceneAt(buildIndex)) loadScene(*name);
}

std::shared_ptr<AsyncSceneLoad> World::loadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncSceneLoad>();
  op->sceneName = name;
  if (!canLoad(name)) {
    // A failed handle is also marked done, so a caller waiting on isDone stops waiting and can
    // then check failed.
    op->failed = true;
    op->isDone = true;
    return op;
  }
  pendingAsync_ = op;
  asyncStage_ = 0;
  asyncBuilt_.reset();
  return op;
}

std::shared_ptr<AsyncSceneLoad> World::loadSceneAsync(int buildIndex) {
  if (const std::string* name = sceneAt(buildIndex)) return loadSceneAsync(*name);
  auto op = std::make_shared<AsyncSceneLoad>();
  op->failed = op->isDone = true;
  return op;
}

int World::addSceneLoadedListener(SceneLoadedListener listener) {
  sceneLoaded_.emplace_back(nextListenerId_, std::move(listener));
  return nextListenerId_++;
}

void World::removeSceneLoadedListener(int id) {
  sceneLoaded_.erase(
      std::remove_if(sceneLoaded_.begin(), sceneLoaded_.end(), [id](const auto& p) { return p.first == id; }),
      sceneLoaded_.end());
}

void World::unloadScene(Scene& scene) {
  // Walks a copy, because freeTree releases objects from the scene as it goes.
  std::vector<SceneObject*> roots = scene.roots();
  for (SceneObject* r : roots) freeTree(*r);
  // Objects that never got a root (should not happen) go too.
  while (!scene.objects_.empty()) freeTree(*scene.objects_.back());
}

// Builds beside the running scene and leaves active_ alone. On failure the partly built objects
// are torn down and null is returned, so the caller can simply stay where it is.
std::unique_ptr<Scene> World::buildScene(const std::string& name) {
  auto scene = std::make_unique<Scene>(name, buildIndexOf(name), Scene::Kind::Regular);
  if (!source_ || !source_->buildScene(*this, *scene)) {
    log::error("Scene '{}' failed to load; staying in '{}'", name, active_->name());
    unloadScene(*scene);
    return nullptr;
  }
  return scene;
}

void World::switchScene(std::unique_ptr<Scene> next) {
  // The old scene goes first while still active, so a parentless object created by one of its
  // onDestroy callbacks lands in it and is swept up by the last loop of unloadScene. active_ is
  // replaced before the new roots are activated, so objects created during activation belong to
  // the new scene.
  unloadScene(*active_);
  active_ = std::move(next);
  // Delayed destroys and calls of the old scene's objects are dropped by their weak refs.
  std::vector<SceneObject*> roots = active_->roots();
  for (SceneObject* r : roots) finishConstruction(*r);
  for (FrameSystem* s : systems_) s->sceneLoaded(*this, *active_);
  auto listeners = sceneLoaded_;  // a listener may add or remove listeners
  for (auto& [id, fn] : listeners) fn(*active_);
}

// Switches before returning instead of at the end of the tick, so pointers into the old scene are
// dangling afterwards. The new scene is built first, and a failure leaves the current one running.
bool World::loadSceneNow(const std::string& name) {
  if (!canLoad(name)) return false;
  std::unique_ptr<Scene> next = buildScene(name);
  if (!next) return false;
  switchScene(std::move(next));
  return true;
}

void World::processSceneRequests() {
  if (!pendingScene_.empty()) {
    // Taken out before the switch, so a loadScene call made by a listener is kept as a new request
    // for the next tick. The early return makes a pending async load wait a tick as well.
    const std::string name = std::exchange(pendingScene_, {});
    if (std::unique_ptr<Scene> next = buildScene(name)) switchScene(std::move(next));
    return;
  }
  if (!pendingAsync_) return;
  AsyncSceneLoad& op = *pendingAsync_;
  // Moves one stage per tick: progress 0.1 in the first, the whole build and 0.9 in the second,
  // activation and 1.0 from the third on. While allowSceneActivation is false, the built scene
  // waits at 0.9.
  switch (asyncStage_) {
    case 0:
      op.progress = 0.1f;
      asyncStage_ = 1;
      break;
    case 1:
      asyncBuilt_ = buildScene(op.sceneName);
      if (!asyncBuilt_) {
        op.failed = op.isDone = true;
        pendingAsync_.reset();
        return;
      }
      op.progress = 0.9f;
      asyncStage_ = 2;
      break;
    default:
      if (!op.allowSceneActivation) break;
      op.progress = 1.0f;
      op.isDone = true;
      // Empties pendingAsync_ before switching, so an async load started by a callback is not
      // overwritten, while keep holds the finished handle alive until the switch is over.
      auto keep = std::move(pendingAsync_);
      switchScene(std::move(asyncBuilt_));
      break;
  }
}

}  // namespace dl
