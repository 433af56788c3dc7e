#pragma once
// The game's language: English or Chinese, chosen once at start-up from the device language.

namespace game {

enum class Language { English = 0, Chinese = 1 };

inline const char* languageName(Language l) {
  return l == Language::Chinese ? "Chinese" : "English";
}

// Picks the text of the current language (every text built in code goes through this).
template <typename T>
const T& pick(Language l, const T& chinese, const T& english) {
  return l == Language::Chinese ? chinese : english;
}

}  // namespace game
