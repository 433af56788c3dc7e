#pragma once
// Endless-mode map choice among six maps; the last three are bought once with coins.
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace dl {
class SceneObject;
class Text;
class Transform;
}  // namespace dl

namespace game {

class SelectMap : public dl::Behaviour {
  DL_COMPONENT(SelectMap)
 public:
  static constexpr int kMaps = 6;
  static constexpr int kFirstBought = 3;  // maps from here on are bought once

  dl::SceneObject* toast = nullptr;  // "Canvas/Toast", text on its first child
  std::array<std::string, kMaps> arrName{"HmoTwn", "IndeTmp", "WstWo2d", "map4", "map5", "map6"};
  std::array<std::string, kMaps> arrNameCH{"汉普顿", "尹德特普", "伐木场", "石头城", "沙漠灰", "林间小镇"};
  std::array<std::string, kMaps> arrNameScene{"scene01b", "scene02b", "scene03b",
                                              "scene04b", "scene05b", "scene06b"};
  int currentIndex = 0;
  dl::Text* textCoins = nullptr;                           // "Canvas/Title/Coins"
  dl::Text* textMapName = nullptr;                         // "Canvas/Group1/Group1Text"
  dl::Transform* groupImage = nullptr;                     // "Canvas/Group1/GroupMap"; child i pictures map i
  std::array<bool, kMaps - kFirstBought> mapLockStatus{};  // entry k: map k + 3 bought

  void nextClick();
  void prevClick();
  void playClick();
  void backClick();
  void clickBuyMap(int i, int price);
  void ChangeCoins();

 protected:
  void onStart() override;

 private:
  void showCurrent();
  dl::Routine showToast(std::string text);
  dl::RoutineHandle toastRoutine_;
};

}  // namespace game
