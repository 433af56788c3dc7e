// The tag-keyed pool: copies made on the first frame, free means inactive, expansion only for
// entries that allow it, missing templates skipped, and destroyed copies never handed out.
#include "game/match/ObjectPooler.h"

#include <algorithm>

#include "tests/support/MatchWorld.h"

namespace game {
namespace {

// The shot's name and tag differ on purpose: a pool that looked copies up by name would fail these
// tests, while the spark uses one word for both.
class PoolTest : public test::MatchWorld {
 protected:
  void SetUp() override {
    MatchWorld::SetUp();
    write("templates/Test/Shot.json", R"({"name": "Shot", "tag": "Bullet"})");
    write("templates/Test/Spark.json", R"({"name": "Spark", "tag": "Spark"})");
  }

  // The object is inactive while the component is added, so the pooler wakes with its entries
  // already in place. Callers still have to run a frame before copies exist.
  ObjectPooler& pool(std::vector<ObjectPoolItem> items) {
    dl::SceneObject& o = world.createObject("Pool");
    o.setActive(false);
    auto& p = o.addComponent<ObjectPooler>();
    p.itemsToPool = std::move(items);
    o.setActive(true);
    return p;
  }
  // Counts copies in use as well as free ones, since both stay in pooledObjects.
  int count(const ObjectPooler& p, const std::string& tag) {
    return static_cast<int>(std::count_if(p.pooledObjects.begin(), p.pooledObjects.end(),
                                          [&](dl::SceneObject* o) { return o->tag() == tag; }));
  }
};

TEST_F(PoolTest, FirstFrameMakesEveryEntrysCopiesPutAway) {
  ObjectPooler& p = pool({{3, "Test/Shot", false}, {2, "Test/Spark", true}});
  EXPECT_EQ(ObjectPooler::SharedInstance, &p);
  EXPECT_TRUE(p.pooledObjects.empty()) << "made on the first frame, not at creation";
  frame();
  ASSERT_EQ(p.pooledObjects.size(), 5u);
  EXPECT_EQ(count(p, "Bullet"), 3);
  EXPECT_EQ(count(p, "Spark"), 2);
  for (dl::SceneObject* o : p.pooledObjects) EXPECT_FALSE(o->activeInHierarchy());
  // Copies lie in blocks by entry: three shots at indices 0 to 2, then the sparks at 3 and 4.
  EXPECT_EQ(p.pooledObjects[0]->name(), "Shot") << "entry order";
  EXPECT_EQ(p.pooledObjects[3]->name(), "Spark");
  world.destroy(p.object());
  frame();
  EXPECT_EQ(ObjectPooler::SharedInstance, nullptr);
}

TEST_F(PoolTest, ExhaustionGrowsOnlyExpandableEntries) {
  struct Case {
    bool expand;
    bool fourthGiven;
    std::size_t sizeAfter;
  };
  // Both cases start with three copies. Without expansion the fourth request gives null and the
  // size stays 3; with it a copy is appended and the size becomes 4.
  const Case cases[] = {{false, false, 3u}, {true, true, 4u}};
  for (const Case& c : cases) {
    ObjectPooler& p = pool({{3, "Test/Shot", c.expand}});
    frame();
    std::vector<dl::SceneObject*> taken;
    for (int i = 0; i < 3; ++i) {
      dl::SceneObject* o = p.GetPooledObject("Bullet");
      ASSERT_NE(o, nullptr);
      EXPECT_TRUE(std::find(taken.begin(), taken.end(), o) == taken.end()) << "a free one each time";
      // The pool does not activate what it hands out, and free means inactive, so without this
      // line the next request could return the same copy.
      o->setActive(true);  // in flight
      taken.push_back(o);
    }
    dl::SceneObject* fourth = p.GetPooledObject("Bullet");
    EXPECT_EQ(fourth != nullptr, c.fourthGiven) << "expand " << c.expand;
    EXPECT_EQ(p.pooledObjects.size(), c.sizeAfter);
    if (fourth) {
      EXPECT_FALSE(fourth->activeSelf()) << "a new copy comes put away, for the caller to place";
      EXPECT_EQ(fourth->tag(), "Bullet");
    }
    // A shot returns by putting itself away; the next request reuses it.
    taken[1]->setActive(false);
    // With the fourth copy in use as well, taken[1] is the only free one, so the check does not
    // depend on the order of the search.
    if (fourth) fourth->setActive(true);
    EXPECT_EQ(p.GetPooledObject("Bullet"), taken[1]);
    EXPECT_EQ(p.pooledObjects.size(), c.sizeAfter);
    world.destroy(p.object());
    // The list is read after destroy was called on its owner, which relies on the pooler living
    // until the frame below. The copies are destroyed one by one so that the second case starts
    // without them.
    for (dl::SceneObject* o : p.pooledObjects) world.destroy(*o);
    frame();
  }
}

// Two entries with one copy each differ only in whether they may expand, so the null for the shot
// and the new copy for the spark come from that flag. The list ends at 1 + 1 + 1 = 3.
TEST_F(PoolTest, SameFrameRequestAfterActivationMakesACopyOnlyWhenAllowed) {
  ObjectPooler& p = pool({{1, "Test/Shot", false}, {1, "Test/Spark", true}});
  frame();
  dl::SceneObject* shot = p.GetPooledObject("Bullet");
  shot->setActive(true);
  EXPECT_EQ(p.GetPooledObject("Bullet"), nullptr) << "the active one is in use until it puts itself away";
  dl::SceneObject* spark = p.GetPooledObject("Spark");
  spark->setActive(true);
  dl::SceneObject* again = p.GetPooledObject("Spark");
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, spark);
  EXPECT_EQ(p.pooledObjects.size(), 3u);
  EXPECT_EQ(p.pooledObjects.back(), again) << "appended";
}

TEST_F(PoolTest, KeysAreExactTags) {
  ObjectPooler& p = pool({{2, "Test/Shot", true}});
  frame();
  // The keys try another case, a trailing space, the template's name, a tag with no entry and an
  // empty string. The entry may expand, so a loose match would either return a shot or grow the
  // list past 2.
  for (const char* key : {"bullet", "Bullet ", "Shot", "Spark", ""})
    EXPECT_EQ(p.GetPooledObject(key), nullptr) << key;
  EXPECT_EQ(p.pooledObjects.size(), 2u) << "no entry of another tag expands";
}

TEST_F(PoolTest, MissingTemplateSkipsItsEntryOnly) {
  ObjectPooler& p = pool({{4, "Test/Nope", true}, {2, "Test/Shot", false}});
  frame();
  EXPECT_EQ(p.pooledObjects.size(), 2u);
  EXPECT_EQ(logged("pool: no template 'Test/Nope'; entry skipped"), 1);
  // The entry after the missing one still gets its copies, so the skip does not end the filling.
  EXPECT_NE(p.GetPooledObject("Bullet"), nullptr);
  // This entry may expand, yet a request neither creates a copy nor looks for the template again,
  // as the unchanged log count shows.
  EXPECT_EQ(p.GetPooledObject("Nope"), nullptr);
  EXPECT_EQ(logged("pool: no template 'Test/Nope'; entry skipped"), 1) << "looked up once";
}

TEST_F(PoolTest, MatchPoolTemplateWorksWithoutTheWeaponTemplates) {
  // This asset folder has the effects but none of Weapons/Bullet, BulletRocket, Pumpkin or
  // Enemies/BulletEnemy.
  dl::SceneObject& o = make("Match/Pool");
  ObjectPooler& p = *o.getComponent<ObjectPooler>();
  // The eight entries are the four missing weapon templates and the four effects counted below,
  // which give 12 + 12 + 4 + 8 = 36 copies.
  ASSERT_EQ(p.itemsToPool.size(), 8u);
  EXPECT_EQ(p.itemsToPool[0].objectToPool, "Weapons/Bullet");
  EXPECT_EQ(p.itemsToPool[0].amountToPool, 30);
  EXPECT_EQ(p.itemsToPool[1].amountToPool, 10);
  EXPECT_EQ(p.itemsToPool[2].amountToPool, 5);
  for (const ObjectPoolItem& item : p.itemsToPool) EXPECT_TRUE(item.shouldExpand) << item.objectToPool;
  frame();
  for (const char* missing :
       {"Weapons/Bullet", "Weapons/BulletRocket", "Weapons/Pumpkin", "Enemies/BulletEnemy"})
    EXPECT_EQ(logged(std::string("pool: no template '") + missing + "'; entry skipped"), 1) << missing;
  EXPECT_EQ(count(p, "Blood"), 12);
  EXPECT_EQ(count(p, "Smoke"), 12);
  EXPECT_EQ(count(p, "Explosion"), 4);
  EXPECT_EQ(count(p, "TextEffect"), 8);
  // The bullet entry is allowed to expand, but without a template it has nothing to copy, so the
  // request gives null instead of failing.
  EXPECT_EQ(p.GetPooledObject("Bullet"), nullptr);
  dl::SceneObject* blood = p.GetPooledObject("Blood");
  ASSERT_NE(blood, nullptr);
  EXPECT_FALSE(blood->activeSelf());
}

TEST_F(PoolTest, DestroyedCopiesAreNeverHandedOut) {
  ObjectPooler& p = pool({{2, "Test/Shot", false}});
  frame();
  dl::SceneObject* first = p.pooledObjects[0];
  world.destroy(*first);
  // No frame has run since the destroy, so the request itself has to drop the dead copy. The
  // survivor moves from index 1 to index 0 and the size goes from 2 to 1.
  EXPECT_EQ(p.GetPooledObject("Bullet"), p.pooledObjects[0]) << "the destroyed one is dropped at once";
  EXPECT_EQ(p.pooledObjects.size(), 1u);
  frame();
  // This time a frame passes between the destroy and the request, so the copy is already gone when
  // the pool is asked. The entry cannot expand, so the result is null.
  world.destroy(*p.pooledObjects[0]);
  frame();
  EXPECT_EQ(p.GetPooledObject("Bullet"), nullptr);
  EXPECT_TRUE(p.pooledObjects.empty());
}

TEST_F(PoolTest, DataListsBecomeEntriesInOrder) {
  // The second entry's count is missing: none made.
  write("templates/Test/Pool.json", R"({"name": "Pool", "components": [{"type": "ObjectPooler", "fields": {
    "itemsToPool": [{"objectToPool": "Test/Spark", "amountToPool": 2, "shouldExpand": false},
                    {"shouldExpand": true, "objectToPool": "Test/Shot"}]}}]})");
  // The second entry names its fields in another order and leaves one out, so fields are matched
  // by name and a missing amount reads as 0.
  ObjectPooler& p = *make("Test/Pool").getComponent<ObjectPooler>();
  ASSERT_EQ(p.itemsToPool.size(), 2u);
  EXPECT_EQ(p.itemsToPool[0].objectToPool, "Test/Spark");
  EXPECT_FALSE(p.itemsToPool[0].shouldExpand);
  EXPECT_EQ(p.itemsToPool[1].amountToPool, 0);
  EXPECT_TRUE(p.itemsToPool[1].shouldExpand);
  frame();
  EXPECT_EQ(count(p, "Spark"), 2);
  EXPECT_EQ(count(p, "Bullet"), 0);
  // An entry with no copies still answers when it may expand, so an amount of 0 means made when
  // first asked for.
  EXPECT_NE(p.GetPooledObject("Bullet"), nullptr) << "made on demand";
}

TEST_F(PoolTest, EntryGivenAnotherTemplateLaterCopiesTheNewOne) {
  ObjectPooler& p = pool({{1, "Test/Shot", true}});
  frame();
  // Puts the only copy in use, so the next requests can be met only by expanding, which is where
  // the changed entry matters.
  p.GetPooledObject("Bullet")->setActive(true);
  p.itemsToPool[0].objectToPool = "Test/Spark";  // as the console's set does
  EXPECT_EQ(p.GetPooledObject("Bullet"), nullptr) << "the entry no longer makes bullets";
  // The entry was first filled from the shot template, so this passes only if the pool notices the
  // changed path and loads the new template.
  dl::SceneObject* spark = p.GetPooledObject("Spark");
  ASSERT_NE(spark, nullptr);
  EXPECT_EQ(spark->name(), "Spark");
}

}  // namespace
}  // namespace game
