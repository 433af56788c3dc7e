/*
 * Forwards the tag and moves the handler into one "ADShowVideo" host call.
 */
#include "game/rewards/VideoReward.h"

#include "game/host/ClientIdeSystem.h"

namespace game {

void RequestVideo(const std::string& tag, std::function<void(bool)> handler) {
  ClientIdeSystem::Control("ADShowVideo", tag, true, std::move(handler));
}

}  // namespace game
