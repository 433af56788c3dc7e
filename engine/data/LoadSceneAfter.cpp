/*
 * Waits for delay in a routine started from onStart, then loads the scene; Load is also registered
 * as a message, which skips the wait.
 */
#include "engine/data/LoadSceneAfter.h"

#include "engine/core/World.h"

namespace dl {

DL_REGISTER_COMPONENT(LoadSceneAfter, Behaviour) {
  // Data files use these names as keys, so renaming one makes files that set it fail to load.
  t.field("scene", &LoadSceneAfter::scene);
  t.field("buildIndex", &LoadSceneAfter::buildIndex);
  t.field("delay", &LoadSceneAfter::delay);
  t.field("realTime", &LoadSceneAfter::realTime);
  t.message("Load", &LoadSceneAfter::Load);
}

void LoadSceneAfter::Load() {
  if (!scene.empty())
    world().loadScene(scene);
  else
    world().loadScene(buildIndex);
}

void LoadSceneAfter::onStart() {
  startRoutine(run());
}

Routine LoadSceneAfter::run() {
  if (realTime)
    co_await waitRealSeconds(delay);
  else
    co_await waitSeconds(delay);
  Load();
}

}  // namespace dl
