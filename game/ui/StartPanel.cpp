/*
 * Runs the start screen: Init empties the bar and asks the host for a picture, the answer starts
 * the bar, and the full bar calls GoMain, which loads the menu scene and hides the panel.
 */
#include "game/ui/StartPanel.h"

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/host/AdShow.h"
#include "game/host/ClientIde.h"
#include "game/host/ClientIdeSystem.h"
#include "game/ui/UIManager.h"

namespace game {

DL_REGISTER_COMPONENT(StartPanel, LoadBarPanel) {
  t.field("menuScene", &StartPanel::menuScene);
  t.message("ShowPanel", &StartPanel::ShowPanel);
  t.message("GoMain", &StartPanel::GoMain);
}

namespace {
constexpr int kStartPicture = 1;
}

void StartPanel::ShowPanel() {
  ShowAtOnce();
  AdShow::AdHome();
}

void StartPanel::Init() {
  AdShow::AdLoad();
  // Done before the request, so that an answer given at once does not have its bar emptied
  // afterwards.
  ResetBar();
  dl::Ref<StartPanel> self(this);
  ClientIdeSystem::Control(ClientIde::Img, kStartPicture, ImageHandler([self](const std::string& sprite) {
                             StartPanel* p = self.get();
                             if (!p) return;
                             p->ShowPicture(sprite, "未获得开始页面图片", true);
                             // The panel may also go away while the bar runs, so the Ref is
                             // checked again at the end.
                             p->RunBar([self] {
                               if (StartPanel* q = self.get()) q->GoMain();
                             });
                           }),
                           lifeToken());
}

void StartPanel::GoMain() {
  world().loadScene(menuScene);
  if (UIManager* ui = UIManager::Instance()) ui->HidePanel<StartPanel>();
  AdShow::AdLoadEnd();
}

}  // namespace game
