#pragma once

namespace dl {
// Registers the UI component types by name (static libraries drop unreferenced registrars).
void registerUiTypes();
}  // namespace dl
