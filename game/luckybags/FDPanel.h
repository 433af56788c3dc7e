#pragma once
// The lucky bag the host's "Random props" push opens: tap quickly until the meter is full and
// a video pays a random prize. The meter drains while the player stops; the game behind stands
// still while it is shown.
#include <functional>
#include <vector>

#include "engine/core/Routine.h"
#include "game/ui/BasePanel.h"

namespace dl {
class Button;
class SceneObject;
class Slider;
class Text;
class World;
}  // namespace dl

namespace game {

class FDPanel : public BasePanel {
  DL_COMPONENT(FDPanel)
 public:
  static constexpr int kPresentations = 4;  // bag, chest, balloon, shaker

  std::vector<dl::SceneObject*> FdTypeObj;  // child 0 of each is its animated picture
  dl::Button* closeBtn = nullptr;
  dl::Button* openBtn = nullptr;  // the tap button
  dl::Text* fdBtnText = nullptr;
  dl::Text* fdContext = nullptr;
  dl::Slider* fdSlider = nullptr;  // the tap meter, 0..1
  float btnNum = 0.0f;             // taps collected, draining
  int btnMax = 5;                  // taps needed; drawn anew on set-up
  int closeBtnTime = 5;            // seconds before the close button comes
  int fdIndex = 0;                 // the presentation shown
  float drainStep = 0.1f;          // the meter loses this many taps ...
  float drainPeriod = 0.1f;        // ... every this many real seconds

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  void onBtn();
  void onDele();
  // Pays a random prize and shows it; the panel need not be there any more.
  static void GetReward(dl::World& world);

  dl::Routine showBtns();
  dl::Routine ReduceProgress();
  dl::Routine ShowItem(int index);

 private:
  void showMeter();
};

}  // namespace game
