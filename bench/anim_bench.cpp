// Animation sampling: 100 rigs of 20 bones, each with three playing states on two layers (a
// looping walk, a breathing blend, an upper-body aim limited to the arm by a mixing
// transform), advanced and mixed once per iteration, i.e. one frame of the system.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/Animations.h"
#include "engine/core/World.h"

namespace {

constexpr int kRigs = 100;
constexpr int kKeys = 8;

// Hips, a spine chain of 4 with a head, two arms of 4 and two legs of 3: 20 bones.
std::vector<std::string> bonePaths() {
  std::vector<std::string> paths{"Hips"};
  std::string spine = "Hips";
  for (int i = 0; i < 4; ++i) paths.push_back(spine += "/Spine" + std::to_string(i));
  paths.push_back(spine + "/Head");
  for (const char* side : {"L", "R"}) {
    std::string arm = spine;
    for (int i = 0; i < 4; ++i) paths.push_back(arm += std::string("/Arm") + side + std::to_string(i));
  }
  for (const char* side : {"L", "R"}) {
    std::string leg = "Hips";
    for (int i = 0; i < 3; ++i) paths.push_back(leg += std::string("/Leg") + side + std::to_string(i));
  }
  return paths;
}

std::shared_ptr<dl::AnimationClip> makeClip(const std::string& name, float length, dl::WrapMode wrap,
                                            const std::vector<std::string>& bones, float amplitude) {
  auto clip = std::make_shared<dl::AnimationClip>();
  clip->name = name;
  clip->length = length;
  clip->wrapMode = wrap;
  for (std::size_t b = 0; b < bones.size(); ++b) {
    dl::BoneTrack& t = clip->track(bones[b]);
    for (int k = 0; k < kKeys; ++k) {
      const float time = length * static_cast<float>(k) / (kKeys - 1);
      const float phase = static_cast<float>(k + b);
      t.position.push_back({time, dl::Vec3(0.0f, 0.1f * amplitude * phase, 0.0f), false});
      t.rotation.push_back(
          {time, dl::fromEulerDegrees(dl::Vec3(amplitude * phase, 5.0f * phase, 0.0f)), false});
    }
  }
  clip->prepare();
  return clip;
}

void BM_Sample100RigsOf20Bones(benchmark::State& state) {
  dl::World world;
  dl::Animations animations(world);
  const std::vector<std::string> bones = bonePaths();
  std::vector<std::string> arm;
  for (const std::string& b : bones)
    if (b.find("ArmR") != std::string::npos) arm.push_back(b);
  auto walk = makeClip("walk", 1.0f, dl::WrapMode::Loop, bones, 10.0f);
  auto breathe = makeClip("breathe", 3.0f, dl::WrapMode::Loop, bones, 2.0f);
  auto aim = makeClip("aim", 0.4f, dl::WrapMode::ClampForever, arm, 30.0f);

  for (int r = 0; r < kRigs; ++r) {
    dl::SceneObject& root = world.createObject("Soldier");
    for (const std::string& path : bones) {
      const std::size_t slash = path.rfind('/');
      dl::Transform* parent =
          slash == std::string::npos ? &root.transform() : root.transform().find(path.substr(0, slash));
      world.createObject(slash == std::string::npos ? path : path.substr(slash + 1), parent);
    }
    dl::Animation& a = root.addComponent<dl::Animation>();
    a.addClip(walk);
    a.addClip(breathe)->setWeight(0.3f);
    dl::AnimationState* s = a.addClip(aim);
    s->setLayer(6);
    s->addMixingTransform(bones[5].substr(0, bones[5].rfind('/')) + "/ArmR0");
    a.play("walk");
    a.blend("breathe", 0.3f, 0.0f);
    a.blend("aim", 0.8f, 0.0f);
  }
  world.tick(1.0 / 60.0);  // binds bone paths and sets the frame step

  for (auto _ : state) animations.frame(world);
  state.SetItemsProcessed(state.iterations() * kRigs);
  state.counters["bones"] = static_cast<double>(kRigs * bones.size());
}
BENCHMARK(BM_Sample100RigsOf20Bones)->Unit(benchmark::kMicrosecond);

}  // namespace
