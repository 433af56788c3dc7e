/*
 * Runs a tapping game against a draining meter while the world's time scale is 0. Init draws the
 * number of taps needed and starts two routines, one that brings the close button late and one
 * that drains the meter; ShowPanel picks one of the presentations and stops the game. Taps and
 * drain both change btnNum, and showMeter turns it into the slider's 0..1. When the meter is full,
 * onBtn asks for the video and closes the panel, so the prize is paid by a static function that
 * needs no panel. HidePanel sets time running again.
 */
#include "game/luckybags/FDPanel.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/base/Tags.h"
#include "game/host/AdShow.h"
#include "game/host/ClientIde.h"
#include "game/luckybags/LuckyBagPrize.h"
#include "game/ui/BKMusic.h"
#include "game/ui/PanelButtons.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

struct PresentationTexts {
  const char* contextCh;
  const char* contextEn;
  const char* buttonCh;
  const char* buttonEn;
};

// The row number is also the index into FdTypeObj, so a new presentation needs a larger
// kPresentations, a row here and an object at the same place in that list. A row left out would
// hold null strings.
constexpr PresentationTexts kTexts[FDPanel::kPresentations] = {
    {"连续点击助力打开福袋!", "Quick click to help open the lucky bag!", "打开福袋", "OPEN"},
    {"连续点击助力打开礼盒!", "Quickly click to help open the treasure chest!", "打开礼盒", "OPEN"},
    {"连续点击给气球充气领取道具!", "Quickly inflate the balloon to get items!", "充 气", "OPEN"},
    {"连续点击摇一摇抽取神秘道具!", "Quickly click to get items!", "摇一摇", "OPEN"},
};

}  // namespace

DL_REGISTER_COMPONENT(FDPanel, BasePanel) {
  t.field("FdTypeObj", &FDPanel::FdTypeObj);
  t.field("closeBtn", &FDPanel::closeBtn);
  t.field("openBtn", &FDPanel::openBtn);
  t.field("fdBtnText", &FDPanel::fdBtnText);
  t.field("fdContext", &FDPanel::fdContext);
  t.field("fdSlider", &FDPanel::fdSlider);
  t.field("btnNum", &FDPanel::btnNum);
  t.field("btnMax", &FDPanel::btnMax);
  t.field("closeBtnTime", &FDPanel::closeBtnTime);
  t.field("fdIndex", &FDPanel::fdIndex);
  t.field("drainStep", &FDPanel::drainStep);
  t.field("drainPeriod", &FDPanel::drainPeriod);
  t.message("onBtn", &FDPanel::onBtn);
  t.message("onDele", &FDPanel::onDele);
  t.routine("showBtns", &FDPanel::showBtns);
  t.routine("ReduceProgress", &FDPanel::ReduceProgress);
}

void FDPanel::Init() {
  btnMax = dl::Random::range(3, 7);
  startRoutine(showBtns());
  startRoutine(ReduceProgress());
  OnClickWithSound(closeBtn, [this] { onDele(); });
  // onBtn plays its own tap sound, so this button is not wired through OnClickWithSound like the
  // close button.
  if (openBtn) openBtn->onClick.addListener([this] { onBtn(); });
}

void FDPanel::ShowPanel() {
  BasePanel::ShowPanel();
  // All presentations go off first; ShowItem then switches on just the chosen one.
  for (dl::SceneObject* o : FdTypeObj)
    if (o) o->setActive(false);
  fdIndex = dl::Random::range(0, kPresentations - 1);
  startRoutine(ShowItem(fdIndex));
  const PresentationTexts& t = kTexts[fdIndex];
  if (fdContext) fdContext->text = AdShow::AdFanYi(t.contextCh, t.contextEn);
  if (fdBtnText) fdBtnText->text = AdShow::AdFanYi(t.buttonCh, t.buttonEn);
  world().setTimeScale(0.0);
}

void FDPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  if (dl::SceneObject* raiser = world().findWithTag(tags::kLuckyBag)) world().destroy(*raiser);
  // Goes back to 1, not to whatever scale was in force before the panel opened.
  world().setTimeScale(1.0);
}

void FDPanel::onBtn() {
  // Taps during the close would ask for a second video.
  if (closing()) return;
  btnNum += 1.0f;
  AdShow::AdVibShort();
  PlayUiSound(kLuckyBagTapSound);
  showMeter();
  // With btnMax at 5, the tap that lifts btnNum from 4.3 to 5.3 fills the meter, while one that
  // lifts it to 4.9 does not.
  if (btnNum < static_cast<float>(btnMax)) return;
  if (fdSlider) fdSlider->setValue(1.0f);
  btnNum = 0.0f;
  RequestLuckyBagVideo(world(), JOperate::RP, &FDPanel::GetReward);
  onDele();
}

void FDPanel::onDele() {
  if (UIManager* ui = UIManager::Instance()) ui->HidePanel<FDPanel>();
}

// Takes the world as an argument and looks the panel up by type, because onBtn has already begun
// closing the panel when the video's result arrives. Time is set running before the prize is
// presented.
void FDPanel::GetReward(dl::World& world) {
  const Prize prize = DrawLuckyBagPrize();
  GrantPrize(prize);
  world.setTimeScale(1.0);
  if (UIManager* ui = UIManager::Instance()) ui->HidePanel<FDPanel>();
  PresentPrize(prize);
}

void FDPanel::showMeter() {
  // 3 taps of 5 show as 0.6. The test of btnMax keeps the division from meeting a zero.
  if (fdSlider && btnMax > 0) fdSlider->setValue(std::clamp(btnNum / static_cast<float>(btnMax), 0.0f, 1.0f));
}

dl::Routine FDPanel::showBtns() {
  dl::SceneObject* button = closeBtn ? &closeBtn->object() : nullptr;
  HideCloseButton(button);
  // Real seconds, because ShowPanel has stopped scaled time.
  co_await dl::waitRealSeconds(static_cast<float>(closeBtnTime));
  BounceInCloseButton(world().service<dl::Tweens>(), button, fadeTime);
}

dl::Routine FDPanel::ReduceProgress() {
  RealTicker ticker(world(), drainPeriod);
  while (btnNum < static_cast<float>(btnMax)) {
    co_await ticker.next();
    // By default this takes 0.1 tap every 0.1 second, one tap a second, so the player has to tap
    // faster than that to gain ground. The floor at 0 means that idling costs no more than what
    // was collected.
    btnNum -= drainStep;
    if (btnNum < 0.0f) btnNum = 0.0f;
    showMeter();
  }
}

dl::Routine FDPanel::ShowItem(int index) {
  if (index < 0 || index >= static_cast<int>(FdTypeObj.size())) co_return;
  dl::SceneObject* item = FdTypeObj[static_cast<std::size_t>(index)];
  HidePicture(item);
  co_await dl::waitRealSeconds(0.1f);
  AnimatePicture(world().service<dl::Tweens>(), item);
}

}  // namespace game
