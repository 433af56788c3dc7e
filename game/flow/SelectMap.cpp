/*
 * Runs a map picker in which the later maps have to be bought. onStart restores the stored index,
 * reads the bought flags and puts a buy listener on pictures with a readable price; showCurrent
 * then brings up the current map's name and picture. currentIndex selects from the name and scene
 * arrays alike, while mapLockStatus decides whether playClick switches scene or shows the toast. A
 * purchase has to keep the coins, the stored flag, the picture's marks and mapLockStatus in step.
 */
#include "game/flow/SelectMap.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/BrawnManager.h"
#include "game/economy/PrefKeys.h"
#include "game/flow/SelectionSupport.h"
#include "game/host/AdShow.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
constexpr int kLockMark = 0;
constexpr int kPriceLabel = 1;
constexpr const char* kGetCoinsPanel = "GetCoinsPanel";
constexpr const char* kLockedText = "This Map is Locked !!!";
}  // namespace

DL_REGISTER_COMPONENT(SelectMap, dl::Behaviour) {
  t.field("toast", &SelectMap::toast);
  t.field("currentIndex", &SelectMap::currentIndex);
  t.field("textCoins", &SelectMap::textCoins);
  t.field("textMapName", &SelectMap::textMapName);
  t.message("nextClick", &SelectMap::nextClick);
  t.message("prevClick", &SelectMap::prevClick);
  t.message("playClick", &SelectMap::playClick);
  t.message("backClick", &SelectMap::backClick);
  t.message("ChangeCoins", &SelectMap::ChangeCoins);
}

void SelectMap::onStart() {
  dl::World& w = world();
  textCoins = selection::FindText(w, "Canvas/Title/Coins");
  textMapName = selection::FindText(w, "Canvas/Group1/Group1Text");
  toast = w.findByPath("Canvas/Toast", true);
  groupImage = selection::FindTransform(w, "Canvas/Group1/GroupMap");
  // A stored index from elsewhere (or an older build) still shows a map.
  currentIndex =
      std::clamp(selection::StoredInt(w, std::string(PrefKeys::kCurrentIndexEndLessMode), 0), 0, kMaps - 1);

  if (groupImage) {
    for (int i = 0; i < groupImage->childCount(); ++i) {
      dl::Transform* picture = groupImage->child(i);
      // Every picture starts hidden, including any beyond kMaps; showCurrent, called after the
      // loop, brings up the chosen one.
      picture->object().setActive(false);
      if (i < kFirstBought || i >= kMaps) continue;
      const bool bought = selection::StoredInt(w, PrefKeys::mapELM(i), 0) == 1;
      mapLockStatus[i - kFirstBought] = bought;
      if (bought) {
        selection::SetActiveChild(picture, kLockMark, false);
        selection::SetActiveChild(picture, kPriceLabel, false);
        continue;
      }
      // The price is read from the label on the picture, so the player is charged what the label
      // said at start. Without a readable number the map gets no buy listener and stays locked.
      const std::optional<int> price =
          selection::PriceOf(selection::TextOn(selection::ChildAt(picture, kPriceLabel)));
      if (!price) {
        dl::log::warn("SelectMap: map {} has no readable price; not for sale", i);
        continue;
      }
      dl::SceneObject& o = picture->object();
      dl::Button* button = o.getComponent<dl::Button>();
      if (!button) button = &o.addComponent<dl::Button>();
      dl::Ref<SelectMap> self(this);
      // The index and price are copied because the loop's variables are gone by the time of a tap.
      button->onClick.addListener([self, i, p = *price] {
        if (SelectMap* s = self.get()) s->clickBuyMap(i, p);
      });
    }
  }
  showCurrent();
  ChangeCoins();
}

void SelectMap::showCurrent() {
  if (textMapName) textMapName->text = selection::MapName(arrName[currentIndex], arrNameCH[currentIndex]);
  selection::ShowOnly(groupImage, currentIndex);
}

void SelectMap::nextClick() {
  AdShow::AdLevelChoose();
  // Stops at the last map instead of wrapping round: from 5 it stays at 5.
  currentIndex = std::min(currentIndex + 1, kMaps - 1);
  showCurrent();
}

void SelectMap::prevClick() {
  AdShow::AdLevelChoose();
  currentIndex = std::max(currentIndex - 1, 0);
  showCurrent();
}

void SelectMap::clickBuyMap(int i, int price) {
  AdShow::AdLevelChoose();
  // The range tests come first to keep the array index valid: map 2 would give -1 and map 6 would
  // give 3, one past the end. The bought test matters because the listener stays on the button
  // after a purchase, and a further tap must not charge again.
  if (i < kFirstBought || i >= kMaps || mapLockStatus[i - kFirstBought]) return;
  BrawnManager& coins = BrawnManager::Instance();
  // Exactly the price is enough: 300 coins buy a map at 300, while 299 open the coins panel and
  // change nothing.
  if (coins.Coins() < price) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowPanel(std::string(kGetCoinsPanel));
    return;
  }
  coins.DelCoins(price);
  selection::StoreInt(world(), PrefKeys::mapELM(i), 1);
  if (groupImage && i < groupImage->childCount()) {
    dl::Transform* picture = groupImage->child(i);
    selection::SetActiveChild(picture, kLockMark, false);
    selection::SetActiveChild(picture, kPriceLabel, false);
  }
  // Lets playClick accept the map at once, without the scene being loaded again.
  mapLockStatus[i - kFirstBought] = true;
  ChangeCoins();
}

void SelectMap::playClick() {
  if (currentIndex >= kFirstBought && !mapLockStatus[currentIndex - kFirstBought]) {
    // A second tap starts the two seconds over.
    stopRoutine(toastRoutine_);
    toastRoutine_ = startRoutine(showToast(kLockedText));
    return;
  }
  selection::StoreInt(world(), std::string(PrefKeys::kCurrentIndexEndLessMode), currentIndex);
  selection::SwitchTo(world(), arrNameScene[currentIndex]);
}

void SelectMap::backClick() {
  // Stored even when the map on show is still locked, unlike in playClick, which stores only a
  // playable one.
  selection::StoreInt(world(), std::string(PrefKeys::kCurrentIndexEndLessMode), currentIndex);
  selection::SwitchTo(world(), "menu");
}

void SelectMap::ChangeCoins() {
  if (textCoins) textCoins->text = std::to_string(BrawnManager::Instance().Coins());
}

// The text is taken by value so the routine owns it; the temporary string made in playClick does
// not outlive that call.
dl::Routine SelectMap::showToast(std::string text) {
  if (!toast) co_return;
  if (dl::Text* label = selection::TextOn(selection::ChildAt(&toast->transform(), 0))) label->text = text;
  toast->setActive(true);
  co_await dl::waitSeconds(2.0);
  toast->setActive(false);
}

}  // namespace game
