#pragma once
// The device's language, read once at start-up from the locale (or a command-line override).
#include <string_view>

namespace dl {

enum class SystemLanguage {
  Unknown,
  English,
  Chinese,
  ChineseSimplified,
  ChineseTraditional,
  Japanese,
  Korean,
  French,
  German,
  Spanish,
  Russian,
  Other,
};

const char* systemLanguageName(SystemLanguage language);

// "zh_CN.UTF-8", "zh-Hant", "en_US", "ja", "C" ... Chinese variants keep their script.
SystemLanguage parseLocale(std::string_view locale);

// From LANGUAGE, LC_ALL, LC_MESSAGES, LANG in that order (the first set and meaningful one).
SystemLanguage languageFromEnvironment();

// The device facts a world's game code may ask for (a world service).
struct DeviceInfo {
  SystemLanguage language = SystemLanguage::English;
};

}  // namespace dl
