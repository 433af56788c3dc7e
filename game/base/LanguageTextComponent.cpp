/*
 * Fills a UI text with its caption in the current language, on enable and whenever ChangLanguage
 * is called.
 */
#include "game/base/LanguageTextComponent.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/base/LanguageManager.h"

namespace game {

DL_REGISTER_COMPONENT(LanguageTextComponent, dl::Behaviour) {
  t.field("mText", &LanguageTextComponent::mText);
  t.field("ChineseText", &LanguageTextComponent::ChineseText);
  t.field("EnglishText", &LanguageTextComponent::EnglishText);
  t.fixedList("TextArr", &LanguageTextComponent::TextArr, 6);
  t.fixedList("TextArr2", &LanguageTextComponent::TextArr2, 6);
}

std::string withLineBreaks(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // "A*B\nC", with the backslash and n as two characters, gives three lines; a backslash at the
    // end stays as it is.
    if (text[i] == '*') {
      out += '\n';
    } else if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

void LanguageTextComponent::onEnable() {
  // The shorter list sets the limit, so an entry without a partner is ignored.
  const std::size_t n = std::min(TextArr.size(), TextArr2.size());
  for (std::size_t i = 0; i < n; ++i)
    if (ChineseText == TextArr[i]) ChineseText = TextArr2[i];
  // Comes after the replacement, so the fuller caption is the one shown.
  ChangLanguage(LanguageManager::mLanguage);
}

void LanguageTextComponent::ChangLanguage(Language language) {
  if (!mText) mText = getComponent<dl::Text>();
  if (!mText) return;
  mText->text = withLineBreaks(language == Language::Chinese ? ChineseText : EnglishText);
}

}  // namespace game
