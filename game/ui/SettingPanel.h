#pragma once
// The panel layer's settings: music on and off, the sound state, exit, log-out, the ways to the
// controls and display screens and the customer-service e-mail, each shown as the host's channel
// settings allow.
#include <functional>

#include "game/ui/BasePanel.h"

namespace dl {
class Button;
class Text;
}  // namespace dl

namespace game {

class ChannelObj;

class SettingPanel : public BasePanel {
  DL_COMPONENT(SettingPanel)
 public:
  dl::Button* closeBtn = nullptr;
  dl::Button* musicOpenBtn = nullptr;
  dl::Button* musicCloseBtn = nullptr;
  dl::Button* soundOpenBtn = nullptr;
  dl::Button* soundCloseBtn = nullptr;
  dl::Button* exitBtn = nullptr;
  dl::Button* logoutBtn = nullptr;
  dl::Text* email = nullptr;
  dl::Button* controlsBtn = nullptr;  // opens the controls screen
  dl::Button* displayBtn = nullptr;   // opens the display screen

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  // The host's channel settings applied to the panel.
  void ApplyChannel(const ChannelObj& channel);

 private:
  void ShowAudioState();
};

}  // namespace game
