/*
 * Registers the view with no fields or messages of its own.
 */
#include "game/host/ADCanvasInfo.h"

namespace game {

DL_REGISTER_COMPONENT(ADCanvasInfo, NativeAdView) {}

}  // namespace game
