#pragma once
// The settings screen's host corner: privacy, more-games and log-out buttons and the service
// e-mail, each shown by the channel settings asked for on the first frame.
#include <cstddef>

#include "engine/core/Component.h"

namespace dl {
class Button;
class Text;
}  // namespace dl

namespace game {

class ChannelObj;

class AdShowView : public dl::Behaviour {
  DL_COMPONENT(AdShowView)
 public:
  // Longer addresses are not mail addresses; the label shows this much of them.
  static constexpr std::size_t kMaxMailBytes = 254;

  dl::Button* policyButton = nullptr;  // shown by ysclBtn; opens the privacy text
  dl::Button* moreButton = nullptr;    // shown by moreGames; opens more games
  dl::Button* resButton = nullptr;     // shown by showLogout
  dl::Text* emailText = nullptr;       // shown by showMail

  void apply(const ChannelObj& channel);

 protected:
  void onCreate() override;
  void onStart() override;
};

}  // namespace game
