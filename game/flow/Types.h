#pragma once

namespace game {
void registerFlowTypes();
}  // namespace game
