// Pickups and the player's pickup operations: what each adds with and without its weapon
// drawn, the floating text in both languages, the sound, the removal, and the failure paths.
#include "game/match/Item.h"

#include "engine/ui/Text.h"
#include "game/match/Pickups.h"
#include "game/match/TextEffect.h"
#include "tests/support/MatchWorld.h"

namespace game {
namespace {

// Stands in for the drawn weapon: records "updateBullet"; as the grenade it adds to the count.
class DrawnWeaponProbe : public dl::Behaviour {
  DL_COMPONENT(DrawnWeaponProbe)
 public:
  bool grenade = false;
  std::vector<int> received;
  void updateBullet(int n) {
    received.push_back(n);
    // A drawn grenade adds the amount itself when told, so the player must not add it too;
    // otherwise a pickup of 5 would count as 10.
    if (grenade) Static::numGrenade += n;
  }
};

DL_REGISTER_COMPONENT(DrawnWeaponProbe, dl::Behaviour) {
  // Messages find their handler by this string, so it has to match the name the player sends, or
  // the probe would record nothing.
  t.message("updateBullet", &DrawnWeaponProbe::updateBullet);
}

// The case table fills these by position: {-1, 0, 5} is no gun, no bullets, five grenades, and
// {-1, 0, 0, 500} is health alone. Reordering the fields would silently change every row.
struct Delta {
  int gun = -1;  // gun index whose total rises, or -1
  int bullets = 0;
  int grenades = 0;
  int hp = 0;
};

class PickupTest : public test::MatchWorld {
 protected:
  void SetUp() override {
    MatchWorld::SetUp();
    floor();
    write("templates/Test/Pool.json", R"({"name": "Pool", "components": [{"type": "ObjectPooler",
      "fields": {"itemsToPool": [
        {"objectToPool": "Effects/TextEffect", "amountToPool": 2, "shouldExpand": false}]}}]})");
  }
  // The match pieces a pickup talks to: HUD, pool, sound object, player.
  CNController& match(bool withPool = true) {
    make("Match/AudioEffect");
    if (withPool) make("Test/Pool");
    CNController& p = player();
    frames(3);
    return p;
  }
  DrawnWeaponProbe& drawn(int slot, bool grenade = false) {
    dl::SceneObject& w = world.createObject("DrawnWeapon");
    auto& probe = w.addComponent<DrawnWeaponProbe>();
    probe.grenade = grenade;
    WeaponManager::currentIndexWeapon = slot;
    WeaponManager::currentWeapon = &w;
    return probe;
  }
  // Drops a pickup on the player and lets the physics step find the overlap. The reference
  // reads null once the pickup is gone.
  dl::Ref<dl::SceneObject> pickUp(const std::string& path, CNController& p) {
    dl::Ref<dl::SceneObject> item(&make(path, p.transform().position() - dl::Vec3(0, 1.25f, 0)));
    frames(2);
    return item;
  }
  TextEffect* shownText() {
    for (TextEffect* t : world.findObjectsOfType<TextEffect>())
      if (t->object().activeInHierarchy()) return t;
    return nullptr;
  }
};

