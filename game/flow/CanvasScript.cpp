/*
 * Stops and restarts a running match and moves from it to other scenes. Pausing changes four
 * things together: the time scale, the pause dialog, the touch controls and the spawner of the
 * current mode; continuing turns the same four back. The ways out put the target's name in
 * Static::sceneName and load "loading", which reads it from there. The autofire switch lives in
 * Static::autoFire, with a copy in the preferences that onCreate reads back.
 */
#include "game/flow/CanvasScript.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/TouchControlManager.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Toggle.h"
#include "game/base/Static.h"
#include "game/economy/PrefKeys.h"
#include "game/rules/SpawEnemy.h"
#include "game/rules/SpawEnemyMission.h"

namespace game {

DL_REGISTER_COMPONENT(CanvasScript, dl::Behaviour) {
  t.field("pauseDlg", &CanvasScript::pauseDlg);
  t.message("clickPause", &CanvasScript::clickPause);
  t.message("clickContinue", &CanvasScript::clickContinue);
  t.message("clickBackMenu", &CanvasScript::clickBackMenu);
  t.message("clickNextMission", &CanvasScript::clickNextMission);
  t.message("changeAutoFire", &CanvasScript::changeAutoFire);
  t.message("submitScore", &CanvasScript::submitScore);
  t.message("rate5Star", &CanvasScript::rate5Star);
  t.message("gotoFanpage", &CanvasScript::gotoFanpage);
}

dl::Toggle* CanvasScript::toggle() const {
  dl::Transform* child = object().transform().find("Toggle");
  return child ? child->object().getComponent<dl::Toggle>() : nullptr;
}

void CanvasScript::onCreate() {
  const dl::PrefStore* prefs = world().service<dl::PrefStore>();
  // Without a store or a saved value this is 1, so autofire starts on; a stored value other than 1
  // turns it off.
  const int stored = prefs ? prefs->getInt(std::string(PrefKeys::kAutofire), 1) : 1;
  Static::autoFire = stored == 1;
  dl::Toggle* t = toggle();
  if (!t) return;
  // Showing the stored state is not a change of it.
  t->setIsOn(Static::autoFire, false);
  // A second listener would save twice per change, so the flag lets only the first pass add one.
  if (!listening_) {
    t->onValueChanged.addListener([this](bool) { changeAutoFire(); });
    listening_ = true;
  }
}

void CanvasScript::changeAutoFire() {
  dl::Toggle* t = toggle();
  if (!t) return;
  // Reads the switch itself, not the listener's argument, so the "changeAutoFire" message gives
  // the same result.
  Static::autoFire = t->isOn;
  if (dl::PrefStore* prefs = world().service<dl::PrefStore>()) {
    prefs->setInt(std::string(PrefKeys::kAutofire), Static::autoFire ? 1 : 0);
    prefs->save();
  }
}

void CanvasScript::setTouchControls(bool on) {
  if (auto* controls = world().service<dl::TouchControlManager>()) controls->setControlsEnabled(on);
}

// Looks the spawner up by object name at each call; a scene without it is left alone.
void CanvasScript::tellSpawner(bool pause) {
  if (Static::isMissionMode) {
    dl::SceneObject* o = world().find("SpawEnemyMission");
    if (auto* spawner = o ? o->getComponent<SpawEnemyMission>() : nullptr)
      pause ? spawner->pauseEvent() : spawner->continueEvent();
  } else {
    dl::SceneObject* o = world().find("SpawEnemy");
    if (auto* spawner = o ? o->getComponent<SpawEnemy>() : nullptr)
      pause ? spawner->pauseEvent() : spawner->continueEvent();
  }
}

void CanvasScript::clickPause() {
  // This canvas lies above the panels. While one of them holds time still (a lucky bag, the
  // rain, a result or pause panel) a pause here would hand time back when its dialog continues.
  if (world().time().timeScale == 0.0) return;
  // Zero is also what the test above looks for, so a second click while paused does nothing.
  world().setTimeScale(0.0);
  if (pauseDlg) pauseDlg->setActive(true);
  setTouchControls(false);
  tellSpawner(true);
}

void CanvasScript::clickContinue() {
  if (pauseDlg) pauseDlg->setActive(false);
  world().setTimeScale(1.0);
  setTouchControls(true);
  tellSpawner(false);
}

void CanvasScript::clickBackMenu() {
  world().setTimeScale(1.0);
  // Must be set before the loading scene starts, because its onStart reads the name at once.
  Static::sceneName = "menu";
  world().loadScene("loading");
}

void CanvasScript::clickNextMission() {
  // Left from the pause dialog, time stands still; the level screen's loading bar needs it.
  world().setTimeScale(1.0);
  Static::sceneName = "selectlevel";
  world().loadScene("loading");
  Static::resetParam();
}

}  // namespace game
