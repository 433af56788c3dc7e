/*
 * Runs the box lottery's panel around a draw count kept in the preference store. Init wires the
 * buttons, the draw button hands over to goLuckyDraw, and GetRewardDraw pays out the box number it
 * is given. InitDrawCount rebuilds the count text and button states from the store, so it has to
 * run after a change to the count or to goLuckyDraw's isRotate. A watched video raises the stored
 * count first and then redraws the panel, if the panel still exists.
 */
#include "game/lottery/DrawPanel.h"

#include <array>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/base/LanguageManager.h"
#include "game/economy/PrefKeys.h"
#include "game/host/AdShow.h"
#include "game/lottery/LotteryText.h"
#include "game/lottery/goLuckyDraw.h"
#include "game/rewards/PrizeLadder.h"
#include "game/rewards/TipsPanel.h"
#include "game/rewards/VideoReward.h"
#include "game/ui/PanelButtons.h"
#include "game/ui/UIManager.h"

namespace game {

DL_REGISTER_COMPONENT(DrawPanel, BasePanel) {
  t.field("closeBtn", &DrawPanel::closeBtn);
  t.field("drawBtn", &DrawPanel::drawBtn);
  t.field("getCountBtn", &DrawPanel::getCountBtn);
  t.field("goLuckyDraw", &DrawPanel::goLuckyDraw);
  t.field("numTxt", &DrawPanel::numTxt);
  t.fixedList("itemSprite", &DrawPanel::itemSprite, 4);
  t.fixedList("itemNames", &DrawPanel::itemNames, 4);
  t.fixedList("itemNamesChinese", &DrawPanel::itemNamesChinese, 4);
  t.field("drawCountPPName", &DrawPanel::drawCountPPName);
  t.field("videoDraws", &DrawPanel::videoDraws);
  t.message("InitDrawCount", &DrawPanel::InitDrawCount);
  t.message("AddDrawCount", &DrawPanel::AddDrawCount);
  t.message("GetRewardDraw", &DrawPanel::GetRewardDraw);
}

namespace {
constexpr const char* kVideoTag = "GetDrawCount";
constexpr int kFirstItemBox = 4;

// The four boxes that pay stamina or coins; the others are items.
constexpr std::array<Prize, kFirstItemBox> kBoxPrizes{{{2, 10}, {1, 600}, {2, 20}, {1, 1000}}};
// Indexed by box number minus kFirstItemBox, in the same order as itemNames, itemNamesChinese and
// itemSprite: box 5 is entry 1 in all four.
constexpr std::array<std::string_view, 4> kItemKeys{PrefKeys::kItemTrailer3, PrefKeys::kItemTruck3,
                                                    PrefKeys::kItemTrailer4, PrefKeys::kItemTrailer5};

int storedCount(const dl::World& w, const std::string& key) {
  const dl::PrefStore* prefs = w.service<dl::PrefStore>();
  return prefs ? prefs->getInt(key, 0) : 0;
}
}  // namespace

void DrawPanel::Init() {
  HideOnClickWithSound<DrawPanel>(closeBtn);
  OnClickWithSound(drawBtn, [this] {
    if (goLuckyDraw) goLuckyDraw->StartLuckyDraw();
  });
  OnClickWithSound(getCountBtn, [this] { AddDrawCount(); });
  InitDrawCount();
}

void DrawPanel::ShowPanel() {
  BasePanel::ShowPanel();
  AdShow::AdInGame();
}

void DrawPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  AdShow::AdHome();
}

// With 0 draws left the text reads "X0", the draw button cannot be pressed and the video button
// appears; with 1 or more it is the other way round.
void DrawPanel::InitDrawCount() {
  const int count = storedCount(world(), drawCountPPName);
  if (numTxt) numTxt->text = "X" + std::to_string(count);
  if (getCountBtn) getCountBtn->object().setActive(count <= 0);
  if (drawBtn) drawBtn->interactable = count > 0;
  // Closed mid-run the draw would be spent and its prize never paid.
  if (closeBtn) closeBtn->interactable = !(goLuckyDraw && goLuckyDraw->isRotate);
}

void DrawPanel::AddDrawCount() {
  // The store is the panel's whole state, so a watched video pays even after the panel closed.
  dl::World* w = &world();
  // The key and the number of draws are copied into the callback, so it needs no panel member when
  // the panel is gone.
  RequestVideo(
      kVideoTag, [self = dl::Ref<DrawPanel>(this), w, key = drawCountPPName, add = videoDraws](bool watched) {
        if (!watched) {
          AdShow::AdAlert(lottery_text::kDrawCountFailedCh, lottery_text::kDrawCountFailedEn);
          return;
        }
        DrawPanel* panel = self.get();
        dl::PrefStore* prefs = panel ? panel->world().service<dl::PrefStore>() : w->service<dl::PrefStore>();
        if (prefs) {
          // The count is read when the video ends, not when it was asked for, so a change made in
          // between is kept: 2 stored draws become 7 with the default of 5.
          prefs->setInt(key, prefs->getInt(key, 0) + add);
          prefs->save();
        }
        if (panel) panel->InitDrawCount();
        AdShow::AdAlert(lottery_text::kDrawCountCh, lottery_text::kDrawCountEn);
      });
}

// Boxes 0 to 3 pay at once, so k = 1 gives {1, 600}; boxes 4 to 7 store an item, so k = 6 takes
// entry 2 of the item lists. Any other number does nothing.
void DrawPanel::GetRewardDraw(int k) {
  if (k < 0) return;
  if (k < kFirstItemBox) {
    const Prize prize = kBoxPrizes[static_cast<std::size_t>(k)];
    GrantPrize(prize);
    PresentPrize(prize);
    return;
  }
  const std::size_t item = static_cast<std::size_t>(k - kFirstItemBox);
  if (item >= kItemKeys.size()) return;
  if (auto* prefs = world().service<dl::PrefStore>()) {
    // Stored as 1, not added up, so winning the same item again changes nothing in the store.
    prefs->setInt(std::string(kItemKeys[item]), 1);
    prefs->save();
  }
  UIManager* ui = UIManager::Instance();
  if (!ui) return;
  ui->ShowPanel<TipsPanel>();
  TipsPanel* tips = ui->GetPanel<TipsPanel>();
  if (!tips) return;
  const std::vector<std::string>& names =
      LanguageManager::mLanguage == Language::Chinese ? itemNamesChinese : itemNames;
  // A list that is too short gives an empty name or picture instead of a read past its end.
  tips->UpdateContext(item < names.size() ? names[item] : std::string(),
                      item < itemSprite.size() ? itemSprite[item] : std::string());
}

}  // namespace game
