#pragma once
// The start screen: the host's start picture (or black) behind a timed loading bar that ends
// in the main menu.
#include "game/ui/LoadBarPanel.h"

namespace game {

class StartPanel : public LoadBarPanel {
  DL_COMPONENT(StartPanel)
 public:
  // The scene the full bar opens.
  std::string menuScene = "menu";

  void Init() override;
  // No opening animation: the panel only appears.
  void ShowPanel() override;
  // Loads the menu, hides this panel and tells the ad facade loading ended.
  void GoMain();
};

}  // namespace game
