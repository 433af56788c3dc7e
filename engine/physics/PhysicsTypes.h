#pragma once

namespace dl {
// Registers the physics component types by name (static libraries drop unreferenced registrars).
void registerPhysicsTypes();
}  // namespace dl
