/*
 * Adds the console command "shop", which takes one word. A panel name from the fixed list goes to
 * UIManager::ShowPanel; "unlockskin" instead acts on an UnlockSkinShopPanel that already exists.
 */
#include "game/shops/ShopCommands.h"

#include <string>

#include "engine/console/Console.h"
#include "game/shops/UnlockSkinShopPanel.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
// The words accepted as panels. The command's usage text repeats them, so a new shop belongs in
// both places.
constexpr const char* kShops[] = {"GunShopPanel", "ShopPanel", "SkinShopPanel", "UnlockSkinShopPanel"};
constexpr const char* kUnlockSkin = "unlockskin";
}  // namespace

void registerShopCommands(dl::Console& console) {
  console.addCommand(
      "shop", "GunShopPanel|ShopPanel|SkinShopPanel|UnlockSkinShopPanel|unlockskin",
      "opens a shop panel, or asks the open skin unlocking shop for the video of the skin chosen last",
      [](dl::CommandCall& c) {
        if (c.argc() != 1) return c.usageError();
        UIManager* ui = UIManager::Instance();
        if (!ui) return dl::CommandResult::failure("shop: no panel layer");
        const std::string& what = c.arg(0);
        if (what == kUnlockSkin) {
          auto it = ui->panelDic.find("UnlockSkinShopPanel");
          // A missing entry and a panel of another type both end as null and give the same
          // failure; this branch opens no panel.
          auto* shop =
              it == ui->panelDic.end() ? nullptr : dynamic_cast<UnlockSkinShopPanel*>(it->second.get());
          if (!shop) return dl::CommandResult::failure("shop: UnlockSkinShopPanel is not open");
          shop->UnLockSkin();
          return dl::CommandResult::success();
        }
        // Only listed names reach ShowPanel, so a mistyped name gets the "no shop" failure below.
        for (const char* name : kShops) {
          if (what != name) continue;
          if (!ui->ShowPanel(what)) return dl::CommandResult::failure("shop: " + what + " could not be made");
          return dl::CommandResult::success();
        }
        return dl::CommandResult::failure("shop: no shop '" + what + "'");
      });
}

}  // namespace game
