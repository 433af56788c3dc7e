#pragma once

namespace dl {
// Registers the animation component types by name (static libraries drop unreferenced registrars).
void registerAnimTypes();
}  // namespace dl
