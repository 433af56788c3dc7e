#pragma once
// The desktop host's face in the game window. A rewarded video is a dark full-screen panel
// with a countdown ("Video 5"), a Close button (not watched) and, once the countdown has run,
// a Collect button (watched); a toast is a dark strip with the text near the bottom of the
// screen for its seconds. Both are engine UI on a canvas of their own, drawn over every other
// canvas and kept across scene loads, and both run on the unscaled clock, so they count down
// while the game is paused.
#include <functional>
#include <string>

#include "engine/app/DesktopHost.h"
#include "engine/core/Ref.h"

namespace dl {

class World;
class SceneObject;
class Text;
class Button;
class RectTransform;
class CanvasGroup;

class HostOverlay : public DesktopHost::FrontEnd {
 public:
  static constexpr int kSortOrder = 30000;  // above every game canvas
  static constexpr const char* kRootName = "HostOverlay";
  // Toasts longer than this are cut: a toast is a line or two, not a page.
  static constexpr std::size_t kMaxToastBytes = 300;
  static constexpr float kToastFadeSeconds = 0.25f;

  // Builds the canvas (hidden) in the world at once.
  explicit HostOverlay(World& world);
  ~HostOverlay() override;
  HostOverlay(const HostOverlay&) = delete;
  HostOverlay& operator=(const HostOverlay&) = delete;

  // A newer video replaces one still showing; the older one's answer is dropped, as the game
  // keeps only the newest request's handler.
  void showVideo(const std::string& tag, float seconds, std::function<void(bool)> done) override;
  void showToast(const std::string& text, float seconds) override;
  void update(World& world) override;

  // What the two buttons do.
  void closeVideo();
  void collectVideo();  // only once the countdown has run

  bool videoShowing() const;
  bool videoFinished() const { return videoShowing() && videoLeft_ <= 0.0; }
  double videoSecondsLeft() const { return videoLeft_; }
  bool toastShowing() const;
  double toastSecondsLeft() const { return toastLeft_; }
  SceneObject* root() const { return root_.get(); }

 private:
  void build();
  bool ensureBuilt();
  void showCountdown();
  void endVideo(bool watched);

  World& world_;
  Ref<SceneObject> root_;
  Ref<SceneObject> video_;
  Ref<SceneObject> toast_;
  Ref<Text> title_;
  Ref<Text> countdown_;
  Ref<Text> toastText_;
  Ref<Button> close_;
  Ref<Button> collect_;
  Ref<RectTransform> toastRect_;
  Ref<CanvasGroup> toastGroup_;
  int closeListener_ = -1;
  int collectListener_ = -1;
  std::function<void(bool)> done_;
  // Seconds left; a frame that brings one within a millisecond of its end ends it, so frame
  // lengths that do not add up exactly still end a 5 s countdown after 5 s.
  double videoLeft_ = 0.0;
  int shownSeconds_ = -1;
  double toastLeft_ = 0.0;
};

}  // namespace dl
