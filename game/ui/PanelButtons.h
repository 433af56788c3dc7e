#pragma once
// Every panel button runs its action and then plays the button sound.
#include <functional>
#include <utility>

#include "engine/ui/Button.h"
#include "game/ui/BKMusic.h"
#include "game/ui/UIManager.h"

namespace game {

inline void OnClickWithSound(dl::Button* button, std::function<void()> action) {
  if (!button) return;
  button->onClick.addListener([action = std::move(action)] {
    action();
    PlayUiSound(sounds::kButton);
  });
}

// The panel's own close (or no, or ok) button: hides panel P.
template <typename P>
void HideOnClickWithSound(dl::Button* button) {
  OnClickWithSound(button, [] {
    if (UIManager* ui = UIManager::Instance()) ui->HidePanel<P>();
  });
}

}  // namespace game
