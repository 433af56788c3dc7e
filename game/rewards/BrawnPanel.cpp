/*
 * Pays stamina for a watched video. The free button and the GetBrawn message both lead to
 * GetBrawn, which requests the video; a watched answer goes to the static Grant, which adds the
 * stamina and then brings the UI up to date.
 */
#include "game/rewards/BrawnPanel.h"

#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "game/economy/BrawnManager.h"
#include "game/host/AdShow.h"
#include "game/host/ClientIdeSystem.h"
#include "game/rewards/VideoReward.h"
#include "game/ui/MainPanel.h"
#include "game/ui/PanelButtons.h"
#include "game/ui/UIManager.h"

namespace game {

DL_REGISTER_COMPONENT(BrawnPanel, BasePanel) {
  t.field("noBtn", &BrawnPanel::noBtn);
  t.field("freeBtn", &BrawnPanel::freeBtn);
  t.field("rewardBrawns", &BrawnPanel::rewardBrawns);
  t.message("GetBrawn", &BrawnPanel::GetBrawn);
}

namespace {
constexpr const char* kVideoTag = "Brawns";
}

void BrawnPanel::Init() {
  HideOnClickWithSound<BrawnPanel>(noBtn);
  OnClickWithSound(freeBtn, [this] { GetBrawn(); });
}

void BrawnPanel::ShowPanel() {
  BasePanel::ShowPanel();
  AdShow::AdCom();
}

void BrawnPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  AdShow::AdHome();
}

void BrawnPanel::GetBrawn() {
  // The amount is copied into the handler instead of being read through this, so the answer
  // touches no panel member and still pays the offered amount if the panel is gone.
  RequestVideo(kVideoTag, BoolHandler([brawns = rewardBrawns](bool watched) {
                 if (watched)
                   Grant(brawns);
                 else
                   AdShow::AdAlert("领取体力失败!", "Failed to collect brawns!");
               }));
}

void BrawnPanel::Grant(int brawns) {
  BrawnManager::Instance().AddBrawns(brawns);
  // The stamina is already added here, so a missing UIManager costs only the label refresh and the
  // closing.
  if (UIManager* ui = UIManager::Instance()) {
    if (MainPanel* main = ui->GetPanel<MainPanel>()) main->ChangeBrawn();
    ui->HidePanel<BrawnPanel>();
  }
  const std::string n = std::to_string(brawns);
  AdShow::AdAlert("恭喜成功领取" + n + "体力!", "Congratulations on successfully get " + n + " brawns!");
}

}  // namespace game
