/*
 * Runs the privacy prompt, the panel with the full text, and the opening of templates on the
 * host's request. At start the prompt is hidden, the canvas is fitted and scene 1 is loaded
 * without a look at the stored agreement. That look happens in showPPScene, which compares the
 * preference that onEnter writes. Quitting and showing the policy are requests to the host, and
 * the panel's text arrives later through a handler.
 */
#include "game/host/JPrivacyPolicy.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/platform/InputEvents.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/economy/PrefKeys.h"
#include "game/host/ClientIde.h"
#include "game/host/ClientIdeSystem.h"

namespace game {

namespace {
constexpr const char* kAgreed = "Agreed";
// Key and value are what is stored on the player's device; changing either makes showPPScene
// prompt players who had already agreed.
const std::string kAgreeKey = "Agree to the privacy policy";
}  // namespace

DL_REGISTER_COMPONENT(JPrivacyPolicy, dl::Behaviour) {
  t.field("view", &JPrivacyPolicy::view);
  t.field("canvasScaler", &JPrivacyPolicy::canvasScaler);
  t.message("openGame", &JPrivacyPolicy::openGame);
  t.message("showPPScene", &JPrivacyPolicy::showPPScene);
  t.message("onEnter", &JPrivacyPolicy::onEnter);
  t.message("onExit", &JPrivacyPolicy::onExit);
  t.message("showPP", &JPrivacyPolicy::showPP);
}

void JPrivacyPolicy::onStart() {
  if (view) view->setActive(false);
  if (canvasScaler) {
    const dl::Screen* screen = world().service<dl::Screen>();
    // A 1280x720 screen gives match 1 and 1024x576, while 720x1280 gives match 0 and 576x1024. A
    // square screen counts as tall, and a missing Screen service as wide.
    const bool wide = !screen || screen->width > screen->height;
    canvasScaler->matchWidthOrHeight = wide ? 1.0f : 0.0f;
    canvasScaler->referenceResolution = wide ? dl::Vec2(1024, 576) : dl::Vec2(576, 1024);
  }
  openGame();
}

void JPrivacyPolicy::openGame() {
  world().loadScene(1);
}

void JPrivacyPolicy::showPPScene() {
  dl::PrefStore* prefs = world().service<dl::PrefStore>();
  if (prefs && prefs->getString(kAgreeKey, "") == kAgreed) {
    openGame();
    return;
  }
  if (view) view->setActive(true);
}

void JPrivacyPolicy::onEnter() {
  // Stored without a save call of its own: the next save (any screen's) commits it.
  if (dl::PrefStore* prefs = world().service<dl::PrefStore>()) prefs->setString(kAgreeKey, kAgreed);
  openGame();
}

void JPrivacyPolicy::onExit() {
  ClientIdeSystem::Control(ClientIde::Quit);
}

void JPrivacyPolicy::showPP() {
  ClientIdeSystem::Control(ClientIde::Yscl);
}

DL_REGISTER_COMPONENT(JPPDetails, dl::Behaviour) {
  t.field("View", &JPPDetails::View);
  t.field("contetText", &JPPDetails::contetText);
  t.field("scrollView", &JPPDetails::scrollView);
  t.message("show", &JPPDetails::show);
  t.message("hide", &JPPDetails::hide);
}

void JPPDetails::show() {
  // The answer may come after this component is gone, so the handler holds a Ref and checks it on
  // arrival instead of capturing the raw pointer.
  dl::Ref<JPPDetails> self(this);
  ClientIdeSystem::Control(ClientIde::YsclVal, StringHandler([self](const std::string& text) {
                             JPPDetails* d = self.get();
                             // "-1" leaves the panel as it was; other text, even an empty one, is
                             // shown.
                             if (!d || text == "-1") return;
                             // The field is a plain Component, so the cast yields null when it is
                             // unset or of another type; the text is then skipped and the panel
                             // still opens.
                             if (auto* t = dynamic_cast<dl::Text*>(d->contetText)) t->text = text;
                             if (d->View) d->View->setActive(true);
                             if (auto* s = dynamic_cast<dl::ScrollRect*>(d->scrollView))
                               s->setVerticalNormalizedPosition(1.0f);
                           }));
}

void JPPDetails::hide() {
  if (View) View->setActive(false);
}

DL_REGISTER_COMPONENT(JOperateFunction, dl::Behaviour) {
  t.field("LBR", &JOperateFunction::LBR);
  t.field("RP", &JOperateFunction::RP);
  t.message("AcceptOperate", &JOperateFunction::AcceptOperate);
}

void JOperateFunction::AcceptOperate(const std::string& type) {
  dl::log::info("接收到类型{},请求显示", type);
  const std::string* templatePath = nullptr;
  if (type == JOperate::LBR) {
    dl::log::info("福袋雨事件处理");
    templatePath = &LBR;
  } else if (type == JOperate::RP) {
    dl::log::info("随机道具事件处理");
    templatePath = &RP;
  } else {
    // An unknown type opens nothing and leaves just the first log line as a trace.
    return;
  }
  dl::Resources* res = world().service<dl::Resources>();
  // The copy is parented to this object. A missing Resources service and a template that can't be
  // made both give null and end in the same warning.
  dl::SceneObject* copy = res ? res->instantiate(*templatePath, &transform()) : nullptr;
  if (copy)
    copy->setActive(true);
  else
    dl::log::warn("AcceptOperate: template '{}' is missing", *templatePath);
}

}  // namespace game
