/*
 * Gathers frame times and turns them into a one-line text on a canvas of its own. Two flags steer
 * it: shown_ is what was asked for, visible_ is what the canvas shows, and apply() brings the
 * second in line with the first. While shown, frame() stores each positive unscaled step until
 * refresh() writes the batch out and empties it. The canvas is held through refs that may go null,
 * so apply() can build it again.
 */
#include "engine/app/FpsOverlay.h"

#include <algorithm>
#include <cstdio>

#include "engine/app/OverlayCanvas.h"
#include "engine/console/Console.h"
#include "engine/console/Cvar.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace dl {

namespace {

constexpr int kFontSize = 18;
constexpr std::size_t kTextCapacity = 96;
const std::string kNoText;

}  // namespace

FpsOverlay::FpsOverlay(World& world) : world_(world) {
  build();
  world_.addSystem(*this);
}

FpsOverlay::~FpsOverlay() {
  // Leaves the frame first, so the world does not call frame() on an overlay being destroyed.
  world_.removeSystem(*this);
  if (SceneObject* r = root_.get()) world_.destroy(*r);
}

void FpsOverlay::build() {
  SceneObject& root = createOverlayCanvas(world_, kRootName, kSortOrder, 1.0f);

  // Under the movement stick, in the corner nothing else uses.
  SceneObject& panel = world_.createObject("Panel", &root.transform());
  RectTransform& rt = panel.addComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = rt.pivot = Vec2(0.0f);
  rt.sizeDelta = Vec2(280.0f, 32.0f);
  rt.anchoredPosition = Vec2(6.0f, 6.0f);
  rt.sync();
  Image& back = panel.addComponent<Image>();
  back.color = Color(0.0f, 0.0f, 0.0f, 0.55f);
  back.raycastTarget = false;

  SceneObject& label = world_.createObject("Text", &panel.transform());
  RectTransform& lr = label.addComponent<RectTransform>();
  lr.anchorMin = Vec2(0.0f);
  lr.anchorMax = Vec2(1.0f);
  lr.sizeDelta = Vec2(-12.0f, -4.0f);
  lr.sync();
  Text& text = label.addComponent<Text>();
  text.fontSize = kFontSize;
  text.alignment = TextAnchor::MiddleLeft;
  text.wrap = false;
  text.color = Color(0.85f, 1.0f, 0.75f, 1.0f);
  text.raycastTarget = false;
  text.text.reserve(kTextCapacity);

  root.setActive(false);
  // Makes a rebuilt canvas count as hidden, so apply() starts a fresh read-out on it.
  visible_ = false;
  root_ = &root;
  label_ = &text;
}

const std::string& FpsOverlay::text() const {
  const Text* t = label_.get();
  return t ? t->text : kNoText;
}

void FpsOverlay::setShown(bool on) {
  shown_ = on;
  apply();
}

void FpsOverlay::apply() {
  if (!root_ || !label_) {
    // Something tore the canvas down; build it afresh.
    if (SceneObject* r = root_.get()) world_.destroy(*r);
    build();
  }
  if (shown_ && !visible_) {
    // A fresh read-out: frames from before it was shown say nothing about now.
    count_ = 0;
    sinceRefresh_ = 0.0;
    label_->text.assign("-- fps");
  }
  visible_ = shown_;
  root_->setActive(shown_);
}

void FpsOverlay::frame(World& world) {
  if (!toggleKey.empty())
    if (const Input* input = world.service<Input>(); input && input->keyDown(toggleKey)) setShown(!shown_);
  if (shown_ != visible_) apply();
  if (!shown_) return;
  const double dt = world.time().unscaledDeltaTime;
  if (dt <= 0.0) return;
  // refresh() leaves the count as it is when the label is gone, so this bound keeps later frames
  // inside the array.
  if (count_ < kWindowFrames) frames_[static_cast<std::size_t>(count_++)] = static_cast<float>(dt);
  sinceRefresh_ += dt;
  // The slack lets thirty steps of 1/60 s count as 0.5 s even if rounding leaves their sum a hair
  // short. A full array refreshes early: at 1000 fps, after 0.24 s.
  if (sinceRefresh_ + 1e-9 >= refreshSeconds || count_ == kWindowFrames) refresh();
}

void FpsOverlay::refresh() {
  Text* label = label_.get();
  if (!label || count_ == 0) return;
  double sum = 0.0;
  float longest = 0.0f;
  for (int i = 0; i < count_; ++i) {
    sum += frames_[static_cast<std::size_t>(i)];
    longest = std::max(longest, frames_[static_cast<std::size_t>(i)]);
  }
  // Frames over total time, not the mean of the per-frame rates: frames of 10 ms and 30 ms give 2
  // / 0.04 = 50 fps, where averaging 100 and 33.3 would give 66.7.
  const double fps = static_cast<double>(count_) / sum;
  const double meanMs = sum * 1000.0 / count_;
  char line[kTextCapacity];
  std::snprintf(line, sizeof line, "%.0f fps  %.1f ms  max %.1f", fps, meanMs, longest * 1000.0);
  label->text.assign(line);
  count_ = 0;
  sinceRefresh_ = 0.0;
}

void FpsOverlay::registerCommands(Console& console) {
  // Bound, so the cvar also reads what the key last chose.
  Cvar cvar =
      Cvar::bindBool("show_fps", shown_, "show the frame-rate read-out (frames a second, frame times); F3");
  // The cvar writes shown_ directly, past setShown(), so the canvas has to be told here. The
  // callback holds `this`, so the overlay must outlive any change of the cvar.
  cvar.onChange([this](const Cvar&) { apply(); });
  console.addCvar(std::move(cvar));
}

}  // namespace dl
