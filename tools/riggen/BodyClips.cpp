// Gaits, idles, shots, attacks and deaths of the humanoid rigs.
#include <algorithm>
#include <cmath>

#include "Bones.h"
#include "Clips.h"
#include "Pose.h"

namespace riggen {

using namespace curve;

namespace {

// The hips are written as an absolute position, so poses that move them start from this height.
constexpr float kH = bones::kHipsHeight;

// f is not clamped; the falls below pass fractions that run from 0 to 1.
float lerp(float a, float b, float f) {
  return a + (b - a) * f;
}

// The clip tables fill this by position, so reordering or inserting a field silently changes every
// gait. Swings are degrees to either side of the middle, and bob is in rig units.
struct Gait {
  float legSwing = 25, knee = 30, armSwing = 20, elbow = 15, lean = 3, bob = 0.02f;
  // Negative values lift the arms to the front, as -80 does for the zombie's walk.
  float armsForward = 0;  // a zombie reaches out
  float limp = 1;         // the right leg's share of the swing
};

// Left leg forward (negative X) while the right arm swings forward: arms oppose the legs.
BodyFn gait(float length, Gait g) {
  return [=](float t) {
    // One length is a full stride of two steps, so everything on p repeats once and the bob on 2p
    // twice.
    const float p = 2.0f * kPi * t / length;
    const float s = std::sin(p);
    BodyPose b;
    // The hips are highest with the legs together and 2 * bob lower when they are furthest apart:
    // 0.04 for a bob of 0.02.
    b.hips = {0.0f, kH - g.bob + g.bob * std::cos(2.0f * p), 0.0f};
    // The yaws of hips, spine, chest and head are 5, -3, -4 and 2 times s. They add up to zero, so
    // the shoulders counter the hips while the face stays forward. Change one and another must
    // make up for it.
    b.rot[Hips] = {0.0f, 5.0f * s, 0.0f};
    b.rot[Spine] = {g.lean, -3.0f * s, 0.0f};
    b.rot[Chest] = {0.0f, -4.0f * s, 0.0f};
    b.rot[LUpperLeg] = {-g.legSwing * s, 0.0f, 0.0f};
    // A limp of 0.6 cuts an 18 degree swing to 10.8 on this side only; the knee below shrinks with
    // it.
    b.rot[RUpperLeg] = {g.legSwing * g.limp * s, 0.0f, 0.0f};
    // The factor stays between 0.1 and 1, so a knee of 30 bends from 3 to 30 degrees and never
    // backwards. The 1.2 phase puts the deepest bend just after the leg passes under the body on
    // its way forward; the right knee follows half a cycle later.
    b.rot[LLowerLeg] = {g.knee * (0.55f + 0.45f * std::sin(p + 1.2f)), 0.0f, 0.0f};
    b.rot[RLowerLeg] = {g.knee * g.limp * (0.55f - 0.45f * std::sin(p + 1.2f)), 0.0f, 0.0f};
    b.rot[LFoot] = {-0.3f * g.knee * std::cos(p), 0.0f, 0.0f};
    b.rot[RFoot] = {0.3f * g.knee * std::cos(p), 0.0f, 0.0f};
    b.rot[LUpperArm] = {g.armsForward + g.armSwing * s, 0.0f, -5.0f};
    b.rot[RUpperArm] = {g.armsForward - g.armSwing * s, 0.0f, 5.0f};
    b.rot[LLowerArm] = {-g.elbow, 0.0f, 0.0f};
    b.rot[RLowerArm] = {-g.elbow, 0.0f, 0.0f};
    // Lifts the head by half the lean, so a runner leaning 15 degrees still looks mostly ahead.
    b.rot[Head] = {-g.lean * 0.5f, 2.0f * s, 0.0f};
    return b;
  };
}

// Breathing: the chest rises and the arms drift on one slow sine.
BodyFn breathing(float length, float depth, float look, float armsForward = 0.0f) {
  return [=](float t) {
    const float p = 2.0f * kPi * t / length;
    const float s = std::sin(p);
    BodyPose b;
    // The hips sink by at most 0.01 * depth, halfway through the loop.
    b.hips = {0.0f, kH - 0.005f * depth * (1.0f - std::cos(p)), 0.0f};
    b.rot[Spine] = {1.0f, 0.0f, 0.0f};
    b.rot[Chest] = {-1.5f * depth * s, 0.0f, 0.0f};
    // The neck undoes the chest's pitch, so the head stays level however deep the breath. The look
    // runs at half rate: to one side, reaching `look` at mid-loop, and back to zero by the end.
    b.rot[Neck] = {1.5f * depth * s, look * std::sin(p * 0.5f), 0.0f};
    b.rot[LShoulder] = {0.0f, 0.0f, -1.5f * depth * s};
    b.rot[RShoulder] = {0.0f, 0.0f, 1.5f * depth * s};
    // This drift ignores depth, so even a depth of 0 is motionless only where the sine is zero.
    b.rot[LUpperArm] = {armsForward - 2.0f * s, 0.0f, -6.0f};
    b.rot[RUpperArm] = {armsForward - 2.0f * s, 0.0f, 6.0f};
    b.rot[LLowerArm] = {-10.0f, 0.0f, 0.0f};
    b.rot[RLowerArm] = {-10.0f, 0.0f, 0.0f};
    b.rot[LUpperLeg] = {0.0f, 0.0f, -2.0f};
    b.rot[RUpperLeg] = {0.0f, 0.0f, 2.0f};
    return b;
  };
}

// Rifle at the shoulder; `kicks` recoils spread over the length push the arms up and the chest back.
BodyFn shooting(float length, int kicks, float strength) {
  return [=](float t) {
    const float slot = length / static_cast<float>(kicks);
    // The cap keeps t = length in the last slot instead of wrapping to the start of another kick.
    // Two kicks in 0.2 s get 0.1 s each, peaking 0.02 s in.
    const float local = std::fmod(std::min(t, length * 0.9999f), slot);
    const float k = strength * pulse(local, 0.0f, slot * 0.2f, slot);
    BodyPose b;
    b.rot[Spine] = {2.0f, 0.0f, 0.0f};
    // The chest stays turned 10 degrees and the head turns 8 back, so the face keeps to the line
    // of aim. Only the terms with k move; the rest is the held stance, left leg forward and right
    // leg back.
    b.rot[Chest] = {-4.0f * k, 10.0f, 0.0f};
    b.rot[Head] = {-3.0f * k, -8.0f, 0.0f};
    b.rot[RUpperArm] = {-80.0f - 10.0f * k, 0.0f, 10.0f};
    b.rot[RLowerArm] = {-40.0f + 8.0f * k, 0.0f, 0.0f};
    b.rot[LUpperArm] = {-85.0f - 10.0f * k, 30.0f, 0.0f};
    b.rot[LLowerArm] = {-15.0f, 0.0f, 0.0f};
    b.rot[LUpperLeg] = {-8.0f, 0.0f, -3.0f};
    b.rot[RUpperLeg] = {6.0f, 0.0f, 3.0f};
    b.rot[LLowerLeg] = {8.0f, 0.0f, 0.0f};
    b.rot[RLowerLeg] = {4.0f, 0.0f, 0.0f};
    return b;
  };
}

// Picks the branch in death(); each has its own timing, resting height and direction.
enum class Fall { Backward, Forward, Side };

// The knees buckle, then the body falls with growing speed and lies still at the end.
BodyFn death(float length, Fall fall) {
  return [=](float t) {
    const float u = t / length;
    BodyPose b;
    // The buckle is gone by 0.8 of the clip, leaving the final pose to the fall alone.
    const float buckle = pulse(u, 0.0f, 0.25f, 0.8f);
    if (fall == Fall::Backward) {
      // The power makes the fall start slowly and gather speed; its base must not be negative. In
      // a 1.2 s clip the body tips from 0.18 s to 1.02 s and then lies still, so the clamped last
      // frame can be held.
      const float f = std::pow(window(u, 0.15f, 0.85f), 1.5f);
      // The hips end at 0.14, not 0, so the lying body has its thickness above the ground.
      b.hips = {0.0f, lerp(kH - 0.12f * buckle, 0.14f, f), -0.3f * f};
      b.rot[Hips] = {-88.0f * f, 0.0f, 0.0f};
      b.rot[Head] = {-25.0f * f, 0.0f, 10.0f * f};
      b.rot[LUpperArm] = {-110.0f * f, 0.0f, -35.0f * f};
      b.rot[RUpperArm] = {-100.0f * f, 0.0f, 40.0f * f};
      b.rot[LUpperLeg] = {-25.0f * buckle - 15.0f * f, 0.0f, -8.0f * f};
      b.rot[RUpperLeg] = {-20.0f * buckle - 5.0f * f, 0.0f, 6.0f * f};
      b.rot[LLowerLeg] = {45.0f * buckle + 10.0f * f, 0.0f, 0.0f};
      b.rot[RLowerLeg] = {40.0f * buckle + 5.0f * f, 0.0f, 0.0f};
    } else if (fall == Fall::Forward) {
      // Two stages in sequence: the hips drop to 0.55 while kneeling, and only then does the body
      // tip, from 0.35 to 0.9. In 1.4 s that is kneeling until 0.49 s and lying at 1.26 s.
      const float kneel = window(u, 0.0f, 0.35f);
      const float f = std::pow(window(u, 0.35f, 0.9f), 1.5f);
      b.hips = {0.0f, lerp(lerp(kH, 0.55f, kneel), 0.16f, f), 0.35f * f};
      b.rot[Hips] = {86.0f * f, 0.0f, 0.0f};
      b.rot[Spine] = {20.0f * kneel * (1.0f - f), 0.0f, 0.0f};
      b.rot[Head] = {-30.0f * f, 25.0f * f, 0.0f};
      b.rot[LUpperLeg] = {-10.0f * kneel * (1.0f - f), 0.0f, -4.0f};
      b.rot[RUpperLeg] = {-5.0f * kneel * (1.0f - f), 0.0f, 4.0f};
      // The 1 - f factor unfolds the knee as the body goes down: 90 degrees when kneeling, 8 once
      // flat. Without it the shins would stick up from the lying body.
      b.rot[LLowerLeg] = {90.0f * kneel * (1.0f - f) + 8.0f * f, 0.0f, 0.0f};
      b.rot[RLowerLeg] = {85.0f * kneel * (1.0f - f) + 12.0f * f, 0.0f, 0.0f};
      b.rot[LUpperArm] = {-60.0f * kneel - 90.0f * f, 0.0f, -20.0f * f};
      b.rot[RUpperArm] = {-40.0f * kneel - 60.0f * f, 0.0f, 30.0f * f};
      b.rot[LLowerArm] = {-30.0f * f, 0.0f, 0.0f};
    } else {
      const float f = std::pow(window(u, 0.1f, 0.8f), 1.5f);
      // Sideways the hips move 0.35 toward -x while the body rolls 87 degrees. Only the left leg
      // buckles, so it gives way on the side of the fall.
      b.hips = {-0.35f * f, lerp(kH - 0.1f * buckle, 0.17f, f), 0.0f};
      b.rot[Hips] = {0.0f, 25.0f * f, 87.0f * f};
      b.rot[Spine] = {0.0f, 0.0f, 8.0f * f};
      b.rot[Head] = {0.0f, 0.0f, -20.0f * f};
      b.rot[RUpperArm] = {-30.0f * f, 0.0f, 70.0f * f};
      b.rot[LUpperArm] = {-20.0f * f, 0.0f, -15.0f * f};
      b.rot[LUpperLeg] = {-30.0f * buckle - 20.0f * f, 0.0f, 0.0f};
      b.rot[RUpperLeg] = {-10.0f * f, 0.0f, 10.0f * f};
      b.rot[LLowerLeg] = {50.0f * buckle + 30.0f * f, 0.0f, 0.0f};
      b.rot[RLowerLeg] = {10.0f * f, 0.0f, 0.0f};
    }
    return b;
  };
}

// Zombie swings: one arm raised and brought down, or both arms closing in from the sides.
BodyFn clawSwing(float length, bool both) {
  return [=](float t) {
    const float u = t / length;
    // A gait with zero swings, taken at t = 0, serves as a still base: 10 degrees of lean, elbows
    // at 20, arms reaching at -75. Bones not written below keep it, such as the left arm in the
    // one-armed swing.
    BodyPose b = gait(1.0f, Gait{0, 0, 0, 20, 10, 0, -75})(0.0f);
    const float raise = pulse(u, 0.0f, 0.4f, 0.62f);
    // The strike grows as the raise fades, with the hit at 0.62 of the clip, 0.56 s into a 0.9 s
    // attack.
    const float strike = pulse(u, 0.4f, 0.62f, 1.0f);
    b.rot[Chest] = {15.0f * strike - 5.0f * raise, (both ? 0.0f : -20.0f) * strike, 0.0f};
    if (both) {
      // The arms open 50 degrees outward in the raise and cross 30 inward in the strike. Left and
      // right mirror each other through opposite Y and Z signs.
      b.rot[LUpperArm] = {-75.0f - 15.0f * strike, -50.0f * raise + 30.0f * strike, -60.0f * raise};
      b.rot[RUpperArm] = {-75.0f - 15.0f * strike, 50.0f * raise - 30.0f * strike, 60.0f * raise};
    } else {
      // The arm goes from -75 up to -165, down to -15 at the hit, and returns to the reach.
      b.rot[RUpperArm] = {-75.0f - 90.0f * raise + 60.0f * strike, 0.0f, 10.0f - 20.0f * strike};
      b.rot[RLowerArm] = {-20.0f - 30.0f * raise, 0.0f, 0.0f};
    }
    b.rot[LUpperLeg] = {-15.0f * strike, 0.0f, 0.0f};
    b.rot[LLowerLeg] = {20.0f * strike, 0.0f, 0.0f};
    b.hips = {0.0f, kH - 0.04f * strike, 0.06f * strike};
    return b;
  };
}

// Both arms overhead, then slammed down with the chest following.
BodyFn slam(float length) {
  return [=](float t) {
    const float u = t / length;
    // At t = 0 with no depth the breathing pose is a plain stand, and bones not set below keep it.
    BodyPose b = breathing(1.0f, 0.0f, 0.0f)(0.0f);
    const float raise = pulse(u, 0.0f, 0.42f, 0.58f);
    const float strike = pulse(u, 0.42f, 0.58f, 1.0f);
    b.rot[Spine] = {-10.0f * raise + 25.0f * strike, 0.0f, 0.0f};
    // From -170 overhead the arms come down to -50 at the strike, 0.7 s into a 1.2 s slam, then
    // hang at the sides.
    b.rot[LUpperArm] = {-170.0f * raise - 50.0f * strike, 0.0f, -10.0f};
    b.rot[RUpperArm] = {-170.0f * raise - 50.0f * strike, 0.0f, 10.0f};
    b.rot[LLowerArm] = {-30.0f * raise, 0.0f, 0.0f};
    b.rot[RLowerArm] = {-30.0f * raise, 0.0f, 0.0f};
    b.rot[LUpperLeg] = {-25.0f * strike, 0.0f, 0.0f};
    b.rot[RUpperLeg] = {-25.0f * strike, 0.0f, 0.0f};
    b.rot[LLowerLeg] = {40.0f * strike, 0.0f, 0.0f};
    b.rot[RLowerLeg] = {40.0f * strike, 0.0f, 0.0f};
    // Thigh -25, shin 40 and foot -15 cancel, so the soles stay flat while the hips drop 0.12.
    // Change them together.
    b.rot[LFoot] = {-15.0f * strike, 0.0f, 0.0f};
    b.rot[RFoot] = {-15.0f * strike, 0.0f, 0.0f};
    b.hips = {0.0f, kH - 0.12f * strike, 0.0f};
    return b;
  };
}

// Crouch, leap (the hips rise on a parabola), land into a crouch and stand up.
BodyFn jump(float length) {
  return [=](float t) {
    const float u = t / length;
    // One crouch before the leap and one on landing, deepest at 0.22 and 0.74. Their pulses don't
    // overlap, so the larger is simply the active one.
    const float crouch = std::max(pulse(u, 0.0f, 0.22f, 0.3f), pulse(u, 0.66f, 0.74f, 1.0f));
    // Maps 0.28 to 0.7 of the clip onto 0 to 1; 0.42 is the difference of those limits and must
    // change with them. Both crouches overlap the flight slightly, so there is no stiff moment at
    // takeoff or landing.
    const float air = (u > 0.28f && u < 0.7f) ? (u - 0.28f) / 0.42f : 0.0f;
    // 4 * air * (1 - air) is 1 at the middle and 0 at both ends, so the hips rise 0.9 at the top,
    // 0.78 s into a 1.6 s jump.
    const float height = 4.0f * 0.9f * air * (1.0f - air);
    const float tuck = air > 0.0f ? std::sin(kPi * air) : 0.0f;
    BodyPose b;
    b.hips = {0.0f, kH - 0.28f * crouch + height, 0.0f};
    b.rot[Spine] = {25.0f * crouch, 0.0f, 0.0f};
    // In the crouch, thigh -55, shin 100 and foot -45 add up to zero, which keeps the soles flat.
    // The tuck has no foot term, since nothing is stood on in the air.
    const float thigh = -55.0f * crouch - 40.0f * tuck;
    const float knee = 100.0f * crouch + 60.0f * tuck;
    b.rot[LUpperLeg] = {thigh, 0.0f, -4.0f};
    b.rot[RUpperLeg] = {thigh, 0.0f, 4.0f};
    b.rot[LLowerLeg] = {knee, 0.0f, 0.0f};
    b.rot[RLowerLeg] = {knee, 0.0f, 0.0f};
    b.rot[LFoot] = {-45.0f * crouch, 0.0f, 0.0f};
    b.rot[RFoot] = {-45.0f * crouch, 0.0f, 0.0f};
    // Arms swing back in the crouch and throw up into the leap.
    const float arms = 40.0f * crouch - 130.0f * tuck;
    b.rot[LUpperArm] = {arms, 0.0f, -15.0f};
    b.rot[RUpperArm] = {arms, 0.0f, 15.0f};
    b.rot[LLowerArm] = {-20.0f, 0.0f, 0.0f};
    b.rot[RLowerArm] = {-20.0f, 0.0f, 0.0f};
    return b;
  };
}

}  // namespace

std::vector<ClipDef> infantryClips(bool loose) {
  const float sway = loose ? 1.25f : 1.0f;
  return {
      bodyClip("idleall", 4.0f, Wrap::Loop, breathing(4.0f, 1.0f, 35.0f),
               "breathes and looks around (neck yaw)"),
      bodyClip("idle", 3.0f, Wrap::Loop, breathing(3.0f, 1.0f, 0.0f), "breathes: chest and shoulders rise"),
      bodyClip("walk", 1.0f, Wrap::Loop, gait(1.0f, Gait{25 * sway, 30, 20 * sway, 15, 3, 0.02f}),
               "legs swing +-25 deg, arms in opposition, hips bob"),
      bodyClip("run", 0.6f, Wrap::Loop, gait(0.6f, Gait{45 * sway, 65, 40, 70, 15, 0.045f}),
               "legs +-45 deg, knees to 65, bent elbows, 15 deg forward lean"),
      bodyClip("shoot_ak47", 0.15f, Wrap::Once, shooting(0.15f, 1, 1.0f),
               "aims, one recoil kick of arms and chest"),
      bodyClip("shoot_ak48", 0.2f, Wrap::Once, shooting(0.2f, 2, 0.8f), "aims, two quick recoil kicks"),
      bodyClip("dead1", 1.2f, Wrap::ClampForever, death(1.2f, Fall::Backward),
               "knees buckle, falls on the back, arms flung up"),
      bodyClip("dead2", 1.4f, Wrap::ClampForever, death(1.4f, Fall::Forward),
               "drops to the knees, falls on the face"),
      bodyClip("dead3", 1.1f, Wrap::ClampForever, death(1.1f, Fall::Side),
               "twists and falls on the left side"),
  };
}

// Built from the same poses as the infantry, told apart by raised arms and a limp: the right leg
// takes 0.6 of the swing in the walk and 0.8 in the run. Some names, such as walk, occur in all
// three lists, so the lists must stay separate.
std::vector<ClipDef> zombieClips() {
  return {
      bodyClip("walk", 1.4f, Wrap::Loop, gait(1.4f, Gait{18, 20, 6, 20, 10, 0.015f, -80, 0.6f}),
               "shambling limp, arms reaching forward"),
      bodyClip("run", 0.8f, Wrap::Loop, gait(0.8f, Gait{35, 50, 15, 25, 22, 0.04f, -70, 0.8f}),
               "lurching run, 22 deg lean, arms forward flailing"),
      bodyClip("idle", 2.5f, Wrap::Loop, breathing(2.5f, 2.0f, 20.0f, -30.0f),
               "sways, head lolls, arms half raised"),
      bodyClip("attack1", 0.9f, Wrap::Once, clawSwing(0.9f, false), "right arm raised high and swung down"),
      bodyClip("attack2", 1.0f, Wrap::Once, clawSwing(1.0f, true), "both arms open wide and close in a grab"),
      bodyClip("death1", 1.2f, Wrap::ClampForever, death(1.2f, Fall::Backward), "falls on the back"),
      bodyClip("death2", 1.5f, Wrap::ClampForever, death(1.5f, Fall::Forward),
               "kneels, then falls on the face"),
      bodyClip("death3", 1.2f, Wrap::ClampForever, death(1.2f, Fall::Side), "falls on the side"),
  };
}

// Weight comes from the numbers: breathing 2.5 times the infantry's depth, and a walk of 1.3 s per
// stride with a deeper bob.
std::vector<ClipDef> bossClips() {
  return {
      bodyClip("idle", 3.0f, Wrap::Loop, breathing(3.0f, 2.5f, 15.0f), "heavy breathing, shoulders heave"),
      bodyClip("walk", 1.3f, Wrap::Loop, gait(1.3f, Gait{20, 25, 18, 20, 5, 0.03f}), "slow stomping walk"),
      bodyClip("run", 0.8f, Wrap::Loop, gait(0.8f, Gait{35, 55, 35, 60, 15, 0.05f}),
               "heavy run, forward lean"),
      bodyClip("attack", 1.2f, Wrap::Once, slam(1.2f), "both arms overhead, slammed down"),
      bodyClip("jump", 1.6f, Wrap::Once, jump(1.6f),
               "crouches, leaps (hips up 0.9 rig units), lands and stands"),
  };
}

}  // namespace riggen
