#pragma once

namespace dl {
// Registers the drawing component types by name (static libraries drop unreferenced registrars).
void registerRenderTypes();
}  // namespace dl
