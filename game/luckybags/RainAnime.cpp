/*
 * Drops tappable bags at a fixed real-time pace while a countdown runs. onStart launches two
 * routines that share time and stopped_: rain() creates a bag per tick and sends it falling, and
 * TimeDown() lowers time and closes FDYPanel at the end. A bag leaves by being tapped, by
 * finishing its fall or by a general clearing, and the buttons list decides which of these comes
 * first. Bags hang on the canvas, not under this object, so their callbacks hold a Ref and check
 * that the rain still exists.
 */
#include "game/luckybags/RainAnime.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/luckybags/FDYPanel.h"
#include "game/luckybags/LuckyBagPrize.h"
#include "game/ui/UIManager.h"

namespace game {

DL_REGISTER_COMPONENT(RainAnime, dl::Behaviour) {
  t.field("downPostions", &RainAnime::downPostions);
  t.field("italicPostions", &RainAnime::italicPostions);
  t.field("timeText", &RainAnime::timeText);
  t.field("minDownSpeed", &RainAnime::minDownSpeed);
  t.field("maxDownSpeed", &RainAnime::maxDownSpeed);
  t.field("createSpeed", &RainAnime::createSpeed);
  t.field("time", &RainAnime::time);
  t.field("index", &RainAnime::index);
  t.field("DownLine", &RainAnime::DownLine);
  t.field("DidLine", &RainAnime::DidLine);
  t.field("DownType", &RainAnime::DownType);
  t.field("buttons", &RainAnime::buttons);
  t.message("ClearBtn", &RainAnime::ClearBtn);
  t.routine("BtnRain", &RainAnime::BtnRain);
  t.routine("BtnDownRain", &RainAnime::BtnDownRain);
  t.routine("TimeDown", &RainAnime::TimeDown);
}

void RainAnime::onStart() {
  // DownType chooses the slanting rain from italicPostions; otherwise bags fall straight from
  // downPostions.
  startRoutine(DownType ? BtnRain() : BtnDownRain());
  startRoutine(TimeDown());
}

dl::Routine RainAnime::BtnRain() {
  return rain(true);
}

dl::Routine RainAnime::BtnDownRain() {
  return rain(false);
}

dl::Routine RainAnime::rain(bool diagonal) {
  RealTicker ticker(world(), createSpeed);
  dl::Tweens* tw = world().service<dl::Tweens>();
  dl::Ref<RainAnime> self(this);
  while (time > 0 && !stopped_) {
    if (dl::SceneObject* bag = InitBtn(); bag && tw) {
      // The bag's own offset carries the fall, on top of the place it took from its spawn point.
      const dl::Vec3 start = bag->transform().localPosition();
      // InitBtn has just set DownLine for this bag, and the next bag overwrites it, so it is used
      // at once. With DidLine at 1000 and a bag anchored at (200, 600), DownLine is (-800, -400)
      // and the offset (-1000, -1000). A local start of (50, 300) then gives a target of (-950,
      // -700), or (50, -700) in the straight rain.
      dl::Vec3 offset = DownLine - start;
      if (auto* rt = bag->getComponent<dl::RectTransform>())
        offset = DownLine - dl::Vec3(rt->anchoredPosition.x, rt->anchoredPosition.y, 0.0f);
      dl::Vec3 target = start + offset;
      if (!diagonal) target.x = start.x;
      target.z = start.z;
      const float seconds = dl::Random::range(minDownSpeed, maxDownSpeed);
      tw->localMove(*bag, target, seconds).ease(dl::Ease::Linear).setUpdate(true).onComplete([self, bag] {
        if (RainAnime* r = self.get())
          r->DieBtn(bag);
        else if (!bag->destroyRequested())
          bag->world().destroy(*bag);
      });
    }
    // Moves on to the next spawn point even when no bag could be made; InitBtn wraps the index, so
    // three points are used as 0, 1, 2, 0.
    ++index;
    co_await ticker.next();
  }
}

dl::Routine RainAnime::TimeDown() {
  RealTicker ticker(world(), 1.0);
  while (time > 0 && !stopped_) {
    // Counts down before the first wait: from 20 the text shows 19 at once and 0 after 19 seconds,
    // and the panel closes at 20. As rain() also stops at 0, no new bag appears in that last
    // second.
    --time;
    if (timeText) timeText->text = std::to_string(time);
    co_await ticker.next();
  }
  if (stopped_) co_return;
  dl::log::info("红包雨结束");
  if (UIManager* ui = UIManager::Instance()) ui->HidePanel<FDYPanel>();
  ClearBtn();
}

dl::SceneObject* RainAnime::InitBtn() {
  UIManager* ui = UIManager::Instance();
  dl::Resources* res = world().service<dl::Resources>();
  // A null return makes rain() skip this tick's bag and try again at the next.
  if (!ui || !res || !ui->canvasTrans) return nullptr;
  dl::SceneObject* bag = res->instantiate(kBagTemplate, ui->canvasTrans);
  if (!bag) return nullptr;
  const float s = dl::Random::range(0.8f, 1.2f);
  bag->transform().setLocalScale(dl::Vec3(s, s, 0.0f));
  const std::vector<dl::SceneObject*>& points = DownType ? italicPostions : downPostions;
  // An empty list also ends up at 0, and the test of points.empty() below then keeps it from being
  // read; the bag stays where its template put it.
  if (index >= static_cast<int>(points.size()) || index < 0) index = 0;
  dl::Vec2 position{0.0f};
  auto* rt = bag->getComponent<dl::RectTransform>();
  if (!points.empty() && points[static_cast<std::size_t>(index)]) {
    if (auto* from = points[static_cast<std::size_t>(index)]->getComponent<dl::RectTransform>(); from && rt) {
      // Anchors and pivot come over along with the position, which would mean another place on the
      // canvas under different ones.
      rt->setAnchors(from->anchorMin, from->anchorMax);
      rt->pivot = from->pivot;
      rt->setAnchoredPosition(from->anchoredPosition);
    }
  }
  if (rt) position = rt->anchoredPosition;
  DownLine = dl::Vec3(position.x - DidLine, position.y - DidLine, 0.0f);
  if (auto* button = bag->getComponent<dl::Button>()) {
    dl::Ref<RainAnime> self(this);
    button->onClick.addListener([self, bag] {
      RainAnime* r = self.get();
      if (!r) {
        // A bag left over from a rain that is gone counts for nothing.
        if (!bag->destroyRequested()) bag->world().destroy(*bag);
        return;
      }
      if (UIManager* m = UIManager::Instance())
        if (FDYPanel* panel = m->GetPanel<FDYPanel>()) panel->OnBtnClick();
      // OnBtnClick may have closed the panel and cleared every bag by now; DieBtn then no longer
      // finds this one in the list and returns.
      r->DieBtn(bag);
    });
  }
  buttons.push_back(bag);
  return bag;
}

void RainAnime::DieBtn(dl::SceneObject* obj) {
  if (!obj) return;
  // Until it is found in the list, the pointer is only compared and not followed, so a bag that
  // was already cleared is left alone.
  auto it = std::find(buttons.begin(), buttons.end(), obj);
  if (it == buttons.end()) return;  // already gone with the rest
  buttons.erase(it);
  if (!obj->destroyRequested()) world().destroy(*obj);
}

void RainAnime::ClearBtn() {
  // Bags whose destruction has been asked for are skipped, and the emptied list lets this run
  // again without effect.
  for (dl::SceneObject* b : buttons)
    if (b && !b->destroyRequested()) world().destroy(*b);
  buttons.clear();
}

void RainAnime::StopRain() {
  // Clearing alone would not end the rain, as rain() would make another bag at its next tick. Both
  // loops test the flag when they wake, and TimeDown() then leaves without closing the panel.
  stopped_ = true;
  ClearBtn();
}

}  // namespace game
