/*
 * Picks the process-wide language from the device and applies it after scene loads. The first
 * manager claims isLoad, outlives its scene and listens for loads; its destruction gives both up.
 */
#include "game/base/LanguageManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/DeviceLanguage.h"
#include "game/base/LanguageImageComponent.h"
#include "game/base/LanguageTextComponent.h"

namespace game {

DL_REGISTER_COMPONENT(LanguageManager, dl::Behaviour) {}

void LanguageManager::onCreate() {
  // A later copy leaves before setting owner_ or listener_, so its onDestroy neither frees isLoad
  // nor removes the first one's listener.
  if (isLoad) {
    world().destroy(object());
    return;
  }
  isLoad = true;
  owner_ = true;
  world().dontDestroyOnLoad(object());
  const dl::DeviceInfo* device = world().service<dl::DeviceInfo>();
  // Without device information the language is English.
  const dl::SystemLanguage l = device ? device->language : dl::SystemLanguage::English;
  const bool chinese = l == dl::SystemLanguage::Chinese || l == dl::SystemLanguage::ChineseSimplified ||
                       l == dl::SystemLanguage::ChineseTraditional;
  mLanguage = chinese ? Language::Chinese : Language::English;
  // The callback holds this, so onDestroy has to remove it before the manager goes.
  listener_ = world().addSceneLoadedListener([this](dl::Scene& s) { loadedEve(s); });
}

void LanguageManager::onDestroy() {
  if (listener_) world().removeSceneLoadedListener(listener_);
  listener_ = 0;
  // Only when the world itself goes away; lets a new world start its own manager.
  if (owner_) isLoad = false;
}

void LanguageManager::loadedEve(dl::Scene&) {
  ChangLanguge();
}

void LanguageManager::ChangLanguge() {
  dl::log::info("======================={}", languageName(mLanguage));
  for (LanguageImageComponent* c : world().findObjectsOfType<LanguageImageComponent>(true, true))
    c->ChangLanguage(mLanguage);
  for (LanguageTextComponent* c : world().findObjectsOfType<LanguageTextComponent>(true, true))
    c->ChangLanguage(mLanguage);
}

}  // namespace game
