/*
 * Offers the host's side bar: the ok button asks the ad facade for it and then hides the panel,
 * the close button just hides it, and either click ends with the button sound.
 */
#include "game/ui/SidebarPanel.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "game/host/AdShow.h"
#include "game/ui/PanelButtons.h"
#include "game/ui/UIManager.h"

namespace game {

DL_REGISTER_COMPONENT(SidebarPanel, BasePanel) {
  t.field("okBtm", &SidebarPanel::okBtm);
  t.field("closeBtn", &SidebarPanel::closeBtn);
}

void SidebarPanel::Init() {
  OnClickWithSound(okBtm, [] {
    AdShow::AdSideBar();
    if (UIManager* ui = UIManager::Instance()) ui->HidePanel<SidebarPanel>();
  });
  HideOnClickWithSound<SidebarPanel>(closeBtn);
}

void SidebarPanel::ShowPanel() {
  BasePanel::ShowPanel();
  AdShow::AdInGame();
}

}  // namespace game
