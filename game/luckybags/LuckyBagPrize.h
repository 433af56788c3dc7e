#pragma once
// What both lucky-bag panels share: the prize draw, the video request and the animations that
// run while the game behind them stands still.
#include <string>

#include "engine/core/Routine.h"
#include "game/host/ClientIdeSystem.h"
#include "game/rewards/PrizeLadder.h"

namespace dl {
class SceneObject;
class Tweens;
class World;
}  // namespace dl

namespace game {

// A lucky bag pays from the first rows of the shared ladder only (100 coins ... 3 stamina).
inline constexpr int kLuckyBagPrizeRows = 6;
inline constexpr const char* kLuckyBagVideoLine = "请求视频，需要制定类型 JOperate.LBR或JOperate.RP";
inline constexpr const char* kLuckyBagTapSound = "Sounds/FDBtn";

// A uniformly random row 0..5 of the ladder.
Prize DrawLuckyBagPrize();

// The video of both panels goes out without the test prefix. A watched video runs `reward`,
// whether the panel that asked is still there or not.
using LuckyBagReward = void (*)(dl::World& world);
void RequestLuckyBagVideo(dl::World& world, const std::string& tag, LuckyBagReward reward);

// The close button: there at scale 0 at once, then bounced to full size over `seconds`.
void HideCloseButton(dl::SceneObject* button);
void BounceInCloseButton(dl::Tweens* tweens, dl::SceneObject* button, float seconds);

// The presentation's picture (child 0 of `item`): scaled from 0 to 1, then swung to 20 degrees
// and back for as long as it lives. Unscaled, like everything on these panels.
void HidePicture(dl::SceneObject* item);
void AnimatePicture(dl::Tweens* tweens, dl::SceneObject* item);

// Real-time ticks at a fixed period that do not drift with the frame length: each wait ends at
// the next multiple of the period after the start, however late the previous frame woke.
class RealTicker {
 public:
  RealTicker(const dl::World& world, double period);
  dl::WaitRealSeconds next();

 private:
  const dl::World& world_;
  double period_;
  double due_;
};

}  // namespace game