TEST_F(PickupTest, EveryPickupWithAndWithoutItsWeaponDrawn) {
  struct Case {
    const char* path;
    int slot;  // the slot drawn
    Delta delta;
    std::vector<int> sent;  // "updateBullet" amounts the drawn weapon gets
    const char* text;
  };
  // Rows come in pairs, one with the pickup's own weapon drawn and one with another. A gun's slot
  // is its index plus one, so gun 4 is slot 5, and the grenade is slot 7. The total rises in both
  // rows; only the message to the weapon differs.
  const Case cases[] = {
      {"Items/Pistol", 1, {0, 80}, {80}, "+80 bullet PISTOL"},
      {"Items/Pistol", 2, {0, 80}, {}, "+80 bullet PISTOL"},
      {"Items/AK47", 2, {1, 50}, {50}, "+50 Bullet M4A1 Paradin"},
      {"Items/AK47", 0, {1, 50}, {}, "+50 Bullet M4A1 Paradin"},
      {"Items/M4A1", 3, {2, 50}, {50}, "+50 Bullet M4A1 Red Dragon"},
      {"Items/M4A1", 4, {2, 50}, {}, "+50 Bullet M4A1 Red Dragon"},
      {"Items/MA412", 4, {3, 50}, {50}, "+50 Bullet M4A1 DarkKnight"},
      {"Items/MA412", 3, {3, 50}, {}, "+50 Bullet M4A1 DarkKnight"},
      {"Items/TwoGun", 5, {4, 80}, {80}, "+80 Bullet Two Gun"},
      {"Items/TwoGun", 6, {4, 80}, {}, "+80 Bullet Two Gun"},
      {"Items/ShotGun", 6, {5, 5}, {5}, "+5 rocket"},
      {"Items/ShotGun", 5, {5, 5}, {}, "+5 rocket"},  // the two-gun weapon is told nothing
      {"Items/Pumpkin", 7, {-1, 0, 5}, {5}, "+5 grenade"},
      {"Items/Pumpkin", 1, {-1, 0, 5}, {}, "+5 grenade"},
      {"Items/FirstAidKit", 1, {-1, 0, 0, 500}, {}, "+500 HP"},
      {"Items/FirstAidKit", 7, {-1, 0, 0, 500}, {}, "+500 HP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " with slot " + std::to_string(c.slot) + " drawn");
    // Ammunition, grenades and the drawn weapon live in statics that outlast the objects of the
    // previous row, so they are put back before each match.
    test::resetMatchStatics();
    CNController& p = match();
    DrawnWeaponProbe& probe = drawn(c.slot, c.slot == 7);
    // A copy, so it keeps the totals from before the pickup for the comparison with all six guns.
    const auto bullets = Static::bullet;
    const int grenades = Static::numGrenade;
    const int hp = p.hp;
    EXPECT_FALSE(pickUp(c.path, p)) << "the pickup is removed";
    for (int g = 0; g < 6; ++g)
      EXPECT_EQ(Static::bullet[g] - bullets[g], g == c.delta.gun ? c.delta.bullets : 0) << "gun " << g;
    // With slot 7 drawn the five come from the probe's handler, with another slot from the player.
    // Both paths have to end at the same count.
    EXPECT_EQ(Static::numGrenade - grenades, c.delta.grenades) << "grenades grow once either way";
    EXPECT_EQ(p.hp - hp, c.delta.hp);
    // Comparing the whole list also catches a message sent twice or with the wrong amount.
    EXPECT_EQ(probe.received, c.sent);
    EXPECT_EQ(played("Sounds/Pickup"), 1);
    TextEffect* t = shownText();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->text->text, c.text);
    EXPECT_FLOAT_EQ(t->timeShowText, 2.2f);
    const dl::Transform& body = p.transform();
    // The text belongs 10 units ahead of the body and 2 below it.
    const dl::Vec3 at = body.position() + body.forward() * 10.0f + dl::Vec3(0, -2, 0);
    EXPECT_NEAR(glm::distance(t->pos3D, at), 0.0f, 0.05f);
    // The roots are copied first, because destroying objects may change the scene's own list
    // during the loop. The ground is spared, since SetUp makes the floor only once for all rows.
    for (dl::SceneObject* r : std::vector<dl::SceneObject*>(world.activeScene().roots()))
      if (r->name() != "Ground") world.destroy(*r);
    frame();
    // The sound check expects exactly one play for each row, so earlier plays must not be left in
    // the log.
    audio->clearPlayLog();
  }
}

TEST_F(PickupTest, TextsFollowTheLanguage) {
  struct Case {
    const char* path;
    const char* chinese;
  };
  const Case cases[] = {{"Items/Pistol", "+80子弹 手枪"},     {"Items/AK47", "+50子弹 AK47帕拉丁"},
                        {"Items/M4A1", "+50子弹 汤姆逊红龙"}, {"Items/MA412", "+ 50子弹 M4A1黑暗骑士"},
                        {"Items/TwoGun", "+80子弹 双枪MP5"},  {"Items/ShotGun", "+5 火箭"},
                        {"Items/Pumpkin", "+5 手雷"},         {"Items/FirstAidKit", "+500 生命值"}};
  LanguageManager::mLanguage = Language::Chinese;
  CNController& p = match();
  for (const Case& c : cases) {
    pickUp(c.path, p);
    TextEffect* t = shownText();
    ASSERT_NE(t, nullptr) << c.path;
    EXPECT_EQ(t->text->text, c.chinese);
    // Puts the text back for the next row. Otherwise the pool of two would be empty at the third
    // pickup, and shownText could return an old text.
    t->object().setActive(false);
  }
}

