#pragma once

namespace dl {
// Registers the input component types by name (static libraries drop unreferenced registrars).
void registerInputTypes();
}  // namespace dl
