#pragma once
// Holds the game's language for the whole process and pushes it to every bilingual text and
// picture on each scene load. The first manager survives scene loads; later copies remove
// themselves.
#include "engine/core/Component.h"
#include "game/base/Language.h"

namespace dl {
class Scene;
}

namespace game {

class LanguageManager : public dl::Behaviour {
  DL_COMPONENT(LanguageManager)
 public:
  static inline Language mLanguage = Language::English;
  static inline bool isLoad = false;

  // Pushes mLanguage to every language component of every loaded object, active or not,
  // template prototypes included.
  void ChangLanguge();
  void loadedEve(dl::Scene& scene);

 protected:
  void onCreate() override;
  void onDestroy() override;

 private:
  int listener_ = 0;
  bool owner_ = false;  // this copy set isLoad
};

// Whether texts built in code are to be Chinese.
inline bool chinese() {
  return LanguageManager::mLanguage == Language::Chinese;
}

}  // namespace game
