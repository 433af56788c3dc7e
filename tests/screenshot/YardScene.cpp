/*
 * Builds the same yard on every call, from fixed numbers and no randomness, so that pictures of it
 * can be compared. buildYard applies the settings, then adds the camera, the sun and the props,
 * most of them through place(). The returned Yard merely points at components living in the world,
 * so it must not be used after they are gone.
 */
#include "tests/screenshot/YardScene.h"

#include "engine/render/Light.h"

namespace dl::test {

// Built on the first call and kept until the program ends, so the reference stays valid.
const std::string& yardSettings() {
  static const std::string json = R"({
    "sky": {"zenith": "#3f78c0", "horizon": "#d9e7ef", "ground": "#9c8f78"},
    "fog": {"mode": "linear", "start": 30, "end": 110},
    "ambient": {"sky": [0.5, 0.54, 0.62], "ground": [0.34, 0.3, 0.26]},
    "palette": {"ground": "#c9b07c", "wall": "#eadcc0", "roof": "#b5553a"}
  })";
  return json;
}

namespace {

// The object is named after its mesh, so names repeat: there are three objects called "house".
MeshRenderer& place(World& world, const std::string& mesh, const Vec3& at, float yaw = 0.0f,
                    const Vec3& scale = Vec3(1.0f)) {
  SceneObject& o = world.createObject(mesh);
  o.transform().setPosition(at);
  o.transform().setEulerAngles(Vec3(0.0f, yaw, 0.0f));
  o.transform().setLocalScale(scale);
  MeshRenderer& r = o.addComponent<MeshRenderer>();
  r.setMesh(mesh);
  return r;
}

}  // namespace

Yard buildYard(World& world) {
  world.activeScene().setSettings(yardSettings());
  Yard y;

  SceneObject& cam = world.createObject("Camera");
  cam.transform().setPosition(Vec3(0.0f, 1.7f, 0.0f));
  cam.transform().setEulerAngles(Vec3(4.0f, 0.0f, 0.0f));
  y.camera = &cam.addComponent<Camera>();
  y.camera->fieldOfView = 60.0f;
  y.camera->farClip = 300.0f;

  SceneObject& sun = world.createObject("Sun");
  sun.transform().setEulerAngles(Vec3(55.0f, 35.0f, 0.0f));
  Light& light = sun.addComponent<Light>();
  light.color = Color(1.0f, 0.95f, 0.85f, 1.0f);
  light.intensity = 0.85f;
  // Read after the rotation is set, otherwise it would hold the unturned direction.
  y.sunDirection = sun.transform().forward();

  // With a thickness of 0.2 and its centre at -0.1, the slab's top lies at y = 0, where the props
  // stand.
  y.ground = &place(world, "box", Vec3(0.0f, -0.1f, 40.0f), 0.0f, Vec3(160.0f, 0.2f, 160.0f));
  y.ground->setPaint("ground");
  y.ground->pattern = SurfacePattern::Noise;
  y.ground->patternScale = 1.5f;
  y.ground->patternStrength = 0.12f;

  place(world, "house", Vec3(-9.0f, 0.0f, 20.0f), 20.0f);
  place(world, "house", Vec3(10.0f, 0.0f, 26.0f), -15.0f);
  place(world, "house", Vec3(-2.0f, 0.0f, 42.0f), 5.0f);
  // Wall pieces at x = -14, -10, -6 and -2.
  for (int i = 0; i < 4; ++i) place(world, "wall", Vec3(-14.0f + 4.0f * static_cast<float>(i), 0.0f, 12.0f));
  place(world, "crate", Vec3(-3.5f, 0.0f, 9.0f), 10.0f);
  place(world, "crate", Vec3(-2.4f, 0.0f, 9.4f), -8.0f);
  place(world, "crate", Vec3(-3.0f, 1.0f, 9.2f), 30.0f);
  place(world, "barrel", Vec3(4.5f, 0.0f, 10.0f));
  place(world, "barrel", Vec3(5.3f, 0.0f, 10.6f));
  for (const Vec3& t : {Vec3(-16, 0, 30), Vec3(14, 0, 14), Vec3(18, 0, 38), Vec3(-6, 0, 55), Vec3(6, 0, 60)})
    place(world, "tree", t, t.x * 7.0f);

  y.markerCenter = Vec3(1.6f, 0.5f, 7.0f);
  y.marker = &place(world, "box", y.markerCenter);
  y.marker->color = Color(0.9f, 0.1f, 0.1f, 1.0f);
  // Without light and fog, the marker's colour does not depend on the sun or on distance.
  y.marker->unlit = true;
  y.marker->fog = false;

  // Turned so the sun (yawed 35 degrees) lights the top fully and the front a little.
  y.litBoxCenter = Vec3(-0.8f, 0.4f, 5.0f);
  // The centre height of 0.4 is half this size, so the box rests on the ground; change both
  // together.
  y.litBoxSize = 0.8f;
  y.litBox = &place(world, "box", y.litBoxCenter, 0.0f, Vec3(y.litBoxSize));
  y.litBox->color = Color(0.8f, 0.8f, 0.8f, 1.0f);
  y.litBox->fog = false;
  return y;
}

}  // namespace dl::test
