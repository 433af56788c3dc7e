#include "game/rules/SpawEnemyMission.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/platform/DeviceClock.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/base/LanguageManager.h"
#include "game/base/MatchOutcome.h"
#include "game/base/Static.h"
#include "game/base/Tags.h"
#include "game/economy/BrawnManager.h"
#include "game/economy/PrefKeys.h"
#include "game/enemies/AI.h"
#include "game/match/CNController.h"
#include "game/rules/ResultPanels.h"

namespace game {

namespace {

constexpr std::string_view kTextScorePath = "Canvas/TextScore";
// Two frames further apart than this on the clock's second hand are read as the minute having
// wrapped (second 59 to second 0 is one second, not 59).
constexpr int kWrapSeconds = 50;
constexpr int kMinute = 60;

// The stored unlock of a map when the key is absent, from the key catalogue.
int firstUnlockedLevel(const std::string& key) {
  const auto match = PrefKeys::find(key);
  return match && match->entry ? match->entry->intDefault : 1;
}

}  // namespace

DL_REGISTER_COMPONENT(SpawEnemyMission, dl::Behaviour) {
  t.field("terror01", &SpawEnemyMission::terror01);
  t.field("terror02", &SpawEnemyMission::terror02);
  t.field("timePerMission", &SpawEnemyMission::timePerMission);
  t.field("numEnemy", &SpawEnemyMission::numEnemy);
  t.field("time", &SpawEnemyMission::time);
  t.field("timeCounter", &SpawEnemyMission::timeCounter);
  t.field("numEnemyActived", &SpawEnemyMission::numEnemyActived);
  t.field("numEnemyCanActive", &SpawEnemyMission::numEnemyCanActive);
  t.field("textTime", &SpawEnemyMission::textTime);
  t.field("lastSec", &SpawEnemyMission::lastSec);
  t.field("isPause", &SpawEnemyMission::isPause);
  t.field("extraEnemy", &SpawEnemyMission::extraEnemy);
  t.field("baseCanActive", &SpawEnemyMission::baseCanActive);
  t.field("levelsPerActive", &SpawEnemyMission::levelsPerActive);
  t.field("hpPerLevel", &SpawEnemyMission::hpPerLevel);
  t.field("spawnDelay", &SpawEnemyMission::spawnDelay);
  t.field("chanceTerror02", &SpawEnemyMission::chanceTerror02);
  t.field("spreadStep", &SpawEnemyMission::spreadStep);
  t.field("spreadFrom", &SpawEnemyMission::spreadFrom);
  t.field("spreadTo", &SpawEnemyMission::spreadTo);
  t.field("coinsPerLevel", &SpawEnemyMission::coinsPerLevel);
  t.field("timeCoinsDivisor", &SpawEnemyMission::timeCoinsDivisor);
  t.field("killTextDelay", &SpawEnemyMission::killTextDelay);
  t.message("checkTotalKilledEnemy", &SpawEnemyMission::checkTotalKilledEnemy);
  t.message("pauseEvent", &SpawEnemyMission::pauseEvent);
  t.message("continueEvent", &SpawEnemyMission::continueEvent);
}

void SpawEnemyMission::onStart() {
  MatchOutcome::begin();
  dl::World& w = world();

  dl::SceneObject* score = w.find(kTextScorePath);
  textTime = score ? score->getComponent<dl::Text>() : nullptr;
  if (!textTime) dl::log::error("mission: no text at \"{}\"; the countdown is not shown", kTextScorePath);

  dl::SceneObject* nodes = w.findWithTag(tags::kWaypointNodes);
  nodesPos = nodes ? &nodes->transform() : nullptr;
  if (nodesPos) {
    for (dl::Transform* node : nodesPos->children())
      if (auto* mesh = node->object().getComponent<dl::MeshRenderer>()) mesh->setEnabled(false);
  }

  // Load both templates now: a broken one is reported once, not at every spawn.
  auto* res = w.service<dl::Resources>();
  const std::string* paths[2] = {&terror01, &terror02};
  for (int i = 0; i < 2; ++i) {
    usable_[i] = res && !paths[i]->empty() && res->loadTemplate(*paths[i]);
    if (!usable_[i]) dl::log::error("mission: soldier template \"{}\" cannot be loaded", *paths[i]);
  }

  Static::numKilledEnemy = 0;
  totalEnemy = Static::level + extraEnemy;
  numEnemyActived = 0;
  numEnemy = totalEnemy;
  numEnemyCanActive = Static::level / std::max(1, levelsPerActive) + baseCanActive;
  startRoutine(updateTextEnemy());
  lastSec = clockSecond();
  timeCounter = timePerMission;
}

dl::Routine SpawEnemyMission::updateTextEnemy() {
  co_await dl::waitSeconds(killTextDelay);
  if (CNController::textEnemy)
    CNController::textEnemy->text =
        fmt::format("{}{}/{}", chinese() ? "击败数 : " : "Killed : ", Static::numKilledEnemy, totalEnemy);
}

int SpawEnemyMission::clockSecond() const {
  if (const auto* clock = world().service<dl::DeviceClock>()) return clock->nowLocal().second;
  return lastSec;  // no clock: the countdown stands still
}

void SpawEnemyMission::onFrame() {
  // Once the mission has ended (here, by the player's death or by a loss volume) the clock
  // stops with it and no more soldiers come.
  if (isPause || MatchOutcome::over()) return;
  countdown();
  showTime();
  if (MatchOutcome::over()) return;

  if (numEnemy > 0 && numEnemyActived < numEnemyCanActive) {
    time += Component::time().dt();
    if (time > spawnDelay) {
      time = 0.0f;
      spawn();
    }
  }
}

void SpawEnemyMission::countdown() {
  const int s = clockSecond();
  int b = std::abs(s - lastSec);
  if (b != 0) {
    if (b > kWrapSeconds) b = std::abs(b - kMinute);
    if (timeCounter <= 0) {
      isPause = true;
      MatchOutcome::finish(world(), MatchResult::Lost, panels::kLostPanel);
    } else {
      // A step of several seconds ends at zero: the last second shows 00:00, never a negative time.
      timeCounter = std::max(0, timeCounter - b);
    }
  }
  lastSec = clockSecond();
}

void SpawEnemyMission::showTime() {
  if (!textTime) return;
  const int left = std::max(0, timeCounter);
  const int sec = left % kMinute;
  // Formatted in place, and written only when it changes: the frame allocates nothing.
  char buf[48];
  const auto r = fmt::format_to_n(buf, sizeof buf, "{}{}{}:{}{}", chinese() ? "时间 " : "Time ",
                                  left < 10 * kMinute ? "0" : "", left / kMinute, sec < 10 ? "0" : "", sec);
  const std::string_view shown(buf, std::min(r.size, sizeof buf));
  if (textTime->text != shown) textTime->text.assign(shown);
}

const std::string* SpawEnemyMission::pickTemplate() {
  const int r = dl::Random::range(0, 99);
  int pick = r < chanceTerror02 ? 1 : 0;
  if (!usable_[pick]) pick = 1 - pick;  // one broken template: the other one serves for both
  if (!usable_[pick]) return nullptr;
  return pick == 1 ? &terror02 : &terror01;
}

void SpawEnemyMission::spawn() {
  auto* res = world().service<dl::Resources>();
  const std::string* path = pickTemplate();
  if (!res || !path || !nodesPos || nodesPos->childCount() == 0) {
    if (!warnedNoSpawn_)
      dl::log::error(
          "mission: cannot spawn (needs a soldier template and an object tagged \"{}\" with nodes)",
          tags::kWaypointNodes);
    warnedNoSpawn_ = true;
    return;
  }
  const dl::Transform* node = nodesPos->child(dl::Random::range(0, nodesPos->childCount() - 1));
  const float i = static_cast<float>(dl::Random::range(spreadFrom, spreadTo));
  const float j = static_cast<float>(dl::Random::range(spreadFrom, spreadTo));
  const dl::Vec3 at = node->position() + dl::Vec3(spreadStep * i, 0.0f, spreadStep * j);
  dl::SceneObject* soldier = res->instantiate(*path, at, dl::kIdentityRotation);
  if (!soldier) return;
  if (auto* ai = soldier->getComponent<AI>()) {
    ai->hp += hpPerLevel * Static::level;
    ai->resetHP();
  } else {
    dl::log::warn("mission: soldier \"{}\" has no AI", *path);
  }
  numEnemy -= 1;
  numEnemyActived += 1;
}

void SpawEnemyMission::checkTotalKilledEnemy() {
  if (numEnemyActived > 0) numEnemyActived -= 1;
  // A report after the mission ended (time out, the player's death, a loss volume) frees its
  // slot and nothing more: no win over the lost panel, no unlock, no coins.
  if (MatchOutcome::over()) return;
  if (totalEnemy != Static::numKilledEnemy) return;
  victory();
}

void SpawEnemyMission::victory() {
  dl::PrefStore* prefs = world().service<dl::PrefStore>();
  const std::string key = PrefKeys::levelpassMap(Static::mapCurrent);
  const int unlocked = prefs ? prefs->getInt(key, firstUnlockedLevel(key)) : firstUnlockedLevel(key);
  Static::level += 1;
  isPause = true;
  if (Static::level > unlocked) {
    // The highest unlocked level, won for the first time.
    if (prefs) {
      prefs->setInt(key, unlocked + 1);
      prefs->save();
    } else {
      dl::log::error("mission: no preference store; the unlock of level {} is not kept", unlocked + 1);
    }
    startRoutine(effectRewardCoins());
  } else {
    MatchOutcome::finish(world(), MatchResult::Won, panels::kWinPanel);
  }
}

int SpawEnemyMission::rewardCoins() const {
  const int timeBonus = timeCoinsDivisor > 0 ? std::max(0, timeCounter) / timeCoinsDivisor : 0;
  return Static::level * (Static::mapCurrent + 1) * coinsPerLevel + timeBonus;
}

dl::Routine SpawEnemyMission::effectRewardCoins() {
  BrawnManager::Instance().AddCoins(rewardCoins());
  MatchOutcome::finish(world(), MatchResult::Won, panels::kWinPanel);
  co_await dl::waitSeconds(0.0f);
}

void SpawEnemyMission::pauseEvent() {
  isPause = true;
  lastSec = clockSecond();
}

void SpawEnemyMission::continueEvent() {
  isPause = false;
  lastSec = clockSecond();
}

}  // namespace game
