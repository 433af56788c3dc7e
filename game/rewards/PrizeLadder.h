#pragma once
// The prize ladder the wheel, the nine-box grid and the lucky bags share: coins and stamina in
// alternating steps, granted when drawn and presented in the prize pop-up.
#include <functional>
#include <string>

namespace game {

struct Prize {
  static constexpr int kCoins = 1;
  static constexpr int kStamina = 2;
  int type = kCoins;
  int count = 0;

  friend bool operator==(const Prize&, const Prize&) = default;
};

// Steps 0..8: 100 coins, 1 stamina, 200 coins, 2 stamina, 300 coins, 3 stamina, 400 coins,
// 4 stamina, 2000 coins. A step outside the ladder is the first step.
Prize LadderPrize(int step);

// Pays the prize into the store (stamina has no ceiling here) and writes "奖励100金币" or
// "奖励2体力" to the debug log.
void GrantPrize(const Prize& prize);
// The same, with `markKey` = `markValue` in the same save: what paid the prize (a box opened) is
// stored with it, so a process that dies between them keeps both or neither.
void GrantPrize(const Prize& prize, const std::string& markKey, int markValue);

// Shows the prize pop-up with the prize; collecting it refreshes the main panel's coin and
// stamina texts, then runs `then` when one is given.
void PresentPrize(const Prize& prize, std::function<void()> then = {});

}  // namespace game
