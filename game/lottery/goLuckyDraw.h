#pragma once
// The box lottery's runner: draws a box by weight, then steps a highlight round the eight boxes
// for a few laps and stops it on the drawn one.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace dl {
class SceneObject;
}

namespace game {

class goLuckyDraw : public dl::Behaviour {
  DL_COMPONENT(goLuckyDraw)
 public:
  dl::SceneObject* transparentBox = nullptr;  // the highlight
  std::vector<dl::SceneObject*> boxList;      // the eight boxes in order round the ring
  dl::SceneObject* chooseBox = nullptr;
  bool isRotate = false;
  int index = 0;  // box under the highlight
  int num = 0;    // draws left, as last read
  std::string drawCountPPName = "MorlandyLotteryDrawCount";
  std::string drawRate = "30-30-26-10-1-1-1-1";  // per cent for each box, in order
  std::vector<int> AA;
  int laps = 3;            // whole laps before the highlight heads for the drawn box
  float stepTime = 0.06f;  // seconds on each box

  void StartLuckyDraw();
  dl::Routine Move(int k);

  // x from 1 to total; the first index whose running sum of weights exceeds it, 0 when none.
  static int RandomNum(const std::vector<int>& rate, int total);
  static int IndexFor(const std::vector<int>& rate, int x);
  // "30-30-26" -> {30, 30, 26}; a part that is not a number counts 0.
  static std::vector<int> ParseRate(const std::string& text);

 protected:
  void onStart() override;

 private:
  void PlaceHighlight(int at);
};

}  // namespace game
