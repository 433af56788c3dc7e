/*
 * Calls staticType() on the eight UI component classes in one place; a new component class needs
 * its own line here to be covered by the same call.
 */
#include "game/ui/Types.h"

#include "game/ui/AdBtnAnime.h"
#include "game/ui/AdaptScreen.h"
#include "game/ui/BKMusic.h"
#include "game/ui/BasePanel.h"
#include "game/ui/ButtonAnime.h"
#include "game/ui/LanguageImageComponent.h"
#include "game/ui/LanguageManager.h"
#include "game/ui/LanguageTextComponent.h"

namespace game {

void registerUiTypes() {
  LanguageManager::staticType();
  LanguageTextComponent::staticType();
  LanguageImageComponent::staticType();
  BKMusic::staticType();
  BasePanel::staticType();
  ButtonAnime::staticType();
  AdaptScreen::staticType();
  AdBtnAnime::staticType();
}

}  // namespace game
