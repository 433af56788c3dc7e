#pragma once
// The prize wheel: one spin for coins, or five in a row for a watched video. A spin turns the
// wheel more than four times round and brings the drawn slot to rest under the pointer; the
// buttons stay locked until its prize has been collected.
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "game/ui/BasePanel.h"

namespace dl {
class Button;
class SceneObject;
class Text;
}  // namespace dl

namespace game {

class TurnPanel : public BasePanel {
  DL_COMPONENT(TurnPanel)
 public:
  dl::SceneObject* turnTable = nullptr;  // slot k of its face sits at 45 * k degrees
  dl::Button* adDrawBtn = nullptr;
  dl::Button* coinDrawBtn = nullptr;
  dl::Button* closeBtn = nullptr;
  dl::Text* price = nullptr;
  int drawPrice = 500;
  float turnTime = 4.0f;  // seconds of one spin
  int videoDraws = 5;     // spins bought by one video
  dl::Sequence sequence;
  int dwId = 1;  // drawn slot + 1
  bool Drawflag = false;

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  void PlayTurn();
  void AdPlayTurn();
  void PlayDraw();
  dl::Routine PlayFiveDraw();
  void OnTurnFinished();
  void ClearTween();
  int GetDwId();
  void OnTurnUpdate();

  // The three buttons together: locked while a spin runs or its prize waits.
  void SetButtons(bool interactable);
  // Degrees the running (or last) spin has turned the wheel so far; negative.
  float Turned() const { return turned_; }

 private:
  bool busy_ = false;    // from a spin's start until its prize is collected
  float turned_ = 0.0f;  // degrees of the running spin so far
  dl::Quat spinStart_{};
};

}  // namespace game
