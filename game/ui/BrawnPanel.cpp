/*
 * Closes through the UIManager when noBtn is pressed, and marks its time on screen with two ad
 * calls: AdCom once the opening has begun, AdHome once the closing has begun, without waiting for
 * either animation.
 */
#include "game/ui/BrawnPanel.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "game/host/AdShow.h"
#include "game/ui/PanelButtons.h"
#include "game/ui/UIManager.h"

namespace game {

DL_REGISTER_COMPONENT(BrawnPanel, BasePanel) {
  t.field("noBtn", &BrawnPanel::noBtn);
  t.field("freeBtn", &BrawnPanel::freeBtn);
}

void BrawnPanel::Init() {
  OnClickWithSound(noBtn, [] {
    if (UIManager* ui = UIManager::Instance()) ui->HidePanel<BrawnPanel>();
  });
}

void BrawnPanel::ShowPanel() {
  BasePanel::ShowPanel();
  AdShow::AdCom();
}

void BrawnPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  AdShow::AdHome();
}

}  // namespace game