TEST_F(PickupTest, WithoutAFloatingTextThePickupStillCounts) {
  for (bool withPool : {false, true}) {
    CNController& p = match(withPool);
    // With every pooled text active and expansion off, the pool has none to give. The other round
    // has no pool at all, and in both the ammunition and the sound must still come.
    if (withPool)
      for (dl::SceneObject* o : ObjectPooler::SharedInstance->pooledObjects)
        o->setActive(true);  // all in use
    const int before = Static::bullet[0];
    audio->clearPlayLog();
    EXPECT_FALSE(pickUp("Items/Pistol", p));
    EXPECT_EQ(Static::bullet[0], before + 80) << (withPool ? "pool used up" : "no pool");
    EXPECT_EQ(played("Sounds/Pickup"), 1);
    for (dl::SceneObject* r : std::vector<dl::SceneObject*>(world.activeScene().roots()))
      if (r->name() != "Ground") world.destroy(*r);
    frame();
    test::resetMatchStatics();
  }
}

TEST_F(PickupTest, OnlyThePlayerTakesPickupsAndOnlyOnce) {
  CNController& p = match();
  // Something else walks in: nothing happens.
  dl::SceneObject& crate = world.createObject("Crate");
  crate.transform().setPosition({5, 1, 0});
  crate.addComponent<dl::BoxCollider>();
  crate.addComponent<dl::RigidBody>();
  dl::Ref<dl::SceneObject> lying(&make("Items/Pistol", {5, 0, 0}));
  frames(3);
  ASSERT_TRUE(lying);
  EXPECT_FALSE(lying->destroyRequested());
  EXPECT_EQ(Static::bullet[0], 100);

  // A player body with two colliders enters with both in one step: one pickup.
  dl::SceneObject& extra = world.createObject("Feet", &p.transform());
  extra.setTag("Player");
  extra.transform().setLocalPosition({0, -0.9f, 0});
  extra.addComponent<dl::SphereCollider>().radius = 0.3f;
  frame();
  pickUp("Items/Pistol", p);
  // One pickup takes the starting 100 to 180; counting both colliders would give 260.
  EXPECT_EQ(Static::bullet[0], 180);
  EXPECT_EQ(played("Sounds/Pickup"), 1);
}

TEST_F(PickupTest, ADeadPlayerTakesNothing) {
  CNController& p = match();
  p.PlayerDamage(1000);
  ASSERT_EQ(p.hp, 0);
  dl::Ref<dl::SceneObject> kit = pickUp("Items/FirstAidKit", p);
  EXPECT_TRUE(kit) << "left lying";
  EXPECT_EQ(p.hp, 0);
  p.PlayerDamage(10);
  EXPECT_EQ(panels.shown, std::vector<std::string>{"LostPanel"}) << "no second death";
}

TEST_F(PickupTest, UnknownTypeIsRemovedWithoutEffect) {
  CNController& p = match();
  // Made far from the player, so that its type can be changed before any overlap, and then moved
  // under the body.
  dl::SceneObject& item = make("Items/Pistol", {20, 0, 0});
  item.getComponent<Item>()->itemType = static_cast<ItemType>(9);
  item.transform().setPosition(p.transform().position() - dl::Vec3(0, 1.25f, 0));
  dl::Ref<dl::SceneObject> ref(&item);
  frames(2);
  EXPECT_FALSE(ref) << "removed";
  EXPECT_EQ(Static::bullet, kInitialBullets);
  EXPECT_EQ(Static::numGrenade, kInitialGrenades);
  EXPECT_EQ(shownText(), nullptr) << "no text";
  EXPECT_EQ(played("Sounds/Pickup"), 1) << "the sound comes first";
}

TEST_F(PickupTest, PickupsSpinThirtyDegreesASecond) {
  dl::SceneObject& item = make("Items/FirstAidKit", {30, 0, 0});
  seconds(1.0);
  const dl::Vec3 f = item.transform().forward();
  EXPECT_NEAR(glm::degrees(std::atan2(f.x, f.z)), 30.0f, 0.2f);
  // The turn goes on from the first second: three seconds in all at 30 degrees make 90.
  seconds(2.0);
  const dl::Vec3 g = item.transform().forward();
  EXPECT_NEAR(glm::degrees(std::atan2(g.x, g.z)), 90.0f, 0.5f);
}

