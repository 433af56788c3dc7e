#include "game/ui/GamePanel.h"

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/base/DrawnWeapon.h"
#include "game/base/PanelRequests.h"
#include "game/economy/PrefKeys.h"
#include "game/host/AdShow.h"
#include "game/match/CNController.h"
#include "game/ui/BKMusic.h"
#include "game/ui/PausePanel.h"
#include "game/ui/UIManager.h"
#include "game/weapons/Firearm.h"
#include "game/weapons/WeaponManager.h"

namespace game {

DL_REGISTER_COMPONENT(GamePanel, BasePanel) {
  t.field("pauseBtn", &GamePanel::pauseBtn);
  t.field("settingBtn", &GamePanel::settingBtn);
  t.field("Attack", &GamePanel::Attack);
  t.field("ChangeWeaponBtn", &GamePanel::ChangeWeaponBtn);
  t.field("JumpBtn", &GamePanel::JumpBtn);
  t.field("RunBtn", &GamePanel::RunBtn);
  t.field("GunId", &GamePanel::GunId);
  t.field("runbool", &GamePanel::runbool);
  t.field("drawDimColor", &GamePanel::drawDimColor);
  t.field("runOnColor", &GamePanel::runOnColor);
  t.field("runOnMark", &GamePanel::runOnMark);
  t.message("ChangeGunId", &GamePanel::ChangeGunId);
}

namespace {

template <typename T>
T* componentOn(dl::World& world, std::string_view objectName) {
  dl::SceneObject* o = world.find(objectName);
  return o ? o->getComponent<T>() : nullptr;
}

}  // namespace

void GamePanel::ShowPanel() {
  gameObject().setActive(true);
}

void GamePanel::HidePanel(std::function<void()> cellBack) {
  gameObject().setActive(false);
  BasePanel::HidePanel(std::move(cellBack));
}

void GamePanel::Init() {
  ChangeGunId();
  // The weapon manager stores the drawn weapon in its own first-frame step, which may run
  // after this one; on a fresh install the attack button would fire nothing until the first
  // change. Every first-frame step has run by the next frame, so read the name again then.
  startRoutine(refreshGunIdAfterFirstDraw());
  if (pauseBtn) pauseBtn->onClick.addListener([this] { PauseTap(); });
  // The settings panel opens by class name: the match does not depend on the menus.
  if (settingBtn)
    settingBtn->onClick.addListener([this] {
      requestShowPanel(world(), "SettingPanel");
      PlayUiSound(sounds::kButton);
    });
  if (Attack) Attack->onClick.addListener([this] { AttackTap(); });
  if (ChangeWeaponBtn) ChangeWeaponBtn->onClick.addListener([this] { ChangeWeaponTap(); });
  if (JumpBtn) JumpBtn->onClick.addListener([this] { JumpTap(); });
  if (RunBtn) RunBtn->onClick.addListener([this] { RunTap(); });
  attackImage_ = Attack ? Attack->object().getComponent<dl::Image>() : nullptr;
  runImage_ = RunBtn ? RunBtn->object().getComponent<dl::Image>() : nullptr;
  if (attackImage_) attackColor_ = attackImage_->color;
  if (runImage_) runColor_ = runImage_->color;
  fireDimmed_ = runShown_ = true;  // so that both are painted once from the fields
  showFireReady(true);
  showRun(runbool);
}

dl::Routine GamePanel::refreshGunIdAfterFirstDraw() {
  co_await dl::nextFrame();
  ChangeGunId();
}

void GamePanel::ChangeGunId() {
  const dl::PrefStore* prefs = world().service<dl::PrefStore>();
  GunId = prefs ? prefs->getString(std::string(PrefKeys::kWeaponIndex), "") : "";
}

void GamePanel::PauseTap() {
  if (UIManager* ui = UIManager::Instance()) ui->ShowPanel<PausePanel>();
  PlayUiSound(sounds::kButton);
}

void GamePanel::AttackTap() {
  ++attacks;
  AdShow::AdInGame();
  // The match scene's switchboard sits above the panels; a named message reaches it.
  if (dl::SceneObject* scene = world().find("GameScene"))
    world().sendMessage(*scene, "SelectedGun", GunId, dl::SendOptions::DontRequireReceiver);
}

void GamePanel::ChangeWeaponTap() {
  AdShow::AdInGame();
  if (auto* manager = componentOn<WeaponManager>(world(), "WeaponAnim")) manager->changeWeapon();
  ChangeGunId();
}

void GamePanel::JumpTap() {
  AdShow::AdInGame();
  if (auto* player = componentOn<CNController>(world(), "Player")) player->JumpAction();
}

void GamePanel::RunTap() {
  AdShow::AdInGame();
  runbool = !runbool;
}

void GamePanel::onFrame() {
  // A press during the draw is ignored by the rule of the gun; the button says so meanwhile.
  const dl::SceneObject* weapon = DrawnWeapon::object.get();
  const Firearm* gun = weapon && weapon->activeInHierarchy() ? weapon->getComponent<Firearm>() : nullptr;
  showFireReady(!(gun && gun->isActiveAndEnabled() && gun->drawBlocksFire()));
  showRun(runbool);
}

void GamePanel::showFireReady(bool ready) {
  if (fireDimmed_ == !ready) return;
  fireDimmed_ = !ready;
  if (attackImage_) attackImage_->color = ready ? attackColor_ : attackColor_ * drawDimColor;
}

void GamePanel::showRun(bool on) {
  if (runShown_ == on) return;
  runShown_ = on;
  if (runImage_) runImage_->color = on ? runOnColor : runColor_;
  if (runOnMark) runOnMark->setEnabled(on);
}

void GamePanel::onPhysicsStep() {
  if (!runbool) return;
  if (!runner_) runner_ = componentOn<CNController>(world(), "Player");
  if (CNController* player = runner_.get()) player->RunAction();
}

}  // namespace game
