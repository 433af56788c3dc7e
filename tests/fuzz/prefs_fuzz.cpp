// A preference file with any content opens (or is moved aside) and works afterwards.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path dir = [] {
    dl::log::setConsoleEnabled(false);
    // In memory where there is such a folder: every input saves, and a disk's syncs would
    // leave time for only a few hundred inputs.
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    auto d = base / ("dustline-prefs-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "prefs.db").string();
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  dl::PrefStore store(path);
  (void)store.getInt("TarvexCoins", 0);
  (void)store.getString("TestBrawnsTime", "");
  store.setInt("TarvexCoins", 5);
  store.save();
  if (store.getInt("TarvexCoins", 0) != 5) __builtin_trap();
  return 0;
}
