/*
 * Leads the player from a start view to the bag rain and counts the bags tapped. The bags
 * themselves belong to RainAnime, whose click handler calls OnBtnClick for each tap; at btnMax
 * taps the panel asks for a video and closes. The count lives here and the bags live there, so
 * closing must also stop the rain, which HidePanel does however the close was asked for. The
 * world's time scale is 0 from ShowPanel to HidePanel, which is why the waits here use real
 * seconds.
 */
#include "game/luckybags/FDYPanel.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/base/Tags.h"
#include "game/host/AdShow.h"
#include "game/host/ClientIde.h"
#include "game/luckybags/LuckyBagPrize.h"
#include "game/luckybags/RainAnime.h"
#include "game/ui/BKMusic.h"
#include "game/ui/PanelButtons.h"
#include "game/ui/UIManager.h"

namespace game {

DL_REGISTER_COMPONENT(FDYPanel, BasePanel) {
  t.field("rainAnime", &FDYPanel::rainAnime);
  t.field("fdItem", &FDYPanel::fdItem);
  t.field("closeBtn", &FDYPanel::closeBtn);
  t.field("openBtn", &FDYPanel::openBtn);
  t.field("formBtn", &FDYPanel::formBtn);
  t.field("OpenForm", &FDYPanel::OpenForm);
  t.field("FDYForm", &FDYPanel::FDYForm);
  t.field("btnNum", &FDYPanel::btnNum);
  t.field("btnMax", &FDYPanel::btnMax);
  t.field("closeBtnTime", &FDYPanel::closeBtnTime);
  t.message("OnBtnClick", &FDYPanel::OnBtnClick);
  t.message("onDele", &FDYPanel::onDele);
  t.routine("showBtns", &FDYPanel::showBtns);
  t.routine("ShowItem", &FDYPanel::ShowItem);
}

void FDYPanel::Init() {
  // Drawn from 3 to 7, both ends included.
  btnMax = dl::Random::range(3, 7);
  startRoutine(showBtns());
  if (OpenForm) OpenForm->setActive(true);
  if (FDYForm) FDYForm->setActive(false);
  // Closing takes the bags on the canvas with it.
  OnClickWithSound(closeBtn, [this] { onDele(); });
  OnClickWithSound(openBtn, [this] { startRain(); });
  OnClickWithSound(formBtn, [this] { startRain(); });
}

// Both openBtn and formBtn lead here; a second press leaves the views as they are.
void FDYPanel::startRain() {
  if (OpenForm) OpenForm->setActive(false);
  if (FDYForm) FDYForm->setActive(true);
}

void FDYPanel::ShowPanel() {
  BasePanel::ShowPanel();
  startRoutine(ShowItem());
  world().setTimeScale(0.0);
}

void FDYPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  // No more bags over a closing panel, and no second close when the countdown ends.
  if (rainAnime) rainAnime->StopRain();
  if (dl::SceneObject* raiser = world().findWithTag(tags::kLuckyBagRain)) world().destroy(*raiser);
  world().setTimeScale(1.0);
}

void FDYPanel::OnBtnClick() {
  if (closing()) return;
  // Unlike the meter in FDPanel, this count does not drain: with btnMax at 5, the fifth bag asks
  // for the video however slowly it came.
  ++btnNum;
  dl::log::info("福袋雨:{}", btnNum);
  AdShow::AdVibShort();
  PlayUiSound(kLuckyBagTapSound);
  if (btnNum < btnMax) return;
  btnNum = 0;
  RequestLuckyBagVideo(world(), JOperate::LBR, &FDYPanel::GetReward);
  onDele();
}

void FDYPanel::onDele() {
  // Bags are removed at once, ahead of the closing. HidePanel clears them again through StopRain,
  // which then finds an empty list.
  if (rainAnime) rainAnime->ClearBtn();
  if (UIManager* ui = UIManager::Instance()) ui->HidePanel<FDYPanel>();
}

// Static, since OnBtnClick closes the panel right after asking for the video; the handler brings
// the world along instead.
void FDYPanel::GetReward(dl::World& world) {
  const Prize prize = DrawLuckyBagPrize();
  GrantPrize(prize);
  world.setTimeScale(1.0);
  PresentPrize(prize);
}

dl::Routine FDYPanel::showBtns() {
  dl::SceneObject* button = closeBtn ? &closeBtn->object() : nullptr;
  HideCloseButton(button);
  co_await dl::waitRealSeconds(static_cast<float>(closeBtnTime));
  BounceInCloseButton(world().service<dl::Tweens>(), button, fadeTime);
}

dl::Routine FDYPanel::ShowItem() {
  // The picture is put at scale 0 before the wait, so it does not show at full size during the 0.1
  // second before it pops in.
  HidePicture(fdItem);
  co_await dl::waitRealSeconds(0.1f);
  AnimatePicture(world().service<dl::Tweens>(), fdItem);
}

}  // namespace game
