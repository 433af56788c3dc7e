#pragma once
// A button that sends a named message with a day number, so a calendar's template binds each
// day's controls to its panel (a plain button's messages carry no argument).
#include <string>

#include "engine/core/Component.h"

namespace dl {
class SceneObject;
}

namespace game {

class DayButton : public dl::Behaviour {
  DL_COMPONENT(DayButton)
 public:
  dl::SceneObject* target = nullptr;  // receiver of the message; this object when unset
  std::string message;                // e.g. "Sign" or "BuSign"
  int day = 1;                        // the day number handed to the message, 1 to 7

  // What a click on the button on this object does: the message, then the button sound.
  void Press();

 protected:
  void onCreate() override;
};

}  // namespace game
