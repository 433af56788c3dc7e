/*
 * Names each lottery component's staticType() once, so that one call to registerLotteryTypes()
 * touches every type in the list; a new lottery component needs its own line here.
 */
#include "game/lottery/Types.h"

#include "game/lottery/DrawPanel.h"
#include "game/lottery/GirdImg.h"
#include "game/lottery/GirdItem.h"
#include "game/lottery/GirdPanel.h"
#include "game/lottery/TurnPanel.h"
#include "game/lottery/WheelImage.h"
#include "game/lottery/goLuckyDraw.h"

namespace game {

void registerLotteryTypes() {
  WheelImage::staticType();
  TurnPanel::staticType();
  GirdItem::staticType();
  GirdImg::staticType();
  GirdPanel::staticType();
  goLuckyDraw::staticType();
  DrawPanel::staticType();
}

}  // namespace game
