/*
 * Calls staticType() on the match components in one place, so a single call to registerMatchTypes
 * covers them. It keeps no state and uses none of the results. A component is covered here only by
 * a line of its own, and its header must be included above because the call needs the full class.
 */
#include "game/match/Types.h"

#include "game/match/AudioEffect.h"
#include "game/match/BloodEffect.h"
#include "game/match/CNController.h"
#include "game/match/CNMouseLook.h"
#include "game/match/Crosshair.h"
#include "game/match/DeActive.h"
#include "game/match/GameButton.h"
#include "game/match/HandedControl.h"
#include "game/match/HitMarker.h"
#include "game/match/HurtFeedback.h"
#include "game/match/Item.h"
#include "game/match/LowHealthWarning.h"
#include "game/match/MatchControls.h"
#include "game/match/MinimapSetting.h"
#include "game/match/ObjectPooler.h"
#include "game/match/PlayerControl.h"
#include "game/match/PracticeTarget.h"
#include "game/match/TextEffect.h"
#include "game/match/TouchButton.h"
#include "game/match/Vibration.h"
#include "game/match/WiggleEffect.h"

namespace game {

void registerMatchTypes() {
  CNController::staticType();
  CNMouseLook::staticType();
  TouchButton::staticType();
  GameButton::staticType();
  PlayerControl::staticType();
  Vibration::staticType();
  // ObjectPoolItem, the record type of the pool's entries, has no line of its own here.
  ObjectPooler::staticType();
  TextEffect::staticType();
  BloodEffect::staticType();
  DeActive::staticType();
  WiggleEffect::staticType();
  AudioEffect::staticType();
  Item::staticType();
  PracticeTarget::staticType();
  HitMarker::staticType();
  HurtFeedback::staticType();
  Crosshair::staticType();
  LowHealthWarning::staticType();
  MinimapSetting::staticType();
  HandedControl::staticType();
  MatchControls::staticType();
}

}  // namespace game
