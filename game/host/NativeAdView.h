#pragma once
// What both native-ad views share: the first ad of host data whose code is 200, drawn in the
// layout its creativeType picks, a close button placed by the data's config, and the reports
// of shows, clicks, downloads and closes with the ad's id.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/host/NativeAdData.h"

namespace dl {
class Button;
class Image;
class SceneObject;
class Text;
}  // namespace dl

namespace game {

class NativeAdView : public dl::Behaviour {
  DL_COMPONENT(NativeAdView)
 public:
  // creativeType values and the layouts they pick.
  static constexpr int kLargeImage = 1;
  static constexpr int kSmallImage = 2;
  static constexpr int kThreeImages = 3;
  static constexpr int kVideo = 4;
  static constexpr int kCodeOk = 200;
  // Host texts longer than this are cut (at a character boundary) before they are laid out.
  static constexpr std::size_t kMaxTextBytes = 240;
  // Ids go back to the host in every report; one this long is not an id.
  static constexpr std::size_t kMaxIdBytes = 1024;

  dl::SceneObject* View = nullptr;  // the ad as a whole, shown and hidden
  dl::SceneObject* largeGroup = nullptr;
  dl::SceneObject* smallGroup = nullptr;
  dl::SceneObject* threeGroup = nullptr;
  dl::SceneObject* videoGroup = nullptr;
  dl::Image* largeImage = nullptr;
  dl::Image* smallImage = nullptr;
  std::vector<dl::SceneObject*> threeImages;  // three objects with an Image each
  dl::Image* videoImage = nullptr;            // the video's frame (its cover picture)
  dl::Image* iconImage = nullptr;
  dl::Image* logoImage = nullptr;
  dl::Text* titleText = nullptr;
  dl::Text* descText = nullptr;
  dl::Text* sourceText = nullptr;
  dl::Text* clickBtnText = nullptr;
  dl::Button* adButton = nullptr;        // the ad's body: a click
  dl::Button* downloadButton = nullptr;  // starts the download
  dl::Button* closeButton = nullptr;
  dl::Text* closeText = nullptr;        // "×", or a word when config.isTextBtn
  dl::Button* closeBgButton = nullptr;  // a background that closes too, when config.closeBgBtn
  dl::SceneObject* testMark = nullptr;  // shown for test ads
  // What a picture slot shows while it has no picture (a drawn picture shows untinted).
  dl::Color emptyColor{0.227f, 0.263f, 0.314f, 1.0f};

  // Draws the data and shows the view; data that cannot be drawn is logged and changes nothing.
  void ShowData(const QZTNaviteAdData& data);
  // The host takes the ad away: hidden, nothing reported.
  void Close();
  // What the player does.
  void OnAdClick();
  void OnDownload();
  void OnClose();

  bool shown() const;
  // The ad drawn last (nothing before the first drawable data).
  const std::optional<QZTNaviteAdItem>& drawnAd() const { return ad_; }
  int drawnLayout() const { return layout_; }

 protected:
  // "" or "icon_": the views report the same names, the icon view with this in front.
  virtual const char* reportPrefix() const = 0;
  // Lets a view place itself by the data (the icon view's screen position).
  virtual void placeView(const QZTNaviteAdData&) {}
  // Shows or hides the view; showing a drawn ad reports it.
  void setShown(bool on);
  void report(const char* name);
  void onCreate() override;

 private:
  struct Placement {
    dl::Vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, sizeDelta{0.0f}, anchoredPosition{0.0f};
  };
  void drawPictures(const QZTNaviteAdItem& item);
  void applyConfig(const QZTADConfig& config);
  std::string picture(const char* slot, const std::vector<std::string>& list, std::size_t index);

  std::optional<QZTNaviteAdItem> ad_;
  int layout_ = 0;
  std::optional<Placement> closeHome_;  // the close button as the layout placed it
};

}  // namespace game
