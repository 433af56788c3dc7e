/*
 * Shows a loading screen whose bar is a timed animation, not a measure of work done. ResetBar
 * blanks the parts, ShowPicture sets the background, and RunBar starts the routine that waits,
 * fades the parts in, fills the bar and calls done. loading_ stays true from RunBar until just
 * before that callback.
 */
#include "game/ui/LoadBarPanel.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

DL_REGISTER_COMPONENT(LoadBarPanel, BasePanel) {
  t.field("slider", &LoadBarPanel::slider);
  t.field("bgImg", &LoadBarPanel::bgImg);
  t.field("fillImg", &LoadBarPanel::fillImg);
  t.field("loadText", &LoadBarPanel::loadText);
  t.field("loadSpeed", &LoadBarPanel::loadSpeed);
  t.field("loadDelay", &LoadBarPanel::loadDelay);
  t.field("loadFadeTime", &LoadBarPanel::loadFadeTime);
  t.field("loadFirstStep", &LoadBarPanel::loadFirstStep);
}

namespace {

const dl::Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};
const dl::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const dl::Color kClearWhite{1.0f, 1.0f, 1.0f, 0.0f};

// The tween reads and writes through these two functions; the casts hold because bar passes them
// nothing but the slider.
float sliderValue(dl::Component& c) {
  return static_cast<dl::Slider&>(c).value;
}
void setSliderValue(dl::Component& c, float v) {
  static_cast<dl::Slider&>(c).setValue(v);
}

}  // namespace

void LoadBarPanel::ResetBar() {
  if (slider) {
    slider->setValue(0.0f);
    slider->object().setActive(false);
  }
  if (bgImg) bgImg->color = kBlack;
  if (fillImg) fillImg->color = kClearWhite;
  if (loadText) loadText->color = kClearWhite;
}

void LoadBarPanel::ShowPicture(const std::string& sprite, const char* missingLog, bool blackWithout) {
  if (!bgImg) return;
  if (!sprite.empty()) {
    bgImg->sprite = sprite;
    // White leaves the picture in its own colours; the black set by ResetBar would tint it out.
    bgImg->color = kWhite;
    return;
  }
  dl::log::info("{}", missingLog);
  if (blackWithout) bgImg->color = kBlack;
}

void LoadBarPanel::RunBar(std::function<void()> done) {
  loading_ = true;
  startRoutine(bar(std::move(done)));
}

dl::Routine LoadBarPanel::bar(std::function<void()> done) {
  // Counts real time, so this wait ends even while the game's time scale is 0.
  co_await dl::waitRealSeconds(loadDelay);
  dl::Tweens* tw = world().service<dl::Tweens>();
  if (slider) slider->object().setActive(true);
  // Holds its own copy of done, because the routine has ended by the time the sequence completes.
  auto finish = [this, done] {
    loading_ = false;
    if (done) done();
  };
  if (!tw) {
    // Nothing would animate the bar: it is full at once.
    if (slider) slider->setValue(1.0f);
    finish();
    co_return;
  }
  // The fades and steps follow the scaled clock; callers that may run while time stands
  // still set the time scale back to 1 first.
  if (loadText) tw->fade(*loadText, 1.0f, loadFadeTime).ease(dl::Ease::OutCirc);
  // The text fade runs beside this sequence, not in it. A missing image or slider is replaced by
  // an interval of equal length, so done comes after loadFadeTime + 2 * loadSpeed either way.
  dl::Sequence steps = tw->sequence();
  if (fillImg)
    steps.append(tw->fade(*fillImg, 1.0f, loadFadeTime).ease(dl::Ease::OutCirc));
  else
    steps.appendInterval(loadFadeTime);
  if (slider) {
    // loadSpeed is the duration of each step, so a larger value fills the bar more slowly.
    steps.append(tw->to(*slider, sliderValue, setSliderValue, loadFirstStep, loadSpeed));
    steps.append(tw->to(*slider, sliderValue, setSliderValue, 1.0f, loadSpeed));
  } else {
    steps.appendInterval(2.0f * loadSpeed);
  }
  steps.onComplete(finish).setTarget(object());
}

}  // namespace game
