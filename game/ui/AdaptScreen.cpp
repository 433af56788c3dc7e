/*
 * On start the host is asked for its channel information, and the safe size in the answer is
 * passed to ApplySafeArea(), which sets the rectangle's offsets. Until the answer comes the
 * rectangle keeps its own layout.
 */
#include "game/ui/AdaptScreen.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/host/ChannelObj.h"
#include "game/host/ClientIde.h"
#include "game/host/ClientIdeSystem.h"

namespace game {

DL_REGISTER_COMPONENT(AdaptScreen, dl::Behaviour) {
  t.field("formTransForm", &AdaptScreen::formTransForm);
  t.field("IsPortrait", &AdaptScreen::IsPortrait);
  t.field("hight", &AdaptScreen::hight);
  t.field("width", &AdaptScreen::width);
}

// Works only on its arguments, so it needs no component. The size is recorded before the null
// check and is therefore kept even without a form.
void AdaptScreen::ApplySafeArea(dl::RectTransform* form, bool isPortrait, int safeSize, int& hight,
                                int& width) {
  const float s = static_cast<float>(safeSize);
  if (isPortrait) {
    hight = safeSize;
    if (!form) return;
    form->setOffsetMax(dl::Vec2(0.0f, s));
    form->setOffsetMin(dl::Vec2(0.0f, 0.0f));
  } else {
    width = safeSize;
    if (!form) return;
    // A safe size of 40 moves the left edge 40 right and the right edge 40 left.
    form->setOffsetMax(dl::Vec2(-s, 0.0f));
    form->setOffsetMin(dl::Vec2(s, 0.0f));
  }
}

void AdaptScreen::onStart() {
  // The answer may come after this object is gone.
  dl::Ref<AdaptScreen> self(this);
  ClientIdeSystem::Control(ClientIde::ChannelInfo, ChannelHandler([self](const ChannelObj& channel) {
                             if (AdaptScreen* a = self.get())
                               ApplySafeArea(a->formTransForm, a->IsPortrait, channel.safeSize(), a->hight,
                                             a->width);
                           }));
}

}  // namespace game
