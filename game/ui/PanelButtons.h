#pragma once
// Every panel button runs its action and then plays the button sound.
#include <functional>
#include <utility>

#include "engine/ui/Button.h"
#include "game/ui/BKMusic.h"

namespace game {

inline void OnClickWithSound(dl::Button* button, std::function<void()> action) {
  if (!button) return;
  button->onClick.addListener([action = std::move(action)] {
    action();
    PlayUiSound(sounds::kButton);
  });
}

}  // namespace game
