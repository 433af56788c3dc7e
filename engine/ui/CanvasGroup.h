#pragma once
// Settings for a whole UI subtree: alpha multiplies down through nested groups, and a group
// can make its subtree non-interactable or let pointers pass through it. A disabled group has
// no effect.
#include "engine/core/Component.h"

namespace dl {

class CanvasGroup : public Behaviour {
  DL_COMPONENT(CanvasGroup)
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  // Start afresh here instead of combining with the groups above.
  bool ignoreParentGroups = false;
};

}  // namespace dl
