#pragma once
// The screen layer's loading scene: loads the scene named in the match record in the
// background and shows how far the load has come.
#include <memory>

#include "engine/core/Component.h"

namespace dl {
struct AsyncSceneLoad;
class Text;
}  // namespace dl

namespace game {

class Loading : public dl::Behaviour {
  DL_COMPONENT(Loading)
 public:
  std::shared_ptr<dl::AsyncSceneLoad> async;
  dl::Text* textLoading = nullptr;

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  void showProgress();
};

}  // namespace game
