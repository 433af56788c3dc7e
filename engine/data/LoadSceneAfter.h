#pragma once
// Loads a scene (by name, or by build index when no name is set) a while after it starts;
// placeholder flow for scenes whose own entry components do not exist yet, and for tests.
#include <string>

#include "engine/core/Component.h"

namespace dl {

class LoadSceneAfter : public Behaviour {
  DL_COMPONENT(LoadSceneAfter)
 public:
  std::string scene;
  int buildIndex = -1;
  float delay = 0.0f;
  bool realTime = false;  // wait on the unscaled clock

  // Loads at once: a button's click message ("Load") on a disabled loader, which never starts
  // its timer, makes it a menu entry.
  void Load();

 protected:
  void onStart() override;

 private:
  Routine run();
};

}  // namespace dl
