/*
 * Shows the sprite name that fits the language, looking up the image on first use and doing
 * nothing if the object has none.
 */
#include "game/base/LanguageImageComponent.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace game {

DL_REGISTER_COMPONENT(LanguageImageComponent, dl::Behaviour) {
  t.field("mImage", &LanguageImageComponent::mImage);
  t.field("ChineseSprite", &LanguageImageComponent::ChineseSprite);
  t.field("EnglishSprite", &LanguageImageComponent::EnglishSprite);
}

void LanguageImageComponent::ChangLanguage(Language language) {
  if (!mImage) mImage = getComponent<dl::Image>();
  if (!mImage) return;
  mImage->sprite = language == Language::Chinese ? ChineseSprite : EnglishSprite;
}

}  // namespace game
