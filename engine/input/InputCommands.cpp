/*
 * Lets console scripts play the part of input devices. The pointer and key commands push events
 * into the platform queue, so they pass through the same processing as other queued input and show
 * up once the queue is read. The stick and action commands skip the queue and set the Joystick or
 * InputDevices directly. Only tap spans frames: it returns a condition that sends the release
 * later. The handlers hold the world by reference, so it must outlive the registered commands.
 */
#include "engine/input/InputCommands.h"

#include <memory>
#include <optional>

#include "engine/console/Console.h"
#include "engine/console/ValueText.h"
#include "engine/core/Strings.h"
#include "engine/core/World.h"
#include "engine/input/InputDevices.h"
#include "engine/input/Joystick.h"
#include "engine/platform/InputEvents.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"

namespace dl {

namespace {

// The finger a tap uses, apart from the ids scripts give touch_down.
constexpr int kTapPointerId = 1000;

PlatformEventQueue* queueOf(World& world) {
  return world.service<PlatformEventQueue>();
}

// Walks from the object up to the top, so the root counts as part of its own subtree and a null
// object gives false.
bool inSubtree(const SceneObject* o, const SceneObject& root) {
  for (const Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
    if (&t->object() == &root) return true;
  return false;
}

// An object by path or name, also among inactive ones (to say why it cannot be used).
SceneObject* findInactive(World& world, const std::string& path) {
  // A slash marks a path. A bare name takes the first match in visiting order; the visit runs on
  // to the end, so the test on found keeps later namesakes from replacing it.
  if (path.find('/') != std::string::npos) return world.findByPath(path, true);
  SceneObject* found = nullptr;
  world.forEachObject(
      [&](SceneObject& o) {
        if (!found && o.name() == path) found = &o;
      },
      true);
  return found;
}

CommandResult pushPointer(World& world, CommandCall& c, PointerPhase phase) {
  if (c.argc() != 3) return c.usageError();
  PlatformEventQueue* q = queueOf(world);
  if (!q) return CommandResult::failure(c.name + ": no platform event queue in this run");
  q->push(PointerInput{c.argInt(0), phase, {c.argFloat(1), c.argFloat(2)}});
  return CommandResult::success();
}

// An action by number, or by its name in any case.
std::optional<int> actionArgument(const std::string& word) {
  // Names are tried before numbers: "Fire" gives 1 and "12" gives 12. The range is left to the
  // caller to check.
  if (auto named = actionFromName(toLower(word))) return actionNumber(*named);
  return parseInt(word);
}

// Every check comes before the press is queued, so a refused tap leaves no finger down. Each
// refusal gives its own reason, to tell a script's author what stands in the way.
CommandResult tap(World& world, CommandCall& c) {
  if (c.argc() != 1) return c.usageError();
  const std::string& path = c.arg(0);
  auto* ui = world.service<UiSystem>();
  auto* events = world.service<EventSystem>();
  PlatformEventQueue* q = queueOf(world);
  if (!ui || !events || !q) return CommandResult::failure("tap: no UI event system in this run");
  SceneObject* target = world.find(path);
  if (!target) {
    // This second search only picks the message; an inactive object is refused either way.
    if (findInactive(world, path)) return CommandResult::failure("tap: '" + path + "' is inactive");
    return CommandResult::failure("tap: no object '" + path + "'");
  }
  const UiElement* element = ui->layout().find(*target);
  if (!element) return CommandResult::failure("tap: '" + path + "' is not on an active canvas");
  // Only the centre is tried, so an element that is partly visible but has its centre clipped away
  // is refused.
  const Vec2 centre = element->rect.center();
  if (element->clipped && !element->clip.contains(centre))
    return CommandResult::failure("tap: the centre of '" + path + "' is clipped out of view");
  const std::vector<UiHit> hits = events->raycastUI(centre);
  if (hits.empty())
    return CommandResult::failure("tap: nothing at the centre of '" + path + "' takes pointers");
  SceneObject* top = hits.front().object;
  // A hit on a descendant counts as a hit on the target, as with a label inside a button.
  if (!inSubtree(top, *target)) {
    // An ancestor being hit means the pointer went through the target to what holds it; any other
    // object is reported as covering it.
    if (inSubtree(target, *top))
      return CommandResult::failure("tap: '" + path + "' takes no pointers; its parent '" + top->path() +
                                    "' is hit there");
    return CommandResult::failure("tap: '" + path + "' is covered by '" + top->path() + "'");
  }
  q->push(PointerInput{kTapPointerId, PointerPhase::Began, centre});
  // Down goes in now; up in the frame after it was seen; done once the up was seen too.
  struct Progress {
    std::int64_t downFrame = 0;
    // Negative until the release has been sent.
    std::int64_t upFrame = -1;
  };
  // The condition runs after this function has returned, so its progress lives on the heap, where
  // copies of the condition share it.
  auto progress = std::make_shared<Progress>();
  progress->downFrame = world.time().frameCount;
  // With the press queued in frame 10, a check in 10 waits, the one in 11 queues the release, and
  // the one in 12 finishes. The release uses the centre worked out at the press, even if the
  // element has moved since.
  return CommandResult::waitUntil([&world, progress, centre] {
    const std::int64_t frame = world.time().frameCount;
    if (progress->upFrame < 0) {
      if (frame == progress->downFrame) return false;
      // The queue is looked up again on release. If it is gone, the frame is still recorded, so
      // the wait ends.
      if (PlatformEventQueue* queue = queueOf(world))
        queue->push(PointerInput{kTapPointerId, PointerPhase::Ended, centre});
      progress->upFrame = frame;
      return false;
    }
    return frame > progress->upFrame;
  });
}

}  // namespace

void registerInputCommands(Console& console, World& world) {
  console.addCommand("tap", "tap PATH",
                     "press and release a pointer on the centre of the UI element at PATH (waits for both)",
                     [&world](CommandCall& c) { return tap(world, c); });
  console.addCommand("touch_down", "touch_down ID X Y",
                     "a finger lands at X Y (screen pixels, origin bottom-left)",
                     [&world](CommandCall& c) { return pushPointer(world, c, PointerPhase::Began); });
  console.addCommand("touch_move", "touch_move ID X Y", "a finger moves to X Y",
                     [&world](CommandCall& c) { return pushPointer(world, c, PointerPhase::Moved); });
  console.addCommand("touch_up", "touch_up ID X Y", "a finger lifts at X Y",
                     [&world](CommandCall& c) { return pushPointer(world, c, PointerPhase::Ended); });
  console.addCommand("stick", "stick NAME X Y",
                     "hold the on-screen stick NAME at X Y (-1..1) until 'stick NAME 0 0'",
                     [&world](CommandCall& c) {
                       if (c.argc() != 3) return c.usageError();
                       SceneObject* o = world.find(c.arg(0));
                       if (!o) return CommandResult::failure("stick: no active object '" + c.arg(0) + "'");
                       // The search covers children, so NAME may be an object that holds the
                       // stick.
                       auto* stick = o->getComponentInChildren<Joystick>();
                       if (!stick) return CommandResult::failure("stick: '" + c.arg(0) + "' has no Joystick");
                       const Vec2 v{c.argFloat(1), c.argFloat(2)};
                       // Exactly 0 0 lets go; any other value is held with no time limit set here.
                       if (v == Vec2(0.0f))
                         stick->releaseHold();
                       else
                         stick->hold(v);
                       return CommandResult::success();
                     });
  console.addCommand("action", "action N|NAME down|up",
                     "hold or release input action N, or a named one (fire, jump, run, reload, switch, "
                     "grenade, crouch, pause)",
                     [&world](CommandCall& c) {
                       if (c.argc() != 2) return c.usageError();
                       auto* devices = world.service<InputDevices>();
                       if (!devices) return CommandResult::failure("action: no input devices in this run");
                       const std::optional<int> n = actionArgument(c.arg(0));
                       if (!n) return CommandResult::failure("action: no action named '" + c.arg(0) + "'");
                       // kMaxActions itself is out of range, and so is 0, since actions count from
                       // 1.
                       if (*n < 1 || *n >= InputDevices::kMaxActions)
                         return CommandResult::failure("action: N must be 1.." +
                                                       std::to_string(InputDevices::kMaxActions - 1));
                       const std::string how = toLower(c.arg(1));
                       if (how == "down")
                         devices->pressAction(*n);
                       else if (how == "up")
                         devices->releaseAction(*n);
                       else
                         return c.usageError();
                       return CommandResult::success();
                     });
  console.addCommand("key", "key NAME down|up",
                     "press or release a key by its SDL name ('key left shift down')",
                     [&world](CommandCall& c) {
                       // There is no upper limit, because key names may contain spaces.
                       if (c.argc() < 2) return c.usageError();
                       PlatformEventQueue* q = queueOf(world);
                       if (!q) return CommandResult::failure("key: no platform event queue in this run");
                       // The last word is the direction and is checked before the name is put
                       // together, so a forgotten "down" or "up" queues nothing.
                       const std::string how = toLower(c.args.back());
                       if (how != "down" && how != "up") return c.usageError();
                       std::string name;
                       // Joins all words but the last: "left", "shift", "down" gives "left shift".
                       for (std::size_t i = 0; i + 1 < c.argc(); ++i) name += (i ? " " : "") + c.arg(i);
                       q->push(KeyInput{toLower(name), how == "down"});
                       return CommandResult::success();
                     });
}

}  // namespace dl
