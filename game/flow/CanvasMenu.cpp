/*
 * Handles the menu's buttons and its two settings sliders. At the start the stored sensitivity and
 * volume are loaded, put on the sliders and only then watched for changes. A change makes the
 * matching setter read the slider again, use the value and save it. Canvas objects are looked up
 * by name at each use, and a handler whose object is missing does nothing. Both play buttons take
 * the same route and differ only in the mode flag.
 */
#include "game/flow/CanvasMenu.h"

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Slider.h"
#include "game/base/Static.h"
#include "game/economy/PrefKeys.h"

namespace game {

DL_REGISTER_COMPONENT(CanvasMenu, dl::Behaviour) {
  t.field("volume", &CanvasMenu::volume);
  t.message("clickPlayMission", &CanvasMenu::clickPlayMission);
  t.message("clickPlayEndLess", &CanvasMenu::clickPlayEndLess);
  t.message("showSetting", &CanvasMenu::showSetting);
  t.message("backMenuFromSetting", &CanvasMenu::backMenuFromSetting);
  t.message("setVolume", &CanvasMenu::setVolume);
  t.message("setSensitivy", &CanvasMenu::setSensitivy);
  t.message("showQuitDialog", &CanvasMenu::showQuitDialog);
  t.message("clickRate", &CanvasMenu::clickRate);
  t.message("clickQuit", &CanvasMenu::clickQuit);
}

namespace {
// Used for both settings when there is no preference store or nothing has been stored yet.
constexpr float kDefaultSlider = 0.5f;
constexpr const char* kSelectWeapon = "selectweapon";
constexpr const char* kLoading = "loading";
const std::string kVolumeKey(PrefKeys::kVolume);
const std::string kSensitivyKey(PrefKeys::kSensitivy);
}  // namespace

void CanvasMenu::onStart() {
  // Comes first, so whatever it resets, the sensitivity loaded below stands.
  Static::resetParam();
  auto* prefs = world().service<dl::PrefStore>();
  Static::sensitivity = prefs ? prefs->getFloat(kSensitivyKey, kDefaultSlider) : kDefaultSlider;
  volume = prefs ? prefs->getFloat(kVolumeKey, kDefaultSlider) : kDefaultSlider;
  applyVolume();
  // Quietly: putting the stored values on the sliders must not store them again.
  if (dl::Slider* s = slider("Slider2")) {
    s->setValue(Static::sensitivity, false);
    // The passed value is ignored because the setter reads the slider itself, which also lets it
    // work as a plain message.
    s->onValueChanged.addListener([this](float) { setSensitivy(); });
  }
  if (dl::Slider* s = slider("Slider")) {
    s->setValue(volume, false);
    s->onValueChanged.addListener([this](float) { setVolume(); });
  }
}

dl::SceneObject* CanvasMenu::setting() const {
  dl::SceneObject* canvas2 = world().find("Canvas2");
  if (!canvas2) return nullptr;
  dl::Transform* t = canvas2->transform().find("Setting");
  return t ? &t->object() : nullptr;
}

dl::SceneObject* CanvasMenu::quitDlg() const {
  dl::SceneObject* canvas = world().find("Canvas");
  if (!canvas) return nullptr;
  dl::Transform* t = canvas->transform().find("QuitDlg");
  return t ? &t->object() : nullptr;
}

dl::Slider* CanvasMenu::slider(const char* name) const {
  dl::SceneObject* s = setting();
  // The sliders are searched for under the first child of Setting, so the order of its children
  // matters; the count is tested before that child is taken.
  if (!s || s->transform().childCount() == 0) return nullptr;
  dl::Transform* t = s->transform().child(0)->find(name);
  return t ? t->object().getComponent<dl::Slider>() : nullptr;
}

void CanvasMenu::applyVolume() {
  if (auto* audio = world().service<dl::AudioSystem>()) audio->setMasterVolume(volume);
}

void CanvasMenu::setVolume() {
  dl::Slider* s = slider("Slider");
  if (!s) return;
  volume = s->value;
  if (auto* prefs = world().service<dl::PrefStore>()) {
    prefs->setFloat(kVolumeKey, volume);
    // Saved at every change, so the value does not depend on how the menu is left.
    prefs->save();
  }
  applyVolume();
}

void CanvasMenu::setSensitivy() {
  dl::Slider* s = slider("Slider2");
  if (!s) return;
  Static::sensitivity = s->value;
  if (auto* prefs = world().service<dl::PrefStore>()) {
    prefs->setFloat(kSensitivyKey, Static::sensitivity);
    prefs->save();
  }
}

void CanvasMenu::showSetting() {
  if (dl::SceneObject* s = setting()) s->setActive(true);
}

void CanvasMenu::backMenuFromSetting() {
  if (dl::SceneObject* s = setting()) s->setActive(false);
}

void CanvasMenu::showQuitDialog() {
  if (dl::SceneObject* q = quitDlg()) q->setActive(true);
}

void CanvasMenu::clickRate() {
  if (dl::SceneObject* q = quitDlg()) q->setActive(false);
}

void CanvasMenu::clickPlayMission() {
  play(true);
}

void CanvasMenu::clickPlayEndLess() {
  play(false);
}

// Opens the loading scene and leaves the name of the weapon selection in Static::sceneName. Both
// statics are set before the load, so they are in place when the next scene starts.
void CanvasMenu::play(bool mission) {
  Static::isMissionMode = mission;
  Static::sceneName = kSelectWeapon;
  world().loadScene(kLoading);
}

}  // namespace game
