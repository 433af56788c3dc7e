/*
 * Registers the group's four settings as named fields; nothing here combines them with those of
 * other groups.
 */
#include "engine/ui/CanvasGroup.h"

namespace dl {

DL_REGISTER_COMPONENT(CanvasGroup, Behaviour) {
  t.field("alpha", &CanvasGroup::alpha);
  t.field("interactable", &CanvasGroup::interactable);
  t.field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  t.field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace dl
