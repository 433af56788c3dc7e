#pragma once
// How the current match ended. The player's death, the mission clock, the last kill and the
// loss volumes can each end a mission; the first one decides, and what comes later (a kill
// report after the lost panel opened, a second loss volume) must not open a result panel over it.
#include <string_view>

#include "game/base/PanelRequests.h"

namespace game {

enum class MatchResult { Running, Won, Lost };

struct MatchOutcome {
  static inline MatchResult result = MatchResult::Running;

  static bool over() { return result != MatchResult::Running; }
  // A new match (its rules' first frame) starts undecided.
  static void begin() { result = MatchResult::Running; }
  // Ends the match once and opens its result panel; false if it had already ended.
  static bool finish(dl::World& world, MatchResult how, std::string_view panelClass) {
    if (over()) return false;
    result = how;
    requestShowPanel(world, panelClass);
    return true;
  }
};

}  // namespace game
