#include "game/rules/SpawEnemy.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/platform/DeviceClock.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/base/LanguageManager.h"
#include "game/base/MatchOutcome.h"
#include "game/base/PoolKeys.h"
#include "game/base/Static.h"
#include "game/base/Tags.h"
#include "game/match/AudioEffect.h"
#include "game/match/CNController.h"
#include "game/match/ObjectPooler.h"

namespace game {

namespace {

constexpr std::string_view kSpawnerName = "SpawEnemy";
constexpr std::string_view kAudioEffectName = "AudioEffect";
// Two frames further apart than this on the clock's second hand are read as the minute having
// wrapped (second 59 to second 0 is one second, not 59).
constexpr int kWrapSeconds = 50;
constexpr int kMinute = 60;
// The roll for a band is 0..kRollTop.
constexpr int kRollTop = 100;
// The pistol's band is always usable, whatever the player owns.
constexpr int kPistolBand = 0;
// Enough re-rolls that the default table never runs out (a pistol-only player is accepted one
// roll in four), and a table that accepts nothing gives up instead of hanging the frame.
constexpr int kMaxBandRolls = 1000;
constexpr const char* kWarningChinese = "小心恐怖分子头目! ";
constexpr const char* kWarningEnglish = "Becarefull Big Monster!!!";

}  // namespace

DL_REGISTER_COMPONENT(SpawEnemy, dl::Behaviour) {
  t.field("numCanActiveValueDefaut", &SpawEnemy::numCanActiveValueDefaut);
  t.field("time", &SpawEnemy::time);
  t.field("timeItem", &SpawEnemy::timeItem);
  t.field("timeInterval", &SpawEnemy::timeInterval);
  t.field("numEnemy", &SpawEnemy::numEnemy);
  t.fixedList("arrPecent", &SpawEnemy::arrPecent, 9);
  t.field("itemPistol", &SpawEnemy::itemPistol);
  t.field("itemM4a1Panadin", &SpawEnemy::itemM4a1Panadin);
  t.field("itemM4a1Beast", &SpawEnemy::itemM4a1Beast);
  t.field("itemM4a1DK", &SpawEnemy::itemM4a1DK);
  t.field("item2Gun", &SpawEnemy::item2Gun);
  t.field("itemShotGun", &SpawEnemy::itemShotGun);
  t.field("itemGrenade", &SpawEnemy::itemGrenade);
  t.field("itemBlood", &SpawEnemy::itemBlood);
  t.field("bigBoss", &SpawEnemy::bigBoss);
  t.field("pos0Bigboss", &SpawEnemy::pos0Bigboss);
  t.field("lastSec", &SpawEnemy::lastSec);
  t.field("isPause", &SpawEnemy::isPause);
  t.field("enemiesPerLevel", &SpawEnemy::enemiesPerLevel);
  t.field("extraEnemy", &SpawEnemy::extraEnemy);
  t.field("extraItem", &SpawEnemy::extraItem);
  t.field("firstCanActive", &SpawEnemy::firstCanActive);
  t.field("levelsPerActive", &SpawEnemy::levelsPerActive);
  t.field("baseCanActive", &SpawEnemy::baseCanActive);
  t.field("bossLevels", &SpawEnemy::bossLevels);
  t.field("bossEveryLevelFrom", &SpawEnemy::bossEveryLevelFrom);
  t.field("spawnAfter", &SpawEnemy::spawnAfter);
  t.field("itemIntervalBase", &SpawEnemy::itemIntervalBase);
  t.field("itemIntervalStep", &SpawEnemy::itemIntervalStep);
  t.field("itemIntervalSteps", &SpawEnemy::itemIntervalSteps);
  t.field("dropFrom", &SpawEnemy::dropFrom);
  t.field("dropTo", &SpawEnemy::dropTo);
  t.field("dropHeight", &SpawEnemy::dropHeight);
  t.field("warningDelay", &SpawEnemy::warningDelay);
  t.message("levelUp", &SpawEnemy::levelUp);
  t.message("checkTotalKilledEnemy", &SpawEnemy::checkTotalKilledEnemy);
  t.message("pauseEvent", &SpawEnemy::pauseEvent);
  t.message("continueEvent", &SpawEnemy::continueEvent);
}

void SpawEnemy::onStart() {
  // A new match starts undecided: the player's death here must open the lost panel even if the
  // last match ended the same way.
  MatchOutcome::begin();
  dl::World& w = world();

  // A kill count left over from another match would never meet this level's total (a mission
  // won at level 8 leaves 13 against endless level 1's 8), so the waves start from none.
  Static::numKilledEnemy = 0;
  totalEnemy = enemiesPerLevel * Static::level + extraEnemy;
  numEnemy = totalEnemy;

  dl::SceneObject* nodes = w.findWithTag(tags::kWaypointNodes);
  nodesPos = nodes ? &nodes->transform() : nullptr;
  if (nodesPos) {
    for (dl::Transform* node : nodesPos->children())
      if (auto* mesh = node->object().getComponent<dl::MeshRenderer>()) mesh->setEnabled(false);
  }
  if (!nodesPos || nodesPos->childCount() == 0) {
    dl::log::error("endless: no object tagged \"{}\" with nodes; nothing spawns or drops",
                   tags::kWaypointNodes);
  }

  writeKillText("击败数 : ");
  numItemPerLevel = Static::level + extraItem;
  numItem = numItemPerLevel;
  numEnemyActived = 0;
  numEnemyCanActive = firstCanActive;

  if (!bigBoss) bigBoss = w.findWithTag(tags::kBigBoss);
  boss_ = bigBoss;
  if (dl::SceneObject* boss = boss_.get()) {
    boss->setActive(false);
    pos0Bigboss = boss->transform().position();
    rotation0Bigboss = boss->transform().rotation();
  } else {
    dl::log::error("endless: no boss (set bigBoss or tag an object \"{}\"); boss levels come without it",
                   tags::kBigBoss);
    warnedNoBoss_ = true;
  }

  // Load the drops now: a broken template is reported once, not at every drop.
  auto* res = w.service<dl::Resources>();
  for (int band = 0; band < kBands; ++band) {
    const std::string& path = itemOfBand(band);
    usableItem_[band] = res && !path.empty() && res->loadTemplate(path);
    if (!usableItem_[band] && band != kGrenadeBand)
      dl::log::error("endless: pickup template \"{}\" of band {} cannot be loaded; it is not dropped", path,
                     band);
  }

  lastSec = clockSecond();
}

int SpawEnemy::clockSecond() const {
  if (const auto* clock = world().service<dl::DeviceClock>()) return clock->nowLocal().second;
  return lastSec;  // no clock: the waves stand still
}

void SpawEnemy::onFrame() {
  // Once the player has died the match is over: no fresh enemies (they would miss the freeze
  // the death sent to those out) and no more drops.
  if (isPause || MatchOutcome::over()) return;
  clock();
  if (numEnemy > 0 && numEnemyActived < numEnemyCanActive && time > spawnAfter) {
    time = 0;
    spawn();
  }
  if (numItem > 0 && timeItem > timeInterval) {
    timeItem = 0;
    timeInterval = itemIntervalBase + itemIntervalStep * dl::Random::range(0, std::max(0, itemIntervalSteps));
    drop();
    numItem -= 1;
  }
}

void SpawEnemy::clock() {
  const int s = clockSecond();
  int b = std::abs(s - lastSec);
  lastSec = s;
  if (b == 0) return;
  if (b > kWrapSeconds) b = std::abs(b - kMinute);
  time += b;
  timeItem += b;
}

dl::Transform* SpawEnemy::randomNode() const {
  if (!nodesPos || nodesPos->childCount() == 0) return nullptr;
  return nodesPos->child(dl::Random::range(0, nodesPos->childCount() - 1));
}

void SpawEnemy::spawn() {
  ObjectPooler* pooler = ObjectPooler::SharedInstance;
  const int kind = dl::Random::range(1, static_cast<int>(pool::kEndlessEnemies.size()));
  dl::SceneObject* enemy =
      pooler ? pooler->GetPooledObject(pool::kEndlessEnemies[static_cast<std::size_t>(kind - 1)]) : nullptr;
  if (!enemy) return;  // none free of that kind: the next try comes a spawn interval later
  const dl::Transform* node = randomNode();
  if (!node) return;
  enemy->transform().setPositionAndRotation(node->position(), dl::kIdentityRotation);
  enemy->setActive(true);
  numEnemy -= 1;
  numEnemyActived += 1;
}

int SpawEnemy::chooseBand() const {
  const int bands = static_cast<int>(arrPecent.size());
  const int guns = static_cast<int>(Static::hasGun.size());
  const int firstAid = bands - 2;
  for (int roll = 0; roll < kMaxBandRolls; ++roll) {
    const int c = dl::Random::range(0, kRollTop);
    int k = 0;
    while (k < bands - 1 && c >= arrPecent[static_cast<std::size_t>(k)]) ++k;
    if (k == kPistolBand || k == firstAid) return k;
    if (k < guns && Static::hasGun[static_cast<std::size_t>(k)]) return k;
  }
  return -1;
}

const std::string& SpawEnemy::itemOfBand(int band) const {
  static const std::string none;
  const std::array<const std::string*, kBands> items{&itemPistol,  &itemM4a1Panadin, &itemM4a1Beast,
                                                     &itemM4a1DK,  &item2Gun,        &itemShotGun,
                                                     &itemGrenade, &itemBlood};
  return band >= 0 && band < kBands ? *items[static_cast<std::size_t>(band)] : none;
}

void SpawEnemy::drop() {
  const int band = chooseBand();
  if (band < 0) {
    if (!warnedNoBand_) dl::log::error("endless: the pickup bands give nothing the player can use; no drop");
    warnedNoBand_ = true;
    return;
  }
  if (band >= kBands || !usableItem_[band]) return;
  const dl::Transform* node = randomNode();
  auto* res = world().service<dl::Resources>();
  if (!node || !res) return;
  const float i = static_cast<float>(dl::Random::range(dropFrom, dropTo));
  const float j = static_cast<float>(dl::Random::range(dropFrom, dropTo));
  res->instantiate(itemOfBand(band), node->position() + dl::Vec3(i, dropHeight, j), dl::kIdentityRotation);
}

bool SpawEnemy::isBossLevel(int level) const {
  return level >= bossEveryLevelFrom ||
         std::find(bossLevels.begin(), bossLevels.end(), level) != bossLevels.end();
}

void SpawEnemy::levelUp() {
  // A clear-away that comes after the player's death must not revive the player nor start a
  // level under the lost panel.
  if (MatchOutcome::over()) return;
  Static::level += 1;
  Static::numKilledEnemy = 0;
  totalEnemy = enemiesPerLevel * Static::level + extraEnemy;
  numEnemy = totalEnemy;
  numItemPerLevel = Static::level + extraItem;
  numItem = numItemPerLevel;
  time = 0;
  // The enemies still out stay; they just no longer hold a slot of the new level.
  numEnemyActived = 0;
  numEnemyCanActive = Static::level / std::max(1, levelsPerActive) + baseCanActive;

  if (isBossLevel(Static::level)) {
    if (dl::SceneObject* boss = boss_.get()) {
      // The boss's kill; numEnemy keeps counting the regular enemies only.
      totalEnemy += 1;
      // Placed before it wakes, so its own enabling (its agent among it) starts from there.
      boss->transform().setPositionAndRotation(pos0Bigboss, rotation0Bigboss);
      boss->setActive(true);
      startRoutine(showWarningBoss());
    } else if (!warnedNoBoss_) {
      dl::log::error("endless: level {} brings the boss, but the scene has none", Static::level);
      warnedNoBoss_ = true;
    }
  }

  if (CNController* player = CNController::ins.get()) player->resetHP();
  writeKillText("击败数：");
  writeLevelText();
  dl::SceneObject* sound = world().find(kAudioEffectName);
  if (auto* effect = sound ? sound->getComponent<AudioEffect>() : nullptr) effect->playNextLevel();
}

void SpawEnemy::writeKillText(const char* chinesePrefix) {
  if (dl::Text* t = CNController::textEnemy.get())
    t->text =
        fmt::format("{}{}/{}", chinese() ? chinesePrefix : "Killed : ", Static::numKilledEnemy, totalEnemy);
}

void SpawEnemy::writeLevelText() {
  if (dl::Text* t = CNController::textLevel.get())
    t->text = fmt::format("{}{}", chinese() ? "关卡 " : "Level ", Static::level);
}

dl::Routine SpawEnemy::showWarningBoss() {
  co_await dl::waitSeconds(warningDelay);
  if (CNController* player = CNController::ins.get())
    player->showToast(chinese() ? kWarningChinese : kWarningEnglish);
}

void SpawEnemy::checkTotalKilledEnemy(float delayTime) {
  startRoutine(eCheckTotalKilledEnemy(delayTime));
}

dl::Routine SpawEnemy::eCheckTotalKilledEnemy(float delayTime) {
  co_await dl::waitSeconds(delayTime);
  if (totalEnemy != Static::numKilledEnemy) co_return;
  dl::SceneObject* spawner = world().find(kSpawnerName);
  if (auto* s = spawner ? spawner->getComponent<SpawEnemy>() : nullptr) s->levelUp();
}

void SpawEnemy::pauseEvent() {
  isPause = true;
  lastSec = clockSecond();
}

void SpawEnemy::continueEvent() {
  isPause = false;
  lastSec = clockSecond();
}

}  // namespace game
