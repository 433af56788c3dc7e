#pragma once
// The native icon-ad view: a small ad the host places at a screen edge, shown and hidden on
// the host's word; its reports carry "icon_" in front.
#include <string>

#include "game/host/NativeAdView.h"

namespace game {

class ADCanvasIconInfo : public NativeAdView {
  DL_COMPONENT(ADCanvasIconInfo)
 public:
  // Offsets from a screen edge beyond this (canvas units) are taken as this.
  static constexpr int kMaxEdgeOffset = 2000;

  // The host's IconSetActive: shows the drawn icon ad, or hides it.
  void SetShown(bool on) { setShown(on); }

 protected:
  const char* reportPrefix() const override { return "icon_"; }
  // Puts the view at the edge the data's icon settings name ("left", "right", "top",
  // "bottom"; anything else centres that axis), the *_num values in from that edge. Data that
  // names no edge leaves the layout's own place.
  void placeView(const QZTNaviteAdData& data) override;
  void onCreate() override;

 private:
  struct Home {
    dl::Vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, anchoredPosition{0.0f};
  };
  bool homeKept_ = false;
  Home home_;
};

}  // namespace game
