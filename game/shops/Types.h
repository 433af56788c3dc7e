#pragma once

namespace game {
void registerShopTypes();
}  // namespace game
