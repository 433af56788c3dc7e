/*
 * Turns taps on the display screen into writes to four console variables and paints the rows from
 * what those variables then hold. No setting is kept in the panel; the one cached value is the
 * percentage last painted. A handler looks its variable up, gives up if there is none, changes it,
 * writes a message and ends in Refresh. Refresh comes after the message because it replaces the
 * text with a notice while the automatic scale is on. In that mode onFrame keeps the shown
 * percentage current.
 */
#include "game/ui/DisplayPanel.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/console/Console.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/base/Language.h"
#include "game/base/LanguageManager.h"
#include "game/ui/PanelButtons.h"
#include "game/ui/PanelParts.h"
#include "game/ui/UIManager.h"

namespace game {

DL_REGISTER_COMPONENT(DisplayPanel, BasePanel) {
  t.field("closeBtn", &DisplayPanel::closeBtn);
  t.field("defaultsBtn", &DisplayPanel::defaultsBtn);
  t.field("scaleRow", &DisplayPanel::scaleRow);
  t.field("autoBtn", &DisplayPanel::autoBtn);
  t.field("vsyncBtn", &DisplayPanel::vsyncBtn);
  t.field("capBtn", &DisplayPanel::capBtn);
  t.field("message", &DisplayPanel::message);
  t.field("scaleStep", &DisplayPanel::scaleStep);
  t.field("frameCaps", &DisplayPanel::frameCaps);
  t.message("Defaults", &DisplayPanel::Defaults);
  t.message("Close", &DisplayPanel::Close);
}

namespace {

// Variables are found by these strings at each use; one that finds nothing leaves its handler
// without effect, and Refresh paints a fallback instead.
constexpr const char* kScale = "r_scale";
constexpr const char* kAuto = "r_scale_auto";
constexpr const char* kVsync = "vsync";
constexpr const char* kMaxFps = "max_fps";

// Whole percents, so repeated steps of 0.05 land exactly on 0.25 and 1.
int percentOf(float f) {
  return static_cast<int>(std::lround(f * 100.0f));
}

}  // namespace

float DisplayPanel::SteppedScale(float scale, float step, int direction, float lo, float hi) {
  const int pct = percentOf(scale);
  // A step below half a percent rounds to 0, which would divide by zero below; the grid is then
  // one percent.
  const int grid = std::max(1, percentOf(step));
  int next = pct;
  if (direction > 0)
    next = (pct / grid + 1) * grid;
  else if (direction < 0)
    next = (pct % grid == 0 ? pct / grid - 1 : pct / grid) * grid;
  // The limits win over the grid: stepping down from 25 gives 20, which a lo of 0.25 brings back
  // to 25. This needs lo <= hi.
  next = std::clamp(next, percentOf(lo), percentOf(hi));
  return static_cast<float>(next) / 100.0f;
}

// Takes the first larger entry, so the list must ascend. With {0, 30, 60, 90, 120, 144}, 60 and 75
// both go to 90, while 144 or more wraps to 0. An empty list leaves the cap alone.
int DisplayPanel::NextCapOf(int current, const std::vector<int>& caps) {
  if (caps.empty()) return current;
  for (const int c : caps)
    if (c > current) return c;
  return caps.front();
}

std::string DisplayPanel::ScaleText(float scale) {
  return fmt::format("{}%", percentOf(scale));
}

std::string DisplayPanel::CapText(int cap) {
  if (cap <= 0) return chinese() ? "关" : "Off";
  return fmt::format("{} FPS", cap);
}

dl::Console* DisplayPanel::console() const {
  return world().service<dl::Console>();
}

// Null when the console service is absent as well as when the lookup finds nothing, so callers
// test the result before using it.
dl::Cvar* DisplayPanel::cvar(const char* name) const {
  dl::Console* c = console();
  return c ? c->findCvar(name) : nullptr;
}

// Falls back to the hand-set scale when the automatic mode is off or there is no renderer to ask,
// and to 1 when the scale variable is missing too.
float DisplayPanel::scaleInEffect() const {
  const dl::Cvar* scale = cvar(kScale);
  const float set = scale ? scale->getFloat() : 1.0f;
  const dl::Cvar* automatic = cvar(kAuto);
  if (automatic && automatic->getBool())
    if (const dl::Renderer* r = world().service<dl::Renderer>()) return r->effectiveRenderScale();
  return set;
}

void DisplayPanel::Init() {
  OnClickWithSound(partOf<dl::Button>(scaleRow, "Minus"), [this] { StepScale(-1); });
  OnClickWithSound(partOf<dl::Button>(scaleRow, "Plus"), [this] { StepScale(+1); });
  OnClickWithSound(autoBtn, [this] { ToggleAuto(); });
  OnClickWithSound(vsyncBtn, [this] { ToggleVsync(); });
  OnClickWithSound(capBtn, [this] { NextCap(); });
  OnClickWithSound(defaultsBtn, [this] { Defaults(); });
  OnClickWithSound(closeBtn, [this] { Close(); });
  Refresh();
}

void DisplayPanel::ShowPanel() {
  BasePanel::ShowPanel();
  // Clears the previous visit's message before Refresh; the other way round, the automatic-scale
  // notice would be wiped as soon as it was written.
  Say("");
  Refresh();
}

void DisplayPanel::Refresh() {
  const dl::Cvar* automatic = cvar(kAuto);
  const bool autoOn = automatic && automatic->getBool();
  const float shown = scaleInEffect();
  // Remembered for onFrame, which repaints when the rounded number differs: a drift from 0.731 to
  // 0.734 stays at 73 and costs no repaint.
  shownPercent_ = percentOf(shown);
  if (auto* t = partOf<dl::Text>(scaleRow, "Value")) t->text = ScaleText(shown);
  // The automatic mode owns the scale: the row only shows it.
  for (const char* part : {"Minus", "Plus"})
    if (auto* b = partOf<dl::Button>(scaleRow, part)) b->interactable = !autoOn;
  setLabel(autoBtn, onOff(autoOn));
  const dl::Cvar* vsync = cvar(kVsync);
  // Without its variable vsync reads as on and the cap as 0, shown as off.
  setLabel(vsyncBtn, onOff(!vsync || vsync->getBool()));
  const dl::Cvar* cap = cvar(kMaxFps);
  setLabel(capBtn, CapText(cap ? cap->getInt() : 0));
  if (autoOn)
    Say(chinese() ? "自动缩放已开启：画面比例随帧时间变化"
                  : "Automatic scale is on: it follows the frame time");
}

void DisplayPanel::Say(const std::string& text) {
  if (message) message->text = text;
}

void DisplayPanel::StepScale(int direction) {
  dl::Cvar* scale = cvar(kScale);
  const dl::Cvar* automatic = cvar(kAuto);
  // Refresh already disables the two buttons in automatic mode; this check also covers a direct
  // call to this public method.
  if (!scale || (automatic && automatic->getBool())) return;
  // The variable's own limits apply where it declares them; otherwise the range runs from the
  // engine's minimum to 1.
  const float lo = scale->min() ? static_cast<float>(*scale->min()) : dl::kMinRenderScale;
  const float hi = scale->max() ? static_cast<float>(*scale->max()) : 1.0f;
  scale->setFloat(SteppedScale(scale->getFloat(), scaleStep, direction, lo, hi));
  // Read back from the variable, so the message names the value it now holds, not the one asked
  // for.
  const std::string shown = ScaleText(scale->getFloat());
  Say(chinese() ? fmt::format("画面比例：{}", shown) : fmt::format("Render scale: {}", shown));
  Refresh();
}

void DisplayPanel::ToggleAuto() {
  dl::Cvar* automatic = cvar(kAuto);
  if (!automatic) return;
  automatic->setBool(!automatic->getBool());
  // Written whichever way the switch went; when the mode has just come on, Refresh replaces it at
  // once with the notice that it is on.
  Say(chinese() ? "自动缩放已关闭" : "Automatic scale is off");
  Refresh();
}

void DisplayPanel::ToggleVsync() {
  dl::Cvar* vsync = cvar(kVsync);
  if (!vsync) return;
  vsync->setBool(!vsync->getBool());
  Say(chinese() ? fmt::format("垂直同步：{}", onOff(vsync->getBool()))
                : fmt::format("Vsync: {}", onOff(vsync->getBool())));
  Refresh();
}

void DisplayPanel::NextCap() {
  dl::Cvar* cap = cvar(kMaxFps);
  if (!cap) return;
  cap->setInt(NextCapOf(cap->getInt(), frameCaps));
  Say(chinese() ? fmt::format("帧率上限：{}", CapText(cap->getInt()))
                : fmt::format("Frame cap: {}", CapText(cap->getInt())));
  Refresh();
}

void DisplayPanel::Defaults() {
  // The automatic mode first: it starts from the hand-set scale when it is switched on again.
  for (const char* name : {kAuto, kScale, kVsync, kMaxFps})
    if (dl::Cvar* c = cvar(name)) c->reset();
  Say(chinese() ? "已恢复默认设置" : "Back to the defaults");
  Refresh();
}

void DisplayPanel::Close() {
  if (UIManager* ui = UIManager::Instance()) ui->ClosePanel<DisplayPanel>();
}

void DisplayPanel::onFrame() {
  // The automatic scale moves with the frame time; show it as it goes.
  const dl::Cvar* automatic = cvar(kAuto);
  // With the automatic mode off there is nothing to follow, since the handlers repaint after their
  // own changes.
  if (!automatic || !automatic->getBool()) return;
  if (percentOf(scaleInEffect()) != shownPercent_) Refresh();
}

}  // namespace game
