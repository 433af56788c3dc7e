#pragma once
// The privacy scene: fits its canvas to the screen, and opens the game (build index 1) once the
// player has agreed — or at once on its first frame, as the game has always done.
#include <string>

#include "engine/core/Component.h"

namespace dl {
class CanvasScaler;
class SceneObject;
}  // namespace dl

namespace game {

class JPrivacyPolicy : public dl::Behaviour {
  DL_COMPONENT(JPrivacyPolicy)
 public:
  dl::SceneObject* view = nullptr;  // the privacy prompt
  dl::CanvasScaler* canvasScaler = nullptr;

  void openGame();
  void showPPScene();
  void onEnter();
  void onExit();
  void showPP();

 protected:
  void onStart() override;
};

// The full privacy text, asked from the host.
class JPPDetails : public dl::Behaviour {
  DL_COMPONENT(JPPDetails)
 public:
  dl::SceneObject* View = nullptr;
  dl::Component* contetText = nullptr;  // a Text
  dl::Component* scrollView = nullptr;  // a ScrollRect

  void show();
  void hide();
};

// Operations the host pushes ("Lucky bag rain", "Random props") open their templates here.
class JOperateFunction : public dl::Behaviour {
  DL_COMPONENT(JOperateFunction)
 public:
  std::string LBR = "UI/LBR";  // template paths
  std::string RP = "UI/RP";

  void AcceptOperate(const std::string& type);
};

}  // namespace game
