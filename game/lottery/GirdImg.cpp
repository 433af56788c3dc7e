/*
 * Sets up one prize picture of the grid at scale 0 and grows it to full size when its box is open.
 * GirdPanel fills in rewardType and state before InitItem, and calls ShowImg when a box is opened
 * later.
 */
#include "game/lottery/GirdImg.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/lottery/GirdPanel.h"
#include "game/ui/UIManager.h"

namespace game {

DL_REGISTER_COMPONENT(GirdImg, dl::Behaviour) {
  t.field("id", &GirdImg::id);
  t.field("type", &GirdImg::rewardType);
  t.field("state", &GirdImg::state);
  t.field("showTime", &GirdImg::showTime);
}

void GirdImg::InitItem() {
  reward = getComponent<dl::Image>();
  if (!reward) return;
  if (UIManager* ui = UIManager::Instance())
    if (GirdPanel* panel = ui->GetPanel<GirdPanel>()) reward->sprite = panel->GetImg(rewardType);
  transform().setLocalScale(dl::Vec3(0.0f));
  // A box stored as opened plays its reveal too, as the scale was just set to 0.
  if (state == 1) ShowImg();
}

void GirdImg::ShowImg() {
  if (!reward) reward = getComponent<dl::Image>();
  auto* tw = world().service<dl::Tweens>();
  if (!tw || !reward) return;
  tw->scale(object(), 1.0f, showTime).setUpdate(true).onComplete([image = dl::Ref<dl::Image>(reward)] {
    if (dl::Image* i = image.get()) i->setNativeSize();
  });
}

}  // namespace game
