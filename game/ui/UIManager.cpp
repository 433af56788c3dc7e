/*
 * Keeps the panels on one canvas that outlives scene loads and finds them by class name. Callers
 * enter through Instance(), which needs a world from UseWorld first and checks the canvas each
 * time. A show looks the name up in panelDic, makes the panel from its template if there is no
 * live one, and then runs the panel's own ShowPanel. A hide lets the panel finish closing before
 * its object is destroyed and its entry forgotten. Other libraries reach the same two calls
 * through the PanelRequests service.
 */
#include "game/ui/UIManager.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {

constexpr const char* kCanvasTemplate = "UI/Canvas";
// Above the match HUD, which keeps the default order.
constexpr int kFallbackSortOrder = 10;

}  // namespace

// The canvas is checked on each call and not only when the manager is made, because the world may
// have taken it down since. For a new manager the constructor has just made it, so the second
// check returns at once.
UIManager* UIManager::Instance() {
  if (!installed_) return nullptr;
  if (!instance) instance.reset(new UIManager(*installed_));
  instance->ensureCanvas();
  return instance.get();
}

namespace {

// The world service that lets lower libraries reach the manager by class name.
class ManagerPanelRequests final : public PanelRequests {
 public:
  void showPanel(std::string_view className) override {
    if (UIManager* m = UIManager::Instance()) m->ShowPanel(std::string(className));
  }
  void hidePanel(std::string_view className) override {
    if (UIManager* m = UIManager::Instance()) m->HidePanel(std::string(className));
  }
};
// One object with static storage, so the pointer given to a world stays valid when the manager is
// replaced. It holds no manager of its own and asks Instance() on each request.
ManagerPanelRequests panelRequests;

}  // namespace

void UIManager::UseWorld(dl::World* world) {
  installed_ = world;
  // The manager keeps a reference to its world, so it must go when the world changes. Its
  // replacement is made by the next Instance() call, not here.
  instance.reset();
  if (world) world->provide<PanelRequests>(&panelRequests);
}

BasePanel* UIManager::ShowPanel(const std::string& className) {
  BasePanel* panel = liveByName(className);
  if (panel)
    panel->transform().setAsLastSibling();
  else
    panel = createByName(className);
  // Runs for a panel that was already open too, so an override of ShowPanel must bear being called
  // again on the same panel.
  if (panel) panel->ShowPanel();
  return panel;
}

void UIManager::HidePanel(const std::string& className) {
  if (BasePanel* panel = liveByName(className)) hide(className, *panel);
}

// Works from the name alone, so it compares the registered type name of each BasePanel on the
// root. The match is exact: a component of a derived class does not answer to its base's name. The
// panel is entered in panelDic only once it is found, so a bad template leaves no entry behind.
BasePanel* UIManager::createByName(const std::string& name) {
  dl::SceneObject* o = instantiate(name);
  if (!o) return nullptr;
  std::vector<BasePanel*> panels;
  o->getComponents(panels);
  BasePanel* panel = nullptr;
  for (BasePanel* p : panels)
    if (p->type().name == name) panel = p;
  if (!panel) {
    discard(*o, name);
    return nullptr;
  }
  panelDic[name] = dl::Ref<BasePanel>(panel);
  return panel;
}

UIManager::UIManager(dl::World& w) : world_(w) {
  ensureCanvas();
}

bool UIManager::ensureCanvas() {
  // A canvas that is marked for destruction counts as gone even while its Ref still resolves;
  // otherwise new panels would be parented to it and die with it.
  if (dl::SceneObject* c = canvas_.get(); c && !c->destroyRequested()) return true;
  // Panels of a canvas that is gone went with it.
  panelDic.clear();
  dl::SceneObject* canvas = nullptr;
  if (auto* res = world_.service<dl::Resources>()) canvas = res->instantiate(kCanvasTemplate);
  if (!canvas) {
    dl::log::error("UIManager: no template '{}'; using a bare canvas", kCanvasTemplate);
    canvas = &world_.createObject("PanelCanvas");
    canvas->addComponent<dl::RectTransform>();
    canvas->addComponent<dl::Canvas>().sortOrder = kFallbackSortOrder;
    canvas->addComponent<dl::CanvasScaler>();
  }
  // Applies to the template's canvas and the bare one alike. Without it the next scene load would
  // take the canvas and its panels down.
  world_.dontDestroyOnLoad(*canvas);
  canvas_ = canvas;
  canvasTrans = &canvas->transform();
  return true;
}

BasePanel* UIManager::liveByName(const std::string& name) {
  auto it = panelDic.find(name);
  if (it == panelDic.end()) return nullptr;
  BasePanel* panel = it->second.get();
  // A panel waiting to be destroyed is treated as absent, so a show that follows a drop makes a
  // fresh panel instead of raising the dying one.
  if (panel && !panel->object().destroyRequested()) return panel;
  panelDic.erase(it);
  return nullptr;
}

dl::SceneObject* UIManager::instantiate(const std::string& name) {
  ensureCanvas();
  const std::string path = "UI/" + name;
  auto* res = world_.service<dl::Resources>();
  dl::SceneObject* o = res ? res->instantiate(path, canvasTrans) : nullptr;
  if (!o) dl::log::error("UIManager: no panel template '{}'", path);
  return o;
}

void UIManager::discard(dl::SceneObject& object, const std::string& name) {
  dl::log::error("UIManager: template 'UI/{}' has no {} on its root", name, name);
  object.setActive(false);
  world_.destroy(object);
}

// The callback may run long after this call returns, so it holds copies: the name by value and the
// panel as a Ref, which reads null once the panel is gone.
void UIManager::hide(const std::string& name, BasePanel& panel) {
  dl::Ref<BasePanel> ref(&panel);
  panel.HidePanel([name, ref] {
    dl::log::info("删除面板");
    BasePanel* p = ref.get();
    // The panel can vanish while it is closing, for example through drop or with its canvas.
    // Nothing is left to destroy then, and liveByName clears a stale entry when the name is next
    // looked up.
    if (!p) return;
    p->world().destroy(p->object());
    // A newer manager, or a newer panel under the name, is not this one's to forget.
    if (!instance) return;
    auto it = instance->panelDic.find(name);
    if (it != instance->panelDic.end() && it->second.get() == p) instance->panelDic.erase(it);
  });
}

void UIManager::drop(const std::string& name, BasePanel& panel) {
  panelDic.erase(name);
  world_.destroy(panel.object());
}

}  // namespace game