TEST_F(PickupTest, AmmunitionOperationsFeedTheDrawnGunOnlyWhenItIsTheirs) {
  CNController& p = match(false);
  using Op = void (CNController::*)();
  struct Case {
    Op op;
    int gun, amount, slot;
  };
  const Case cases[] = {{&CNController::addPistol, 0, 80, 1},        {&CNController::addAK47, 1, 50, 2},
                        {&CNController::addM4A1RedDragon, 2, 50, 3}, {&CNController::addM4A1DK, 3, 50, 4},
                        {&CNController::add2Gun, 4, 80, 5},          {&CNController::addShotGun, 5, 5, 6}};
  // One probe serves every case: the loop changes only the slot number and empties the list before
  // each call, so what it holds comes from that call alone.
  DrawnWeaponProbe& probe = drawn(0);
  for (const Case& c : cases) {
    // All eight slots are tried for each gun, so of eight calls exactly one may send a message,
    // while the total grows in all of them.
    for (int slot = 0; slot < 8; ++slot) {
      WeaponManager::currentIndexWeapon = slot;
      probe.received.clear();
      const int before = Static::bullet[c.gun];
      (p.*c.op)();
      EXPECT_EQ(Static::bullet[c.gun], before + c.amount) << "gun " << c.gun;
      EXPECT_EQ(probe.received, slot == c.slot ? std::vector<int>{c.amount} : std::vector<int>{})
          << "gun " << c.gun << " slot " << slot;
    }
  }
  // Grenades: with the grenade drawn but answering nothing, the count stays (its handler adds).
  world.destroy(probe.object());
  frame();
  // This object has no behaviour to answer the message. With slot 7 drawn the player leaves the
  // adding to the weapon, so nothing is added.
  WeaponManager::currentWeapon = &world.createObject("Silent");
  WeaponManager::currentIndexWeapon = 7;
  const int g = Static::numGrenade;
  p.addPumpkin();
  EXPECT_EQ(Static::numGrenade, g);
  // With no weapon and a slot other than the grenade's, the player adds the five itself.
  WeaponManager::currentWeapon = nullptr;
  WeaponManager::currentIndexWeapon = 3;
  p.addPumpkin();
  EXPECT_EQ(Static::numGrenade, g + 5);
  p.addPistol();  // no weapon at all: the total still grows
}

// The floating text is written from its row, so a changed amount is what the player reads.
TEST(PickupTable, ATextSaysItsRowsAmountInEitherLanguage) {
  struct Case {
    ItemType type;
    int amount;
    const char* chinese;
    const char* english;
  };
  const Case cases[] = {{ItemType::MA412, 7, "+ 7子弹 M4A1黑暗骑士", "+7 Bullet M4A1 DarkKnight"},
                        {ItemType::PUMPKIN, 12, "+12 手雷", "+12 grenade"},
                        {ItemType::FIRSTAIDKIT, 250, "+250 生命值", "+250 HP"}};
  for (const Case& c : cases) {
    PickupKind row = *pickupOf(c.type);
    row.amount = c.amount;
    EXPECT_EQ(pickupText(row, Language::Chinese), c.chinese);
    EXPECT_EQ(pickupText(row, Language::English), c.english);
  }
  EXPECT_EQ(pickupOf(static_cast<ItemType>(8)), nullptr);
  EXPECT_EQ(pickupOf(static_cast<ItemType>(-1)), nullptr);
}

TEST_F(PickupTest, ADropInTheAirComesDownOntoTheSolidBelowIt) {
  // A crate 1 m tall at x = 4: a drop over it lands on its top, one over the floor on the floor,
  // one lying on the floor stays, and one with nothing solid within reach below keeps its place.
  dl::SceneObject& crate = world.createObject("Crate");
  crate.transform().setPosition({4.0f, 0.5f, 0.0f});
  crate.addComponent<dl::BoxCollider>().size = {1.0f, 1.0f, 1.0f};
  struct Case {
    dl::Vec3 dropped;
    float landsAt;
  };
  const Case cases[] = {{{0.0f, 2.0f, 0.0f}, 0.0f},  // the endless spawner's 2 m
                        {{4.0f, 2.0f, 0.0f}, 1.0f},
                        {{-3.0f, 0.0f, 0.0f}, 0.0f},
                        {{8.0f, 6.0f, 0.0f}, 6.0f}};  // 6 m up: farther than the 5 m reach
  std::vector<dl::SceneObject*> drops;
  for (const Case& c : cases) drops.push_back(&make("Items/AK47", c.dropped));
  frames(1);
  for (std::size_t i = 0; i < drops.size(); ++i) {
    SCOPED_TRACE(i);
    const dl::Vec3 at = drops[i]->transform().position();
    EXPECT_NEAR(at.y, cases[i].landsAt, 1e-3f);
    EXPECT_FLOAT_EQ(at.x, cases[i].dropped.x) << "straight down";
  }
  // On the floor, the player walks into it.
  CNController& p = match();
  p.transform().setPosition({0.0f, 1.25f, 0.0f});
  frames(3);
  EXPECT_EQ(Static::bullet[1], kInitialBullets[1] + 50);
}

}  // namespace
}  // namespace game
