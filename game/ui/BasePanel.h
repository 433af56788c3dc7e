#pragma once
// The base of every panel of the panel layer: opening and closing animations, the entrance of
// its buttons and the host's safe-area inset.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace dl {
class CanvasGroup;
class RectTransform;
class SceneObject;
class Tweens;
}  // namespace dl

namespace game {

class BasePanel : public dl::Behaviour {
  DL_COMPONENT(BasePanel)
 public:
  bool OpenButtnAnime = false;
  float fadeTime = 1.0f;  // seconds of each button's entrance
  dl::RectTransform* rectTransform = nullptr;
  dl::RectTransform* formTransForm = nullptr;  // the part that moves, scales and takes the inset
  bool IsPortrait = false;
  std::vector<dl::SceneObject*> buttons;
  dl::CanvasGroup* canvasGroup = nullptr;       // on the first child
  dl::CanvasGroup* panelCanvasGroup = nullptr;  // on the panel's own object
  int hight = 0;
  int width = 0;
  std::function<void()> hideCellBack;

  dl::SceneObject& gameObject() const { return object(); }

  // Wires the buttons, reads the data and fills the texts; runs on the first frame shown.
  virtual void Init() = 0;
  // Overrides call the base first, then add their own steps.
  virtual void ShowPanel();
  virtual void HidePanel(std::function<void()> cellBack);

  void PanelFadeIn();
  void PanelFadeOut();
  void ButtonsAnime();

  // The closing animation has been started and has not completed or been undone by a show.
  bool closing() const { return closing_; }

 protected:
  // Shows the panel at once, without the opening animation; a close under way is called off.
  void ShowAtOnce();
  // Panels do their set-up in Init; these two are the base's.
  void onCreate() final;
  void onStart() final;

 private:
  dl::Tweens* tweens() const;
  void closed();

  dl::Sequence close_;
  bool closing_ = false;
};

}  // namespace game
