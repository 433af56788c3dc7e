// Stored clock texts: whatever parses must format and parse back to the same time.
#include <cstdint>
#include <string>

#include "engine/platform/DeviceClock.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (auto t = dl::parseDateTime(text)) {
    auto again = dl::parseDateTime(dl::formatDateTime(*t));
    if (!again || *again != *t) __builtin_trap();
  }
  return 0;
}
