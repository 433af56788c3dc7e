/*
 * Calls NavAgent::staticType() so that a static link keeps its registration.
 */
#include "engine/nav/NavTypes.h"

#include "engine/nav/NavAgent.h"

namespace dl {

void registerNavTypes() {
  NavAgent::staticType();
}

}  // namespace dl
