/*
 * Blends the sampled tracks of several animation states into one pose and writes it to the
 * transforms. bind maps a clip's tracks to slots shared by bones_ and mix_, so states that animate
 * the same path meet in the same slot. apply then works down the layers: it totals the weights,
 * adds each state's share and leaves the rest to the next layer. Sums are normalised and written
 * only after the last layer. A state has to be bound before apply takes notice of it.
 */
#include "engine/anim/PoseMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationState.h"
#include "engine/anim/TrackSampling.h"
#include "engine/core/SceneObject.h"

namespace dl {

void PoseMixer::bind(Transform& root, AnimationState& state, std::vector<std::string>& missing) {
  const AnimationClip& clip = *state.clip_;
  state.bindings_.assign(clip.tracks.size(), AnimationState::Binding{});
  for (std::size_t t = 0; t < clip.tracks.size(); ++t) {
    const std::string& path = clip.tracks[t].path;
    int slot = -1;
    for (std::size_t b = 0; b < bones_.size(); ++b)
      if (bones_[b].path == path) slot = static_cast<int>(b);
    if (slot < 0) {
      Transform* bone = path.empty() ? &root : root.find(path);
      if (!bone) {
        // A path that is not found gets no table entry, so the next bind that uses it searches and
        // reports it again.
        missing.push_back(path);
        continue;
      }
      Bone entry;
      entry.path = path;
      entry.transform = bone;
      entry.object = Ref<SceneObject>(&bone->object());
      bones_.push_back(std::move(entry));
      // bones_ and mix_ must grow together, since one index serves both. Slots are only appended,
      // so the numbers held by states bound earlier stay valid until clear.
      mix_.emplace_back();
      slot = static_cast<int>(bones_.size()) - 1;
    }
    state.bindings_[t].bone = slot;
  }
  state.bound_ = true;
  state.refreshMask();
}

namespace {

bool contributes(const AnimationState& s) {
  return s.enabled() && s.weight() > 0.0f;
}

float sampleTime(const AnimationState& s) {
  // A state that has run past its end samples the last moment, and a negative time samples the
  // start.
  return std::clamp(s.time(), 0.0f, s.length());
}

}  // namespace

void PoseMixer::apply(std::span<AnimationState* const> byLayer) {
  std::fill(mix_.begin(), mix_.end(), Mix{});

  // Visits each (state, track, bone) the layer group [first, last) may write.
  auto eachTrack = [&](std::size_t first, std::size_t last, auto&& fn) {
    for (std::size_t k = first; k < last; ++k) {
      AnimationState& s = *byLayer[k];
      // bindings_ gets its size in bind, so an unbound state must be skipped before it is indexed
      // by track.
      if (!s.bound_ || !contributes(s)) continue;
      const auto& tracks = s.clip_->tracks;
      for (std::size_t t = 0; t < tracks.size(); ++t) {
        const AnimationState::Binding& bind = s.bindings_[t];
        if (bind.bone < 0 || !bind.allowed) continue;
        fn(s, tracks[t], mix_[static_cast<std::size_t>(bind.bone)], s.bindings_[t]);
      }
    }
  };

  std::size_t first = 0;
  while (first < byLayer.size()) {
    const int layer = byLayer[first]->layer();
    // Finds the run of equal layers, which needs sorted input: layers 2, 2, 0 give the groups [0,
    // 2) and [2, 3).
    std::size_t last = first;
    while (last < byLayer.size() && byLayer[last]->layer() == layer) ++last;

    // The layer's total per bone and channel first: states share within the layer by it.
    eachTrack(first, last,
              [](AnimationState& s, const BoneTrack& track, Mix& bone, AnimationState::Binding&) {
                const float w = s.weight();
                if (!track.position.empty()) bone.position.layerSum += w;
                if (!track.rotation.empty()) bone.rotation.layerSum += w;
                if (!track.scale.empty()) bone.scale.layerSum += w;
              });
    eachTrack(first, last,
              [](AnimationState& s, const BoneTrack& track, Mix& bone, AnimationState::Binding& b) {
                const float w = s.weight();
                const float time = sampleTime(s);
                // Totals above 1 are scaled down, smaller ones taken as they are. Two states at
                // weight 1 get 0.5 each; two at 0.3 and 0.2 keep those and leave half, so a state
                // at weight 1 on the next layer gets 0.5.
                auto share = [w](const Channel& c) { return c.remaining * w / std::max(1.0f, c.layerSum); };
                if (!track.position.empty()) {
                  const float f = share(bone.position);
                  if (f > 0.0f) {
                    bone.position.sum += Vec4(sampling::vec3At(track.position, time, b.cursors[0]), 0.0f) * f;
                    bone.position.weight += f;
                  }
                }
                if (!track.rotation.empty()) {
                  const float f = share(bone.rotation);
                  if (f > 0.0f) {
                    const Quat q = sampling::rotationAt(track, time, b.cursors[1]);
                    Vec4 v(q.x, q.y, q.z, q.w);
                    // q and -q are the same rotation; keep the sum in one hemisphere so they add up.
                    if (glm::dot(bone.rotation.sum, v) < 0.0f) v = -v;
                    bone.rotation.sum += v * f;
                    bone.rotation.weight += f;
                  }
                }
                if (!track.scale.empty()) {
                  const float f = share(bone.scale);
                  if (f > 0.0f) {
                    bone.scale.sum += Vec4(sampling::vec3At(track.scale, time, b.cursors[2]), 0.0f) * f;
                    bone.scale.weight += f;
                  }
                }
              });
    // What this layer took is gone for the layers below; zeroing the sum marks it done.
    eachTrack(first, last, [](AnimationState&, const BoneTrack& track, Mix& bone, AnimationState::Binding&) {
      auto close = [](Channel& c) {
        // Several states can bring the same channel here, but it must be charged once: for a total
        // of 0.5, a second charge would cut remaining to 0.25.
        if (c.layerSum <= 0.0f) return;
        c.remaining *= 1.0f - std::min(1.0f, c.layerSum);
        c.layerSum = 0.0f;
      };
      if (!track.position.empty()) close(bone.position);
      if (!track.rotation.empty()) close(bone.rotation);
      if (!track.scale.empty()) close(bone.scale);
    });
    first = last;
  }

  for (std::size_t i = 0; i < bones_.size(); ++i) {
    const Mix& b = mix_[i];
    if (b.position.weight <= 0.0f && b.rotation.weight <= 0.0f && b.scale.weight <= 0.0f) continue;
    if (!bones_[i].object) continue;
    Transform& tr = *bones_[i].transform;
    // Unchanged values are not written: a held pose then costs no transform updates, and
    // whoever watches pose versions sees no move.
    if (b.position.weight > 0.0f) {
      // Dividing by the gathered weight means a lone state at weight 0.25 still sets its full
      // value; the bone's current position is not blended in.
      const Vec3 p = Vec3(b.position.sum) / b.position.weight;
      if (p != tr.localPosition()) tr.setLocalPosition(p);
    }
    if (b.rotation.weight > 0.0f) {
      const Vec4& v = b.rotation.sum;
      const float len2 = glm::dot(v, v);
      // A rotation is normalised by its own length, as a weighted sum of differing unit
      // quaternions is shorter than the total weight. An almost zero sum has no usable direction,
      // so the bone keeps its rotation.
      if (len2 > 1e-16f) {
        const Quat q = Quat(v.w, v.x, v.y, v.z) * (1.0f / std::sqrt(len2));
        if (q != tr.localRotation()) tr.setLocalRotation(q);
      }
    }
    if (b.scale.weight > 0.0f) {
      const Vec3 sc = Vec3(b.scale.sum) / b.scale.weight;
      if (sc != tr.localScale()) tr.setLocalScale(sc);
    }
  }
}

}  // namespace dl
