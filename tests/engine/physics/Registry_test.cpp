// The physics component types as scene data sees them.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Physics.h"

namespace dl {
namespace {

// Looks up each physics component type by name in TypeRegistry, checks that every listed field
// resolves, then creates an instance and compares the TypeInfo it reports with the registry's. The
// rows run through one parameterised test, while a separate test covers the abstract Collider
// entry and the inheritance checks. Both register the types before any lookup.
struct TypeCase {
  const char* type;
  std::vector<const char*> fields;
};

class RegistryTest : public ::testing::TestWithParam<TypeCase> {
 protected:
  // Runs before every row, so registration has to tolerate being repeated within one process. The
  // plain TEST below has no fixture and makes the call itself.
  void SetUp() override { registerPhysicsTypes(); }
};

TEST_P(RegistryTest, TypeIsFoundWithItsFieldsAndCanBeCreated) {
  const TypeCase& c = GetParam();
  const TypeInfo* t = TypeRegistry::instance().find(c.type);
  ASSERT_NE(t, nullptr);
  for (const char* f : c.fields) EXPECT_NE(t->field(f), nullptr) << c.type << "." << f;
  ASSERT_TRUE(t->create);
  auto made = t->create();
  // Compares addresses, not names: an instance must point at the very TypeInfo the registry holds.
  EXPECT_EQ(&made->type(), t);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, RegistryTest,
    ::testing::Values(TypeCase{"RigidBody",
                               {"mass", "drag", "angularDrag", "useGravity", "isKinematic", "freezeRotation",
                                "continuousCollision", "velocity", "angularVelocity"}},
                      TypeCase{"BoxCollider", {"size", "center", "isTrigger", "friction", "bounciness"}},
                      TypeCase{"SphereCollider", {"radius", "center", "isTrigger"}},
                      TypeCase{"CapsuleCollider", {"radius", "height", "center", "isTrigger"}},
                      TypeCase{"MeshCollider", {"vertices", "indices", "isTrigger"}}),
    [](const auto& tp) { return std::string(tp.param.type); });

TEST(RegistryBase, CollidersShareTheAbstractBase) {
  registerPhysicsTypes();
  const TypeInfo* base = TypeRegistry::instance().find("Collider");
  ASSERT_NE(base, nullptr);
  EXPECT_FALSE(base->create) << "abstract";
  EXPECT_TRUE(BoxCollider::staticType().isA(*base));
  EXPECT_TRUE(MeshCollider::staticType().isA(Behaviour::staticType()));
}

}  // namespace
}  // namespace dl
