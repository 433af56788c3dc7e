/*
 * Closes itself from its OK button and leaves the text to the caller; showing it also calls
 * AdShow::AdInGame once the base class is done.
 */
#include "game/rewards/MsgPanel.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/host/AdShow.h"
#include "game/ui/PanelButtons.h"
#include "game/ui/UIManager.h"

namespace game {

DL_REGISTER_COMPONENT(MsgPanel, BasePanel) {
  t.field("message", &MsgPanel::message);
  t.field("okBtm", &MsgPanel::okBtm);
}

void MsgPanel::Init() {
  HideOnClickWithSound<MsgPanel>(okBtm);
}

void MsgPanel::ShowPanel() {
  BasePanel::ShowPanel();
  AdShow::AdInGame();
}

}  // namespace game
