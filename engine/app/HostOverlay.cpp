/*
 * Shows a full-screen video panel with a countdown, and a toast strip, on one canvas. showVideo()
 * stores a callback and the seconds left; update() counts them down on unscaled time, and at zero
 * the Close button gives way to Collect. Either button ends in endVideo(), which hides the panel
 * and passes the callback false for Close or true for Collect. The toast runs on a timer of its
 * own. Both show calls go through ensureBuilt() first, as the canvas is held through refs that may
 * go null.
 */
#include "engine/app/HostOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/app/OverlayCanvas.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace dl {

namespace {

constexpr int kToastFontSize = 28;
// Seconds left at or below this count as none, so rounding in the summed frame steps does not add
// a frame.
constexpr double kEndTolerance = 1e-3;
constexpr float kToastWrapWidth = 860.0f;
// Added on both sides: a 300 x 34 text gets a 356 x 62 strip.
constexpr Vec2 kToastPadding{28.0f, 14.0f};

struct Place {
  Vec2 anchorMin{0.5f};
  Vec2 anchorMax{0.5f};
  Vec2 pivot{0.5f};
  Vec2 size{100.0f};
  Vec2 position{0.0f};
};

// Anchors on opposite corners with no extra size make the element fill its parent.
Place stretch() {
  return {Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f)};
}

SceneObject& element(World& world, const char* name, SceneObject& parent, const Place& p) {
  SceneObject& o = world.createObject(name, &parent.transform());
  RectTransform& rt = o.addComponent<RectTransform>();
  rt.anchorMin = p.anchorMin;
  rt.anchorMax = p.anchorMax;
  rt.pivot = p.pivot;
  rt.sizeDelta = p.size;
  rt.anchoredPosition = p.position;
  rt.sync();
  return o;
}

Text& label(World& world, SceneObject& parent, const char* text, int size) {
  SceneObject& o = element(world, "Label", parent, stretch());
  Text& t = o.addComponent<Text>();
  t.text = text;
  t.fontSize = size;
  t.alignment = TextAnchor::MiddleCenter;
  // On a button the label covers the whole face, so it must not catch presses meant for the button
  // behind it.
  t.raycastTarget = false;
  return t;
}

Button& button(World& world, const char* name, SceneObject& parent, const Place& p, Color color,
               const char* text) {
  SceneObject& o = element(world, name, parent, p);
  o.addComponent<Image>().color = color;
  Button& b = o.addComponent<Button>();
  label(world, o, text, 30);
  return b;
}

// Cuts at a character boundary.
std::string clipped(const std::string& s, std::size_t maxBytes) {
  if (s.size() <= maxBytes) return s;
  // s[end] is the first byte cut off. While that is a UTF-8 continuation byte the cut would split
  // a character, so it moves back: "aé" (3 bytes) cut at 2 becomes "a…". The ellipsis comes on top
  // of maxBytes.
  std::size_t end = maxBytes;
  while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
  return s.substr(0, end) + "…";
}

}  // namespace

HostOverlay::HostOverlay(World& world) : world_(world) {
  build();
}

HostOverlay::~HostOverlay() {
  // The world may outlive this overlay: its buttons must not call back into it.
  if (Button* b = close_.get()) b->onClick.removeListener(closeListener_);
  if (Button* b = collect_.get()) b->onClick.removeListener(collectListener_);
  if (SceneObject* r = root_.get()) world_.destroy(*r);
}

void HostOverlay::build() {
  SceneObject& root = createOverlayCanvas(world_, kRootName, kSortOrder, 0.5f);
  root_ = &root;

  // The video covers the game and takes every pointer, as a phone's video ad does.
  SceneObject& video = element(world_, "Video", root, stretch());
  video.addComponent<Image>().color = Color(0.03f, 0.04f, 0.06f, 0.94f);
  SceneObject& title =
      element(world_, "Title", video,
              {Vec2(0.5f, 0.68f), Vec2(0.5f, 0.68f), Vec2(0.5f), Vec2(1000.0f, 60.0f), Vec2(0.0f)});
  Text& titleText = title.addComponent<Text>();
  titleText.fontSize = 34;
  titleText.alignment = TextAnchor::MiddleCenter;
  titleText.color = Color(0.75f, 0.78f, 0.82f, 1.0f);
  titleText.wrap = false;
  SceneObject& count =
      element(world_, "Countdown", video,
              {Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f), Vec2(0.5f), Vec2(700.0f, 140.0f), Vec2(0.0f)});
  Text& countText = count.addComponent<Text>();
  countText.fontSize = 88;
  countText.alignment = TextAnchor::MiddleCenter;
  countText.wrap = false;
  Button& close = button(world_, "Close", video,
                         {Vec2(1.0f), Vec2(1.0f), Vec2(1.0f), Vec2(160.0f, 64.0f), Vec2(-28.0f, -28.0f)},
                         Color(0.32f, 0.33f, 0.37f, 1.0f), "Close");
  Button& collect =
      button(world_, "Collect", video,
             {Vec2(0.5f, 0.28f), Vec2(0.5f, 0.28f), Vec2(0.5f), Vec2(280.0f, 84.0f), Vec2(0.0f)},
             Color(0.18f, 0.58f, 0.34f, 1.0f), "Collect");
  // Offered once the countdown is over, when showCountdown() swaps it with Close.
  collect.object().setActive(false);
  video.setActive(false);

  // The toast lets pointers through to the game below it.
  SceneObject& toast =
      element(world_, "Toast", root,
              {Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f), Vec2(400.0f, 60.0f), Vec2(0.0f, 96.0f)});
  Image& strip = toast.addComponent<Image>();
  strip.color = Color(0.0f, 0.0f, 0.0f, 0.78f);
  strip.raycastTarget = false;
  CanvasGroup& group = toast.addComponent<CanvasGroup>();
  group.blocksRaycasts = false;
  group.interactable = false;
  Text& toastText = label(world_, toast, "", kToastFontSize);
  toastText.color = Color(1.0f, 1.0f, 1.0f, 1.0f);
  toast.setActive(false);

  video_ = &video;
  toast_ = &toast;
  title_ = &titleText;
  countdown_ = &countText;
  toastText_ = &toastText;
  close_ = &close;
  collect_ = &collect;
  toastRect_ = toast.getComponent<RectTransform>();
  toastGroup_ = &group;
  // The handles are kept so the destructor can take the listeners off again.
  closeListener_ = close.onClick.addListener([this] { closeVideo(); });
  collectListener_ = collect.onClick.addListener([this] { collectVideo(); });
}

