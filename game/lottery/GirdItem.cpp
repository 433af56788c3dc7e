/*
 * Keeps one cover's object active or hidden in step with a state number, which GirdPanel reads
 * from the store.
 */
#include "game/lottery/GirdItem.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace game {

DL_REGISTER_COMPONENT(GirdItem, dl::Behaviour) {
  t.field("id", &GirdItem::id);
  t.field("state", &GirdItem::state);
  t.field("box", &GirdItem::box);
}

void GirdItem::InitItem() {
  UpdateState(state);
}

void GirdItem::UpdateState(int s) {
  state = s;
  // The state is kept even when there is no box object to switch.
  if (!box) return;
  if (s == 1)
    box->setActive(false);
  else if (s == 0)
    box->setActive(true);
}

}  // namespace game
