// The low-health warning on the first map: the pulsing red edge and the heartbeat start below
// 30 % of the maximum hit points (240 of 800), not at 240 itself, beat every beatInterval, and
// stop when health comes back and on death.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/match/CNController.h"
#include "game/match/LowHealthWarning.h"
#include "tests/support/MatchFixture.h"

namespace game {
namespace {

// Each test starts from the scene01a map with one frame already run, then goes through the same
// PlayerDamage and incHP calls the match uses. The asserts in SetUp stop a test before it can
// dereference a missing warning, edge or player.
class LowHealthTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m.loaded());
    dl::SceneObject* o = m.world().find("Canvas/LowHealth");
    ASSERT_NE(o, nullptr);
    warning = o->getComponent<LowHealthWarning>();
    ASSERT_NE(warning, nullptr);
    ASSERT_NE(warning->edge, nullptr);
    player = CNController::ins.get();
    ASSERT_NE(player, nullptr);
    m.frames(1);
  }
  // Counts from the audio play log rather than from the warning's own beats(), so a beat that is
  // counted but not played shows up. The log is never cleared here, so later checks compare with a
  // saved count.
  int heartbeats() {
    int n = 0;
    for (const dl::PlayRecord& r : m.world().service<dl::AudioSystem>()->playLog())
      n += r.clip == warning->heartbeatSound ? 1 : 0;
    return n;
  }
  // Hurts the player down to `hp` and lets a frame pass.
  void hurtTo(int hp) {
    // PlayerDamage takes an amount, not a target, so the difference is passed: going from 400 to
    // 241 sends 159. A target above the present hp would send a negative amount, which is why the
    // cases below run downwards.
    player->PlayerDamage(player->hp - hp);
    m.frames(1);
  }

  test::MatchFixture m{"scene01a"};
  LowHealthWarning* warning = nullptr;
  CNController* player = nullptr;
};

TEST_F(LowHealthTest, TheLineIsThirtyPercentOfTheMaximum) {
  EXPECT_FLOAT_EQ(warning->threshold, 0.3f);
  EXPECT_EQ(warning->limitFor(800), 240);
  EXPECT_EQ(warning->limitFor(1200), 360);
  struct Case {
    int hp;
    bool warned;
  };
  for (const Case& c :
       {Case{400, false}, Case{241, false}, Case{240, false}, Case{239, true}, Case{1, true}}) {
    hurtTo(c.hp);
    EXPECT_EQ(player->hp, c.hp);
    EXPECT_EQ(warning->warning(), c.warned) << c.hp;
    EXPECT_EQ(warning->edge->enabled(), c.warned) << c.hp;
  }
}

TEST_F(LowHealthTest, TheEdgePulsesWithAHeartbeatEveryInterval) {
  hurtTo(239);
  ASSERT_TRUE(warning->warning());
  EXPECT_EQ(heartbeats(), 1) << "the first beat with the warning";
  EXPECT_FLOAT_EQ(warning->edge->color.a, warning->edgeColor.a) << "full at the beat";
  // The cast cuts off the fraction, so adding 0.5 rounds to the nearest frame; a quotient of 49.99
  // gives 50 instead of 49.
  const int interval = static_cast<int>(warning->beatInterval / test::MatchFixture::kFrame + 0.5);
  m.frames(interval / 2 + 2);
  EXPECT_NEAR(warning->edge->color.a, warning->edgeColor.a * warning->restStrength, 1e-4f)
      << "at rest between beats";
  // Together with the frames above this makes interval - 2 since the beat. The three frames that
  // follow end one past the interval, so the edge may already have faded a little, hence the 0.9
  // factor below.
  m.frames(interval - (interval / 2 + 2) - 2);
  EXPECT_EQ(heartbeats(), 1) << "just before the next beat";
  m.frames(3);
  EXPECT_EQ(heartbeats(), 2);
  EXPECT_EQ(warning->beats(), 2);
  EXPECT_GT(warning->edge->color.a, warning->edgeColor.a * 0.9f);
}

TEST_F(LowHealthTest, ItStopsWhenHealthComesBackAndOnDeath) {
  hurtTo(100);
  ASSERT_TRUE(warning->warning());
  player->incHP();  // first aid: 600 of 800
  m.frames(1);
  EXPECT_FALSE(warning->warning());
  EXPECT_FALSE(warning->edge->enabled());
  // The log keeps the beats from the warned period, so silence is shown by an unchanged count, not
  // by zero.
  const int beats = heartbeats();
  m.seconds(2.0);
  EXPECT_EQ(heartbeats(), beats);

  hurtTo(50);
  ASSERT_TRUE(warning->warning());
  player->PlayerDamage(50);  // exactly the hit points left: death
  m.frames(1);
  EXPECT_EQ(player->hp, 0);
  EXPECT_FALSE(warning->warning());
  EXPECT_FALSE(warning->edge->enabled());
  const int atDeath = heartbeats();
  m.seconds(2.0);
  EXPECT_EQ(heartbeats(), atDeath) << "no heartbeat after death";
}

}  // namespace
}  // namespace game
