/*
 * Calls staticType() on the lucky-bag panels, rain and scenes, so one call from outside touches
 * all their types.
 */
#include "game/luckybags/Types.h"

#include "game/luckybags/FDPanel.h"
#include "game/luckybags/FDYPanel.h"
#include "game/luckybags/LuckyBagScenes.h"
#include "game/luckybags/RainAnime.h"

namespace game {

void registerLuckyBagTypes() {
  FDPanel::staticType();
  FDYPanel::staticType();
  RainAnime::staticType();
  FDScene::staticType();
  FDYScene::staticType();
}

}  // namespace game
