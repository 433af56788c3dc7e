/*
 * Registers the id and state fields that shop list entries share.
 */
#include "game/shops/StateItem.h"

#include "engine/core/TypeRegistry.h"

namespace game {

DL_REGISTER_COMPONENT(StateItem, dl::Behaviour) {
  t.field("id", &StateItem::id);
  t.field("state", &StateItem::state);
}

}  // namespace game
