/*
 * Builds the gun shop from stored ownership and the price labels on the cards, then turns a tap
 * into a purchase. onStart reads the six ownership flags into Static::hasGun and arr, then gives
 * unowned cards with a readable price a listener that calls clickBuyGun. A purchase takes the
 * coins, stores the flag and updates the card, arr and Static::hasGun together, so that screen,
 * store and shared flags agree.
 */
#include "game/flow/SelectWeapon.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/base/Static.h"
#include "game/economy/BrawnManager.h"
#include "game/economy/PrefKeys.h"
#include "game/flow/SelectionSupport.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
// Child indices within a card. The price text sits one level deeper, on the first child of the
// price tag.
constexpr int kPriceTag = 1;
constexpr int kOwnedMark = 3;
constexpr const char* kGetCoinsPanel = "GetCoinsPanel";
}  // namespace

DL_REGISTER_COMPONENT(SelectWeapon, dl::Behaviour) {
  t.field("textCoins", &SelectWeapon::textCoins);
  t.message("clickPlay", &SelectWeapon::clickPlay);
  t.message("clickBack", &SelectWeapon::clickBack);
  t.message("ChangeCoins", &SelectWeapon::ChangeCoins);
}

void SelectWeapon::onStart() {
  dl::World& w = world();
  textCoins = selection::FindText(w, "Canvas/Coins/Text");
  ChangeCoins();
  tr = selection::FindTransform(w, "Canvas/Panel/Image/Image");

  for (int i = 0; i < 6; ++i) Static::hasGun[i] = selection::StoredInt(w, PrefKeys::gun(i), 0) == 1;
  // Set after the loop, because the loop would overwrite it with the stored value.
  Static::hasGun[PrefKeys::kAlwaysOwnedGun] = true;
  arr = Static::hasGun;

  // Coins and ownership are set by now, so a layout without cards still leaves Static::hasGun
  // filled for other code.
  if (!tr) return;
  for (int i = 0; i < tr->childCount() && i < 6; ++i) {
    const dl::Transform* card = tr->child(i);
    if (arr[i]) {
      selection::SetActiveChild(card, kPriceTag, false);
      selection::SetActiveChild(card, kOwnedMark, true);
      continue;
    }
    selection::SetActiveChild(card, kPriceTag, true);
    selection::SetActiveChild(card, kOwnedMark, false);
    dl::SceneObject* tag = selection::ChildAt(card, kPriceTag);
    const std::optional<int> price =
        selection::PriceOf(tag ? selection::TextOn(selection::ChildAt(&tag->transform(), 0)) : nullptr);
    if (!price) {
      dl::log::warn("SelectWeapon: gun {} has no readable price; not for sale", i);
      continue;
    }
    dl::SceneObject& cardObject = card->object();
    dl::Button* button = cardObject.getComponent<dl::Button>();
    if (!button) button = &cardObject.addComponent<dl::Button>();
    // The tap comes long after this loop, so the listener keeps copies of price and index and a
    // Ref it checks before the call.
    dl::Ref<SelectWeapon> self(this);
    button->onClick.addListener([self, p = *price, i] {
      if (SelectWeapon* s = self.get()) s->clickBuyGun(p, i);
    });
  }
}

void SelectWeapon::clickBuyGun(int price, int indexGun) {
  // The listener stays on a card after its gun is bought; the arr check stops a second tap from
  // charging again.
  if (indexGun < 0 || indexGun >= 6 || arr[indexGun]) return;
  BrawnManager& coins = BrawnManager::Instance();
  // An exact balance is enough: 300 coins buy a gun at 300, while 299 open the coins panel and
  // change nothing.
  if (coins.Coins() < price) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowPanel(std::string(kGetCoinsPanel));
    return;
  }
  coins.DelCoins(price);
  ChangeCoins();
  selection::StoreInt(world(), PrefKeys::gun(indexGun), 1);
  if (tr && indexGun < tr->childCount()) {
    const dl::Transform* card = tr->child(indexGun);
    selection::SetActiveChild(card, kPriceTag, false);
    selection::SetActiveChild(card, kOwnedMark, true);
  }
  arr[indexGun] = true;
  Static::hasGun[indexGun] = true;
}

void SelectWeapon::clickPlay() {
  selection::SwitchTo(world(), Static::isMissionMode ? "selectmapmission" : "selectmap");
}

void SelectWeapon::clickBack() {
  selection::SwitchTo(world(), "menu");
}

void SelectWeapon::ChangeCoins() {
  if (textCoins) textCoins->text = std::to_string(BrawnManager::Instance().Coins());
}

}  // namespace game
