/*
 * Registers LoadSceneAfter as a component type by touching its static type.
 */
#include "engine/data/DataTypes.h"

#include "engine/data/LoadSceneAfter.h"

namespace dl {

void registerDataTypes() {
  LoadSceneAfter::staticType();
}

}  // namespace dl
