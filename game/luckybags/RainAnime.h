#pragma once
// The lucky-bag rain: for `time` seconds a bag falls every `createSpeed` seconds, straight down
// or diagonally, and the seconds left count down; then the rain panel closes. All on real time,
// since the game behind stands still.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace dl {
class SceneObject;
class Text;
}  // namespace dl

namespace game {

class RainAnime : public dl::Behaviour {
  DL_COMPONENT(RainAnime)
 public:
  static constexpr const char* kBagTemplate = "UI/Btn/FDBtn";

  // Spawn points of the vertical and of the diagonal rain: rectangles in a full-screen area,
  // whose anchors and position a new bag takes over on the panel canvas.
  std::vector<dl::SceneObject*> downPostions;
  std::vector<dl::SceneObject*> italicPostions;
  dl::Text* timeText = nullptr;           // seconds left
  float minDownSpeed = 1.0f;              // a bag's fall takes this many seconds at least ...
  float maxDownSpeed = 4.0f;              // ... and at most
  float createSpeed = 0.4f;               // seconds between two bags
  int time = 20;                          // seconds of rain
  int index = 0;                          // next spawn point
  dl::Vec3 DownLine{0.0f};                // fall target of the last bag made
  float DidLine = 1400.0f;                // fall distance in canvas units
  bool DownType = false;                  // true: diagonal rain
  std::vector<dl::SceneObject*> buttons;  // bags on screen

  dl::Routine BtnRain();
  dl::Routine BtnDownRain();
  dl::Routine TimeDown();
  dl::SceneObject* InitBtn();
  void DieBtn(dl::SceneObject* obj);
  void ClearBtn();
  // Ends the rain where it is: no more bags, no end of its own, the bags on screen gone.
  void StopRain();
  bool stopped() const { return stopped_; }

 protected:
  void onStart() override;

 private:
  dl::Routine rain(bool diagonal);
  bool stopped_ = false;
};

}  // namespace game
