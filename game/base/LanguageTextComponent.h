#pragma once
// A UI text with its Chinese and English versions; filled when enabled and on scene loads.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/base/Language.h"

namespace dl {
class Text;
}

namespace game {

class LanguageTextComponent : public dl::Behaviour {
  DL_COMPONENT(LanguageTextComponent)
 public:
  dl::Text* mText = nullptr;  // found on the same object when not set
  std::string ChineseText;
  std::string EnglishText;
  // Short Chinese captions replaced by fuller ones, by position.
  std::vector<std::string> TextArr{"对", "不", "加载", "戏", "附件", "范围"};
  std::vector<std::string> TextArr2{"确定", "取消", "加载中", "开始", "配件", "开始射击"};

  void ChangLanguage(Language language);

 protected:
  void onEnable() override;
};

// The text with each two-character "\n" sequence and each "*" turned into a line break.
std::string withLineBreaks(const std::string& text);

}  // namespace game
