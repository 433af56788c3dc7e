// Finding objects, copying trees, and objects that survive scene loads.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace dl {
namespace {

// Carries one plain value, two pointers that a copy may have to redirect, and one member that is
// not registered.
class Pickup : public Behaviour {
  DL_COMPONENT(Pickup)
 public:
  int amount = 5;
  SceneObject* glow = nullptr;
  Pickup* twin = nullptr;
  int notCopied = 0;  // not a field: copies start from the constructor's value
};
// Copying goes by this list: a member that is missing here is not carried over to an instantiated
// object.
DL_REGISTER_COMPONENT(Pickup, Behaviour) {
  t.field("amount", &Pickup::amount);
  t.field("glow", &Pickup::glow);
  t.field("twin", &Pickup::twin);
}

TEST(ObjectsTest, FindsByNamePathTagAndTypeSkippingInactive) {
  World w;
  SceneObject& canvas = w.createObject("Canvas");
  SceneObject& cross = w.createObject("CrossHair", &canvas.transform());
  SceneObject& enemy = w.createObject("Soldier");
  enemy.setTag("Enemy1");
  SceneObject& enemy2 = w.createObject("Soldier");
  enemy2.setTag("Enemy1");
  enemy2.addComponent<Pickup>();
  EXPECT_EQ(w.find("Canvas/CrossHair"), &cross);
  // A bare name finds an object at any depth, not only among the roots.
  EXPECT_EQ(w.find("CrossHair"), &cross);
  EXPECT_EQ(w.findAllWithTag("Enemy1").size(), 2u);
  EXPECT_NE(w.findObjectOfType<Pickup>(), nullptr);
  enemy2.setActive(false);
  EXPECT_EQ(w.findAllWithTag("Enemy1").size(), 1u);
  EXPECT_EQ(w.findObjectOfType<Pickup>(), nullptr);
  // The flag asks for inactive objects as well, so the pickup just switched off is found again.
  EXPECT_NE(w.findObjectOfType<Pickup>(true), nullptr);
  // CrossHair's own flag stays on; the path fails because an object counts as active only when its
  // parents are active too.
  canvas.setActive(false);
  EXPECT_EQ(w.find("Canvas/CrossHair"), nullptr) << "an inactive parent hides its children";
}

TEST(ObjectsTest, FindsByPathOnEveryRootOfThatNameAndInactiveOnlyWhenAsked) {
  World w;
  SceneObject& panels = w.createObject("Canvas");  // a second root of the same name, first
  w.createObject("Title", &panels.transform());
  SceneObject& hud = w.createObject("Canvas");
  SceneObject& bar = w.createObject("Bar", &hud.transform());
  SceneObject& hp = w.createObject("HP", &bar.transform());
  SceneObject& music = w.createObject("Music");
  // Music now lives in the persistent scene, so its row below shows that a path lookup covers that
  // scene as well.
  w.dontDestroyOnLoad(music);
  // Switches off Bar and with it HP, whose own flag stays on. Both are then found only when
  // inactive objects are asked for.
  bar.setActive(false);
  struct Case {
    const char* path;
    SceneObject* active;
    SceneObject* any;
  };
  // Leading and doubled slashes make no difference. "Bar/HP" finds nothing even with inactive
  // objects included, because a path has to begin at a root, and a shared root name gives the
  // first root.
  const Case cases[] = {
      {"Canvas/Bar/HP", nullptr, &hp},   {"/Canvas/Bar/HP", nullptr, &hp}, {"Canvas//Bar/HP", nullptr, &hp},
      {"Canvas/Bar", nullptr, &bar},     {"Canvas", &panels, &panels},     {"Music", &music, &music},
      {"Canvas/Nope", nullptr, nullptr}, {"Bar/HP", nullptr, nullptr},     {"", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(w.findByPath(c.path), c.active) << c.path;
    EXPECT_EQ(w.findByPath(c.path, true), c.any) << c.path << " (inactive too)";
  }
  bar.setActive(true);
  EXPECT_EQ(w.findByPath("Canvas/Bar/HP"), &hp) << "the second root holds the path";
  EXPECT_EQ(w.find("Canvas/Bar/HP"), &hp);
}

// A reference held in a field is treated by where it points: to something within the copied tree
// it becomes the matching copy, and to anything else it stays as it was.
TEST(ObjectsTest, InstantiateCopiesFieldsAndRemapsInnerReferences) {
  World w;
  SceneObject& outside = w.createObject("Outside");
  SceneObject& proto = w.createObject("Ammo");
  proto.setTag("AMMO");
  proto.setLayer(8);
  SceneObject& glow = w.createObject("Glow", &proto.transform());
  Pickup& p = proto.addComponent<Pickup>();
  Pickup& q = glow.addComponent<Pickup>();
  p.amount = 80;
  p.glow = &glow;
  p.twin = &q;
  // Set to something other than the constructor's value, so that an accidental copy would show as
  // 3 instead of 0.
  p.notCopied = 3;
  // The one reference that leaves the tree. It sits on the child, so the check covers copied
  // children as well as the root.
  q.glow = &outside;

  SceneObject& copy = w.instantiate(proto, Vec3(1, 2, 3), kIdentityRotation);
  Pickup* cp = copy.getComponent<Pickup>();
  SceneObject* copyGlow = &copy.transform().find("Glow")->object();
  EXPECT_EQ(copy.tag(), "AMMO");
  EXPECT_EQ(copy.layer(), 8);
  EXPECT_EQ(cp->amount, 80);
  EXPECT_EQ(cp->notCopied, 0);
  EXPECT_EQ(cp->glow, copyGlow) << "inside the tree: points at the copy";
  EXPECT_EQ(cp->twin, copyGlow->getComponent<Pickup>());
  EXPECT_EQ(copyGlow->getComponent<Pickup>()->glow, &outside) << "outside the tree: kept";
  EXPECT_EQ(copy.transform().position(), Vec3(1, 2, 3));
}

TEST(ObjectsTest, InactiveOriginalGivesInactiveCopyThatWakesOnActivation) {
  World w;
  SceneObject& proto = w.createObject("Pooled");
  proto.addComponent<Pickup>();
  proto.setActive(false);
  SceneObject& copy = w.instantiate(proto);
  // The copy takes over the original's own flag, so a pooled object does not wake up merely by
  // being copied.
  EXPECT_FALSE(copy.activeSelf());
  copy.setActive(true);
  EXPECT_TRUE(copy.getComponent<Pickup>()->isActiveAndEnabled());
}

TEST(ObjectsTest, DontDestroyOnLoadMovesTheWholeTree) {
  World w;
  SceneObject& root = w.createObject("Music");
  SceneObject& child = w.createObject("Source", &root.transform());
  // A child cannot change scene without its parent, so the call acts on the top of its tree and
  // both objects end up in the persistent scene.
  w.dontDestroyOnLoad(child);  // moves its root
  EXPECT_EQ(root.scene(), &w.persistentScene());
  EXPECT_EQ(child.scene(), &w.persistentScene());
  EXPECT_EQ(w.find("Music/Source"), &child);
}

TEST(RandomTest, InclusiveIntegerRangeAndRepeatableSeeds) {
  // A fixed seed makes the 2000 draws the same on each run, so the test cannot fail by chance.
  Random::seed(42);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 2000; ++i) {
    const int v = Random::range(1, 3);
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 3);
    sawLow |= v == 1;
    sawHigh |= v == 3;
  }
  EXPECT_TRUE(sawLow && sawHigh) << "both ends come out";
  // A range whose ends are equal has one possible result and must not fail on its zero width.
  EXPECT_EQ(Random::range(5, 5), 5);
  Random::seed(7);
  // The draws after the second seeding repeat this order, float first and then integer, since each
  // result depends on the draws made since the seed.
  const float a = Random::range(0.0f, 10.0f);
  const int b = Random::range(-100, 100);
  Random::seed(7);
  EXPECT_EQ(Random::range(0.0f, 10.0f), a);
  EXPECT_EQ(Random::range(-100, 100), b);
  for (int i = 0; i < 1000; ++i) {
    const float f = Random::range(2.0f, 3.0f);
    ASSERT_GE(f, 2.0f);
    // Unlike a half-open range, the upper end is allowed for floats too.
    ASSERT_LE(f, 3.0f);
  }
}

}  // namespace
}  // namespace dl
