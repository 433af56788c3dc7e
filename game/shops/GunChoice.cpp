/*
 * Turns a press of a gun-choice button into a GetGun call on the gun shop with this control's
 * gunId.
 */
#include "game/shops/GunChoice.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "game/shops/GunShopPanel.h"
#include "game/ui/PanelButtons.h"
#include "game/ui/UIManager.h"

namespace game {

DL_REGISTER_COMPONENT(GunChoice, dl::Behaviour) {
  t.field("gunId", &GunChoice::gunId);
  t.field("button", &GunChoice::button);
  t.message("Choose", &GunChoice::Choose);
}

void GunChoice::onStart() {
  // Looks on this object only when the field is empty, so a button set beforehand wins.
  if (!button) button = getComponent<dl::Button>();
  OnClickWithSound(button, [this] { Choose(); });
}

void GunChoice::Choose() {
  if (UIManager* ui = UIManager::Instance())
    if (GunShopPanel* shop = ui->GetPanel<GunShopPanel>()) shop->GetGun(gunId);
}

}  // namespace game
