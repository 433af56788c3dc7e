/*
 * Shows a priced item's state by switching four controls on or off, each of them optional. State 0
 * leaves the price and buy button visible, 1 the use button, 2 the in-use mark.
 */
#include "game/shops/PricedItem.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

DL_REGISTER_COMPONENT(PricedItem, StateItem) {
  t.field("price", &PricedItem::price);
  t.field("priceObj", &PricedItem::priceObj);
  t.field("priceText", &PricedItem::priceText);
  t.field("buyBtn", &PricedItem::buyBtn);
  t.field("UseBtn", &PricedItem::UseBtn);
  t.field("UsedBtn", &PricedItem::UsedBtn);
}

namespace {
void show(dl::SceneObject* o, bool on) {
  if (o) o->setActive(on);
}
void show(dl::Button* b, bool on) {
  if (b) b->object().setActive(on);
}
}  // namespace

void PricedItem::UpdateState(int s) {
  // Stored before the range check, so a state such as 3 is kept while the controls stay as they
  // were.
  state = s;
  if (s < 0 || s > 2) return;
  show(priceObj, s == 0);
  show(buyBtn, s == 0);
  show(UseBtn, s == 1);
  show(UsedBtn, s == 2);
}

}  // namespace game
