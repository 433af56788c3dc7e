/*
 * Runs the prize wheel: a spin is paid with coins or comes as one of a series after a video, and
 * PlayDraw picks the slot before the wheel moves, so the animation only acts out the result.
 * OnTurnFinished pays the prize and, when its presentation ends, clears busy_ and sets Drawflag.
 * PlayFiveDraw waits on these two: busy_ for a coin spin still under way, Drawflag for each spin
 * of its own. Drawflag has to be false before PlayDraw, which hands it to SetButtons.
 */
#include "game/lottery/TurnPanel.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/BrawnManager.h"
#include "game/host/AdShow.h"
#include "game/lottery/LotteryText.h"
#include "game/rewards/GetCoinsPanel.h"
#include "game/rewards/PrizeLadder.h"
#include "game/rewards/VideoReward.h"
#include "game/ui/MainPanel.h"
#include "game/ui/PanelButtons.h"
#include "game/ui/UIManager.h"

namespace game {

DL_REGISTER_COMPONENT(TurnPanel, BasePanel) {
  t.field("turnTable", &TurnPanel::turnTable);
  t.field("adDrawBtn", &TurnPanel::adDrawBtn);
  t.field("coinDrawBtn", &TurnPanel::coinDrawBtn);
  t.field("closeBtn", &TurnPanel::closeBtn);
  t.field("price", &TurnPanel::price);
  t.field("drawPrice", &TurnPanel::drawPrice);
  t.field("turnTime", &TurnPanel::turnTime);
  t.field("videoDraws", &TurnPanel::videoDraws);
  t.field("dwId", &TurnPanel::dwId);
  t.field("Drawflag", &TurnPanel::Drawflag);
  t.message("PlayTurn", &TurnPanel::PlayTurn);
  t.message("AdPlayTurn", &TurnPanel::AdPlayTurn);
  t.routine("PlayFiveDraw", &TurnPanel::PlayFiveDraw);
}

namespace {
constexpr int kSlots = 8;
constexpr float kSlotDegrees = 360.0f / kSlots;
constexpr int kDrawnSlots = 7;  // the eighth slot is on the face but never drawn
constexpr int kFewestRounds = 4;
constexpr int kMostRounds = 5;
constexpr const char* kVideoTag = "Draws";
}  // namespace

void TurnPanel::Init() {
  if (price) price->text = "X" + std::to_string(drawPrice);
  OnClickWithSound(adDrawBtn, [this] { AdPlayTurn(); });
  OnClickWithSound(coinDrawBtn, [this] { PlayTurn(); });
  HideOnClickWithSound<TurnPanel>(closeBtn);
}

void TurnPanel::ShowPanel() {
  BasePanel::ShowPanel();
  AdShow::AdInGame();
}

void TurnPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  AdShow::AdHome();
}

void TurnPanel::SetButtons(bool interactable) {
  for (dl::Button* b : {adDrawBtn, coinDrawBtn, closeBtn})
    if (b) b->interactable = interactable;
}

void TurnPanel::PlayTurn() {
  BrawnManager& bm = BrawnManager::Instance();
  UIManager* ui = UIManager::Instance();
  // Short of coins, the player is sent to GetCoinsPanel and nothing is taken; holding exactly
  // drawPrice is enough.
  if (bm.Coins() < drawPrice) {
    if (ui) ui->ShowPanel<GetCoinsPanel>();
    return;
  }
  bm.DelCoins(drawPrice);
  if (ui)
    if (MainPanel* main = ui->GetPanel<MainPanel>()) main->ChangeCoins();
  Drawflag = false;
  PlayDraw();
}

