/*
 * Lets AdShow decide whether quitting needs a confirmation: one callback shows the panel, the
 * other quits directly. The yes button and the direct answer both end in ExitGame.
 */
#include "game/ui/ExitPanel.h"

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "game/host/AdShow.h"
#include "game/ui/PanelButtons.h"
#include "game/ui/UIManager.h"

namespace game {

DL_REGISTER_COMPONENT(ExitPanel, BasePanel) {
  t.field("yesBtn", &ExitPanel::yesBtn);
  t.field("noBtn", &ExitPanel::noBtn);
  t.message("ExitGame", &ExitPanel::ExitGame);
}

void ExitPanel::Init() {
  OnClickWithSound(yesBtn, [this] { ExitGame(); });
  HideOnClickWithSound<ExitPanel>(noBtn);
}

void ExitPanel::ShowPanel() {
  // The answer may come after this panel is gone.
  dl::Ref<ExitPanel> self(this);
  AdShow::AdQuitFrom(
      [self] {
        // A null here means the panel has been destroyed, and the late answer is dropped.
        if (ExitPanel* p = self.get()) {
          AdShow::AdCom();
          // Named through the base class because a plain ShowPanel() would enter this override and
          // ask again.
          p->BasePanel::ShowPanel();
        }
      },
      [self] {
        if (ExitPanel* p = self.get()) p->ExitGame();
      });
}

void ExitPanel::ExitGame() {
  if (UIManager* ui = UIManager::Instance()) ui->HidePanel<ExitPanel>();
  AdShow::AdQuit();
}

}  // namespace game
