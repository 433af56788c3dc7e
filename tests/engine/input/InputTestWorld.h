#pragma once
// The UI test world plus the input services, in the order an application adds them.
#include "engine/input/Input.h"
#include "engine/input/InputDevices.h"
#include "engine/input/TouchControlManager.h"
#include "tests/engine/ui/UiTestWorld.h"

namespace dl::test {

class InputTestWorld : public UiTestWorld {
 public:
  InputTestWorld() : input(world), devices(world, input), touchControls(world) {}

  void key(const std::string& name, bool down) { queue.push(KeyInput{name, down}); }

  Input input;
  InputDevices devices;
  TouchControlManager touchControls;
};

}  // namespace dl::test
