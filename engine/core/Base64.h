#pragma once
// Strict base64 (standard alphabet; padding optional; whitespace ignored). Anything else —
// a foreign character, a dangling sixth bit, data after padding — is refused, not guessed at.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dl {

std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text);
std::string encodeBase64(const std::uint8_t* data, std::size_t size);

}  // namespace dl
