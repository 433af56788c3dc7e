#pragma once
// Mission-mode map choice among three free maps; play goes on to the level choice.
#include <array>
#include <string>

#include "engine/core/Component.h"

namespace dl {
class Text;
class Transform;
}  // namespace dl

namespace game {

class SelectMapMission : public dl::Behaviour {
  DL_COMPONENT(SelectMapMission)
 public:
  static constexpr int kMaps = 3;

  std::array<std::string, kMaps> arrName{"Italy", "City", "D_X3"};
  std::array<std::string, kMaps> arrNameCH{"洋楼", "城市区", "黑色小镇"};
  std::array<std::string, kMaps> arrNameScene{"scene01a", "scene02a", "scene03a"};
  int currentIndex = 0;
  dl::Text* textMapName = nullptr;      // "Canvas/Group1/GroupText"
  dl::Transform* groupImage = nullptr;  // "Canvas/Group1/GroupMap"

  void nextClick();
  void prevClick();
  void playClick();
  void backClick();

 protected:
  void onStart() override;

 private:
  void showCurrent();
};

}  // namespace game
