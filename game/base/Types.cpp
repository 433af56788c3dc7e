/*
 * Gathers the staticType() calls of the three language classes behind one function for the program
 * to call.
 */
#include "game/base/Types.h"

#include "game/base/LanguageImageComponent.h"
#include "game/base/LanguageManager.h"
#include "game/base/LanguageTextComponent.h"

namespace game {

void registerBaseTypes() {
  LanguageManager::staticType();
  LanguageTextComponent::staticType();
  LanguageImageComponent::staticType();
}

}  // namespace game
