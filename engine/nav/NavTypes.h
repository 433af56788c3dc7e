#pragma once

namespace dl {
// Registers the navigation component types by name (static libraries drop unreferenced registrars).
void registerNavTypes();
}  // namespace dl
