/*
 * Asks each shop component for its static type in a single call, so one function covers the whole
 * shop layer.
 */
#include "game/shops/Types.h"

#include "game/shops/GunChoice.h"
#include "game/shops/GunShopPanel.h"
#include "game/shops/GunsItem.h"
#include "game/shops/PricedItem.h"
#include "game/shops/ShopPanel.h"
#include "game/shops/SkinItem.h"
#include "game/shops/SkinShopPanel.h"
#include "game/shops/StateItem.h"
#include "game/shops/UnlockSkinItem.h"
#include "game/shops/UnlockSkinShopPanel.h"
#include "game/shops/WearEquip.h"
#include "game/shops/WearItem.h"

namespace game {

// StateItem comes before UnlockSkinItem and PricedItem before WearItem: a base goes ahead of the
// items built on it.
void registerShopTypes() {
  GunsItem::staticType();
  GunChoice::staticType();
  GunShopPanel::staticType();
  StateItem::staticType();
  PricedItem::staticType();
  SkinItem::staticType();
  WearItem::staticType();
  UnlockSkinItem::staticType();
  ShopPanel::staticType();
  SkinShopPanel::staticType();
  UnlockSkinShopPanel::staticType();
  WearEquip::staticType();
}

}  // namespace game
