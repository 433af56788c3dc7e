/*
 * Registers the console command "panel", which works on the UIManager: without arguments it lists
 * panels, with two it shows or hides the one named.
 */
#include "game/rewards/PanelCommands.h"

#include <string>

#include "engine/console/Console.h"
#include "game/ui/UIManager.h"

namespace game {

void registerPanelCommands(dl::Console& console) {
  console.addCommand(
      "panel", "[show|hide NAME]",
      "lists the live panels, or shows or hides the panel of class NAME (made from \"UI/\" + NAME)",
      [](dl::CommandCall& c) {
        UIManager* ui = UIManager::Instance();
        if (!ui) return dl::CommandResult::failure("panel: no panel layer");
        if (c.argc() == 0) {
          std::string names;
          // Entries whose panel pointer is null are left out of the list.
          for (const auto& [name, panel] : ui->panelDic)
            if (panel) names += (names.empty() ? "" : " ") + name;
          c.print(names);
          return dl::CommandResult::success();
        }
        // One argument, or more than two, is a usage error, so both arguments read below exist.
        if (c.argc() != 2) return c.usageError();
        const std::string& name = c.arg(1);
        if (c.arg(0) == "show") {
          if (!ui->ShowPanel(name))
            return dl::CommandResult::failure("panel: cannot make the panel '" + name + "'");
          return dl::CommandResult::success();
        }
        if (c.arg(0) == "hide") {
          // Hiding reports success whether or not such a panel was open; only showing can fail.
          ui->HidePanel(name);
          return dl::CommandResult::success();
        }
        return dl::CommandResult::failure("panel: expected show or hide, got '" + c.arg(0) + "'");
      });
}

}  // namespace game
