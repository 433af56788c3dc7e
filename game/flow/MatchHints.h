#pragma once
// The first-match hint strip: a few short lines that tell a new player how to walk, look,
// attack, jump, change weapon and throw a grenade, in the words of the controls last used
// (touch, mouse and keyboard with the keys as bound, or a gamepad) and in the game's language.
// Each hint goes once its action is done, however it was done, and stays gone: the hints done
// are one bit each in the stored "HintsDone", so a later match shows only those still to learn
// and none once all are done.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace dl {
class SceneObject;
class Text;
class RigidBody;
}  // namespace dl

namespace game {

class GamePanel;

enum class MatchHint : int { Walk = 0, Look, Attack, Jump, Weapon, Grenade, Count };
// The controls a hint is worded for.
enum class HintControls : int { Touch = 0, KeyboardMouse = 1, Gamepad = 2 };

inline constexpr int kAllHintsDone = (1 << static_cast<int>(MatchHint::Count)) - 1;

class MatchHints : public dl::Behaviour {
  DL_COMPONENT(MatchHints)
 public:
  dl::SceneObject* strip = nullptr;  // shown while a hint is left
  dl::Text* label = nullptr;         // the hints, one a line
  int maxShown = 3;                  // hints on screen at once, in the order of MatchHint
  float walkDistance = 2.0f;         // metres walked that count as having walked
  float lookDegrees = 20.0f;         // degrees turned that count as having looked around
  float jumpSpeed = 3.0f;            // upward m/s of the body that count as a jump

  // The stored bits (1 << MatchHint), as they stand now.
  int done() const { return done_; }
  bool isDone(MatchHint h) const { return (done_ & bit(h)) != 0; }
  HintControls controls() const { return controls_; }
  // Marks a hint done, stores it and rewords the strip (nothing when it was done already).
  void markDone(MatchHint h);
  void markDoneByNumber(int hint);  // the console's and data's spelling of markDone

  // The line of one hint for the controls and language, keys as the input layer binds them.
  static std::string line(dl::World& world, MatchHint h, HintControls controls, bool chinese);

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  static int bit(MatchHint h) { return 1 << static_cast<int>(h); }
  void watch();
  void reword();

  int done_ = kAllHintsDone;
  HintControls controls_ = HintControls::KeyboardMouse;
  bool chinese_ = false;
  dl::Ref<dl::SceneObject> player_;
  dl::Ref<dl::RigidBody> body_;
  dl::Ref<GamePanel> panel_;
  bool seen_ = false;  // the first readings are taken
  int framesSeen_ = 0;
  dl::Vec3 lastPosition_{0.0f};
  float lastYaw_ = 0.0f;
  float walked_ = 0.0f;
  float turned_ = 0.0f;
  std::uint32_t attacksAtStart_ = 0;
  int lastSlot_ = 0;
  int lastGrenades_ = 0;
};

}  // namespace game
