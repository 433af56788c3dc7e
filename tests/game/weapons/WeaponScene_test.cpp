// The weapon tests' scene, and what the weapon holder template must hold for the rest to work.
#include "tests/game/weapons/WeaponScene.h"

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/DataTypes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/base/LanguageManager.h"
#include "game/base/Static.h"
#include "game/base/WeaponSlots.h"
#include "game/match/CNController.h"
#include "game/match/CNMouseLook.h"
#include "game/match/ObjectPooler.h"
#include "game/weapons/Firearm.h"
#include "game/weapons/Grenade.h"
#include "game/weapons/Knife.h"
#include "game/weapons/MyBullet.h"
#include "game/weapons/TwoGun.h"
#include "game/weapons/WeaponManager.h"

namespace game {

// Builds the small world the weapon tests run in, then checks the weapon holder and projectile
// templates those tests depend on. SetUp registers the component types, resets the game's static
// state and creates the camera and ammunition label; a test then adds a pool and a holder, usually
// through drawSlot, and moves time with step or run. Sounds, damage and label text are read back
// through the small query methods. The static pointers lead into this fixture's world, so they
// must be reset around each test.
DL_REGISTER_COMPONENT(DamageTaken, dl::Behaviour) {
  t.message("damage", &DamageTaken::damage);
}

int DamageTaken::total() const {
  int sum = 0;
  for (int h : hits) sum += h;
  return sum;
}

void WeaponScene::SetUp() {
  registerGameTypes();
  dl::registerDataTypes();
  dl::registerPhysicsTypes();
  dl::registerRenderTypes();
  dl::registerAudioTypes();
  dl::registerAnimTypes();
  DamageTaken::staticType();
  res.addResourceFolder(std::string(DUSTLINE_GENERATED_DIR) + "/resources");
  world.provide<dl::PrefStore>(&prefs);

  // Statics last for the whole process, so without these resets a test would start with the slot,
  // ownership and pool of the one before. Clearing SharedInstance also makes the first drawSlot
  // build a pool in this world.
  Static::restoreStartValues();
  WeaponManager::currentIndexWeapon = 0;
  WeaponManager::currentWeapon = nullptr;
  CNMouseLook::fireRateValue = 0.0f;
  LanguageManager::mLanguage = Language::English;
  ObjectPooler::SharedInstance = nullptr;

  camera = &world.createObject("MainCamera");
  camera->setTag("MainCamera");
  camera->transform().setPosition({0.0f, 1.6f, 0.0f});
  dl::SceneObject& label = world.createObject("TextAmmo");
  ammo = &label.addComponent<dl::Text>();
  CNController::textAmmo = ammo;
}

// The label and the weapon die with the world when the fixture is destroyed, just after this, so
// the statics must let go of them first.
void WeaponScene::TearDown() {
  CNController::textAmmo = nullptr;
  WeaponManager::currentWeapon = nullptr;
}

void WeaponScene::makePool(const std::vector<PoolEntry>& entries) {
  dl::SceneObject& o = world.createObject("Pool");
  // Kept inactive while the list is filled, so that the pooler does not wake with an empty
  // itemsToPool.
  o.setActive(false);
  auto& pool = o.addComponent<ObjectPooler>();
  // The pooler's item takes the amount first and the path second, the reverse of PoolEntry.
  for (const PoolEntry& e : entries) pool.itemsToPool.push_back({e.amount, e.templatePath, e.expand});
  o.setActive(true);
}

void WeaponScene::makeDefaultPool() {
  makePool({{"Weapons/Bullet", 30, false},
            {"Weapons/BulletRocket", 6, false},
            {"Weapons/Pumpkin", 4, false},
            {"Effects/Blood", 4, false},
            {"Effects/Smoke", 4, false},
            {"Effects/Explosion", 3, false}});
}

// Overwrites `holder` without destroying the previous one, so a caller replacing a holder must
// destroy that first, as drawSlot does.
dl::SceneObject& WeaponScene::makeHolder() {
  holder = templates->instantiate("Weapons/WeaponAnim", &camera->transform());
  EXPECT_NE(holder, nullptr);
  return *holder;
}

void WeaponScene::startMatch() {
  makeDefaultPool();
  makeHolder();
  step();
}

dl::SceneObject& WeaponScene::box(const std::string& name, const std::string& tag, const dl::Vec3& position,
                                  const dl::Vec3& size, bool probe) {
  dl::SceneObject& o = world.createObject(name);
  o.setTag(tag);
  o.transform().setPosition(position);
  o.addComponent<dl::BoxCollider>().size = size;
  if (probe) o.addComponent<DamageTaken>();
  return o;
}

// Only for boxes made with `probe` true; the component is dereferenced unchecked.
DamageTaken& WeaponScene::probeOf(dl::SceneObject& o) {
  return *o.getComponent<DamageTaken>();
}

// Finds inactive weapons too, which the activeSelf checks rely on. A holder with a child of that
// name must exist, since a failed EXPECT does not stop the call.
dl::SceneObject& WeaponScene::weapon(const std::string& name) {
  dl::Transform* t = holder ? holder->transform().find(name) : nullptr;
  EXPECT_NE(t, nullptr) << name;
  return t->object();
}

void WeaponScene::drawSlot(int slot) {
  if (holder) {
    world.destroy(*holder);
    holder = nullptr;
    // Runs a frame so the old holder's removal, which clears the current weapon, is over before
    // the new holder draws.
    step();
  }
  if (!ObjectPooler::SharedInstance) makeDefaultPool();
  // Must be set before the frame below, in which the new manager reads it to choose its weapon.
  WeaponManager::currentIndexWeapon = slot;
  makeHolder();
  step();
}

void WeaponScene::step(int frames) {
  for (int i = 0; i < frames; ++i) world.tick(0.02);
}

void WeaponScene::run(double seconds) {
  // The small margin absorbs rounding in the summed frame times: run(1.2) should take 60 frames,
  // and a sum just short of 1.2 would otherwise add a 61st. A length between frames rounds up, so
  // 0.05 takes 3.
  const double end = now() + seconds - 1e-6;
  while (now() < end) world.tick(0.02);
}

std::string WeaponScene::ammoText() const {
  return ammo->text;
}

int WeaponScene::activeWithTag(const std::string& tag) const {
  return static_cast<int>(world.findAllWithTag(tag).size());
}

int WeaponScene::played(const std::string& clip) const {
  int n = 0;
  for (const dl::PlayRecord& r : audio->playLog()) n += r.clip == clip;
  return n;
}

// Walks the whole log without stopping, so the latest match wins; null means the clip has not been
// played.
const dl::PlayRecord* WeaponScene::lastPlay(const std::string& clip) const {
  const dl::PlayRecord* last = nullptr;
  for (const dl::PlayRecord& r : audio->playLog())
    if (r.clip == clip) last = &r;
  return last;
}

namespace {

// These tests run no frame and make no pool, so they see the holder as the template sets it up,
// before its manager draws.
class HolderTemplate : public WeaponScene {};

TEST_F(HolderTemplate, HoldsTheEightWeaponsInSlotOrderWithTheirScripts) {
  makeHolder();
  auto* manager = holder->getComponent<WeaponManager>();
  ASSERT_NE(manager, nullptr);
  // Fatal, because the loop below indexes weaponArr up to the size of the slot table.
  ASSERT_EQ(manager->weaponArr.size(), kWeaponSlots.size());
  // Parallel to kWeaponSlots: slots 2 to 4 share one script, and a new slot needs an entry here at
  // the same index.
  const char* scripts[] = {
      "Knife",   "Pistol", "WeaponPistolAndScar", "WeaponPistolAndScar", "WeaponPistolAndScar", "TwoGun",
      "ShotGun", "Grenade"};
  for (std::size_t i = 0; i < kWeaponSlots.size(); ++i) {
    SCOPED_TRACE(kWeaponSlots[i].name);
    dl::SceneObject* w = manager->weaponArr[i];
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->name(), kWeaponSlots[i].name);
    EXPECT_EQ(&w->transform().parent()->object(), holder);
    const dl::TypeInfo* type = dl::TypeRegistry::instance().find(scripts[i]);
    ASSERT_NE(type, nullptr);
    EXPECT_NE(w->getComponent(*type), nullptr);
    // The attack named in the slot table is what the script answers.
    EXPECT_NE(w->getComponent(*type)->type().message(dl::MessageId(kWeaponSlots[i].attack)), nullptr);
  }
  EXPECT_NE(holder->getComponent<dl::AudioSource>(), nullptr) << "the weapons play through the holder";
}

TEST_F(HolderTemplate, FirearmsAreWiredToTheirClipsMuzzlesAndGunIndex) {
  makeHolder();
  // Slots 0 and 7, the knife and the grenade, are left out because they are not guns with a muzzle
  // and a gun index.
  for (int slot = 1; slot <= 6; ++slot) {
    const WeaponSlot& s = kWeaponSlots[static_cast<std::size_t>(slot)];
    SCOPED_TRACE(s.name);
    auto& gun = script<Firearm>(std::string(s.name));
    EXPECT_EQ(gun.indexBullet, s.gunIndex);
    ASSERT_NE(gun.weaponAnim, nullptr);
    ASSERT_NE(gun.muzzleFlash, nullptr);
    ASSERT_NE(gun.muzzleLight, nullptr);
    EXPECT_TRUE(gun.muzzleFlash->transform().isChildOf(weapon(std::string(s.name)).transform()));
    EXPECT_FALSE(gun.soundFire.empty());
    EXPECT_FALSE(gun.soundDraw.empty());
  }
  auto& two = script<TwoGun>("2Gun");
  ASSERT_NE(two.muzzleFlash2, nullptr);
  // Two fields wired to the same flash would pass the null checks, so they are compared as well.
  EXPECT_NE(two.muzzleFlash2, two.muzzleFlash);
  EXPECT_NE(two.muzzleLight2, nullptr);
}

TEST_F(HolderTemplate, EveryWeaponHasTheArmsClipsItPlays) {
  WeaponManager::currentIndexWeapon = 0;
  makeHolder();
  const char* clips[] = {"draw",     "draw1",  "idle",       "idle1",       "idle_2",      "shoot",  "shoot1",
                         "shoot1_2", "shoot2", "shoot_left", "shoot_right", "shoot_empty", "reload", "deploy",
                         "pullin",   "throw",  "slash1",     "stab",        "slash2"};
  // Each weapon is checked against the full list of clips, not just the ones its own script plays.
  for (const WeaponSlot& s : kWeaponSlots) {
    SCOPED_TRACE(s.name);
    dl::SceneObject& w = weapon(std::string(s.name));
    w.setActive(true);  // clips load when an object first wakes
    auto* anim = w.getComponentInChildren<dl::Animation>();
    ASSERT_NE(anim, nullptr);
    for (const char* c : clips) EXPECT_NE(anim->state(c), nullptr) << c;
    w.setActive(false);
  }
}

TEST_F(HolderTemplate, ProjectilesCarryTheirPoolTagsAndKinds) {
  struct Case {
    const char* path;
    const char* tag;
    MyBullet::BulletType type;
  };
  const Case cases[] = {{"Weapons/Bullet", "Bullet", MyBullet::BulletType::Normal},
                        {"Weapons/BulletRocket", "BulletRocket", MyBullet::BulletType::Rocket},
                        {"Weapons/Pumpkin", "Pumpkin", MyBullet::BulletType::Rocket}};
  // Makes the order of the cases matter: the rocket must beat 0, then the pumpkin must beat the
  // rocket. The normal bullet is skipped and leaves the value alone.
  float lastRadius = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Inspects the template itself, so no pool or live copy is needed.
    dl::SceneObject* p = res.loadTemplate(c.path);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->tag(), c.tag);
    auto* b = p->getComponent<MyBullet>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->bulletType, c.type);
    EXPECT_GT(b->damage, 0);
    if (c.type == MyBullet::BulletType::Rocket) {
      EXPECT_GT(b->radius, lastRadius) << "the thrown grenade bursts wider than the rocket";
      lastRadius = b->radius;
    }
  }
}

}  // namespace
}  // namespace game
