#pragma once
// An on-screen control (a stick, an action button). Each one joins the world's
// TouchControlManager when created, so all of them can be switched off and on together.
#include "engine/core/Component.h"

namespace dl {

class TouchControl : public Behaviour {
  DL_COMPONENT(TouchControl)
 public:
  // Lets go of whatever finger or state it holds, back to rest.
  virtual void releaseControl() {}

 protected:
  void onCreate() override;
  void onDestroy() override;
};

}  // namespace dl
