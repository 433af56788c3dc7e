#pragma once
// Where a font that draws both Chinese and English is found on a Debian system, without
// asking fontconfig: a short list of known files, tried in order.
#include <string>
#include <vector>

namespace dl {

const std::vector<std::string>& knownFontFiles();
// The first known file that exists, or "" when there is none.
std::string findFontFile();

}  // namespace dl
