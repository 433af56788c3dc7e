/*
 * Pays a fixed number of coins for a watched video, then brings the coin texts on screen up to
 * date. GetCoins requests the video, and its answer adds the coins, calls refreshCoinTexts, closes
 * the panel and announces the result.
 */
#include "game/rewards/GetCoinsPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/economy/BrawnManager.h"
#include "game/host/AdShow.h"
#include "game/rewards/VideoReward.h"
#include "game/ui/MainPanel.h"
#include "game/ui/PanelButtons.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// The coin texts that show the balance: the hub and the skin shop when open, and the
// selection screen the player is on (reached by name: those screens sit above the panels).
void refreshCoinTexts() {
  UIManager* ui = UIManager::Instance();
  if (!ui) return;
  if (MainPanel* main = ui->FindPanel<MainPanel>()) main->ChangeCoins();
  dl::World& world = ui->world();
  // The shop is found by name and called by message, so this code does not depend on its class.
  if (BasePanel* shop = ui->FindPanel("ShopPanel")) world.callMethod(*shop, dl::MessageId("ChangeCoins"));
  const std::string& scene = world.activeSceneName();
  // In the scene "selectmap" this looks for a SelectMap component on Canvas; a scene other than
  // these two gives null, and the refresh ends here.
  const char* screen = scene == "selectweapon" ? "SelectWeapon"
                       : scene == "selectmap"  ? "SelectMap"
                                               : nullptr;
  if (!screen) return;
  dl::SceneObject* canvas = world.find("Canvas");
  const dl::TypeInfo* type = dl::TypeRegistry::instance().find(screen);
  if (!canvas || !type) return;
  if (dl::Component* c = canvas->getComponent(*type)) world.callMethod(*c, dl::MessageId("ChangeCoins"));
}

}  // namespace

DL_REGISTER_COMPONENT(GetCoinsPanel, BasePanel) {
  t.field("noBtn", &GetCoinsPanel::noBtn);
  t.field("freeBtn", &GetCoinsPanel::freeBtn);
  t.message("GetCoins", &GetCoinsPanel::GetCoins);
}

void GetCoinsPanel::Init() {
  HideOnClickWithSound<GetCoinsPanel>(noBtn);
  OnClickWithSound(freeBtn, [this] { GetCoins(); });
}

void GetCoinsPanel::ShowPanel() {
  BasePanel::ShowPanel();
  AdShow::AdCom();
}

void GetCoinsPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  AdShow::AdHome();
}

void GetCoinsPanel::GetCoins() {
  // The handler captures nothing and finds the UI again when it runs, so it does not need this
  // panel to be alive.
  RequestVideo("Coins", [](bool watched) {
    if (!watched) {
      AdShow::AdAlert("领取金币失败!", "Failed to collect coins!");
      return;
    }
    BrawnManager::Instance().AddCoins(kVideoCoins);
    refreshCoinTexts();
    if (UIManager* ui = UIManager::Instance()) ui->HidePanel<GetCoinsPanel>();
    // The amount is spelled out in both texts, so it has to change together with kVideoCoins.
    AdShow::AdAlert("恭喜成功领取3000金币!", "Congratulations on successfully get 3000 coins!");
  });
}

}  // namespace game
