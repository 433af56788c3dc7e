/*
 * Connects the game to an engine world: types first, then console commands, then the world's
 * services. Services are looked up once, during the call, so they must already be provided by
 * then; one that is absent is skipped, and the rest is still installed.
 */
#include "game/GameInstall.h"

#include "engine/app/EngineCommands.h"
#include "engine/core/World.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/HostBridge.h"
#include "engine/prefs/PrefStore.h"
#include "game/GameTypes.h"
#include "game/base/StaticCommands.h"
#include "game/economy/BrawnManager.h"
#include "game/economy/PrefKeys.h"
#include "game/flow/PlayerBot.h"
#include "game/host/ClientIdeSystem.h"
#include "game/lottery/LotteryCommands.h"
#include "game/match/MinimapSetting.h"
#include "game/rewards/PanelCommands.h"
#include "game/shops/ShopCommands.h"
#include "game/ui/UIManager.h"

namespace game {

void install(dl::World& world, dl::Console& console) {
  registerGameTypes();
  registerStaticCommands(console);
  registerBotCommands(console, world);
  registerMinimapCommands(console, world);
  registerPanelCommands(console);
  registerShopCommands(console);
  registerLotteryCommands(console);
  UIManager::UseWorld(&world);
  if (auto* bridge = world.service<dl::HostBridge>()) {
    bridge->setDefaultReceiver("ClientIdeMessage");
    ClientIdeSystem::UseBridge(bridge);
  }
  // Needs both services: with only one of them present, BrawnManager is given neither.
  if (auto* prefs = world.service<dl::PrefStore>(); prefs && world.service<dl::DeviceClock>()) {
    BrawnManager::UseServices(*prefs, *world.service<dl::DeviceClock>());
  }
  // Captures nothing, so it can outlive this call. An unknown key gives nullopt; a known one gives
  // its type as an int and its default as text.
  dl::setPrefKeyLookup([](const std::string& key) -> std::optional<dl::PrefKeyInfo> {
    auto match = PrefKeys::find(key);
    if (!match) return std::nullopt;
    return dl::PrefKeyInfo{static_cast<int>(match->entry->type), PrefKeys::defaultText(*match->entry)};
  });
}

}  // namespace game
