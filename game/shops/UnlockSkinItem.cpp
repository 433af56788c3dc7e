/*
 * Shows one of two buttons according to the skin's state and hands a press of the unlock button to
 * UnlockSkinShopPanel with this entry's id.
 */
#include "game/shops/UnlockSkinItem.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "game/shops/UnlockSkinShopPanel.h"
#include "game/ui/PanelButtons.h"
#include "game/ui/UIManager.h"

namespace game {

DL_REGISTER_COMPONENT(UnlockSkinItem, StateItem) {
  t.field("unlockBtn", &UnlockSkinItem::unlockBtn);
  t.field("unlockedBtn", &UnlockSkinItem::unlockedBtn);
  t.message("UnLock", &UnlockSkinItem::UnLock);
}

void UnlockSkinItem::UpdateState(int s) {
  state = s;
  // The value is already kept at this point: a 2 is stored in state while both buttons stay as
  // they were.
  if (s != 0 && s != 1) return;
  if (unlockBtn) unlockBtn->object().setActive(s == 0);
  if (unlockedBtn) unlockedBtn->object().setActive(s == 1);
}

void UnlockSkinItem::onStart() {
  OnClickWithSound(unlockBtn, [this] { UnLock(); });
}

void UnlockSkinItem::UnLock() {
  if (UIManager* ui = UIManager::Instance())
    if (UnlockSkinShopPanel* shop = ui->GetPanel<UnlockSkinShopPanel>()) shop->UnLock(id);
}

}  // namespace game
