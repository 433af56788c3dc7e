#include "game/rules/GameLost.h"

#include "game/base/MatchOutcome.h"
#include "game/rules/ResultPanels.h"

namespace game {

DL_REGISTER_COMPONENT(GameLost, dl::Behaviour) {}

void GameLost::onTriggerEnter(dl::Component&) {
  // Through the match's outcome: a second body entering, or a volume after a win, opens nothing.
  MatchOutcome::finish(world(), MatchResult::Lost, panels::kLostPanel);
}

}  // namespace game
