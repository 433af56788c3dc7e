/*
 * Enrols a canvas with the world's UiSystem while it is enabled; without that service both hooks
 * do nothing.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace dl {

DL_REGISTER_COMPONENT(Canvas, Behaviour) {
  t.field("sortOrder", &Canvas::sortOrder);
}

void Canvas::onEnable() {
  if (auto* ui = world().service<UiSystem>()) ui->addCanvas(*this);
}

void Canvas::onDisable() {
  if (auto* ui = world().service<UiSystem>()) ui->removeCanvas(*this);
}

}  // namespace dl
