#pragma once

namespace dl {
// Registers the audio component types by name (static libraries drop unreferenced registrars).
void registerAudioTypes();
}  // namespace dl
