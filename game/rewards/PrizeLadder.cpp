/*
 * Holds the shared prize table and keeps paying apart from presenting. LadderPrize picks a prize,
 * GrantPrize credits it through BrawnManager, and PresentPrize only shows it, so a caller needs
 * both of the last two.
 */
#include "game/rewards/PrizeLadder.h"

#include <array>

#include "engine/core/Log.h"
#include "game/economy/BrawnManager.h"
#include "game/rewards/TipsPanel.h"
#include "game/ui/MainPanel.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// Even steps pay coins and odd steps stamina: step 6 is 400 coins, step 7 is 4 stamina.
constexpr std::array<Prize, 9> kLadder{{{Prize::kCoins, 100},
                                        {Prize::kStamina, 1},
                                        {Prize::kCoins, 200},
                                        {Prize::kStamina, 2},
                                        {Prize::kCoins, 300},
                                        {Prize::kStamina, 3},
                                        {Prize::kCoins, 400},
                                        {Prize::kStamina, 4},
                                        {Prize::kCoins, 2000}}};

}  // namespace

Prize LadderPrize(int step) {
  if (step < 0 || step >= static_cast<int>(kLadder.size())) return kLadder[0];
  return kLadder[static_cast<std::size_t>(step)];
}

void GrantPrize(const Prize& prize) {
  GrantPrize(prize, {}, 0);
}

void GrantPrize(const Prize& prize, const std::string& markKey, int markValue) {
  BrawnManager& bm = BrawnManager::Instance();
  const bool stamina = prize.type == Prize::kStamina;
  // An empty key selects the overloads that store no mark, which is how the one-argument form gets
  // here.
  if (markKey.empty())
    stamina ? bm.AddBrawns(prize.count) : bm.AddCoins(prize.count);
  else
    stamina ? bm.AddBrawns(prize.count, markKey, markValue) : bm.AddCoins(prize.count, markKey, markValue);
  if (stamina)
    dl::log::debug("奖励{}体力", prize.count);
  else
    dl::log::debug("奖励{}金币", prize.count);
}

void PresentPrize(const Prize& prize, std::function<void()> then) {
  UIManager* ui = UIManager::Instance();
  // Without a UI, or when the pop-up cannot be made, this returns and `then` does not run, so
  // nothing essential should hang on it.
  if (!ui) return;
  TipsPanel* tips = ui->ShowPanel<TipsPanel>();
  if (!tips) return;
  tips->UpdateContext(prize.type, prize.count, [then = std::move(then)] {
    // The manager is looked up again because this runs on collecting, some time after the pop-up
    // was shown.
    if (UIManager* manager = UIManager::Instance()) {
      if (MainPanel* main = manager->FindPanel<MainPanel>()) {
        main->ChangeBrawn();
        main->ChangeCoins();
      }
    }
    if (then) then();
  });
}

}  // namespace game
