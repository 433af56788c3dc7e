/*
 * Turns a touch phase into a fixed lowercase word; a value outside the enum falls past the switch
 * and gives "?".
 */
#include "engine/input/Touch.h"

namespace dl {

const char* touchPhaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began:
      return "began";
    case TouchPhase::Moved:
      return "moved";
    case TouchPhase::Stationary:
      return "stationary";
    case TouchPhase::Ended:
      return "ended";
    case TouchPhase::Canceled:
      return "canceled";
  }
  return "?";
}

}  // namespace dl
