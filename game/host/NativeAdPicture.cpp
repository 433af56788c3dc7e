#include "game/host/NativeAdPicture.h"

#include <cstdint>
#include <vector>

#include "engine/core/DataFile.h"
#include "engine/core/Log.h"
#include "engine/core/PictureRegistry.h"
#include "engine/core/World.h"

namespace game {
namespace {

bool startsWith(const std::string& s, const char* prefix) {
  return s.rfind(prefix, 0) == 0;
}

// Addresses go into log lines; a host may send megabytes in one.
std::string shortForm(const std::string& s) {
  return s.size() <= 80 ? s : s.substr(0, 80) + "...";
}

}  // namespace

std::string NativeAdPicture::load(dl::World& world, const std::string& key, const std::string& address) {
  if (address.empty()) return "";
  if (startsWith(address, "data:") || startsWith(address, "base64,")) {
    dl::log::warn("native ad: picture '{}' is inline data, not a file; shown empty", shortForm(address));
    return "";
  }
  if (startsWith(address, "http://") || startsWith(address, "https://")) {
    dl::log::warn("native ad: picture '{}' is a web address; only local files are read", shortForm(address));
    return "";
  }
  const std::string path = startsWith(address, "file://") ? address.substr(7) : address;
  // Only plain files, read through the bounded reader: a device or a pipe under a picture's
  // name would never end reading, and the check is made on the opened file.
  if (path.empty() || path.find('\0') != std::string::npos) {
    dl::log::warn("native ad: picture '{}' is not a readable file; shown empty", shortForm(address));
    return "";
  }
  dl::DataFileRead read = dl::readRegularFile(path, kMaxFileBytes);
  if (!read.text) {
    dl::log::warn("native ad: picture '{}' is not a readable file ({}); shown empty", shortForm(address),
                  read.error);
    return "";
  }
  if (read.text->empty()) {
    dl::log::warn("native ad: picture '{}' is empty or too large; shown empty", shortForm(address));
    return "";
  }
  const std::vector<std::uint8_t> bytes(read.text->begin(), read.text->end());
  dl::PictureRegistry* pictures = world.service<dl::PictureRegistry>();
  if (!pictures) {
    dl::log::warn("native ad: no picture decoder; '{}' shown empty", shortForm(address));
    return "";
  }
  std::string error;
  if (!pictures->addEncoded(key, bytes, error)) {
    dl::log::warn("native ad: picture '{}' is not a PNG or JPEG ({}); shown empty", shortForm(address),
                  error);
    return "";
  }
  return key;
}

}  // namespace game
