/*
 * Watches what the player does in a match and strikes off the hints already learned. onStart reads
 * the stored bits and picks the wording, then onFrame rewords when the device or language changes
 * and calls watch, which compares the player, weapon slot, grenades and attack count with earlier
 * readings. An action found there goes to markDone, which sets the bit, saves it and has reword
 * rebuild the strip. The text comes from three word tables, one per kind of controls, whose
 * placeholders line fills with the bound keys or buttons.
 */
#include "game/flow/MatchHints.h"

#include <cctype>
#include <cmath>
#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/InputDevices.h"
#include "engine/physics/RigidBody.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Text.h"
#include "game/base/DrawnWeapon.h"
#include "game/base/LanguageManager.h"
#include "game/base/Static.h"
#include "game/base/Tags.h"
#include "game/economy/PrefKeys.h"
#include "game/ui/GamePanel.h"

namespace game {

DL_REGISTER_COMPONENT(MatchHints, dl::Behaviour) {
  t.field("strip", &MatchHints::strip);
  t.field("label", &MatchHints::label);
  t.field("maxShown", &MatchHints::maxShown);
  t.field("walkDistance", &MatchHints::walkDistance);
  t.field("lookDegrees", &MatchHints::lookDegrees);
  t.field("jumpSpeed", &MatchHints::jumpSpeed);
  // The message carries a plain number, so it goes to the variant that checks the range first.
  t.message("markDone", &MatchHints::markDoneByNumber);
}

namespace {

// {fire}, {jump} and {switch} stand for the first key or button bound to the action.
struct HintWords {
  std::string_view english;
  std::string_view chinese;
};

// Count stands last in MatchHint, so its value, 6, is the number of hints and the length of the
// tables below.
constexpr int kHints = static_cast<int>(MatchHint::Count);

// Rows stand in the order of MatchHint, since line picks them by its number; a new hint needs a
// row at the same place in all three tables.
constexpr HintWords kTouch[kHints] = {
    {"Left stick: walk", "左摇杆：移动"},
    {"Drag on the right half: look around", "在右半屏拖动：转动视角"},
    {"Fire button: attack", "开火键：攻击"},
    {"Jump button: jump", "跳键：跳跃"},
    {"Weapon button: next weapon", "换枪键：换下一把武器"},
    {"Weapon button to the grenade, then Fire: throw it", "用换枪键换到手雷，再按开火：投掷"},
};

constexpr HintWords kKeyboardMouse[kHints] = {
    {"{move}: walk", "{move}：移动"},
    {"Move the mouse: look around", "移动鼠标：转动视角"},
    {"Left click or {fire}: attack", "鼠标左键或 {fire}：攻击"},
    {"{jump}: jump", "{jump}：跳跃"},
    {"Wheel or {switch}: next weapon", "滚轮或 {switch}：换下一把武器"},
    {"{switch} to the grenade, then click: throw it", "用 {switch} 换到手雷，再点击：投掷"},
};

constexpr HintWords kGamepad[kHints] = {
    {"Left stick: walk", "左摇杆：移动"},
    {"Right stick: look around", "右摇杆：转动视角"},
    {"{fire}: attack", "{fire}：攻击"},
    {"{jump}: jump", "{jump}：跳跃"},
    {"{switch}: next weapon", "{switch}：换下一把武器"},
    {"{switch} to the grenade, then {fire}: throw it", "用 {switch} 换到手雷，再按 {fire}：投掷"},
};

const char* buttonName(dl::GamepadButton b) {
  switch (b) {
    case dl::GamepadButton::A:
      return "A";
    case dl::GamepadButton::B:
      return "B";
    case dl::GamepadButton::X:
      return "X";
    case dl::GamepadButton::Y:
      return "Y";
    case dl::GamepadButton::LeftShoulder:
      return "LB";
    case dl::GamepadButton::RightShoulder:
      return "RB";
    case dl::GamepadButton::LeftStick:
      return "LS";
    case dl::GamepadButton::RightStick:
      return "RS";
    case dl::GamepadButton::Start:
      return "Start";
    case dl::GamepadButton::Back:
      return "Back";
    default:
      return "?";
  }
}

// "space" -> "Space", "left shift" -> "Left Shift", "f" -> "F".
std::string keyName(std::string key) {
  // True at the start of a word, so the first letter and the one after each space are raised and
  // the rest stay as they are.
  bool start = true;
  for (char& c : key) {
    if (start) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    start = c == ' ';
  }
  return key;
}

// Takes the first binding of the kind that fits the controls, a button for the gamepad and a key
// otherwise. With no input service or nothing bound, the fallback is named instead.
std::string boundName(const dl::InputDevices* devices, dl::InputAction a, HintControls controls,
                      std::string_view fallback) {
  if (devices && controls == HintControls::Gamepad && !devices->buttonsOf(a).empty())
    return buttonName(devices->buttonsOf(a).front());
  if (devices && controls != HintControls::Gamepad && !devices->keysOf(a).empty())
    return keyName(devices->keysOf(a).front());
  return std::string(fallback);
}

// The search goes on behind the inserted text, so a replacement that contained the placeholder
// could not make it loop forever.
void replaceAll(std::string& s, std::string_view what, const std::string& with) {
  for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
    s.replace(at, what.size(), with);
}

// Heading in degrees from -180 to 180, with height ignored: a forward of (0, 0, 1) gives 0 and (1,
// 0, 0) gives 90.
float yawOf(const dl::Vec3& forward) {
  return std::atan2(forward.x, forward.z) * 57.29578f;
}

}  // namespace

// Gives an empty string for a number outside the table, Count included. The touch lines hold no
// placeholders and come back as written.
std::string MatchHints::line(dl::World& world, MatchHint h, HintControls controls, bool chinese) {
  const int i = static_cast<int>(h);
  if (i < 0 || i >= kHints) return {};
  const HintWords& words = controls == HintControls::Touch           ? kTouch[i]
                           : controls == HintControls::KeyboardMouse ? kKeyboardMouse[i]
                                                                     : kGamepad[i];
  std::string s(chinese ? words.chinese : words.english);
  const auto* devices = world.service<dl::InputDevices>();
  const bool pad = controls == HintControls::Gamepad;
  if (s.find("{move}") != std::string::npos) {
    // The walking keys as the controls screen has set them (W A S D unless rebound).
    // Said in the usual order: forward, left, back, right.
    const std::array<std::string, 4> move =
        devices ? devices->moveKeys() : std::array<std::string, 4>{"w", "s", "a", "d"};
    std::string keys;
    // moveKeys lists forward, back, left, right, so the indices 0, 2, 1, 3 turn w, s, a, d into "W
    // A S D".
    for (std::size_t k : {0u, 2u, 1u, 3u}) keys += (keys.empty() ? "" : " ") + keyName(move[k]);
    replaceAll(s, "{move}", keys);
  }
  if (s.find("{fire}") != std::string::npos)
    replaceAll(s, "{fire}", boundName(devices, dl::InputAction::Fire, controls, pad ? "RB" : "F"));
  if (s.find("{jump}") != std::string::npos)
    replaceAll(s, "{jump}", boundName(devices, dl::InputAction::Jump, controls, pad ? "A" : "Space"));
  if (s.find("{switch}") != std::string::npos)
    replaceAll(s, "{switch}", boundName(devices, dl::InputAction::SwitchWeapon, controls, pad ? "Y" : "Q"));
  return s;
}

void MatchHints::onStart() {
  const dl::PrefStore* prefs = world().service<dl::PrefStore>();
  // The mask keeps the six known bits, because the tests for "all done" compare for equality: a
  // stored 67 becomes 3, walk and look. Without a store everything counts as done and the strip
  // stays hidden.
  done_ = prefs ? prefs->getInt(std::string(PrefKeys::kHintsDone), 0) & kAllHintsDone : kAllHintsDone;
  if (const auto* devices = world().service<dl::InputDevices>())
    controls_ = devices->activeDevice() == dl::InputDevice::Touch     ? HintControls::Touch
                : devices->activeDevice() == dl::InputDevice::Gamepad ? HintControls::Gamepad
                                                                      : HintControls::KeyboardMouse;
  chinese_ = LanguageManager::mLanguage == Language::Chinese;
  reword();
}

void MatchHints::markDoneByNumber(int hint) {
  // The check keeps numbers such as -1 or 6 away from the shift in bit, where they would be
  // undefined or set a bit beyond the mask.
  if (hint >= 0 && hint < kHints) markDone(static_cast<MatchHint>(hint));
}

void MatchHints::markDone(MatchHint h) {
  // watch reports an action again in later frames once its total is reached; this return keeps
  // that from saving and rewording every time.
  if (isDone(h)) return;
  done_ |= bit(h);
  if (dl::PrefStore* prefs = world().service<dl::PrefStore>()) {
    prefs->setInt(std::string(PrefKeys::kHintsDone), done_);
    prefs->save();
  }
  reword();
}

void MatchHints::reword() {
  if (strip) strip->setActive(done_ != kAllHintsDone);
  if (!label) return;
  std::string text;
  int shown = 0;
  // Done hints are skipped without using up a place. With done_ at 5 (walk and attack) and
  // maxShown at 3, the strip shows look, jump and weapon, and the grenade waits.
  for (int i = 0; i < kHints && shown < maxShown; ++i) {
    const auto h = static_cast<MatchHint>(i);
    if (isDone(h)) continue;
    if (shown++ > 0) text += '\n';
    text += line(world(), h, controls_, chinese_);
  }
  label->text = std::move(text);
}

void MatchHints::onFrame() {
  if (done_ == kAllHintsDone) return;
  // The words follow the controls last used and the language, as they change.
  if (const auto* devices = world().service<dl::InputDevices>()) {
    const HintControls now = devices->activeDevice() == dl::InputDevice::Touch ? HintControls::Touch
                             : devices->activeDevice() == dl::InputDevice::Gamepad
                                 ? HintControls::Gamepad
                                 : HintControls::KeyboardMouse;
    const bool chinese = LanguageManager::mLanguage == Language::Chinese;
    // The text is rebuilt on a change only, not in every frame.
    if (now != controls_ || chinese != chinese_) {
      controls_ = now;
      chinese_ = chinese;
      reword();
    }
  }
  watch();
}

void MatchHints::watch() {
  dl::World& w = world();
  // Looked up again in later frames until found, as the player may not be there yet; the body is
  // fetched along with it.
  if (!player_) {
    player_ = w.findWithTag(tags::kPlayer);
    if (dl::SceneObject* p = player_.get()) body_ = p->getComponent<dl::RigidBody>();
  }
  if (!panel_) panel_ = w.findObjectOfType<GamePanel>();
  dl::SceneObject* player = player_.get();
  GamePanel* panel = panel_.get();
  // The test for the player comes before the counter, so frames without one do not count and the
  // readings are taken in the second frame that has one.
  if (!seen_) {
    // The first readings, once every first-frame step (the weapon manager's first draw) has
    // run: what the match starts with is nothing the player did.
    if (!player || ++framesSeen_ < 2) return;
    seen_ = true;
    lastPosition_ = player->transform().position();
    lastYaw_ = yawOf(player->transform().forward());
    attacksAtStart_ = panel ? panel->attacks : 0;
    lastSlot_ = DrawnWeapon::slot;
    lastGrenades_ = Static::numGrenade;
    return;
  }
  if (player) {
    const dl::Vec3 at = player->transform().position();
    dl::Vec3 step = at - lastPosition_;
    // Height is dropped, so jumping or falling on the spot adds nothing to the distance walked.
    step.y = 0.0f;
    // A jump across the map in one frame is a placement, not a walk.
    const float len = std::sqrt(step.x * step.x + step.z * step.z);
    // The distance adds up over the match: sixteen steps of 0.125 reach the default 2. After a
    // longer leap lastPosition_ still moves on, so the next step is measured from the new place.
    if (len < 1.0f) walked_ += len;
    lastPosition_ = at;
    const float yaw = yawOf(player->transform().forward());
    // The heading jumps at 180 degrees, so the difference is brought back to the short way round:
    // from 179 to -179 gives -358, which becomes 2.
    float turn = yaw - lastYaw_;
    while (turn > 180.0f) turn -= 360.0f;
    while (turn < -180.0f) turn += 360.0f;
    // Turns to either side add up: 10 degrees left and 10 back right make 20, though the player
    // faces the same way again.
    turned_ += std::abs(turn);
    lastYaw_ = yaw;
    if (walked_ >= walkDistance) markDone(MatchHint::Walk);
    if (turned_ >= lookDegrees) markDone(MatchHint::Look);
  }
  // Velocity upward is positive, so a fall does not count, however fast it is.
  if (const dl::RigidBody* body = body_.get(); body && body->velocity.y >= jumpSpeed)
    markDone(MatchHint::Jump);
  if (panel && panel->attacks != attacksAtStart_) markDone(MatchHint::Attack);
  if (DrawnWeapon::slot != lastSlot_) {
    lastSlot_ = DrawnWeapon::slot;
    markDone(MatchHint::Weapon);
  }
  // Compared with the frame before, not with the start: after a pickup from 2 to 5, a throw down
  // to 4 still counts, which a fixed 2 would miss.
  if (Static::numGrenade < lastGrenades_) markDone(MatchHint::Grenade);
  lastGrenades_ = Static::numGrenade;
}

}  // namespace game
