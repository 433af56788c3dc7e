/*
 * Asks whether to log out: yes passes the request to the ad facade and does not itself hide the
 * panel, no only hides it, and showing and hiding each report to the same facade.
 */
#include "game/ui/LogoutPanel.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "game/host/AdShow.h"
#include "game/ui/PanelButtons.h"
#include "game/ui/UIManager.h"

namespace game {

DL_REGISTER_COMPONENT(LogoutPanel, BasePanel) {
  t.field("yesBtn", &LogoutPanel::yesBtn);
  t.field("noBtn", &LogoutPanel::noBtn);
}

void LogoutPanel::Init() {
  OnClickWithSound(yesBtn, [] { AdShow::AdLogout(); });
  HideOnClickWithSound<LogoutPanel>(noBtn);
}

void LogoutPanel::ShowPanel() {
  BasePanel::ShowPanel();
  AdShow::AdCom();
}

void LogoutPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  AdShow::AdHome();
}

}  // namespace game
