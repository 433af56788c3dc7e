/*
 * Each hit arriving through damage() adds to the counters, restarts two countdowns and recolours
 * the board, and onFrame() then runs the countdowns down. The colour and rotation the board had at
 * creation are the rest state that both effects return to. Without a board, hits are still counted
 * but nothing is shown.
 */
#include "game/match/PracticeTarget.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"

namespace game {

namespace {

constexpr float kWobbleHz = 6.0f;

}  // namespace

DL_REGISTER_COMPONENT(PracticeTarget, dl::Behaviour) {
  t.field("hits", &PracticeTarget::hits);
  t.field("damageTaken", &PracticeTarget::damageTaken);
  t.field("board", &PracticeTarget::board);
  t.field("flashColor", &PracticeTarget::flashColor);
  t.field("flashSeconds", &PracticeTarget::flashSeconds);
  t.field("wobbleDegrees", &PracticeTarget::wobbleDegrees);
  t.field("wobbleSeconds", &PracticeTarget::wobbleSeconds);
  t.message("damage", &PracticeTarget::damage);
}

void PracticeTarget::onCreate() {
  if (!board) board = getComponent<dl::MeshRenderer>();
  if (board) {
    restColor_ = board->color;
    restRotation_ = board->transform().localRotation();
  }
}

// A hit during an effect sets its timer back to full length rather than adding to it.
void PracticeTarget::damage(int dam) {
  ++hits;
  damageTaken += dam;
  dl::log::info("practice target hit {}", hits);
  flash_ = flashSeconds;
  wobble_ = wobbleSeconds;
  if (board) board->color = flashColor;
}

void PracticeTarget::onFrame() {
  if (!board || (flash_ <= 0.0f && wobble_ <= 0.0f)) return;
  const float dt = time().dt();
  if (flash_ > 0.0f) {
    flash_ -= dt;
    if (flash_ <= 0.0f) board->color = restColor_;
  }
  if (wobble_ > 0.0f) {
    wobble_ -= dt;
    // A swing about the post that dies away with the remaining time.
    const float left = wobble_ > 0.0f ? wobble_ / wobbleSeconds : 0.0f;
    // With the defaults, 0.1 s after a hit left is 0.75 and the swing is 0.6 of a turn in, so the
    // angle is 8 * 0.75 * sin(216°), about -3.5 degrees. On the last step left is 0, which lands
    // exactly on the rest rotation.
    const float angle = wobbleDegrees * left * std::sin((wobbleSeconds - wobble_) * kWobbleHz * 6.28319f);
    board->transform().setLocalRotation(restRotation_ * dl::angleAxisDegrees(angle, dl::kUp));
  }
}

}  // namespace game
