#include "game/ui/LoadPanel.h"

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/host/AdShow.h"
#include "game/host/ClientIde.h"
#include "game/host/ClientIdeSystem.h"
#include "game/ui/UIManager.h"

namespace game {

DL_REGISTER_COMPONENT(LoadPanel, LoadBarPanel) {
  t.message("ShowPanel", &LoadPanel::ShowPanel);
}

namespace {
constexpr int kLoadingPicture = 2;
}

void LoadPanel::ShowPanel() {
  ShowAtOnce();
  // A transition under way keeps its bar: its action is still to come.
  if (!pending_) ResetBar();
}

void LoadPanel::GoMain(std::function<void()> action) {
  action_ = std::move(action);
  if (pending_) return;
  pending_ = true;
  AdShow::AdLoad();
  // The answer may come after this panel is gone.
  dl::Ref<LoadPanel> self(this);
  ClientIdeSystem::Control(ClientIde::Img, kLoadingPicture, ImageHandler([self](const std::string& sprite) {
                             LoadPanel* p = self.get();
                             if (!p) return;
                             p->ShowPicture(sprite, "未获得加载页面图片", true);
                             // White either way: without the host's picture the template's own shows.
                             if (p->bgImg) p->bgImg->color = dl::Color(1.0f);
                             p->RunBar([self] {
                               LoadPanel* q = self.get();
                               if (!q) return;
                               std::function<void()> run = std::move(q->action_);
                               q->action_ = nullptr;
                               q->pending_ = false;
                               if (run) run();
                               if (UIManager* ui = UIManager::Instance()) ui->HidePanel<LoadPanel>();
                               AdShow::AdLoadEnd();
                             });
                           }),
                           lifeToken());
}

void LoadPanel::LoadThroughBar(dl::World& world, std::string scene) {
  UIManager* ui = UIManager::Instance();
  if (!ui) {
    world.loadScene(scene);
    return;
  }
  ui->ShowPanel<LoadPanel>();
  LoadPanel* panel = ui->GetPanel<LoadPanel>();
  if (!panel) {
    // No template to show the bar with: the switch still happens.
    world.loadScene(scene);
    return;
  }
  dl::World* w = &world;
  panel->GoMain([w, scene = std::move(scene)] { w->loadScene(scene); });
}

}  // namespace game
