#include "game/shops/GunShopPanel.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/BrawnManager.h"
#include "game/host/AdShow.h"
#include "game/shops/GunsItem.h"
#include "game/shops/ShopSupport.h"
#include "game/ui/MainPanel.h"
#include "game/ui/PanelButtons.h"
#include "game/ui/UIManager.h"

namespace game {

DL_REGISTER_COMPONENT(GunShopPanel, BasePanel) {
  t.field("gunsItems", &GunShopPanel::gunsItems);
  t.field("buyBtn", &GunShopPanel::buyBtn);
  t.field("GunName", &GunShopPanel::GunName);
  t.field("GunPrice", &GunShopPanel::GunPrice);
  t.field("damageBar", &GunShopPanel::damageBar);
  t.field("accuracyBar", &GunShopPanel::accuracyBar);
  t.field("fireRateBar", &GunShopPanel::fireRateBar);
  t.field("portablityBar", &GunShopPanel::portablityBar);
  t.field("bulletsBar", &GunShopPanel::bulletsBar);
  t.field("coins", &GunShopPanel::coins);
  t.field("coinsBtn", &GunShopPanel::coinsBtn);
  t.field("closeBtn", &GunShopPanel::closeBtn);
  t.field("saveGunName", &GunShopPanel::saveGunName);
  t.field("selectGunId", &GunShopPanel::selectGunId);
  t.message("GetGun", &GunShopPanel::GetGun);
  t.message("BuyGun", &GunShopPanel::BuyGun);
  t.message("ChangeCoins", &GunShopPanel::ChangeCoins);
}

namespace {
constexpr float kFillStep = 0.01f;  // fill added per step, and seconds of game time per step
constexpr float kStepsPerFill = 100.0f;
}  // namespace

GunsItem* GunShopPanel::gunsItem(int index) const {
  if (index < 0 || index >= static_cast<int>(gunsItems.size()) || !gunsItems[index]) return nullptr;
  return gunsItems[index]->getComponent<GunsItem>();
}

void GunShopPanel::Init() {
  GetGun(0);
  ChangeCoins();
  OnClickWithSound(coinsBtn, [] { OpenPanel(kGetCoinsPanel); });
  HideOnClickWithSound<GunShopPanel>(closeBtn);
  // The selected gun as it is at the press, not the one shown when the shop was set up.
  OnClickWithSound(buyBtn, [this] { BuyGun(selectGunId); });
}

void GunShopPanel::ShowPanel() {
  BasePanel::ShowPanel();
  GetGun(0);
  ChangeCoins();
  AdShow::AdCom();
}

void GunShopPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  AdShow::AdHome();
}

void GunShopPanel::GetGun(int id) {
  GunsItem* g = gunsItem(id);
  if (!g) return;
  selectGunId = id;
  for (dl::SceneObject* o : gunsItems) {
    if (!o) continue;
    const GunsItem* item = o->getComponent<GunsItem>();
    o->setActive(item && item->id == id);
  }
  if (GunName) GunName->text = AdShow::AdFanYi(g->nameCh, g->name);

  SetFiller(damageBar, g->Damage);
  SetFiller(accuracyBar, g->Accuracy);
  SetFiller(fireRateBar, g->FireRate);
  SetFiller(portablityBar, g->Portablity);
  SetFiller(bulletsBar, g->Bullets);

  dl::PrefStore* prefs = world().service<dl::PrefStore>();
  const std::string key = ItemKey(saveGunName, id);
  g->state = prefs ? prefs->getInt(key, 0) : 0;
  if (id == 0) {
    // The first gun is always owned.
    g->state = 1;
    if (prefs) {
      prefs->setInt(key, 1);
      prefs->save();
    }
  }

  const bool owned = g->state == 1;
  if (GunPrice)
    GunPrice->text = owned ? AdShow::AdFanYi("已拥有", "Owned")
                           : std::to_string(g->price) + AdShow::AdFanYi(" 金币", " Coins");
  if (buyBtn) buyBtn->object().setActive(!owned);
}

void GunShopPanel::BuyGun(int id) {
  GunsItem* g = gunsItem(id);
  if (!g) return;
  BrawnManager& bm = BrawnManager::Instance();
  if (bm.Coins() < g->price) {
    OpenPanel(kGetCoinsPanel);
    return;
  }
  // Spend and flag reach the store in one save.
  bm.DelCoins(g->price, ItemKey(saveGunName, id), 1);
  GetGun(id);
  ChangeCoins();
  RefreshMainCoins();
  ShowBoughtMessage();
}

void GunShopPanel::ShowBoughtMessage() {
  ShowMessage(AdShow::AdFanYi("购买商品成功!", "Buy item successful!"));
}

void GunShopPanel::ChangeCoins() {
  if (coins) coins->text = std::to_string(BrawnManager::Instance().Coins());
}

void GunShopPanel::SetFiller(dl::Image* img, float amount) {
  if (!img) return;
  // A shop made hidden fills its bars when it is shown.
  if (!object().activeInHierarchy()) return;
  for (auto& [bar, handle] : fillers_)
    if (bar == img) stopRoutine(handle);
  std::erase_if(fillers_, [img](const auto& f) { return f.first == img; });
  fillers_.emplace_back(img, startRoutine(Filler(img, amount)));
}

dl::Routine GunShopPanel::Filler(dl::Image* img, float amount) {
  img->fillAmount = 0.0f;
  // Steps fall due every 0.01 s from the start; a frame longer than that takes every step due,
  // so a bar takes the same game time at any frame rate.
  int steps = 0;
  const double start = time().time;
  while (img->fillAmount < amount) {
    const double due = start + (steps + 1) * static_cast<double>(kFillStep);
    if (time().time < due) co_await dl::waitSeconds(static_cast<float>(due - time().time));
    while (img->fillAmount < amount && time().time >= start + (steps + 1) * static_cast<double>(kFillStep)) {
      ++steps;
      // Divided, not multiplied, so 30 steps read exactly 0.30 and a bar stops at its value.
      img->fillAmount = static_cast<float>(steps) / kStepsPerFill;
    }
  }
}

}  // namespace game