void TurnPanel::AdPlayTurn() {
  RequestVideo(kVideoTag, [self = dl::Ref<TurnPanel>(this)](bool watched) {
    if (!watched) {
      AdShow::AdAlert(lottery_text::kTurnFailedCh, lottery_text::kTurnFailedEn);
      return;
    }
    // A watched video still buys its spins when the wheel was closed meanwhile: it opens again.
    TurnPanel* panel = self.get();
    if (!panel || panel->closing() || !panel->object().activeInHierarchy()) {
      UIManager* ui = UIManager::Instance();
      panel = ui ? ui->ShowPanel<TurnPanel>() : nullptr;
    }
    // The routine is started on the panel found above, which may be a different one from the panel
    // that asked for the video.
    if (panel) panel->startRoutine(panel->PlayFiveDraw());
  });
}

dl::Routine TurnPanel::PlayFiveDraw() {
  // A coin spin that was started while the video played finishes and pays first.
  if (busy_) co_await dl::waitUntil([this] { return !busy_; });
  for (int i = 0; i < videoDraws; ++i) {
    // Cleared for each spin, or the wait below would see the last spin's true and end at once.
    Drawflag = false;
    PlayDraw();
    co_await dl::waitUntil([this] { return Drawflag; });
  }
  dl::log::info("结束抽奖");
}

void TurnPanel::PlayDraw() {
  SetButtons(Drawflag);
  // The old spin ends before a new one starts, so two never write turned_ and the rotation
  // together.
  ClearTween();
  busy_ = true;
  if (!turnTable) return;
  auto* tw = world().service<dl::Tweens>();
  if (!tw) return;
  const int rounds = dl::Random::range(kFewestRounds, kMostRounds);
  dwId = GetDwId();
  const float z0 = turnTable->transform().localEulerAngles().z;
  // The wheel comes to rest at 45 degrees times (dwId - 1), wherever it started. For dwId 3, 4
  // rounds and a z0 of 90, a is 1440 + 360 - 90 + 90 = 1800; turning by -1800 from 90 ends at 90
  // again, which is 2 slots of 45.
  const float a =
      static_cast<float>(rounds) * 360.0f + 360.0f - kSlotDegrees * static_cast<float>(dwId - 1) + z0;

  // A turn of more than a full circle is a number tween on the angle, added to the rotation the
  // wheel had when the spin began, about the world z axis.
  turned_ = 0.0f;
  spinStart_ = turnTable->transform().rotation();
  dl::Ref<dl::SceneObject> wheel(turnTable);
  // Each step sets the rotation from spinStart_ and the whole angle so far, so rounding does not
  // add up from frame to frame.
  dl::Tween spin = tw->to([this] { return turned_; },
                          [this, wheel](float v) {
                            turned_ = v;
                            if (dl::SceneObject* o = wheel.get())
                              o->transform().setRotation(dl::angleAxisDegrees(v, dl::kForward) * spinStart_);
                          },
                          -a, turnTime)
                       .ease(dl::Ease::InOutCubic)
                       .setTarget(*turnTable);
  sequence = tw->sequence();
  sequence.append(spin)
      .onUpdate([this] { OnTurnUpdate(); })
      .onComplete([this] { OnTurnFinished(); })
      .setTarget(*turnTable);
}

void TurnPanel::OnTurnFinished() {
  dl::log::info("奖牌ID:{}", dwId);
  // dwId counts from 1 and the ladder from 0: a drawn 7 pays entry 6.
  const Prize prize = LadderPrize(dwId - 1);
  GrantPrize(prize);
  // The buttons stay off until the prize has been presented; the Ref lets the callback do nothing
  // if the panel is gone by then.
  PresentPrize(prize, [self = dl::Ref<TurnPanel>(this)] {
    if (TurnPanel* panel = self.get()) {
      panel->busy_ = false;
      panel->Drawflag = true;
      panel->SetButtons(true);
    }
  });
}

void TurnPanel::ClearTween() {
  sequence.kill(false);
  sequence = dl::Sequence();
}

int TurnPanel::GetDwId() {
  return dl::Random::range(1, kDrawnSlots);
}

void TurnPanel::OnTurnUpdate() {}

}  // namespace game
