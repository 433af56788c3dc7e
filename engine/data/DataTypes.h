#pragma once

namespace dl {
// Registers the component types of engine/data by name.
void registerDataTypes();
}  // namespace dl
