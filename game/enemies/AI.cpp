#include "game/enemies/AI.h"

namespace game {

DL_REGISTER_COMPONENT(AI, dl::Behaviour) {
  t.field("hp", &AI::hp);
  t.field("rangeAttack", &AI::rangeAttack);
  t.field("hhp", &AI::hhp);
}

void AI::resetHP() {
  hhp = hp;
}

}  // namespace game
