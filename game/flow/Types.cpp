#include "game/flow/Types.h"

#include "game/flow/DesktopControls.h"
#include "game/flow/GameScene.h"

namespace game {

void registerFlowTypes() {
  GameScene::staticType();
  DesktopControls::staticType();
}

}  // namespace game
