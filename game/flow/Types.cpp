/*
 * Calls staticType() on the three flow components so that their types get registered.
 */
#include "game/flow/Types.h"

#include "game/flow/DesktopControls.h"
#include "game/flow/GamePanel.h"
#include "game/flow/GameScene.h"

namespace game {

void registerFlowTypes() {
  GameScene::staticType();
  GamePanel::staticType();
  DesktopControls::staticType();
}

}  // namespace game
