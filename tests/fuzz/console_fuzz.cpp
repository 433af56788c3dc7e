// Console lines: tokenizing and setting typed values from any text.
#include <cstdint>
#include <string>

#include "engine/console/Cvar.h"
#include "engine/console/Tokenizer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  (void)dl::tokenize(line);
  static dl::Cvar i = dl::Cvar::makeInt("fz_int", 3, "", -10, 10);
  static dl::Cvar f = dl::Cvar::makeFloat("fz_float", 0.5f, "", 0.0f, 1.0f);
  static dl::Cvar b = dl::Cvar::makeBool("fz_bool", false, "");
  for (dl::Cvar* c : {&i, &f, &b}) {
    if (!c->setText(line)) {
      // An accepted value must print and read back as itself.
      const std::string shown = c->text();
      if (c->setText(shown)) __builtin_trap();
      if (c->text() != shown) __builtin_trap();
    }
  }
  return 0;
}
