/*
 * Sends the iconNative command with the fixed text "0_100" and keeps no state.
 */
#include "game/host/AdShowNotBtnView.h"

#include "game/host/ClientIde.h"
#include "game/host/ClientIdeSystem.h"

namespace game {

DL_REGISTER_COMPONENT(AdShowNotBtnView, dl::Behaviour) {}

void AdShowNotBtnView::onStart() {
  ClientIdeSystem::Control(ClientIde::iconNative, "0_100");
}

}  // namespace game
