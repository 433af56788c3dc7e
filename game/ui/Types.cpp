#include "game/ui/Types.h"

#include "game/ui/BKMusic.h"
#include "game/ui/LanguageImageComponent.h"
#include "game/ui/LanguageManager.h"
#include "game/ui/LanguageTextComponent.h"

namespace game {

void registerUiTypes() {
  LanguageManager::staticType();
  LanguageTextComponent::staticType();
  LanguageImageComponent::staticType();
  BKMusic::staticType();
}

}  // namespace game
