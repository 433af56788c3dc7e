#pragma once
// A UI image with a Chinese and an English picture; changed only on scene loads.
#include <string>

#include "engine/core/Component.h"
#include "game/base/Language.h"

namespace dl {
class Image;
}

namespace game {

class LanguageImageComponent : public dl::Behaviour {
  DL_COMPONENT(LanguageImageComponent)
 public:
  dl::Image* mImage = nullptr;  // found on the same object when not set
  std::string ChineseSprite;
  std::string EnglishSprite;

  void ChangLanguage(Language language);
};

}  // namespace game
