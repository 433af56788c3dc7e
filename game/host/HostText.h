#pragma once
// Host texts before they reach a label: a host may send megabytes where a line is wanted.
#include <cstddef>
#include <string>

namespace game {

// The text cut to at most maxBytes at a character boundary, "…" after a cut.
std::string clipHostText(const std::string& text, std::size_t maxBytes);

}  // namespace game
