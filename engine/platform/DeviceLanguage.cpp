/*
 * Maps locale strings to a SystemLanguage and picks the device's language from the environment.
 * languageFromEnvironment feeds one variable after another to parseLocale and stops at the first
 * answer other than Unknown. Unknown therefore means "no language stated, keep looking", while
 * Other means a language was stated but has no value of its own, which ends the search.
 */
#include "engine/platform/DeviceLanguage.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/Strings.h"

namespace dl {

const char* systemLanguageName(SystemLanguage l) {
  switch (l) {
    case SystemLanguage::Unknown:
      return "Unknown";
    case SystemLanguage::English:
      return "English";
    case SystemLanguage::Chinese:
      return "Chinese";
    case SystemLanguage::ChineseSimplified:
      return "ChineseSimplified";
    case SystemLanguage::ChineseTraditional:
      return "ChineseTraditional";
    case SystemLanguage::Japanese:
      return "Japanese";
    case SystemLanguage::Korean:
      return "Korean";
    case SystemLanguage::French:
      return "French";
    case SystemLanguage::German:
      return "German";
    case SystemLanguage::Spanish:
      return "Spanish";
    case SystemLanguage::Russian:
      return "Russian";
    case SystemLanguage::Other:
      return "Other";
  }
  return "Unknown";
}

SystemLanguage parseLocale(std::string_view locale) {
  // Encoding and modifier do not matter.
  std::string s = toLower(locale.substr(0, locale.find_first_of(".@")));
  // Makes "zh-Hant" and "zh_Hant" the same before the split at the underscore.
  std::replace(s.begin(), s.end(), '-', '_');
  // "C.UTF-8" has already been cut to "c" here, so it counts as no language.
  if (s.empty() || s == "c" || s == "posix") return SystemLanguage::Unknown;
  const std::string lang = s.substr(0, s.find('_'));
  const std::string rest = s.size() > lang.size() ? s.substr(lang.size() + 1) : "";
  if (lang == "zh") {
    // A script tag may be followed by a region, so it is searched for, while a region must be the
    // whole rest. "zh_Hans_HK" leaves "hans_hk", which fails this test and comes out as
    // Simplified.
    if (rest.find("hant") != std::string::npos || rest == "tw" || rest == "hk" || rest == "mo")
      return SystemLanguage::ChineseTraditional;
    if (rest.find("hans") != std::string::npos || rest == "cn" || rest == "sg")
      return SystemLanguage::ChineseSimplified;
    return SystemLanguage::Chinese;
  }
  if (lang == "en") return SystemLanguage::English;
  if (lang == "ja") return SystemLanguage::Japanese;
  if (lang == "ko") return SystemLanguage::Korean;
  if (lang == "fr") return SystemLanguage::French;
  if (lang == "de") return SystemLanguage::German;
  if (lang == "es") return SystemLanguage::Spanish;
  if (lang == "ru") return SystemLanguage::Russian;
  return SystemLanguage::Other;
}

SystemLanguage languageFromEnvironment() {
  for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (!v || !*v) continue;
    // LANGUAGE may list several ("zh_TW:en"); the first counts.
    std::string_view first(v);
    first = first.substr(0, first.find(':'));
    const SystemLanguage l = parseLocale(first);
    // With LC_ALL=C and LANG=de_DE.UTF-8 the search passes over the first and returns German.
    if (l != SystemLanguage::Unknown) return l;
  }
  return SystemLanguage::English;
}

}  // namespace dl
