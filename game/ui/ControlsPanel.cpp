/*
 * Lets the player step values, flip two switches and rebind keys, working on the copy in
 * settings_. Each accepted change goes through Changed, which saves the whole set and redraws
 * every row, so there is no separate apply step. Rebinding spans several frames: ListenForKey
 * records the binding in listening_, onFrame passes the next key to KeyPressed, and that accepts,
 * refuses or cancels. ControlBinding::Count in listening_ means that no row is waiting.
 */
#include "game/ui/ControlsPanel.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/base/Language.h"
#include "game/base/LanguageManager.h"
#include "game/ui/PanelButtons.h"
#include "game/ui/PanelParts.h"
#include "game/ui/UIManager.h"

namespace game {

DL_REGISTER_COMPONENT(ControlsPanel, BasePanel) {
  t.field("closeBtn", &ControlsPanel::closeBtn);
  t.field("defaultsBtn", &ControlsPanel::defaultsBtn);
  t.field("valueRows", &ControlsPanel::valueRows);
  t.field("invertBtn", &ControlsPanel::invertBtn);
  t.field("leftHandedBtn", &ControlsPanel::leftHandedBtn);
  t.field("keyRows", &ControlsPanel::keyRows);
  t.field("message", &ControlsPanel::message);
  t.message("Defaults", &ControlsPanel::Defaults);
  t.message("Close", &ControlsPanel::Close);
}

std::string ControlsPanel::ValueText(ControlValue v, float value) {
  switch (v) {
    case ControlValue::FieldOfView:
      // Nothing chosen yet: the camera's own angle, which every map's player has at 60.
      return fmt::format("{}",
                         static_cast<int>(std::lround(value > 0.0f ? value : ControlSettings::Range(v).def)));
    case ControlValue::DeadZone:
    case ControlValue::StickSize:
      // Rounded, not cut off: 0.126 becomes 12.6 and shows as "13%".
      return fmt::format("{}%", static_cast<int>(std::lround(value * 100.0f)));
    default:
      return fmt::format("{:.2f}x", value);
  }
}

void ControlsPanel::ShowPanel() {
  BasePanel::ShowPanel();
  // Read again at each opening, so the rows start from the stored settings; a key wait left from
  // last time is dropped with it.
  settings_ = ControlSettings::Read(world());
  listening_ = ControlBinding::Count;
  Say("");
  Refresh();
}

void ControlsPanel::Init() {
  // Rows are matched by position: valueRows[i] serves the ControlValue numbered i, so the layout
  // must follow the enum's order. Rows beyond the enum get no handlers, and a shorter list is
  // accepted. keyRows follows the same rule.
  for (std::size_t i = 0; i < valueRows.size() && i < static_cast<std::size_t>(kControlValueCount); ++i) {
    const auto v = static_cast<ControlValue>(i);
    OnClickWithSound(partOf<dl::Button>(valueRows[i], "Minus"), [this, v] { Step(v, -1); });
    OnClickWithSound(partOf<dl::Button>(valueRows[i], "Plus"), [this, v] { Step(v, +1); });
  }
  OnClickWithSound(invertBtn, [this] { ToggleInvert(); });
  OnClickWithSound(leftHandedBtn, [this] { ToggleLeftHanded(); });
  for (std::size_t i = 0; i < keyRows.size() && i < static_cast<std::size_t>(kControlBindingCount); ++i) {
    const auto b = static_cast<ControlBinding>(i);
    OnClickWithSound(partOf<dl::Button>(keyRows[i], "Key"), [this, b] { ListenForKey(b); });
  }
  OnClickWithSound(defaultsBtn, [this] { Defaults(); });
  OnClickWithSound(closeBtn, [this] { Close(); });
  Refresh();
}

void ControlsPanel::Refresh() {
  for (std::size_t i = 0; i < valueRows.size() && i < static_cast<std::size_t>(kControlValueCount); ++i) {
    const auto v = static_cast<ControlValue>(i);
    if (auto* t = partOf<dl::Text>(valueRows[i], "Value")) t->text = ValueText(v, settings_.value(v));
  }
  setLabel(invertBtn, onOff(settings_.invertY));
  setLabel(leftHandedBtn, onOff(settings_.leftHanded));
  for (std::size_t i = 0; i < keyRows.size() && i < static_cast<std::size_t>(kControlBindingCount); ++i) {
    const auto b = static_cast<ControlBinding>(i);
    // Only the row being rebound shows the prompt; the others show their current key.
    const bool waiting = b == listening_;
    setLabel(partOf<dl::Button>(keyRows[i], "Key"), waiting ? (chinese() ? "请按键…" : "Press a key...")
                                                            : ControlSettings::KeyText(settings_.key(b)));
  }
}

void ControlsPanel::Say(const std::string& text) {
  if (message) message->text = text;
}

void ControlsPanel::Changed() {
  // Saves the complete set, not just the value that changed.
  ControlSettings::Save(world(), settings_);
  Refresh();
}

void ControlsPanel::Step(ControlValue v, int direction) {
  settings_.stepValue(v, direction);
  Changed();
}

void ControlsPanel::ToggleInvert() {
  settings_.invertY = !settings_.invertY;
  Changed();
}

void ControlsPanel::ToggleLeftHanded() {
  settings_.leftHanded = !settings_.leftHanded;
  Changed();
}

void ControlsPanel::ListenForKey(ControlBinding b) {
  // Pressing another row's key button while one is waiting simply moves the wait to the new row.
  listening_ = b;
  const std::string_view label = ControlSettings::Label(b);
  Say(chinese() ? fmt::format("请按下“{}”的新按键，Esc 取消", label)
                : fmt::format("Press the new key for {} (Esc cancels)", label));
  Refresh();
}

void ControlsPanel::KeyPressed(const std::string& key) {
  const ControlBinding b = listening_;
  if (b == ControlBinding::Count) return;
  const std::string shown = ControlSettings::KeyText(key);
  // Tested before rebind, so Escape always cancels and cannot be assigned from this panel.
  if (key == "escape") {
    listening_ = ControlBinding::Count;
    Say("");
    Refresh();
    return;
  }
  // Taken before rebind changes settings_. If this binding had E and the player presses F, owned
  // by another, the two swap and the message must say that the other now uses E.
  const std::string old = ControlSettings::KeyText(settings_.key(b));
  const ControlSettings::Rebind r = settings_.rebind(b, key);
  if (!r.ok) {
    // Still listening: the player may press another key.
    Say(chinese() ? fmt::format("{} 为游戏保留，请换一个按键", shown)
                  : fmt::format("{} is kept by the game: choose another key", shown));
    return;
  }
  // Cleared before Changed redraws, or the row would still show the prompt instead of its new key.
  listening_ = ControlBinding::Count;
  const std::string_view label = ControlSettings::Label(b);
  // Count here means that no other binding gave up its key.
  if (r.swapped != ControlBinding::Count) {
    const std::string_view other = ControlSettings::Label(r.swapped);
    Say(chinese() ? fmt::format("{} 原属于“{}”：已互换，“{}”现在使用 {}", shown, other, other, old)
                  : fmt::format("{} was {}'s key: swapped, {} now uses {}", shown, other, other, old));
  } else {
    Say(chinese() ? fmt::format("“{}”：{}", label, shown) : fmt::format("{}: {}", label, shown));
  }
  // Reached only after a successful rebind; a cancelled or refused key saves nothing.
  Changed();
}

void ControlsPanel::Defaults() {
  settings_ = ControlSettings{};
  // Back to the angle every map's camera is laid out with, not merely "as it is now".
  settings_.fieldOfView = ControlSettings::Range(ControlValue::FieldOfView).def;
  // Ends a wait in progress, so the next key press does not alter the restored set.
  listening_ = ControlBinding::Count;
  Say(chinese() ? "已恢复默认设置" : "Back to the defaults");
  Changed();
}

void ControlsPanel::Close() {
  if (UIManager* ui = UIManager::Instance()) ui->ClosePanel<ControlsPanel>();
}

void ControlsPanel::onFrame() {
  if (listening_ == ControlBinding::Count) return;
  const dl::Input* input = world().service<dl::Input>();
  // An empty name means no key went down this frame, so the wait goes on.
  if (!input || input->firstKeyDown().empty()) return;
  // A mouse press is the pointer working the screen (maybe another key button), not an answer.
  if (input->firstKeyDown().starts_with("mouse")) return;
  KeyPressed(input->firstKeyDown());
}

}  // namespace game
