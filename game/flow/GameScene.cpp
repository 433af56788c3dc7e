#include "game/flow/GameScene.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/base/Layers.h"
#include "game/base/WeaponSlots.h"
#include "game/host/ClientIde.h"
#include "game/host/ClientIdeSystem.h"
#include "game/ui/GamePanel.h"
#include "game/ui/UIManager.h"

namespace game {

DL_REGISTER_COMPONENT(GameScene, dl::Behaviour) {
  t.field("Guns", &GameScene::Guns);
  t.message("ShowAd", &GameScene::ShowAd);
  t.message("SelectedGun", &GameScene::SelectedGun);
}

void GameScene::onCreate() {
  // Shots fired in one frame leave the same muzzle inside each other; they must not count
  // each other as their first hit.
  if (auto* physics = world().service<dl::PhysicsWorld>())
    physics->setLayerCollision(layers::kPlayerShot, layers::kPlayerShot, false);
  showOverlay();
}

void GameScene::showOverlay() {
  if (UIManager* ui = UIManager::Instance()) ui->ShowPanel<GamePanel>();
}

void GameScene::onStart() {
  invoke("ShowAd", 2.0f);
}

void GameScene::ShowAd() {
  ClientIdeSystem::Control(ClientIde::ReqOperate, 2);
}

void GameScene::SelectedGun(const std::string& name) {
  const int slot = weaponSlotOf(name);
  if (slot < 0 || slot >= static_cast<int>(Guns.size()) || Guns[slot] == nullptr) return;
  if (slot == kKnifeSlot) dl::log::info("This Knife");
  // The weapon's script answers its attack by name; a weapon that is put away (inactive)
  // receives nothing, which is how an attack on a weapon not drawn comes to nothing.
  world().sendMessage(*Guns[slot], kWeaponSlots[slot].attack, {}, dl::SendOptions::DontRequireReceiver);
}

}  // namespace game
