/*
 * Registers one console command that opens a lottery panel by name through UIManager, so the
 * command works only while a UIManager instance exists.
 */
#include "game/lottery/LotteryCommands.h"

#include <string>

#include "engine/console/Console.h"
#include "game/lottery/DrawPanel.h"
#include "game/lottery/GirdPanel.h"
#include "game/lottery/TurnPanel.h"
#include "game/ui/UIManager.h"

namespace game {

void registerLotteryCommands(dl::Console& console) {
  console.addCommand("lottery", "turn|grid|draw",
                     "opens the prize wheel (TurnPanel), the nine-box grid (GirdPanel) or the box lottery "
                     "(DrawPanel)",
                     [](dl::CommandCall& c) {
                       // Exactly one word is taken; none or two give the usage error.
                       if (c.argc() != 1) return c.usageError();
                       UIManager* ui = UIManager::Instance();
                       if (!ui) return dl::CommandResult::failure("no panel layer");
                       const std::string& which = c.arg(0);
                       // Held as the common base, so one null check below covers all three panels.
                       BasePanel* shown = nullptr;
                       if (which == "turn")
                         shown = ui->ShowPanel<TurnPanel>();
                       else if (which == "grid")
                         shown = ui->ShowPanel<GirdPanel>();
                       else if (which == "draw")
                         shown = ui->ShowPanel<DrawPanel>();
                       else
                         return c.usageError();
                       // A null panel is the sign that nothing was opened, and the command passes
                       // it on as a failure.
                       if (!shown) return dl::CommandResult::failure("the panel's template is missing");
                       return dl::CommandResult::success();
                     });
}

}  // namespace game
