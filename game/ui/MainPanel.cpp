/*
 * Runs the main menu: it shows coins and stamina, opens the other panels and starts a match in the
 * chosen mode. Init does the first-run setup, asks the host which buttons and entrances to show,
 * wires the clicks and fills the counters; after that each frame ticks the stamina refill and
 * rewrites the timer. The numbers live in BrawnManager and the panel only displays them. Both play
 * buttons end in Play, which stores the mode and goes to weapon selection, behind the loading
 * panel when there is one.
 */
#include "game/ui/MainPanel.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/base/Static.h"
#include "game/economy/BrawnManager.h"
#include "game/host/AdShow.h"
#include "game/host/ChannelObj.h"
#include "game/host/ClientIde.h"
#include "game/host/ClientIdeSystem.h"
#include "game/ui/LoadPanel.h"
#include "game/ui/PanelButtons.h"
#include "game/ui/UIManager.h"

namespace game {

DL_REGISTER_COMPONENT(MainPanel, BasePanel) {
  t.field("coins", &MainPanel::coins);
  t.field("brawns", &MainPanel::brawns);
  t.field("brawnsTime", &MainPanel::brawnsTime);
  t.field("playOneBtn", &MainPanel::playOneBtn);
  t.field("playTwoBtn", &MainPanel::playTwoBtn);
  t.field("privacyBtn", &MainPanel::privacyBtn);
  t.field("moveBtn", &MainPanel::moveBtn);
  t.field("settingBtn", &MainPanel::settingBtn);
  t.field("coinsBtn", &MainPanel::coinsBtn);
  t.field("brawnBtn", &MainPanel::brawnBtn);
  t.field("signBtn", &MainPanel::signBtn);
  t.field("shopBtn", &MainPanel::shopBtn);
  t.field("turnBtn", &MainPanel::turnBtn);
  t.field("packBtn", &MainPanel::packBtn);
  t.field("girdBtn", &MainPanel::girdBtn);
  t.field("drawBtn", &MainPanel::drawBtn);
  t.field("debugBtn", &MainPanel::debugBtn);
  t.field("bgImg", &MainPanel::bgImg);
  t.field("sceneEntrance", &MainPanel::sceneEntrance);
  t.field("firstValueName", &MainPanel::firstValueName);
  t.field("bgFadeTime", &MainPanel::bgFadeTime);
  t.message("ChangeCoins", &MainPanel::ChangeCoins);
  t.message("ChangeBrawn", &MainPanel::ChangeBrawn);
  t.message("PlayMission", &MainPanel::PlayMission);
  t.message("PlayEndless", &MainPanel::PlayEndless);
}

namespace {
constexpr int kMenuPicture = 3;
constexpr const char* kSelectWeapon = "selectweapon";

void showButton(dl::Button* button, bool on) {
  if (button) button->object().setActive(on);
}
}  // namespace

void MainPanel::ShowPanel() {
  ShowAtOnce();
  // Clear until the host answers, so the fade below starts from nothing whenever the answer comes.
  if (bgImg) bgImg->color = dl::Color(0.0f, 0.0f, 0.0f, 0.0f);
  // The answer may come after this panel is gone.
  dl::Ref<MainPanel> self(this);
  ClientIdeSystem::Control(ClientIde::Img, kMenuPicture, ImageHandler([self](const std::string& sprite) {
                             MainPanel* p = self.get();
                             if (!p || !p->bgImg) return;
                             if (!sprite.empty()) {
                               p->bgImg->sprite = sprite;
                               // White leaves the picture's own colours untinted, and alpha 0
                               // keeps it unseen until the fade. Without a picture the colour
                               // stays the clear black set above, so the same fade ends in an
                               // opaque black tint.
                               p->bgImg->color = dl::Color(1.0f, 1.0f, 1.0f, 0.0f);
                             } else {
                               dl::log::info("未获得主菜单页面图片");
                             }
                             // The fade needs the tween service; in a world without one the
                             // background takes its final alpha at once.
                             if (auto* tw = p->world().service<dl::Tweens>())
                               tw->fade(*p->bgImg, 1.0f, p->bgFadeTime).ease(dl::Ease::OutCirc);
                             else
                               p->bgImg->color.a = 1.0f;
                           }),
                           lifeToken());
  AdShow::AdHome();
}

void MainPanel::HidePanel(std::function<void()> cellBack) {
  // Gone at once: no closing animation is seen, and the panel is destroyed when it completes.
  object().setActive(false);
  BasePanel::HidePanel(std::move(cellBack));
}

void MainPanel::FirstRun() {
  // The setup needs the preference store, so a world without one skips it.
  if (world().service<dl::PrefStore>()) BrawnManager::Instance().FirstRunSetup(firstValueName);
}

void MainPanel::Init() {
  // Comes before the counters are filled at the end of Init, so on a first run they already show
  // what the setup stored.
  FirstRun();
  dl::Ref<MainPanel> self(this);
  ClientIdeSystem::Control(ClientIde::ChannelInfo, ChannelHandler([self](const ChannelObj& channel) {
                             if (MainPanel* p = self.get()) p->ApplyHostButtons(channel);
                           }));
  ClientIdeSystem::Control(ClientIde::ChannelInfo, ChannelHandler([self](const ChannelObj& channel) {
                             if (MainPanel* p = self.get()) p->ApplyEntrances(channel);
                           }));

  // The play buttons are wired without OnClickWithSound because Play makes the button sound
  // itself, before the scene switch begins; the helper would play it a second time.
  if (playOneBtn) playOneBtn->onClick.addListener([this] { PlayMission(); });
  if (playTwoBtn) playTwoBtn->onClick.addListener([this] { PlayEndless(); });
  OnClickWithSound(privacyBtn, [] { AdShow::AdYscl(); });
  OnClickWithSound(moveBtn, [] { AdShow::AdMore(); });
  OnClickWithSound(settingBtn, [this] { Open("SettingPanel"); });
  OnClickWithSound(coinsBtn, [this] { Open("GetCoinsPanel"); });
  OnClickWithSound(brawnBtn, [this] { Open("BrawnPanel"); });
  OnClickWithSound(signBtn, [this] { Open("SignPanel"); });
  OnClickWithSound(shopBtn, [this] { Open("GunShopPanel"); });
  OnClickWithSound(turnBtn, [this] { Open("TurnPanel"); });
  OnClickWithSound(packBtn, [this] { Open("TurnPanel"); });
  OnClickWithSound(girdBtn, [this] { Open("GirdPanel"); });
  OnClickWithSound(drawBtn, [this] { Open("TurnPanel"); });

  ChangeCoins();
  ChangeBrawn();
}

void MainPanel::ApplyHostButtons(const ChannelObj& channel) {
  showButton(moveBtn, channel.moreGames());
  showButton(privacyBtn, channel.ysclBtn());
}

// Flags and entrances are paired by index. With three flags and two entrances the third flag is
// ignored; with one flag and two entrances the second entrance keeps the state it had.
void MainPanel::ApplyEntrances(const ChannelObj& channel) {
  const auto& flags = channel.entranceArr();
  // Flags beyond the entrances this template has switch nothing.
  for (std::size_t i = 0; i < flags.size() && i < sceneEntrance.size(); ++i)
    if (sceneEntrance[i]) sceneEntrance[i]->setActive(flags[i]);
}

void MainPanel::Open(const char* className) {
  if (UIManager* ui = UIManager::Instance()) ui->ShowPanel(className);
}

void MainPanel::ChangeCoins() {
  if (coins) coins->text = std::to_string(BrawnManager::Instance().Coins());
}

// With a maximum of 5 and 3 points left the text reads 3/5 and the timer is visible; at 5/5 or
// above the timer is hidden, as nothing is left to wait for.
void MainPanel::ChangeBrawn() {
  BrawnManager& bm = BrawnManager::Instance();
  const int now = bm.Brawns();
  if (brawns) brawns->text = std::to_string(now) + "/" + std::to_string(bm.BrawnsMax);
  if (brawnsTime) brawnsTime->object().setActive(now < bm.BrawnsMax);
}

void MainPanel::onFrame() {
  GetBrawn();
}

void MainPanel::GetBrawn() {
  BrawnManager& bm = BrawnManager::Instance();
  const BrawnManager::RefillStatus status = bm.RefillTick();
  // Copied after the tick, so it holds the value the tick left behind. The timer text changes with
  // time and is written every frame, the stamina count only when the tick reports a change.
  timeSpan = bm.nextGetBrawnsTime;
  if (brawnsTime) brawnsTime->text = status.timerText;
  if (status.staminaChanged) ChangeBrawn();
}

void MainPanel::PlayMission() {
  Play(true);
}

void MainPanel::PlayEndless() {
  Play(false);
}

void MainPanel::Play(bool mission) {
  PlayUiSound(sounds::kButton);
  AdShow::AdStartToGame();
  // Set before either way of loading below, and static, so the choice outlives this panel and the
  // scene switch.
  Static::isMissionMode = mission;
  UIManager* ui = UIManager::Instance();
  if (!ui) {
    world().loadScene(kSelectWeapon);
    return;
  }
  // The bar's action captures the world and not this panel: the panel is hidden just below and may
  // be destroyed long before the bar is full.
  dl::World* w = &world();
  ui->ShowPanel<LoadPanel>();
  ui->HidePanel<MainPanel>();
  // No loading panel means no bar to wait for, so the scene is loaded directly and the click still
  // leads somewhere.
  if (LoadPanel* load = ui->GetPanel<LoadPanel>())
    load->GoMain([w] { w->loadScene(kSelectWeapon); });
  else
    w->loadScene(kSelectWeapon);
}

}  // namespace game
