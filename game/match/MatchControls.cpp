/*
 * Hands the settings from ControlSettings::Read straight to Apply, once, when the component
 * starts.
 */
#include "game/match/MatchControls.h"

#include "engine/core/TypeRegistry.h"
#include "game/match/ControlSettings.h"

namespace game {

DL_REGISTER_COMPONENT(MatchControls, dl::Behaviour) {}

void MatchControls::onStart() {
  dl::World& w = world();
  ControlSettings::Apply(w, ControlSettings::Read(w));
}

}  // namespace game
