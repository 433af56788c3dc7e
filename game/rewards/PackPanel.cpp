/*
 * Offers a gift pack for a watched video and remembers in the preference store that it was
 * collected. GetPackReward requests the video and passes a watched answer to the static Grant,
 * which stores the items with the flag and opens the prize pop-up. ShowPackButton reads the flag
 * on Init, on each show and after a grant.
 */
#include "game/rewards/PackPanel.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "game/economy/PrefKeys.h"
#include "game/host/AdShow.h"
#include "game/rewards/TipsPanel.h"
#include "game/rewards/VideoReward.h"
#include "game/ui/PanelButtons.h"
#include "game/ui/UIManager.h"

namespace game {

DL_REGISTER_COMPONENT(PackPanel, BasePanel) {
  t.field("closeBtn", &PackPanel::closeBtn);
  t.field("getPackBtn", &PackPanel::getPackBtn);
  t.field("itemSprite", &PackPanel::itemSprite);
  t.field("SavePackGetState", &PackPanel::SavePackGetState);
  t.message("GetPackReward", &PackPanel::GetPackReward);
  t.message("GetAllReward", &PackPanel::GetAllReward);
}

namespace {
constexpr const char* kVideoTag = "GetPackItem";
constexpr const char* kPackName = "暑期大礼包";
}  // namespace

void PackPanel::Init() {
  HideOnClickWithSound<PackPanel>(closeBtn);
  OnClickWithSound(getPackBtn, [this] { GetPackReward(); });
  ShowPackButton();
}

void PackPanel::ShowPanel() {
  BasePanel::ShowPanel();
  ShowPackButton();
  AdShow::AdCom();
}

void PackPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  AdShow::AdHome();
}

void PackPanel::ShowPackButton() {
  const dl::PrefStore* store = world().service<dl::PrefStore>();
  // A key that was never written reads as 0 and keeps the button visible; Grant writes 1, which
  // hides it. Without a store the button stays as it is.
  if (getPackBtn && store) getPackBtn->object().setActive(store->getInt(SavePackGetState, 0) <= 0);
}

void PackPanel::GetPackReward() {
  dl::log::info("获得礼包");
  // The key and the sprite are copied and the world is held by pointer, so Grant needs nothing
  // from the panel. Only the button update goes through the Ref, which is tested before use.
  RequestVideo(kVideoTag, [self = dl::Ref<PackPanel>(this), w = &world(), key = SavePackGetState,
                           sprite = itemSprite](bool watched) {
    if (!watched) {
      AdShow::AdAlert("获得礼包奖励失败!", "Failed to obtain Package!");
      return;
    }
    // A panel closed meanwhile still grants the pack it offered.
    Grant(*w, key, sprite);
    if (PackPanel* p = self.get()) p->ShowPackButton();
  });
}

void PackPanel::GetAllReward() {
  // Grants at once, without asking for a video.
  Grant(world(), SavePackGetState, itemSprite);
}

void PackPanel::Grant(dl::World& world, const std::string& stateKey, const std::string& sprite) {
  if (dl::PrefStore* store = world.service<dl::PrefStore>()) {
    store->setInt(std::string(PrefKeys::kItemTruck1), 1);
    store->setInt(std::string(PrefKeys::kItemTrailer7), 1);
    store->setInt(stateKey, 1);
    store->save();
  }
  if (UIManager* ui = UIManager::Instance()) {
    ui->ShowPanel<TipsPanel>();
    // This overload takes a name and a picture, so the pop-up shows the pack's title where a prize
    // shows its count.
    if (TipsPanel* tips = ui->GetPanel<TipsPanel>()) tips->UpdateContext(kPackName, sprite);
  }
}

}  // namespace game
