/*
 * Turns one saved draw into a prize. StartLuckyDraw reads the count of draws from PrefStore, picks
 * a box by the weights in drawRate, starts Move and saves the reduced count. Move walks the
 * highlight to that box and then hands its index to DrawPanel. The winner is settled before the
 * first step, so the animation has no say in it. isRotate ties the two together: it is set at the
 * start of a draw, cleared when the walk ends, and turns away a second start in between.
 */
#include "game/lottery/goLuckyDraw.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/RectTransform.h"
#include "game/lottery/DrawPanel.h"
#include "game/ui/UIManager.h"

namespace game {

DL_REGISTER_COMPONENT(goLuckyDraw, dl::Behaviour) {
  t.field("transparentBox", &goLuckyDraw::transparentBox);
  t.field("boxList", &goLuckyDraw::boxList);
  t.field("chooseBox", &goLuckyDraw::chooseBox);
  t.field("isRotate", &goLuckyDraw::isRotate);
  t.field("index", &goLuckyDraw::index);
  t.field("num", &goLuckyDraw::num);
  t.field("drawCountPPName", &goLuckyDraw::drawCountPPName);
  t.field("drawRate", &goLuckyDraw::drawRate);
  t.field("laps", &goLuckyDraw::laps);
  t.field("stepTime", &goLuckyDraw::stepTime);
  t.message("StartLuckyDraw", &goLuckyDraw::StartLuckyDraw);
}

namespace {
constexpr int kPercent = 100;
}

void goLuckyDraw::onStart() {
  if (transparentBox) transparentBox->setActive(false);
}

std::vector<int> goLuckyDraw::ParseRate(const std::string& text) {
  std::vector<int> out;
  std::size_t from = 0;
  // The <= keeps the part after a final dash: "30-" gives {30, 0}. A part must be a number to its
  // last character, so "30x" counts 0.
  while (from <= text.size()) {
    std::size_t to = text.find('-', from);
    if (to == std::string::npos) to = text.size();
    int v = 0;
    const char* first = text.data() + from;
    const char* last = text.data() + to;
    if (std::from_chars(first, last, v).ptr != last || v < 0) v = 0;
    out.push_back(v);
    from = to + 1;
  }
  return out;
}

// With the default weights, x of 1 to 29 gives box 0, 30 to 59 box 1, 60 to 85 box 2 and 99 box 7.
// At 100 no sum exceeds x and the fallback returns box 0, which brings its share to exactly 30 in
// 100.
int goLuckyDraw::IndexFor(const std::vector<int>& rate, int x) {
  int sum = 0;
  for (std::size_t i = 0; i < rate.size(); ++i) {
    sum += rate[i];
    if (sum > x) return static_cast<int>(i);
  }
  return 0;
}

int goLuckyDraw::RandomNum(const std::vector<int>& rate, int total) {
  return IndexFor(rate, dl::Random::range(1, total));
}

void goLuckyDraw::StartLuckyDraw() {
  dl::PrefStore* prefs = world().service<dl::PrefStore>();
  num = prefs ? prefs->getInt(drawCountPPName, 0) : 0;
  UIManager* ui = UIManager::Instance();
  if (num <= 0) {
    if (ui)
      if (DrawPanel* panel = ui->GetPanel<DrawPanel>()) panel->AddDrawCount();
    return;
  }
  if (isRotate) return;
  dl::log::info("开始抽奖");
  isRotate = true;
  AA = ParseRate(drawRate);
  int k = RandomNum(AA, kPercent);
  dl::log::info("抽奖:{}", k);
  // Weights for more boxes than the ring has would point past it.
  if (k >= static_cast<int>(boxList.size())) k = 0;
  chooseBox = k < static_cast<int>(boxList.size()) ? boxList[k] : nullptr;
  if (transparentBox) transparentBox->setActive(true);
  startRoutine(Move(k));
  // The draw is spent and saved here, not when the prize is paid at the end of the walk.
  num = num > 0 ? num - 1 : 0;
  if (prefs) {
    prefs->setInt(drawCountPPName, num);
    prefs->save();
  }
  if (ui)
    if (DrawPanel* panel = ui->GetPanel<DrawPanel>()) panel->InitDrawCount();
}

void goLuckyDraw::PlaceHighlight(int at) {
  if (!transparentBox || at < 0 || at >= static_cast<int>(boxList.size()) || !boxList[at]) return;
  auto* from = boxList[at]->getComponent<dl::RectTransform>();
  auto* to = transparentBox->getComponent<dl::RectTransform>();
  if (!from || !to) return;
  // The anchored position is relative to the anchors, so both must be copied for the highlight to
  // land on the box.
  to->anchorMin = from->anchorMin;
  to->anchorMax = from->anchorMax;
  to->anchoredPosition = from->anchoredPosition;
}

dl::Routine goLuckyDraw::Move(int k) {
  dl::log::info("抽奖动画");
  const int boxes = static_cast<int>(boxList.size());
  if (boxes > 0) {
    if (index < 0 || index >= boxes) index = 0;
    PlaceHighlight(index);
    // The second term is the forward distance to box k; adding boxes before the last % keeps it
    // from going negative. From box 6 to box 1 of 8 it is 3, so three laps make 27 steps, and (6 +
    // 27) % 8 is 1.
    const int steps = laps * boxes + ((k - index) % boxes + boxes) % boxes;
    for (int s = 0; s < steps; ++s) {
      co_await dl::waitSeconds(stepTime);
      index = (index + 1) % boxes;
      PlaceHighlight(index);
    }
  }
  isRotate = false;
  if (UIManager* ui = UIManager::Instance())
    if (DrawPanel* panel = ui->GetPanel<DrawPanel>()) {
      panel->InitDrawCount();
      panel->GetRewardDraw(k);
    }
}

}  // namespace game
