/*
 * Runs the nine-box grid from two records that must agree: the opened boxes in the store and the
 * closed ones in dwIds. Init reads the store, then sets up the pictures and buttons. A free press
 * and a watched video both end in OpenRandomBox, which picks an id from dwIds, lets OnDraw pay and
 * record it, then takes the cover off and reveals the picture. Callers check that dwIds is not
 * empty before they get there.
 */
#include "game/lottery/GirdPanel.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "game/economy/PrefKeys.h"
#include "game/host/AdShow.h"
#include "game/lottery/GirdImg.h"
#include "game/lottery/GirdItem.h"
#include "game/lottery/LotteryText.h"
#include "game/rewards/PrizeLadder.h"
#include "game/rewards/VideoReward.h"
#include "game/ui/PanelButtons.h"
#include "game/ui/UIManager.h"

namespace game {

DL_REGISTER_COMPONENT(GirdPanel, BasePanel) {
  t.field("closeBtn", &GirdPanel::closeBtn);
  t.field("openBtn", &GirdPanel::openBtn);
  t.field("freeBtn", &GirdPanel::freeBtn);
  t.fixedList("Items", &GirdPanel::Items, GirdPanel::kBoxes);
  t.fixedList("imgs", &GirdPanel::imgs, GirdPanel::kBoxes);
  t.field("sprites", &GirdPanel::sprites);
  t.field("dwIds", &GirdPanel::dwIds);
  t.field("drawCount", &GirdPanel::drawCount);
  t.field("drawLimitCount", &GirdPanel::drawLimitCount);
  t.message("DrawBox", &GirdPanel::DrawBox);
  t.message("AdDrawBox", &GirdPanel::AdDrawBox);
  t.message("OnDraw", &GirdPanel::OnDraw);
}

namespace {
constexpr const char* kVideoTag = "GirdDraw";
// At most this many closed boxes on opening: the free button gives way to the video one.
constexpr std::size_t kFreeWhileClosedAbove = 7;

int storedBox(const dl::World& w, int id) {
  const dl::PrefStore* prefs = w.service<dl::PrefStore>();
  return prefs ? prefs->getInt(PrefKeys::girdBox(id), 0) : 0;
}

void show(dl::Button* b, bool on) {
  if (b) b->object().setActive(on);
}
}  // namespace

GirdItem* GirdPanel::item(int id) const {
  if (id < 0 || id >= static_cast<int>(Items.size()) || !Items[id]) return nullptr;
  return Items[id]->getComponent<GirdItem>();
}

GirdImg* GirdPanel::img(int id) const {
  if (id < 0 || id >= static_cast<int>(imgs.size()) || !imgs[id]) return nullptr;
  return imgs[id]->getComponent<GirdImg>();
}

void GirdPanel::ReadBoxes() {
  for (int k = 0; k < static_cast<int>(Items.size()); ++k) {
    GirdItem* it = item(k);
    if (!it) continue;
    it->state = storedBox(world(), it->id);
    it->UpdateState(it->state);
    // Erasing an id that is already gone does nothing, so ReadBoxes can run again on a panel that
    // has been open before.
    if (it->state == 1) std::erase(dwIds, it->id);
  }
}

void GirdPanel::Init() {
  ReadBoxes();
  for (int k = 0; k < static_cast<int>(imgs.size()); ++k) {
    GirdImg* im = img(k);
    if (!im) continue;
    im->rewardType = GetDrawType(im->id);
    im->state = storedBox(world(), im->id);
    im->InitItem();
  }
  HideOnClickWithSound<GirdPanel>(closeBtn);
  show(openBtn, false);
  OnClickWithSound(openBtn, [this] { AdDrawBox(); });
  OnClickWithSound(freeBtn, [this] { DrawBox(); });
  // Two stored openings leave 7 ids, so the video button is there from the start.
  if (dwIds.size() <= kFreeWhileClosedAbove) ShowVideoButton();
}

void GirdPanel::ShowPanel() {
  BasePanel::ShowPanel();
  AdShow::AdInGame();
}

void GirdPanel::ShowVideoButton() {
  show(openBtn, true);
  show(freeBtn, false);
}

void GirdPanel::DrawBox() {
  if (dwIds.empty()) {
    AdShow::AdAlert(lottery_text::kAllOpenedCh, lottery_text::kAllOpenedEn);
    return;
  }
  ++drawCount;
  // With the default limit of 2, the first press opens a box, the second opens one and swaps the
  // buttons, and a further call opens nothing.
  if (drawCount <= drawLimitCount) OpenRandomBox();
  if (drawCount == drawLimitCount) ShowVideoButton();
}

void GirdPanel::AdDrawBox() {
  RequestVideo(kVideoTag, [self = dl::Ref<GirdPanel>(this)](bool watched) {
    if (!watched) {
      AdShow::AdAlert(lottery_text::kGirdFailedCh, lottery_text::kGirdFailedEn);
      return;
    }
    // A watched video still opens its box when the grid was closed meanwhile: it opens again.
    GirdPanel* panel = self.get();
    if (!panel || panel->closing() || !panel->object().activeInHierarchy()) {
      UIManager* ui = UIManager::Instance();
      panel = ui ? ui->ShowPanel<GirdPanel>() : nullptr;
      if (!panel) return;
      panel->ReadBoxes();
    }
    if (panel->dwIds.empty()) {
      AdShow::AdAlert(lottery_text::kAllOpenedCh, lottery_text::kAllOpenedEn);
      return;
    }
    panel->OpenRandomBox();
  });
}

void GirdPanel::OpenRandomBox() {
  // Both ends of the range count, hence the minus 1: 5 closed boxes give an index from 0 to 4. An
  // empty dwIds would leave no valid index.
  const int id = dwIds[dl::Random::range(0, static_cast<int>(dwIds.size()) - 1)];
  OnDraw(id);
  if (GirdItem* it = item(id); it && it->box) it->box->setActive(false);
  if (GirdImg* im = img(id)) im->ShowImg();
}

void GirdPanel::OnDraw(int dwId) {
  // OnDraw is also registered as a message, so the id may not come from dwIds; one outside 0 to 8
  // pays nothing.
  if (dwId < 0 || dwId >= kBoxes) return;
  const Prize prize = LadderPrize(dwId);
  GrantPrize(prize, PrefKeys::girdBox(dwId), 1);  // the box is stored opened in the prize's save
  std::erase(dwIds, dwId);
  PresentPrize(prize);
}

int GirdPanel::GetDrawType(int dwId) const {
  // Even ids show coins and odd ones stamina, so box 4 gives 1 and box 5 gives 2. This picks only
  // the picture, while the payment comes from LadderPrize, so the two have to be kept in step.
  return dwId % 2 == 0 ? 1 : 2;
}

std::string GirdPanel::GetImg(int type) const {
  // Kind 2 takes sprite 1 and any other kind sprite 0; a missing entry gives an empty name.
  const std::size_t k = type == 2 ? 1 : 0;
  return k < sprites.size() ? sprites[k] : std::string();
}

}  // namespace game
