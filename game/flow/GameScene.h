#pragma once
// The match scene's switchboard on "GameScene": shows the in-match overlay, asks the host for an
// operation shortly after the start, and routes the attack button to the drawn weapon by name.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace dl {
class SceneObject;
}

namespace game {

class GameScene : public dl::Behaviour {
  DL_COMPONENT(GameScene)
 public:
  std::vector<dl::SceneObject*> Guns;  // the eight weapon objects in slot order

  void ShowAd();
  // One attack of the weapon whose object is called `name` (exact, case-sensitive).
  void SelectedGun(const std::string& name);

 protected:
  void onCreate() override;
  void onStart() override;

 private:
  void showOverlay();
};

}  // namespace game