bool HostOverlay::ensureBuilt() {
  if (root_ && video_ && toast_ && countdown_ && toastText_ && close_ && collect_) return true;
  // Something tore the canvas down (it never is in the game); start it afresh.
  if (SceneObject* r = root_.get()) world_.destroy(*r);
  log::warn("host overlay: its canvas was gone; building it again");
  // Both panels come out of this hidden, so the caller has to set everything it wants shown.
  build();
  return root_.get() != nullptr;
}

bool HostOverlay::videoShowing() const {
  const SceneObject* v = video_.get();
  return v && v->activeSelf();
}

bool HostOverlay::toastShowing() const {
  const SceneObject* t = toast_.get();
  return t && t->activeSelf();
}

void HostOverlay::showVideo(const std::string& tag, float seconds, std::function<void(bool)> done) {
  if (!ensureBuilt()) {
    if (done) done(false);
    return;
  }
  done_ = std::move(done);
  // NaN would pass through the clamp and into the countdown's integer cast, so a value that is not
  // finite becomes 0 and the video is complete at once.
  videoLeft_ = std::isfinite(seconds) ? std::clamp(static_cast<double>(seconds), 0.0, 600.0) : 0.0;
  // Matches no second the countdown yields, so the call below writes its text.
  shownSeconds_ = -1;
  title_->text = tag.empty() ? "Rewarded video" : "Rewarded video (" + clipped(tag, 40) + ")";
  close_->object().setActive(true);
  collect_->object().setActive(false);
  video_->setActive(true);
  showCountdown();
}

void HostOverlay::showCountdown() {
  if (videoLeft_ <= 0.0) {
    if (shownSeconds_ == 0) return;
    shownSeconds_ = 0;
    countdown_->text = "Video complete";
    close_->object().setActive(false);
    collect_->object().setActive(true);
    return;
  }
  // Rounds up, so 4.2 s left reads 5; the tolerance makes 4.0004 read 4 rather than 5.
  const int s = static_cast<int>(std::ceil(videoLeft_ - kEndTolerance));
  if (s == shownSeconds_) return;
  shownSeconds_ = s;
  countdown_->text = "Video " + std::to_string(s);
}

void HostOverlay::showToast(const std::string& text, float seconds) {
  if (!ensureBuilt()) return;
  toastText_->text = clipped(text, kMaxToastBytes);
  toastLeft_ = std::isfinite(seconds) ? std::clamp(static_cast<double>(seconds), 0.0, 60.0) : 0.0;
  // The strip fits the text: one line as wide as it needs, longer texts wrap.
  Vec2 size(400.0f, 60.0f);
  // Without a UI service there is no font to measure with, and the default size stands.
  if (UiSystem* ui = world_.service<UiSystem>()) {
    const TextMeasure m = ui->font().measure(toastText_->text, kToastFontSize, kToastWrapWidth);
    size = Vec2(std::min(m.size.x, kToastWrapWidth), m.size.y) + 2.0f * kToastPadding;
  }
  toastRect_->setSizeDelta(size);
  // The toast before may have left this part-way through its fade.
  toastGroup_->alpha = 1.0f;
  toast_->setActive(toastLeft_ > 0.0);
}

void HostOverlay::update(World& world) {
  const double dt = world.time().unscaledDeltaTime;
  if (videoShowing() && videoLeft_ > 0.0) {
    videoLeft_ -= dt;
    // Snapped to exactly 0 for showCountdown(): 0.0004 left would otherwise read as second 0,
    // which its finished branch takes for already done, and Collect would not appear.
    if (videoLeft_ <= kEndTolerance) videoLeft_ = 0.0;
    showCountdown();
  }
  if (toastShowing()) {
    toastLeft_ -= dt;
    if (toastLeft_ <= kEndTolerance) {
      toastLeft_ = 0.0;
      toast_->setActive(false);
    } else if (CanvasGroup* g = toastGroup_.get()) {
      // Full strength until kToastFadeSeconds are left, then down in a straight line: half of them
      // left gives 0.5.
      g->alpha = static_cast<float>(std::min(1.0, toastLeft_ / kToastFadeSeconds));
    }
  }
}

void HostOverlay::endVideo(bool watched) {
  if (SceneObject* v = video_.get()) v->setActive(false);
  // Moved out before it runs, so the callback may call showVideo() and store a new one; clearing
  // done_ afterwards would wipe that.
  std::function<void(bool)> done = std::move(done_);
  done_ = nullptr;
  if (done) done(watched);
}

void HostOverlay::closeVideo() {
  // With the panel hidden there is no video to end, so a late press does nothing.
  if (videoShowing()) endVideo(false);
}

void HostOverlay::collectVideo() {
  if (videoFinished()) endVideo(true);
}

}  // namespace dl
