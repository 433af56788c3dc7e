/*
 * Picks a row's wording by language and writes the amount over its mark: "+{} HP" with 500 becomes
 * "+500 HP".
 */
#include "game/match/Pickups.h"

namespace game {

std::string pickupText(const PickupKind& kind, Language language) {
  std::string text(pick(language, kind.chinese, kind.english));
  const std::size_t at = text.find(kAmountMark);
  if (at != std::string::npos) text.replace(at, kAmountMark.size(), std::to_string(kind.amount));
  return text;
}

}  // namespace game
