/*
 * Exposes a gun's fields by name, so that they can be filled from outside the code. The type has
 * no behaviour: GunShopPanel reads the values and writes only state.
 */
#include "game/shops/GunsItem.h"

#include "engine/core/TypeRegistry.h"

namespace game {

DL_REGISTER_COMPONENT(GunsItem, dl::Behaviour) {
  t.field("id", &GunsItem::id);
  t.field("name", &GunsItem::name);
  t.field("nameCh", &GunsItem::nameCh);
  t.field("price", &GunsItem::price);
  t.field("state", &GunsItem::state);
  t.field("Damage", &GunsItem::Damage);
  t.field("Accuracy", &GunsItem::Accuracy);
  t.field("FireRate", &GunsItem::FireRate);
  t.field("Portablity", &GunsItem::Portablity);
  t.field("Bullets", &GunsItem::Bullets);
}

}  // namespace game
