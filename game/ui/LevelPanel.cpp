/*
 * Opens levels from a grid of buttons and pays for each entry with a stamina point. Init locks
 * every button and then unlocks as many as BrawnManager reports, so the lock state is rebuilt from
 * that one number. A tap goes to GetClickLevelID, which either asks for stamina or pays, hides the
 * menus, records the level and loads the transit scene. Paging and the unlock panel have no
 * listener here; they are reached through their registered message names.
 */
#include "game/ui/LevelPanel.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/economy/BrawnManager.h"
#include "game/host/AdShow.h"
#include "game/ui/BKMusic.h"
#include "game/ui/MainPanel.h"
#include "game/ui/PanelButtons.h"
#include "game/ui/UIManager.h"

namespace game {

DL_REGISTER_COMPONENT(LevelPanel, BasePanel) {
  t.field("levelButtons", &LevelPanel::levelButtons);
  t.field("pages", &LevelPanel::pages);
  t.field("CloseBtn", &LevelPanel::CloseBtn);
  t.message("GetClickLevelID", &LevelPanel::GetClickLevelID);
  t.message("UnLocked", &LevelPanel::UnLocked);
  t.message("PagePrev", &LevelPanel::PagePrev);
  t.message("PageNext", &LevelPanel::PageNext);
  t.message("SetUnLockingStatus", &LevelPanel::SetUnLockingStatus);
}

namespace {
constexpr const char* kLoadScene = "LoadScene";
constexpr int kLockChild = 1;
}  // namespace

void LevelPanel::Init() {
  if (CloseBtn)
    CloseBtn->onClick.addListener([] {
      if (UIManager* ui = UIManager::Instance()) ui->HidePanel<LevelPanel>();
    });
  // Button k enters level k + 1.
  for (std::size_t k = 0; k < levelButtons.size(); ++k)
    if (auto* button = levelButtons[k] ? levelButtons[k]->getComponent<dl::Button>() : nullptr)
      button->onClick.addListener([this, level = static_cast<int>(k) + 1] { GetClickLevelID(level); });
  // Order matters: locking after SetUnLockingStatus would shut the levels it had just opened.
  LockLevels();
  SetUnLockingStatus();
  pageIndex = 0;
}

void LevelPanel::ShowPanel() {
  BasePanel::ShowPanel();
  AdShow::AdLevelChoose();
}

void LevelPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  AdShow::AdHome();
}

// Sets both halves of the state, whether the button reacts and whether its lock child is visible.
// A button with fewer than two children has no lock to switch.
void LevelPanel::SetLocked(dl::SceneObject& levelButton, bool locked) {
  if (auto* button = levelButton.getComponent<dl::Button>()) button->interactable = !locked;
  if (levelButton.transform().childCount() > kLockChild)
    levelButton.transform().child(kLockChild)->object().setActive(locked);
}

void LevelPanel::LockLevels() {
  for (dl::SceneObject* b : levelButtons)
    if (b) SetLocked(*b, true);
}

// Unlocks without ever locking, so it can be sent again after the count has grown. With 12
// buttons, a count of 20 opens 12 and a negative one opens none.
void LevelPanel::SetUnLockingStatus() {
  // More levels unlocked than there are buttons: the rest have nothing to open.
  const int unlocked =
      std::clamp(BrawnManager::Instance().Levels(), 0, static_cast<int>(levelButtons.size()));
  for (int k = 0; k < unlocked; ++k)
    if (levelButtons[k]) SetLocked(*levelButtons[k], false);
}

void LevelPanel::GetClickLevelID(int levelID) {
  BrawnManager& bm = BrawnManager::Instance();
  UIManager* ui = UIManager::Instance();
  // Checked before anything is spent or hidden: with no stamina the chooser stays as it is and the
  // stamina panel is requested.
  if (bm.Brawns() <= 0) {
    if (ui) ui->ShowPanel("BrawnPanel");
    return;
  }
  bm.SetBrawns(bm.Brawns() - 1);
  if (ui) {
    ui->HidePanel<MainPanel>();
    ui->HidePanel<LevelPanel>();
  }
  // Recorded before the load is requested, so the choice is in place whenever the scene change
  // happens.
  bm.tempLevelId = levelID;
  world().loadScene(kLoadScene);
  PlayUiSound(sounds::kButton);
}

void LevelPanel::UnLocked() {
  if (UIManager* ui = UIManager::Instance()) ui->ShowPanel("UnlockPanel");
}

void LevelPanel::ShowPage() {
  for (dl::SceneObject* p : pages)
    if (p) p->setActive(false);
  // pageIndex is a public field, so it is checked against the list here; an index out of range
  // leaves all pages hidden.
  if (pageIndex >= 0 && pageIndex < static_cast<int>(pages.size()) && pages[pageIndex])
    pages[pageIndex]->setActive(true);
  AdShow::AdCom();
}

void LevelPanel::PagePrev() {
  if (pages.empty()) return;
  // Wraps at the ends: with three pages, going back from 0 gives 2, and PageNext from 2 gives 0.
  pageIndex = pageIndex <= 0 ? static_cast<int>(pages.size()) - 1 : pageIndex - 1;
  ShowPage();
}

void LevelPanel::PageNext() {
  if (pages.empty()) return;
  pageIndex = pageIndex >= static_cast<int>(pages.size()) - 1 ? 0 : pageIndex + 1;
  ShowPage();
}

}  // namespace game
