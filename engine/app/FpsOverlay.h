#pragma once
// A frame-rate read-out in the bottom-left corner, one line: frames per second and the mean and
// longest frame time of the last half second ("60 fps  16.7 ms  max 16.9"), on the unscaled clock (the real
// one in a window, the virtual one headless). Engine UI on a canvas of its own, kept across scene loads and
// drawn over the game's canvases; the key (F3) and the console's `show_fps 0|1` show and hide it. The text is
// rewritten a few times a second into storage reserved once, so a shown read-out allocates
// nothing per frame.
#include <array>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace dl {

class Console;
class SceneObject;
class Text;

class FpsOverlay : public FrameSystem {
 public:
  static constexpr int kSortOrder = 29000;  // over the game, under the desktop host's overlay
  static constexpr const char* kRootName = "FpsOverlay";
  static constexpr int kWindowFrames = 240;  // the longest run of frames one read-out covers

  // Builds the (hidden) canvas and joins the frame.
  explicit FpsOverlay(World& world);
  ~FpsOverlay() override;
  FpsOverlay(const FpsOverlay&) = delete;
  FpsOverlay& operator=(const FpsOverlay&) = delete;

  std::string toggleKey = "f3";  // "" for none
  double refreshSeconds = 0.5;   // how often the numbers change: readable, not flickering

  bool shown() const { return shown_; }
  void setShown(bool on);
  // What the read-out says now ("" before the first refresh).
  const std::string& text() const;
  // The cvar `show_fps`, bound to the switch.
  void registerCommands(Console& console);

  void frame(World& world) override;

 private:
  void build();
  void refresh();
  void apply();  // shows or hides the canvas as `shown_` says

  World& world_;
  Ref<SceneObject> root_;
  Ref<Text> label_;
  bool shown_ = false;    // what was asked (the cvar's variable)
  bool visible_ = false;  // what the canvas shows
  std::array<float, kWindowFrames> frames_{};
  int count_ = 0;  // frames recorded since the last refresh, at most kWindowFrames
  double sinceRefresh_ = 0.0;
};

}  // namespace dl
