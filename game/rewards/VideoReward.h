#pragma once
// One rewarded video: the request every reward panel makes, answered once by the host.
#include <functional>
#include <string>

namespace game {

// Asks the host for a rewarded video under `tag` (it goes out as "TestADShowVideo" TAG) and
// calls `handler` once with whether it was watched. The answer may come after the panel that
// asked has closed, so a handler reaches panels again through the panel manager and never
// keeps a raw pointer to its own: a watched video pays even when its panel is gone.
void RequestVideo(const std::string& tag, std::function<void(bool)> handler);

}  // namespace game
