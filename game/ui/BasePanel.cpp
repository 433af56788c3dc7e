/*
 * Opens a panel by fading in its groups while the form bounces to full size, and closes it by the
 * reverse before switching the object off. HidePanel stores the callback and PanelFadeOut builds
 * the close_ sequence, whose end calls closed(), which deactivates the panel and runs the
 * callback. Any show kills close_ first, so a panel reopened halfway through is not switched off.
 * Where no tween system exists, each path jumps straight to its final state.
 */
#include "game/ui/BasePanel.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/host/ChannelObj.h"
#include "game/host/ClientIde.h"
#include "game/host/ClientIdeSystem.h"
#include "game/ui/AdaptScreen.h"
#include "game/ui/ButtonAnime.h"

namespace game {

DL_REGISTER_COMPONENT(BasePanel, dl::Behaviour) {
  t.field("OpenButtnAnime", &BasePanel::OpenButtnAnime);
  t.field("fadeTime", &BasePanel::fadeTime);
  t.field("rectTransform", &BasePanel::rectTransform);
  t.field("formTransForm", &BasePanel::formTransForm);
  t.field("IsPortrait", &BasePanel::IsPortrait);
  t.field("buttons", &BasePanel::buttons);
  t.field("canvasGroup", &BasePanel::canvasGroup);
  t.field("panelCanvasGroup", &BasePanel::panelCanvasGroup);
  t.field("hight", &BasePanel::hight);
  t.field("width", &BasePanel::width);
  t.message("ShowPanel", &BasePanel::ShowPanel);
  t.message("PanelFadeIn", &BasePanel::PanelFadeIn);
  t.message("PanelFadeOut", &BasePanel::PanelFadeOut);
}

namespace {

// The casts hold because these two are passed to tweens only together with a CanvasGroup.
float groupAlpha(dl::Component& c) {
  return static_cast<dl::CanvasGroup&>(c).alpha;
}
void setGroupAlpha(dl::Component& c, float a) {
  static_cast<dl::CanvasGroup&>(c).alpha = a;
}

dl::CanvasGroup& groupOn(dl::SceneObject& o) {
  if (auto* g = o.getComponent<dl::CanvasGroup>()) return *g;
  return o.addComponent<dl::CanvasGroup>();
}

}  // namespace

void BasePanel::onCreate() {
  panelCanvasGroup = &groupOn(object());
  // A template without children has nothing to fade but itself.
  if (transform().childCount() > 0) canvasGroup = &groupOn(transform().child(0)->object());
  // The answer may come after this panel is gone.
  dl::Ref<BasePanel> self(this);
  ClientIdeSystem::Control(ClientIde::ChannelInfo, ChannelHandler([self](const ChannelObj& channel) {
                             if (BasePanel* p = self.get())
                               AdaptScreen::ApplySafeArea(p->formTransForm, p->IsPortrait, channel.safeSize(),
                                                          p->hight, p->width);
                           }));
}

void BasePanel::onStart() {
  // Init goes first, so buttons it adds to the list still get their entrance.
  Init();
  ButtonsAnime();
}

dl::Tweens* BasePanel::tweens() const {
  return world().service<dl::Tweens>();
}

void BasePanel::ShowPanel() {
  PanelFadeIn();
}

// Calling this during a close restarts the animation, and the new callback replaces the earlier
// one.
void BasePanel::HidePanel(std::function<void()> cellBack) {
  PanelFadeOut();
  hideCellBack = std::move(cellBack);
  // Without a tween system nothing would ever finish the close.
  if (!tweens()) closed();
}

void BasePanel::PanelFadeIn() {
  // Showing again while closing keeps the panel: the close is called off.
  close_.kill();
  closing_ = false;
  object().setActive(true);
  if (canvasGroup) canvasGroup->alpha = 0.0f;
  if (panelCanvasGroup) panelCanvasGroup->alpha = 0.0f;
  dl::Tweens* tw = tweens();
  if (formTransForm) {
    dl::SceneObject& form = formTransForm->object();
    form.transform().setLocalPosition(dl::Vec3(0.0f));
    if (tw) {
      // Ends the slide and shrink left over from a close, which would otherwise keep pulling the
      // form away.
      tw->killTweensOf(form);
      tw->scale(form, 1.5f, 0.2f).setUpdate(true);
      tw->scale(form, 0.8f, 0.15f).setUpdate(true);
      tw->scale(form, 1.0f, 0.1f).setUpdate(true);
    } else {
      form.transform().setLocalScale(dl::Vec3(1.0f));
    }
  }
  if (!tw) {
    if (canvasGroup) canvasGroup->alpha = 1.0f;
    if (panelCanvasGroup) panelCanvasGroup->alpha = 1.0f;
    return;
  }
  // Unscaled like the scaling above, so a panel opened while time is stopped still appears.
  if (canvasGroup) tw->to(*canvasGroup, groupAlpha, setGroupAlpha, 1.0f, 0.3f).setUpdate(true);
  if (panelCanvasGroup) tw->to(*panelCanvasGroup, groupAlpha, setGroupAlpha, 1.0f, 0.3f).setUpdate(true);
  if (formTransForm) {
    // Made last, so it has the final say over the three above while they overlap.
    dl::SceneObject& form = formTransForm->object();
    // The steps take 0.1 + 0.12 + 0.1 = 0.32 seconds, outlasting the 0.2 of the longest single
    // tween above. With the form as target, killTweensOf can end the sequence too.
    tw->sequence()
        .append(tw->scale(form, 1.5f, 0.1f))
        .append(tw->scale(form, 0.8f, 0.12f))
        .append(tw->scale(form, 1.0f, 0.1f))
        .setUpdate(true)
        .setTarget(form);
  }
}

// Sets directly what PanelFadeIn works towards: both groups opaque, the form at its origin and at
// scale 1.
void BasePanel::ShowAtOnce() {
  close_.kill();
  closing_ = false;
  object().setActive(true);
  if (canvasGroup) canvasGroup->alpha = 1.0f;
  if (panelCanvasGroup) panelCanvasGroup->alpha = 1.0f;
  if (formTransForm) {
    if (dl::Tweens* tw = tweens()) tw->killTweensOf(formTransForm->object());
    formTransForm->transform().setLocalPosition(dl::Vec3(0.0f));
    formTransForm->transform().setLocalScale(dl::Vec3(1.0f));
  }
}

void BasePanel::PanelFadeOut() {
  close_.kill();
  closing_ = true;
  // The content and the form are put back to their open state, so a close that interrupts the
  // opening starts from the full picture.
  if (canvasGroup) canvasGroup->alpha = 1.0f;
  dl::Tweens* tw = tweens();
  if (formTransForm) {
    dl::SceneObject& form = formTransForm->object();
    form.transform().setLocalPosition(dl::Vec3(0.0f));
    form.transform().setLocalScale(dl::Vec3(1.0f));
    if (tw) {
      tw->killTweensOf(form);
      tw->localMove(form, dl::Vec3(0.0f, -1100.0f, 0.0f), 0.5f).ease(dl::Ease::OutQuint).setUpdate(true);
      // Shrinking takes 0.3 seconds of the 0.5 second slide, so the form has vanished before it
      // reaches the bottom.
      tw->scale(form, 0.0f, 0.3f).setUpdate(true);
    }
  }
  if (!tw) {
    if (canvasGroup) canvasGroup->alpha = 0.0f;
    if (panelCanvasGroup) panelCanvasGroup->alpha = 0.0f;
    // closed() is not called here; HidePanel does that once the callback is stored.
    return;
  }
  // The fades follow the scaled clock: a panel closed while time stands still stays until it runs.
  close_ = tw->sequence();
  if (canvasGroup) close_.append(tw->to(*canvasGroup, groupAlpha, setGroupAlpha, 0.0f, 0.5f));
  if (panelCanvasGroup) {
    // Joined to the content fade, so both run together and the close lasts 0.5 seconds instead of
    // 1. The last fade carries the call to closed().
    dl::Tween last =
        tw->to(*panelCanvasGroup, groupAlpha, setGroupAlpha, 0.0f, 0.5f).onComplete([this] { closed(); });
    if (canvasGroup)
      close_.join(last);
    else
      close_.append(last);
  } else {
    // With no group to fade, an empty interval gives the form time to finish its slide before the
    // object is switched off.
    if (!canvasGroup) close_.appendInterval(0.5f);
    close_.appendCallback([this] { closed(); });
  }
  close_.setTarget(object());
}

void BasePanel::closed() {
  // The flag and the object are settled before the callback runs, so a callback that shows this
  // panel again is not undone.
  closing_ = false;
  object().setActive(false);
  if (hideCellBack) {
    // The callback may destroy this panel; run a copy.
    std::function<void()> cb = hideCellBack;
    cb();
  }
}

void BasePanel::ButtonsAnime() {
  if (buttons.empty() || !OpenButtnAnime) return;
  for (dl::SceneObject* b : buttons)
    if (b) b->transform().setLocalScale(dl::Vec3(0.0f));
  dl::Tweens* tw = tweens();
  for (dl::SceneObject* b : buttons) {
    if (!b) continue;
    // ButtonAnime changes the same scale, so it is added only when the entrance has finished; the
    // check avoids a second one.
    auto addAnime = [b] {
      if (!b->getComponent<ButtonAnime>()) b->addComponent<ButtonAnime>();
    };
    if (!tw) {
      b->transform().setLocalScale(dl::Vec3(1.0f));
      addAnime();
      continue;
    }
    // Unscaled: a panel that stops time would otherwise keep its buttons at nothing.
    tw->scale(*b, 1.0f, fadeTime).ease(dl::Ease::OutBounce).setUpdate(true).onComplete(addAnime);
  }
}

}  // namespace game
