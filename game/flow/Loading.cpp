#include "game/flow/Loading.h"

#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/base/Static.h"

namespace game {

DL_REGISTER_COMPONENT(Loading, dl::Behaviour) {
  t.field("textLoading", &Loading::textLoading);
}

void Loading::onStart() {
  // The new scene replaces this one as soon as it is ready.
  async = world().loadSceneAsync(Static::sceneName);
  showProgress();
}

void Loading::onFrame() {
  showProgress();
}

void Loading::showProgress() {
  if (!textLoading) return;
  const float progress = async ? async->progress : 0.0f;
  textLoading->text = "Loading " + std::to_string(static_cast<int>(progress * 100.0f)) + "%";
}

}  // namespace game
