/*
 * Draws the first ad of the host's data into a fixed set of scene objects and reports back what
 * happens to it. ShowData checks the ad before it touches the view, then keeps a copy in ad_,
 * which showing and later reports rely on. onCreate has to run first, as it links the buttons and
 * remembers the close button's home placement that applyConfig starts from. A show is reported on
 * a change from hidden to shown, while clicks, downloads and closes count only while the view is
 * up.
 */
#include "game/host/NativeAdView.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/host/AdShow.h"
#include "game/host/ClientIdeSystem.h"
#include "game/host/HostText.h"
#include "game/host/NativeAdPicture.h"

namespace game {

DL_REGISTER_COMPONENT(NativeAdView, dl::Behaviour) {
  t.field("View", &NativeAdView::View);
  t.field("largeGroup", &NativeAdView::largeGroup);
  t.field("smallGroup", &NativeAdView::smallGroup);
  t.field("threeGroup", &NativeAdView::threeGroup);
  t.field("videoGroup", &NativeAdView::videoGroup);
  t.field("largeImage", &NativeAdView::largeImage);
  t.field("smallImage", &NativeAdView::smallImage);
  t.field("threeImages", &NativeAdView::threeImages);
  t.field("videoImage", &NativeAdView::videoImage);
  t.field("iconImage", &NativeAdView::iconImage);
  t.field("logoImage", &NativeAdView::logoImage);
  t.field("titleText", &NativeAdView::titleText);
  t.field("descText", &NativeAdView::descText);
  t.field("sourceText", &NativeAdView::sourceText);
  t.field("clickBtnText", &NativeAdView::clickBtnText);
  t.field("adButton", &NativeAdView::adButton);
  t.field("downloadButton", &NativeAdView::downloadButton);
  t.field("closeButton", &NativeAdView::closeButton);
  t.field("closeText", &NativeAdView::closeText);
  t.field("closeBgButton", &NativeAdView::closeBgButton);
  t.field("testMark", &NativeAdView::testMark);
  t.field("emptyColor", &NativeAdView::emptyColor);
  t.message("Close", &NativeAdView::Close);
  t.message("OnAdClick", &NativeAdView::OnAdClick);
  t.message("OnDownload", &NativeAdView::OnDownload);
  t.message("OnClose", &NativeAdView::OnClose);
}

namespace {

std::string clipped(const std::string& s) {
  return clipHostText(s, NativeAdView::kMaxTextBytes);
}

void show(dl::SceneObject* o, bool on) {
  if (o) o->setActive(on);
}

void setText(dl::Text* t, const std::string& s) {
  if (t) t->text = s;
}

// Returns 0 for a type without a layout, which no real layout uses as they start at 1; ShowData
// takes it as a refusal.
int layoutOf(int creativeType) {
  switch (creativeType) {
    case NativeAdView::kLargeImage:
    case NativeAdView::kSmallImage:
    case NativeAdView::kThreeImages:
    case NativeAdView::kVideo:
      return creativeType;
    default:
      return 0;
  }
}

template <typename F>
void onClick(dl::Button* b, dl::Ref<NativeAdView> self, F f) {
  if (!b) return;
  // The listener holds a Ref and looks the view up on each click, so a button that outlives the
  // view does nothing.
  b->onClick.addListener([self = std::move(self), f] {
    if (NativeAdView* v = self.get()) (v->*f)();
  });
}

}  // namespace

void NativeAdView::onCreate() {
  dl::Ref<NativeAdView> self(this);
  onClick(adButton, self, &NativeAdView::OnAdClick);
  onClick(downloadButton, self, &NativeAdView::OnDownload);
  onClick(closeButton, self, &NativeAdView::OnClose);
  onClick(closeBgButton, self, &NativeAdView::OnClose);
  // Taken once, before an ad's config can move the button; otherwise one ad's placement would
  // become the next ad's home.
  if (closeButton)
    if (auto* rt = closeButton->getComponent<dl::RectTransform>())
      closeHome_ = Placement{rt->anchorMin, rt->anchorMax, rt->pivot, rt->sizeDelta, rt->anchoredPosition};
}

bool NativeAdView::shown() const {
  return View && View->activeSelf();
}

void NativeAdView::ShowData(const QZTNaviteAdData& data) {
  if (data.code != kCodeOk) {
    dl::log::info("native ad: code {}, nothing drawn", data.code);
    return;
  }
  if (data.adList.empty()) {
    dl::log::info("native ad: the data holds no ad");
    return;
  }
  const QZTNaviteAdItem& item = data.adList.front();
  if (item.adId.size() > kMaxIdBytes) {
    dl::log::warn("native ad: an id of {} bytes is not an ad id; nothing drawn", item.adId.size());
    return;
  }
  const int layout = layoutOf(item.creativeType);
  if (!layout) {
    dl::log::info("native ad {}: creativeType {} has no layout", clipped(item.adId), item.creativeType);
    return;
  }
  // From here on the new ad replaces the old one. ad_ has to be set before setShown, which refuses
  // to show without it, and layout_ before drawPictures, which switches on it.
  ad_ = item;
  layout_ = layout;
  show(largeGroup, layout == kLargeImage);
  show(smallGroup, layout == kSmallImage);
  show(threeGroup, layout == kThreeImages);
  show(videoGroup, layout == kVideo);
  drawPictures(item);
  setText(titleText, clipped(item.title));
  setText(descText, clipped(item.desc));
  setText(sourceText, clipped(item.source));
  setText(clickBtnText,
          item.clickBtnTxt.empty() ? AdShow::AdFanYi("立即下载", "Download") : clipped(item.clickBtnTxt));
  applyConfig(data.config);
  placeView(data);
  // A new ad counts as shown even when the view was up already.
  if (View) View->setActive(false);
  setShown(true);
}

// Keys name the view and the slot, not the ad: with the prefix "icon_" the large picture goes
// under "host/icon_native/large". The prefix keeps two views from sharing a key, and an index past
// the end of the list loads an empty address, which gives an empty sprite.
std::string NativeAdView::picture(const char* slot, const std::vector<std::string>& list, std::size_t index) {
  const std::string key = std::string("host/") + reportPrefix() + "native/" + slot;
  return NativeAdPicture::load(world(), key, index < list.size() ? list[index] : "");
}

void NativeAdView::drawPictures(const QZTNaviteAdItem& item) {
  auto put = [this](dl::Image* image, const std::string& sprite) {
    if (!image) return;
    image->sprite = sprite;
    // Set both ways, since the image may still carry the tint of the last ad.
    image->color = sprite.empty() ? emptyColor : dl::Color(1.0f);
  };
  switch (layout_) {
    case kLargeImage:
      put(largeImage, picture("large", item.imgUrlList, 0));
      break;
    case kSmallImage:
      put(smallImage, picture("small", item.imgUrlList, 0));
      break;
    case kThreeImages:
      // The ad may bring fewer than three addresses: with two, the third image gets an empty
      // sprite and emptyColor.
      for (std::size_t i = 0; i < threeImages.size() && i < 3; ++i) {
        const std::string slot = "three" + std::to_string(i);
        if (threeImages[i])
          put(threeImages[i]->getComponent<dl::Image>(), picture(slot.c_str(), item.imgUrlList, i));
      }
      break;
    case kVideo:
      // Videos are not played here: the frame shows the cover picture.
      put(videoImage, picture("video", item.imgUrlList, 0));
      break;
    default:
      break;
  }
  put(iconImage, picture("icon", {item.icon}, 0));
  put(logoImage, picture("logo", {item.logoUrl}, 0));
  // A missing logo leaves no grey box in the corner.
  if (logoImage) logoImage->object().setActive(!logoImage->sprite.empty());
}

void NativeAdView::applyConfig(const QZTADConfig& c) {
  if (closeBgButton) closeBgButton->object().setActive(c.closeBgBtn);
  show(testMark, c.isTest);
  setText(closeText, c.isTextBtn ? AdShow::AdFanYi("关闭", "Close") : "×");
  if (!closeButton || !closeHome_) return;
  auto* rt = closeButton->getComponent<dl::RectTransform>();
  if (!rt) return;
  const Placement& home = *closeHome_;
  // Sizes and offsets in canvas units; wild numbers from the host stay on the screen.
  const bool sized = c.closeBtnWidth > 0 && c.closeBtnHeight > 0;
  // Each ad starts from the home placement, so a moved button goes back when the next config gives
  // 0, 0. An offset of (-30, 40) puts the button's centre 30 left of the corner and 40 below it. A
  // size of 600 by 80 becomes 400 by 80, and a size with either side at 0 keeps the home size.
  const bool moved = c.closePosX != 0 || c.closePosY != 0;
  rt->pivot = moved ? dl::Vec2(0.5f) : home.pivot;
  rt->setAnchors(moved ? dl::Vec2(1.0f) : home.anchorMin, moved ? dl::Vec2(1.0f) : home.anchorMax);
  rt->setSizeDelta(sized ? dl::Vec2(std::min(c.closeBtnWidth, 400), std::min(c.closeBtnHeight, 400))
                         : home.sizeDelta);
  // From the ad's top-right corner: x to the right, y down, as hosts count screen rows.
  rt->setAnchoredPosition(
      moved ? dl::Vec2(std::clamp(c.closePosX, -2000, 2000), -std::clamp(c.closePosY, -2000, 2000))
            : home.anchoredPosition);
}

void NativeAdView::setShown(bool on) {
  if (!View) {
    dl::log::warn("{}: no View to show", type().name);
    return;
  }
  const bool was = View->activeSelf();
  // ad_ is empty until ShowData has accepted an ad, so a view cannot come up blank.
  if (on && !ad_) {
    dl::log::info("{}: no ad drawn yet; nothing to show", type().name);
    return;
  }
  View->setActive(on);
  // Showing a view that is already up is not a second show.
  if (on && !was) report("reportAdShow");
}

void NativeAdView::report(const char* name) {
  if (!ad_) return;
  ClientIdeSystem::Control(std::string(reportPrefix()) + name, ad_->adId);
}

void NativeAdView::Close() {
  if (View) View->setActive(false);
}

void NativeAdView::OnAdClick() {
  if (shown()) report("reportAdClick");
}

void NativeAdView::OnDownload() {
  if (shown()) report("startDownload");
}

void NativeAdView::OnClose() {
  // The close button and the background both land here; the check keeps a second press after
  // hiding from reporting again.
  if (!shown()) return;
  report("reportAdclose");
  Close();
}

}  // namespace game
