/*
 * Trades a watched video for the next level. The unlock button and the "UnLockLevel" message both
 * send the request; its answer runs the static unlock step or shows a failure alert, which leaves
 * the panel open for another try.
 */
#include "game/rewards/UnlockPanel.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "game/economy/BrawnManager.h"
#include "game/host/AdShow.h"
#include "game/host/ClientIdeSystem.h"
#include "game/rewards/VideoReward.h"
#include "game/ui/LevelPanel.h"
#include "game/ui/PanelButtons.h"
#include "game/ui/UIManager.h"

namespace game {

DL_REGISTER_COMPONENT(UnlockPanel, BasePanel) {
  t.field("unLockBtn", &UnlockPanel::unLockBtn);
  t.field("closeBtn", &UnlockPanel::closeBtn);
  t.message("UnLockLevel", &UnlockPanel::UnLockLevel);
}

namespace {
constexpr const char* kVideoTag = "unLock";
}

void UnlockPanel::Init() {
  HideOnClickWithSound<UnlockPanel>(closeBtn);
  OnClickWithSound(unLockBtn, [this] { UnLockLevel(); });
}

void UnlockPanel::ShowPanel() {
  BasePanel::ShowPanel();
  // Paired with AdHome() in HidePanel.
  AdShow::AdCom();
}

void UnlockPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  AdShow::AdHome();
}

void UnlockPanel::UnLockLevel() {
  // The lambda captures nothing, so a late answer does not touch this panel.
  RequestVideo(kVideoTag, BoolHandler([](bool watched) {
                 if (watched)
                   Unlock();
                 else
                   AdShow::AdAlert("解锁关卡失败!", "Unlock level failed!");
               }));
}

void UnlockPanel::Unlock() {
  // Comes before the UI lookups, so the level is granted even without a manager or level panel.
  BrawnManager::Instance().NextLevel();
  if (UIManager* ui = UIManager::Instance()) {
    if (LevelPanel* levels = ui->GetPanel<LevelPanel>()) levels->SetUnLockingStatus();
    ui->HidePanel<UnlockPanel>();
  }
  AdShow::AdAlert("恭喜成功解锁下一关卡!", "Congratulations on successfully unlocking the next level!");
}

}  // namespace game
