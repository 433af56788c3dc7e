/*
 * Calls staticType() on the flow components from one function, so that a single call reaches their
 * type information. The results are discarded; the calls matter for what they do. A new flow
 * component that should be reached this way needs its own line in registerFlowTypes.
 */
#include "game/flow/Types.h"

#include "game/flow/CanvasMenu.h"
#include "game/flow/CanvasScript.h"
#include "game/flow/DesktopControls.h"
#include "game/flow/GameScene.h"
#include "game/flow/LoadScene.h"
#include "game/flow/Loading.h"
#include "game/flow/MatchHints.h"
#include "game/flow/MenuScene.h"
#include "game/flow/SelectLevel.h"
#include "game/flow/SelectMap.h"
#include "game/flow/SelectMapMission.h"
#include "game/flow/SelectWeapon.h"
#include "game/flow/StartScene.h"

namespace game {

void registerFlowTypes() {
  GameScene::staticType();
  DesktopControls::staticType();
  MatchHints::staticType();
  StartScene::staticType();
  Loading::staticType();
  LoadScene::staticType();
  LoadHomeScene::staticType();
  SelectWeapon::staticType();
  SelectMap::staticType();
  SelectMapMission::staticType();
  SelectLevel::staticType();
  CanvasScript::staticType();
  MenuScene::staticType();
  CanvasMenu::staticType();
}

}  // namespace game
