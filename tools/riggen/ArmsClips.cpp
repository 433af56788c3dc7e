// The first-person arms and the weapon holder's bob.
#include <algorithm>
#include <cmath>

#include "Bones.h"
#include "Clips.h"
#include "Pose.h"

namespace riggen {

using namespace curve;

namespace {

ArmsPose swayPose(float t, float length, float amount) {
  const float p = 2.0f * kPi * t / length;
  ArmsPose a;
  a.armR[0] += amount * std::sin(p);
  // At half rate the yaw goes out to one side and back once per loop, ending on zero again.
  a.armR[1] += 0.6f * amount * std::sin(p * 0.5f);
  // The left arm runs 0.4 radians ahead, about 0.13 s in a two-second loop, so the arms don't move
  // as one piece.
  a.armL[0] += amount * std::sin(p + 0.4f);
  a.armRPos[1] += 0.004f * amount * std::sin(p);
  a.armLPos[1] += 0.004f * amount * std::sin(p);
  return a;
}

// Recoil kicks: the muzzle climbs and the arms come back, sharp then easing out.
ArmsFn recoil(float length, int kicks, float strength, bool right = true, bool left = true) {
  return [=](float t) {
    const float slot = length / static_cast<float>(kicks);
    // Without the cap, t = length would wrap to 0 and sample the start of another kick. With two
    // kicks in 0.2 s, t = 0.15 falls 0.05 s into the second slot.
    const float local = std::fmod(std::min(t, length * 0.9999f), slot);
    // The peak sits at 15% of the slot, 0.018 s into a 0.12 s single shot; the rest of the slot is
    // the return.
    const float k = strength * pulse(local, 0.0f, slot * 0.15f, slot);
    ArmsPose a;
    // The weapon's own pitch belongs to the right-hand kick, so a left-only clip leaves it alone.
    if (right) {
      a.weapon[0] -= 8.0f * k;
      a.armR[0] -= 4.0f * k;
      a.armRPos[2] -= 0.06f * k;
    }
    if (left) {
      a.armL[0] -= 5.0f * k;
      a.armLPos[2] -= 0.05f * k;
    }
    return a;
  };
}

// Brings the weapon up from below the view; `roll` adds a twist on the way.
ArmsFn raiseFromBelow(float length, float roll, float yaw) {
  return [=](float t) {
    const float f = window(t / length, 0.0f, 1.0f);
    // The left arm waits for the first 30% of the clip, then catches up, so both arms arrive
    // together.
    const float leftF = window(t / length, 0.3f, 1.0f);
    ArmsPose a;
    // The arm goes from -20 to -75 and the weapon from 105 to 75. Those end values are also what
    // the throw, slash and stab arm poses build on, so clips can follow each other.
    a.armR[0] = -75.0f + 55.0f * (1.0f - f);
    a.armR[1] = yaw * (1.0f - f);
    a.weapon[0] = 75.0f + 30.0f * (1.0f - f);
    // The sine is zero at both ends, so the twist peaks midway and the weapon arrives level.
    a.weapon[2] = roll * std::sin(kPi * f);
    a.armRPos[1] -= 0.2f * (1.0f - f);
    a.armL[0] += 60.0f * (1.0f - leftF);
    a.armLPos[1] -= 0.25f * (1.0f - leftF);
    return a;
  };
}

// The grenade's wind-up: the hand lifts the grenade in towards the middle of the view and tilts
// it to pull the pin, and holds it there, in view, until the throw.
ArmsFn pinPull(float length) {
  return [=](float t) {
    const float f = window(t / length, 0.0f, 1.0f);
    ArmsPose a;
    a.armR[0] = -75.0f - 14.0f * f;
    a.armR[1] = -14.0f * f;
    a.weapon[2] = 25.0f * f;
    a.armRPos[2] -= 0.03f * f;
    a.armL[0] -= 15.0f * f;
    return a;
  };
}

ArmsFn reload(float length) {
  return [=](float t) {
    const float u = t / length;
    // Ramp in times ramp out: the weapon is down from 0.2 to 0.78 of the clip, 0.4 s to 1.56 s of
    // the two-second reload, and back in aim at the end. The left hand's two moves both fit inside
    // that span.
    const float lower = window(u, 0.0f, 0.2f) * (1.0f - window(u, 0.78f, 1.0f));
    const float magOut = pulse(u, 0.25f, 0.45f, 0.7f);  // the left hand pulls down and comes back
    // The push home starts at 0.65, just before the pull ends at 0.7, so the hand flows from one
    // into the other.
    const float slap = pulse(u, 0.65f, 0.7f, 0.78f);
    ArmsPose a;
    a.armR[0] += 25.0f * lower;
    a.armR[1] += -15.0f * lower;
    a.weapon[2] = 35.0f * lower;
    a.weapon[0] += 10.0f * lower;
    a.armRPos[1] -= 0.05f * lower;
    a.armL[0] += 45.0f * magOut - 5.0f * slap;
    a.armLPos[1] -= 0.12f * magOut;
    a.armLPos[2] -= 0.05f * slap;
    return a;
  };
}

ArmsFn throwOver(float length) {
  return [=](float t) {
    const float u = t / length;
    const float back = pulse(u, 0.0f, 0.35f, 0.6f);
    const float forward = pulse(u, 0.35f, 0.6f, 1.0f);
    ArmsPose a;
    // Up beside the head, kept in the top of the view, then pushed ahead; the hand never leaves
    // the view, so the throw reads from start to end.
    a.armR[0] = -75.0f - 25.0f * back;
    a.foreR[0] = -35.0f * back;
    a.armRPos[2] -= 0.06f * back;
    a.armRPos[2] += 0.12f * forward;
    a.armL[0] -= 20.0f * back;
    return a;
  };
}

ArmsFn slash(float length, float fromYaw, float toYaw, float roll) {
  return [=](float t) {
    const float u = t / length;
    const float windUp = pulse(u, 0.0f, 0.3f, 0.5f);
    // The cut begins at the wind-up's peak. With yaws 40 and -40 over 0.5 s, the arm is at 40
    // after 0.15 s, at -40 after 0.275 s, and centred at the end.
    const float cut = pulse(u, 0.3f, 0.55f, 1.0f);
    ArmsPose a;
    a.armR[1] = fromYaw * windUp + toYaw * cut;
    a.armR[0] = -75.0f - 25.0f * windUp + 15.0f * cut;
    // The blade rolls one way in the wind-up and the opposite way in the cut, then returns to
    // level.
    a.weapon[2] = roll * windUp - roll * cut;
    a.armRPos[2] += 0.1f * cut;
    a.armL[0] = -40.0f;  // the free hand drops away from the knife
    a.armLPos[1] -= 0.1f;
    return a;
  };
}

ArmsFn stab(float length) {
  return [=](float t) {
    const float u = t / length;
    const float pull = pulse(u, 0.0f, 0.3f, 0.45f);
    const float thrust = pulse(u, 0.3f, 0.45f, 1.0f);
    ArmsPose a;
    // The hand first draws back 0.08, then reaches 0.25 forward at 0.45 of the clip.
    a.armRPos[2] += -0.08f * pull + 0.25f * thrust;
    a.armR[0] = -75.0f - 12.0f * thrust;
    // The weapon turns up by what the arm turns down, -87 against 87 at full reach, which keeps
    // the blade's pitch steady through the thrust.
    a.weapon[0] = 75.0f + 12.0f * thrust;
    a.armL[0] = -40.0f;  // the free hand drops away from the knife
    a.armLPos[1] -= 0.1f;
    return a;
  };
}

}  // namespace

std::vector<ClipDef> weaponArmsClips() {
  const auto sway = [](float length, float amount) {
    return [=](float t) { return swayPose(t, length, amount); };
  };
  return {
      armsClip("draw", 0.5f, Wrap::Once, raiseFromBelow(0.5f, 0.0f, 0.0f),
               "weapon rises from below into aim"),
      armsClip("draw1", 0.7f, Wrap::Once, raiseFromBelow(0.7f, -45.0f, 0.0f), "rises with a roll flourish"),
      armsClip("idle", 2.0f, Wrap::Loop, sway(2.0f, 1.2f), "gentle breathing sway"),
      armsClip("idle1", 3.0f, Wrap::Loop, sway(3.0f, 2.0f), "slower, wider sway"),
      armsClip("idle_2", 2.5f, Wrap::Loop, sway(2.5f, 0.8f), "small sway"),
      armsClip("shoot", 0.12f, Wrap::Once, recoil(0.12f, 1, 1.0f), "one recoil kick: muzzle up, arms back"),
      armsClip("shoot1", 0.15f, Wrap::Once, recoil(0.15f, 1, 1.5f), "stronger kick"),
      armsClip("shoot1_2", 0.2f, Wrap::Once, recoil(0.2f, 2, 1.2f), "two kicks"),
      armsClip("shoot2", 0.25f, Wrap::Once, recoil(0.25f, 1, 2.5f), "heavy kick, slow return"),
      armsClip("shoot_left", 0.15f, Wrap::Once, recoil(0.15f, 1, 1.5f, false, true), "left hand kicks"),
      armsClip("shoot_right", 0.15f, Wrap::Once, recoil(0.15f, 1, 1.5f, true, false), "right hand kicks"),
      armsClip("shoot_empty", 0.2f, Wrap::Once, recoil(0.2f, 1, 0.2f), "dry trigger twitch"),
      armsClip("reload", 2.0f, Wrap::Once, reload(2.0f),
               "weapon lowers and tilts, left hand swaps the magazine, weapon comes back"),
      armsClip("deploy", 0.6f, Wrap::Once, raiseFromBelow(0.6f, 0.0f, 50.0f),
               "swings in from the side and below"),
      armsClip("pullin", 0.4f, Wrap::Once, pinPull(0.4f),
               "hand lifts the grenade in and pulls the pin, in view"),
      armsClip("throw", 0.8f, Wrap::Once, throwOver(0.8f),
               "arm winds up beside the head, in view, and throws"),
      armsClip("slash1", 0.5f, Wrap::Once, slash(0.5f, 40.0f, -40.0f, 30.0f), "knife sweeps right to left"),
      armsClip("stab", 0.6f, Wrap::Once, stab(0.6f), "knife pulls back and thrusts forward"),
      armsClip("slash2", 0.55f, Wrap::Once, slash(0.55f, -40.0f, 45.0f, -35.0f),
               "knife sweeps left to right"),
  };
}

// Both tracks use the same phase, so the roll follows the sideways swing.
std::vector<ClipDef> weaponHolderClips() {
  const auto bob = [](std::string name, float length, float side, float up, float roll, std::string what) {
    ClipDef c;
    c.name = std::move(name);
    c.length = length;
    c.wrap = Wrap::Loop;
    c.keys = 16;
    c.summary = std::move(what);
    // Side to side once per stride, up and down twice: a figure of eight.
    c.pos("", [=](float t) {
      const float p = 2.0f * kPi * t / length;
      // Height runs from 0 down to -up and never above rest. For the walk, t = 0 gives (0, 0), t =
      // 0.25 gives (0.012, -0.01), and t = 0.5 is back at the centre.
      return V3{side * std::sin(p), -up * 0.5f + up * 0.5f * std::cos(2.0f * p), 0.0f};
    });
    c.rot("", [=](float t) {
      const float p = 2.0f * kPi * t / length;
      return V3{roll * 0.5f * std::cos(2.0f * p), 0.0f, roll * std::sin(p)};
    });
    return c;
  };
  return {
      bob("Walk_1", 1.0f, 0.012f, 0.01f, 1.5f, "walking bob: figure of eight, slight roll"),
      bob("run", 0.6f, 0.025f, 0.022f, 3.0f, "running bob: twice the walk's swing"),
  };
}

}  // namespace riggen
