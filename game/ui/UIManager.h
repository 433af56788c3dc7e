#pragma once
// The panel layer's manager: one canvas that survives scene loads, and at most one live panel
// of each class on it, made from the template "UI/" + the class name.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/base/PanelRequests.h"
#include "game/ui/BasePanel.h"

namespace dl {
class World;
class Transform;
}  // namespace dl

namespace game {

class UIManager {
 public:
  // The single manager, made on first use; null while no world is installed.
  static UIManager* Instance();
  // The world panels live in (installed at start-up). Installing another one, or none, drops
  // the manager; the next use makes a new one with a new canvas.
  static void UseWorld(dl::World* world);

  dl::Transform* canvasTrans = nullptr;
  dl::World& world() const { return world_; }
  std::map<std::string, dl::Ref<BasePanel>> panelDic;  // live panels by class name

  // Brings the live panel to the front, or makes it; then shows it. Null if it cannot be made.
  template <typename T>
  T* ShowPanel() {
    T* panel = live<T>();
    if (panel)
      panel->transform().setAsLastSibling();
    else
      panel = create<T>();
    if (panel) panel->ShowPanel();
    return panel;
  }

  // The live panel, or a new hidden one whose first frame waits until it is shown.
  template <typename T>
  T* GetPanel() {
    if (T* panel = live<T>()) return panel;
    T* panel = create<T>();
    if (!panel) return nullptr;
    panel->transform().setAsLastSibling();
    panel->object().setActive(false);
    return panel;
  }

  // The live panel, or null: for refreshing the texts of a panel only if it is open (a closed
  // one reads its values again when it is made), without making a hidden one as GetPanel does.
  template <typename T>
  T* FindPanel() {
    return live<T>();
  }
  BasePanel* FindPanel(const std::string& className) { return liveByName(className); }

  // Closes the live panel; it is destroyed and forgotten when its closing animation ends.
  template <typename T>
  void HidePanel() {
    if (T* panel = live<T>()) hide(keyOf<T>(), *panel);
  }

  // Destroys the live panel at once, without its closing animation: for a panel that goes with
  // the scene it belongs to. The next ShowPanel<T> makes a fresh one.
  template <typename T>
  void DropPanel() {
    if (T* panel = live<T>()) drop(keyOf<T>(), *panel);
  }

  // Closes a panel that may sit over a stopped match: at once while time stands still (a closing
  // animation runs on game time and would leave its backdrop over the panel beneath), animated
  // otherwise.
  template <typename T>
  void ClosePanel() {
    if (world_.time().timeScale == 0.0)
      DropPanel<T>();
    else
      HidePanel<T>();
  }

  // The same by class name, for callers below the panel layer (through PanelRequests).
  BasePanel* ShowPanel(const std::string& className);
  void HidePanel(const std::string& className);

 private:
  explicit UIManager(dl::World& world);

  template <typename T>
  static const std::string& keyOf() {
    return T::staticType().name;
  }
  template <typename T>
  T* live() {
    return dynamic_cast<T*>(liveByName(keyOf<T>()));
  }
  template <typename T>
  T* create() {
    dl::SceneObject* o = instantiate(keyOf<T>());
    if (!o) return nullptr;
    T* panel = o->getComponent<T>();
    if (!panel) {
      discard(*o, keyOf<T>());
      return nullptr;
    }
    panelDic[keyOf<T>()] = dl::Ref<BasePanel>(panel);
    return panel;
  }

  // The live panel under `name`; an entry whose object is gone or going is dropped.
  BasePanel* liveByName(const std::string& name);
  dl::SceneObject* instantiate(const std::string& name);
  void discard(dl::SceneObject& object, const std::string& name);
  void hide(const std::string& name, BasePanel& panel);
  void drop(const std::string& name, BasePanel& panel);
  // Makes the canvas if it is missing (never there yet, or its world took it down).
  bool ensureCanvas();

  BasePanel* createByName(const std::string& name);

  static inline std::unique_ptr<UIManager> instance;
  static inline dl::World* installed_ = nullptr;

  dl::World& world_;
  dl::Ref<dl::SceneObject> canvas_;
};

}  // namespace game
